// basetool figures on SQLite, each next to a baseline doing the bare work in the same run:
//  - the compression run over records of 92 160 bytes, next to plain zlib on the same bytes;
//  - the upgrade of a 1.2 database to 2.3, next to copying every table with CREATE TABLE ... AS SELECT.
#include "compress_engine.h"
#include "older_database.h"
#include "store/aliases.h"
#include "store/database.h"
#include "store/table.h"
#include "upgrade_engine.h"

#include <QCoreApplication>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

constexpr int kRecords = 1000;  // records of 40 images of 2304 bytes
constexpr int kPatients = 2500; // older database: 5 000 examinations, 10 000 measurements and records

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

void fillRawRecords(store::Database& db) {
    db.execute(
        QStringLiteral("CREATE TABLE Data (ID_Acq INTEGER PRIMARY KEY AUTOINCREMENT, NbImages SMALLINT, "
                       "DimImage SMALLINT, Data BLOB, Zipped INTEGER)"));
    db.transaction();
    for (int i = 0; i < kRecords; ++i)
        db.execute(
            QStringLiteral("INSERT INTO Data (NbImages, DimImage, Data, Zipped) VALUES (40, 2304, ?, 0)"),
            {images(i)});
    db.commit();
}

void BM_CompressRun(benchmark::State& state) {
    int run = 0;
    for (auto _ : state) {
        state.PauseTiming();
        Scratch scratch(QStringLiteral("BCOMP%1").arg(run++));
        fillRawRecords(*scratch.db);
        state.ResumeTiming();
        basetool::CompressEngine engine(*scratch.db, nullptr);
        if (!engine.run().ok || engine.report().compressed != kRecords)
            state.SkipWithError("compression failed");
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * kRecords * 92160);
}
BENCHMARK(BM_CompressRun)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_PlainZlib(benchmark::State& state) {
    QList<QByteArray> records;
    for (int i = 0; i < kRecords; ++i)
        records << images(i);
    for (auto _ : state) {
        qint64 total = 0;
        for (const QByteArray& record : records)
            total += qCompress(record, -1).size();
        benchmark::DoNotOptimize(total);
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * kRecords * 92160);
}
BENCHMARK(BM_PlainZlib)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_Upgrade12(benchmark::State& state) {
    int run = 0;
    for (auto _ : state) {
        state.PauseTiming();
        Scratch scratch(QStringLiteral("BUPG%1").arg(run++));
        testsupport::buildOlderDatabase(*scratch.db, 120, kPatients);
        state.ResumeTiming();
        basetool::UpgradeEngine engine(*scratch.db, nullptr);
        if (!engine.run().ok) state.SkipWithError("upgrade failed");
    }
}
BENCHMARK(BM_Upgrade12)->Unit(benchmark::kMillisecond)->Iterations(2);

void BM_CopyEveryTable(benchmark::State& state) {
    int run = 0;
    for (auto _ : state) {
        state.PauseTiming();
        Scratch scratch(QStringLiteral("BCOPY%1").arg(run++));
        testsupport::buildOlderDatabase(*scratch.db, 120, kPatients);
        const QStringList tables = scratch.db->tableNames();
        state.ResumeTiming();
        scratch.db->transaction();
        for (const QString& table : tables)
            scratch.db->execute(QStringLiteral("CREATE TABLE %1_copy AS SELECT * FROM %1").arg(table));
        scratch.db->commit();
    }
}
BENCHMARK(BM_CopyEveryTable)->Unit(benchmark::kMillisecond)->Iterations(2);

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
