// basetool figures on SQLite, each next to a baseline doing the bare work in the same run:
//  - the compression run over records of 92 160 bytes, next to plain zlib on the same bytes;
//  - the upgrade of a 1.2 database to 2.3, next to copying every table with CREATE TABLE ... AS SELECT.
// Each runs on a small database (quick) and on one the size of a practice after years of work: 5 000
// records to compress; 10 000 patients, 30 000 examinations and 100 000 measurements with their records to
// upgrade (that database is built once per run and copied for each iteration; the time it takes is
// printed).
#include "compress_engine.h"
#include "older_database.h"
#include "store/aliases.h"
#include "store/database.h"
#include "store/table.h"
#include "upgrade_engine.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <map>
#include <memory>

namespace {

constexpr int kRecords = 1000; // records of 40 images of 2304 bytes
constexpr int kMoreRecords = 5000;
constexpr int kPatients = 2500;       // older database: 5 000 examinations, 10 000 measurements and records
constexpr int kLargePractice = 10000; // testsupport::largePracticeShape()

QByteArray images(int seed) {
    QByteArray bytes(92160, Qt::Uninitialized);
    quint32 x = 2463534242u + quint32(seed);
    for (char& c : bytes) {
        x ^= x << 13;
        x ^= x >> 17;
        x ^= x << 5;
        c = static_cast<char>((x >> 24) % 40); // pressure levels
    }
    return bytes;
}

struct Scratch {
    QTemporaryDir dir;
    std::unique_ptr<store::Database> db;
    explicit Scratch(const QString& alias) {
        store::aliases::add(alias, dir.path());
        db = std::make_unique<store::Database>(alias, alias);
        db->connect(store::Database::OpenMode::Create);
    }
};

void fillRawRecords(store::Database& db, int records) {
    db.execute(
        QStringLiteral("CREATE TABLE Data (ID_Acq INTEGER PRIMARY KEY AUTOINCREMENT, NbImages SMALLINT, "
                       "DimImage SMALLINT, Data BLOB, Zipped INTEGER)"));
    db.transaction();
    for (int i = 0; i < records; ++i)
        db.execute(
            QStringLiteral("INSERT INTO Data (NbImages, DimImage, Data, Zipped) VALUES (40, 2304, ?, 0)"),
            {images(i)});
    db.commit();
}

void BM_CompressRun(benchmark::State& state) {
    const int records = int(state.range(0));
    int run = 0;
    qint64 longestGap = 0; // the longest time the run went without telling its progress, in ms
    for (auto _ : state) {
        state.PauseTiming();
        Scratch scratch(QStringLiteral("BCOMP%1_%2").arg(records).arg(run++));
        fillRawRecords(*scratch.db, records);
        basetool::CompressEngine engine(*scratch.db, nullptr);
        QElapsedTimer timer;
        qint64 last = 0;
        auto told = [&] {
            longestGap = std::max(longestGap, timer.elapsed() - last);
            last = timer.elapsed();
        };
        engine.setProgress([&](qint64, qint64, int) { told(); });
        timer.start();
        state.ResumeTiming();
        if (!engine.run().ok || engine.report().compressed != records)
            state.SkipWithError("compression failed");
        told();
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * records * 92160);
    state.counters["longest progress gap s"] = double(longestGap) / 1000.0;
}
BENCHMARK(BM_CompressRun)
    ->Arg(kRecords)
    ->Arg(kMoreRecords)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3)
    ->UseRealTime();

void BM_PlainZlib(benchmark::State& state) {
    const int count = int(state.range(0));
    QList<QByteArray> records;
    for (int i = 0; i < count; ++i)
        records << images(i);
    for (auto _ : state) {
        qint64 total = 0;
        for (const QByteArray& record : records)
            total += qCompress(record, -1).size();
        benchmark::DoNotOptimize(total);
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * count * 92160);
}
BENCHMARK(BM_PlainZlib)
    ->Arg(kRecords)
    ->Arg(kMoreRecords)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3)
    ->UseRealTime();

// An older database at version 1.2 of `patients` patients, built once per run; each iteration works on a
// copy of its file.
struct OlderTemplate {
    QTemporaryDir dir;
    explicit OlderTemplate(int patients) {
        QElapsedTimer timer;
        timer.start();
        const QString alias = QStringLiteral("BTPL%1").arg(patients);
        store::aliases::add(alias, dir.path());
        {
            store::Database db(alias, alias);
            db.connect(store::Database::OpenMode::Create);
            testsupport::buildOlderDatabase(db, 120,
                                            patients == kLargePractice ? testsupport::largePracticeShape()
                                                                       : testsupport::olderShape(patients));
            db.disconnect();
        }
        store::aliases::remove(alias);
        std::fprintf(stderr, "Database 1.2 of %d patients built in %.1f s\n", patients,
                     double(timer.elapsed()) / 1000.0);
    }
    QString file() const { return QDir(dir.path()).filePath(QLatin1String(store::kDatabaseFileName)); }
};

const OlderTemplate& olderTemplate(int patients) {
    static std::map<int, std::unique_ptr<OlderTemplate>> templates;
    std::unique_ptr<OlderTemplate>& t = templates[patients];
    if (!t) t = std::make_unique<OlderTemplate>(patients);
    return *t;
}

// A copy of the older database, connected.
struct OlderCopy {
    QTemporaryDir dir;
    std::unique_ptr<store::Database> db;
    OlderCopy(int patients, const QString& alias) {
        if (!QFile::copy(olderTemplate(patients).file(),
                         QDir(dir.path()).filePath(QLatin1String(store::kDatabaseFileName))))
            qFatal("cannot copy the older database");
        store::aliases::add(alias, dir.path());
        db = std::make_unique<store::Database>(alias, alias);
        db->connect(store::Database::OpenMode::MustExist);
    }
};

// The upgrade, with the longest time it went without telling its progress (each operation is told before it
// runs; long statements and the final write tell that they go on).
void BM_Upgrade12(benchmark::State& state) {
    const int patients = int(state.range(0));
    qint64 longestGap = 0;
    int run = 0;
    for (auto _ : state) {
        state.PauseTiming();
        OlderCopy copy(patients, QStringLiteral("BUPG%1_%2").arg(patients).arg(run++));
        state.ResumeTiming();
        basetool::UpgradeEngine engine(*copy.db, nullptr);
        QElapsedTimer since;
        since.start();
        engine.setBeforeOperation(
            [&](const QString&) { longestGap = std::max(longestGap, since.restart()); });
        engine.setWaiting([&] { longestGap = std::max(longestGap, since.restart()); });
        if (!engine.run().ok) state.SkipWithError("upgrade failed");
        longestGap = std::max(longestGap, since.elapsed());
    }
    state.counters["longest progress gap s"] = double(longestGap) / 1000.0;
}
BENCHMARK(BM_Upgrade12)->Arg(kPatients)->Arg(kLargePractice)->Unit(benchmark::kMillisecond)->Iterations(2);

void BM_CopyEveryTable(benchmark::State& state) {
    const int patients = int(state.range(0));
    int run = 0;
    for (auto _ : state) {
        state.PauseTiming();
        OlderCopy copy(patients, QStringLiteral("BCOPY%1_%2").arg(patients).arg(run++));
        const QStringList tables = copy.db->tableNames();
        state.ResumeTiming();
        copy.db->transaction();
        for (const QString& table : tables)
            copy.db->execute(QStringLiteral("CREATE TABLE %1_copy AS SELECT * FROM %1").arg(table));
        copy.db->commit();
    }
}
BENCHMARK(BM_CopyEveryTable)
    ->Arg(kPatients)
    ->Arg(kLargePractice)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(2);

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
