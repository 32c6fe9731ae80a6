// Table store figures, each next to the raw SQLite C API doing the same work on the same file:
//  - the next 50 patients in name order from a typed prefix, with 100 000 patients and 1 000 000 measurement
//  rows;
//  - appending measurement records of 400 KB;
//  - reading a 4 MB BLOB back.
#include "store/aliases.h"
#include "store/database.h"
#include "store/table.h"

#include <QCoreApplication>
#include <QDir>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <sqlite3.h>

using namespace store;

namespace {

// Shared setup for every benchmark: one database under a temporary directory, filled with 100 000
// patients, 1 000 000 measurement rows and one 4 MB blob, plus a second raw SQLite connection on
// the same file.
struct Fixture {
    QTemporaryDir dir;
    std::unique_ptr<Database> db;
    sqlite3* raw = nullptr;
    QByteArray record400k;
    QByteArray blob4m;
    int blobId = 0;

    Fixture() {
        // The Database is opened by the alias name, so the alias must point at the temporary
        // directory before the constructor runs.
        aliases::add(QStringLiteral("BENCH"), dir.path());
        db = std::make_unique<Database>(QStringLiteral("BENCH"));
        db->connect(Database::OpenMode::Create);
        TableDef pat;
        pat.name = QStringLiteral("Patient");
        pat.fields = {{QStringLiteral("PK_PAT"), FieldType::AutoInc, 0},
                      {QStringLiteral("NOM"), FieldType::Alpha, 30},
                      {QStringLiteral("PRENOM"), FieldType::Alpha, 30},
                      {QStringLiteral("BIRTHDT"), FieldType::Date, 0},
                      {QStringLiteral("VILLE"), FieldType::Alpha, 30}};
        pat.primaryKey = {QStringLiteral("PK_PAT")};
        // This index is the name order that the store benchmark walks with setIndexName and
        // findNearest.
        pat.indexes = {{QStringLiteral("Patient_Existant"),
                        {QStringLiteral("NOM"), QStringLiteral("PRENOM"), QStringLiteral("BIRTHDT")},
                        true}};
        db->createTable(pat);
        TableDef mes;
        mes.name = QStringLiteral("Mesure");
        mes.fields = {{QStringLiteral("PK_MES"), FieldType::AutoInc, 0},
                      {QStringLiteral("FK_EXA"), FieldType::Integer, 0},
                      {QStringLiteral("TYPE"), FieldType::Alpha, 1},
                      {QStringLiteral("FK_DAT"), FieldType::Integer, 0}};
        mes.primaryKey = {QStringLiteral("PK_MES")};
        mes.indexes = {{QStringLiteral("FK_EXA"), {QStringLiteral("FK_EXA")}, false}};
        db->createTable(mes);
        TableDef data;
        data.name = QStringLiteral("Data");
        data.fields = {{QStringLiteral("ID_Acq"), FieldType::AutoInc, 0},
                       {QStringLiteral("NbImages"), FieldType::Integer, 0},
                       {QStringLiteral("Data"), FieldType::Blob, 0}};
        data.primaryKey = {QStringLiteral("ID_Acq")};
        db->createTable(data);

        QRandomGenerator rng(42);
        // Each word is one capital followed by lowercase letters, for example length 4 gives a
        // pattern like "Kxqa", so capitalised prefixes such as "Bo" can match.
        auto word = [&](int len) {
            QString s;
            s += QChar(u'A' + rng.bounded(26));
            for (int i = 1; i < len; ++i)
                s += QChar(u'a' + rng.bounded(26));
            return s;
        };
        // A single transaction wraps the 100 000 appends and the bulk insert, so they are
        // committed together instead of row by row.
        db->transaction();
        {
            // The scope ends the Patient table before commit runs.
            Table p(*db, QStringLiteral("Patient"));
            p.open();
            for (int i = 0; i < 100000; ++i) {
                p.append();
                p.setString(QStringLiteral("NOM"), word(4 + rng.bounded(8)));
                p.setString(QStringLiteral("PRENOM"), word(3 + rng.bounded(6)));
                p.setDate(QStringLiteral("BIRTHDT"), QDate(1930, 1, 1).addDays(rng.bounded(30000)));
                p.setString(QStringLiteral("VILLE"), word(8));
                p.post();
            }
        }
        // The recursive query counts i from 1 to 1000000, and FK_EXA = i / 3 puts about three rows
        // under each exam id; for example i = 3, 4 and 5 all give 1.
        db->execute(QStringLiteral(
            "INSERT INTO Mesure (FK_EXA, TYPE, FK_DAT) WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL "
            "SELECT i + 1 FROM n WHERE i < 1000000) SELECT i / 3, 'S', i FROM n"));
        db->commit();

        // The payloads are random bytes from the same seeded generator, so every run writes the
        // same contents.
        record400k = QByteArray(400 * 1024, Qt::Uninitialized);
        for (char& c : record400k)
            c = char(rng.bounded(256));
        blob4m = QByteArray(4 * 1024 * 1024, Qt::Uninitialized);
        for (char& c : blob4m)
            c = char(rng.bounded(256));
        Table d(*db, QStringLiteral("Data"));
        d.open();
        d.append();
        d.setBlob(QStringLiteral("Data"), blob4m);
        d.post();
        // The auto-increment key is read after post and kept for the blob read benchmarks.
        blobId = d.asInteger(QStringLiteral("ID_Acq"));

        // The raw connection opens the very file the store wrote, so both sides of each comparison
        // work on the same data.
        const QByteArray file = QDir(dir.path()).filePath(QLatin1String(kDatabaseFileName)).toUtf8();
        sqlite3_open(file.constData(), &raw);
        // The store's connection stays open on the same file, so the raw connection waits up to 15
        // s for its locks instead of failing at once.
        sqlite3_busy_timeout(raw, 15000);
        sqlite3_exec(raw, "PRAGMA synchronous=NORMAL", nullptr, nullptr, nullptr);
    }
    // The raw handle is closed before the store's database is released.
    ~Fixture() {
        sqlite3_close(raw);
        db.reset();
    }
};

// This function-local static is built on the first call; main makes that call before any benchmark
// runs, so setup time is never measured.
Fixture& fixture() {
    static Fixture f;
    return f;
}

// Each iteration takes the next prefix in turn (k % 5), so successive searches land at different
// places in the index.
const QString kPrefixes[] = {QStringLiteral("Bo"), QStringLiteral("Ma"), QStringLiteral("Du"),
                             QStringLiteral("Le"), QStringLiteral("Ro")};

void BM_Next50Patients_Store(benchmark::State& state) {
    Fixture& f = fixture();
    Table t(*f.db, QStringLiteral("Patient"));
    t.open();
    t.setIndexName(QStringLiteral("Patient_Existant"));
    int k = 0;
    for (auto _ : state) {
        // The cursor is positioned at the first key at or after the prefix, and the inner loop
        // then reads up to 50 names in index order.
        t.findNearest({kPrefixes[k++ % 5]});
        int n = 0;
        for (; n < 50 && !t.eof(); ++n, t.next())
            benchmark::DoNotOptimize(t.asString(QStringLiteral("NOM")));
        // n stays below 50 only if the end of the table is reached first.
        if (n != 50) state.SkipWithError("fewer than 50 rows");
    }
}
BENCHMARK(BM_Next50Patients_Store)->Unit(benchmark::kMillisecond);

void BM_Next50Patients_RawSQLite(benchmark::State& state) {
    Fixture& f = fixture();
    sqlite3_stmt* st = nullptr;
    // The ORDER BY follows the Patient_Existant columns, with rowid as a final tie-break, so
    // SQLite returns the same 50 rows in the same order as the store cursor.
    sqlite3_prepare_v2(f.raw,
                       "SELECT rowid, PK_PAT, NOM, PRENOM, BIRTHDT, VILLE FROM Patient WHERE NOM >= ? "
                       "ORDER BY NOM, PRENOM, BIRTHDT, rowid LIMIT 50",
                       -1, &st, nullptr);
    int k = 0;
    for (auto _ : state) {
        const QByteArray prefix = kPrefixes[k++ % 5].toUtf8();
        // SQLITE_TRANSIENT makes SQLite take its own copy, because prefix is destroyed at the end
        // of each iteration.
        sqlite3_bind_text(st, 1, prefix.constData(), int(prefix.size()), SQLITE_TRANSIENT);
        int n = 0;
        while (sqlite3_step(st) == SQLITE_ROW) {
            benchmark::DoNotOptimize(
                QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 2))));
            ++n;
        }
        // Resetting lets the same prepared statement be bound and stepped again in the next
        // iteration.
        sqlite3_reset(st);
        if (n != 50) state.SkipWithError("fewer than 50 rows");
    }
    sqlite3_finalize(st);
}
BENCHMARK(BM_Next50Patients_RawSQLite)->Unit(benchmark::kMillisecond);

void BM_Append400KB_Store(benchmark::State& state) {
    Fixture& f = fixture();
    Table t(*f.db, QStringLiteral("Data"));
    t.open();
    for (auto _ : state) {
        t.append();
        t.setInteger(QStringLiteral("NbImages"), 100);
        t.setBlob(QStringLiteral("Data"), f.record400k);
        t.post();
        // flush sits inside the timed loop, so its cost is counted in every append.
        t.flush();
    }
    state.SetItemsProcessed(state.iterations());
}
// Each run is fixed at 500 appends, about 200 MB; wall time is reported so that time spent waiting
// on the disk is included.
BENCHMARK(BM_Append400KB_Store)->Unit(benchmark::kMillisecond)->Iterations(500)->UseRealTime();

void BM_Append400KB_RawSQLite(benchmark::State& state) {
    Fixture& f = fixture();
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(f.raw, "INSERT INTO Data (NbImages, Data) VALUES (100, ?)", -1, &st, nullptr);
    for (auto _ : state) {
        // SQLITE_STATIC is enough here because record400k stays alive in the fixture for the whole
        // run.
        sqlite3_bind_blob(st, 1, f.record400k.constData(), int(f.record400k.size()), SQLITE_STATIC);
        // There is no explicit transaction, so each insert commits on its own.
        if (sqlite3_step(st) != SQLITE_DONE) state.SkipWithError(sqlite3_errmsg(f.raw));
        sqlite3_reset(st);
    }
    sqlite3_finalize(st);
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_Append400KB_RawSQLite)->Unit(benchmark::kMillisecond)->Iterations(500)->UseRealTime();

void BM_Read4MBBlob_Store(benchmark::State& state) {
    Fixture& f = fixture();
    Table t(*f.db, QStringLiteral("Data"));
    t.open();
    for (auto _ : state) {
        // The row is found through its primary key, using the id stored by the fixture.
        t.findKey({f.blobId});
        const QByteArray b = t.asBlob(QStringLiteral("Data"));
        if (b.size() != f.blob4m.size()) state.SkipWithError("wrong size");
        benchmark::DoNotOptimize(b.constData());
    }
}
BENCHMARK(BM_Read4MBBlob_Store)->Unit(benchmark::kMillisecond);

void BM_Read4MBBlob_RawSQLite(benchmark::State& state) {
    Fixture& f = fixture();
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(f.raw, "SELECT Data FROM Data WHERE ID_Acq = ?", -1, &st, nullptr);
    for (auto _ : state) {
        sqlite3_bind_int(st, 1, f.blobId);
        if (sqlite3_step(st) != SQLITE_ROW) state.SkipWithError("no row");
        // The bytes are copied before sqlite3_reset, because the column pointer is no longer valid
        // after the reset.
        QByteArray b(static_cast<const char*>(sqlite3_column_blob(st, 0)), sqlite3_column_bytes(st, 0));
        benchmark::DoNotOptimize(b.constData());
        sqlite3_reset(st);
    }
    sqlite3_finalize(st);
}
BENCHMARK(BM_Read4MBBlob_RawSQLite)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    fixture();
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
