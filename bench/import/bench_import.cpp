// Importing the four sample exports into a practice (read, converted, stored as one examination with its
// plates rows found again, committed), beside reading the same four files alone into recordings.  The
// practice is a SQLite one in a temporary folder; every import adds an examination of four measurements.
// The sample folder is PELTA_PEERS_DIR (environment, else the folder configured at build time).
#include <readers.h>
#include <recording_import.h>

#include <practice/practice_creation.h>
#include <store/aliases.h>
#include <store/database.h>
#include <store/table.h>

#include <QCoreApplication>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>

namespace {

QStringList samples;
std::unique_ptr<store::Database> db;
int patient = 0;

void BM_ReadFourRecordings(benchmark::State& state) {
    for (auto _ : state)
        for (const QString& path : samples)
            benchmark::DoNotOptimize(pelta::interchange::readRecording(path));
}

void BM_ImportFourRecordings(benchmark::State& state) {
    pelta::interchange::ImportRequest request;
    request.files = samples;
    request.patient = patient;
    for (auto _ : state)
        benchmark::DoNotOptimize(pelta::interchange::importRecordings(*db, request));
}

BENCHMARK(BM_ReadFourRecordings)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ImportFourRecordings)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QString dir = qEnvironmentVariable("PELTA_PEERS_DIR", QStringLiteral(PELTA_PEERS_DIR));
    for (const char* name : {"emed_test.lst", "fscan_testL.asf", "iscan_test.csv", "footscan_test.xls"})
        samples << dir + QLatin1Char('/') + QLatin1String(name);
    QTemporaryDir home;
    practice::CreatedPractice created;
    QString error;
    if (!home.isValid() || !practice::createPractice(home.path(), QString(), &created, &error)) {
        std::fprintf(stderr, "bench_import: %s\n", qPrintable(error));
        return 1;
    }
    store::aliases::add(QStringLiteral("PELTABENCHIMPORT"), created.location);
    db = std::make_unique<store::Database>(QStringLiteral("PELTABENCHIMPORT"), QStringLiteral("bench"));
    db->connect();
    {
        store::Table t(*db, QStringLiteral("Patient"));
        t.open();
        t.append();
        t.setString(QStringLiteral("NOM"), QStringLiteral("Banc"));
        t.post();
        t.flush();
        patient = t.asInteger(QStringLiteral("PK_PAT"));
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    db.reset();
    return 0;
}
