// Reading old Paradox tables, on tables the size of a practice after years of work (10 000 patients,
// 30 000 examinations, 100 000 measurements and their records, 5 000 of them dynamic records of 92 160
// bytes), each figure next to a baseline doing the bare work in the same run:
//  - the rows of Patient, Examen, Mesure and Data walked as the imports walk them (patients in primary
//    order, their examinations, their measurements, each measurement's record found by its key), every
//    field read as a typed value, next to reading the same .DB files sequentially;
//  - the BLOB bytes of every record, next to reading the .MB file sequentially;
//  - the conversion of that directory into the home's database, as the upgrade of a home still holding the
//    Paradox tables does first, and the import of that directory into a fresh database (measurements with
//    their BLOBs), each with the longest time it went without telling its progress.
// The tables are written once per run into a temporary directory; the time it takes is printed.
#include "database_import.h"
#include "legacy/paradox_cursor.h"
#include "paradox_conversion.h"
#include "paradox_practice.h"
#include "schema/fresh_database.h"
#include "schema/tables.h"
#include "store/aliases.h"
#include "store/database.h"

#include <QCoreApplication>
#include <QDate>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QTime>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <unistd.h>

namespace {

constexpr int kPatients = 10000;
constexpr int kExaminations = 30000;
constexpr int kMeasurements = 100000;
constexpr int kDynamicEvery = 20; // 5 000 dynamic records
constexpr int kImage = 2304;      // 48 x 48 sensors
constexpr int kDynamicImages = 40;

const QStringList kRowTables{QStringLiteral("PATIENT"), QStringLiteral("EXAMEN"), QStringLiteral("MESURE"),
                             QStringLiteral("DATA")};

// Pressure levels of a record: random, compressible like real images.
QByteArray images(int seed, int size) {
    QByteArray bytes(size, Qt::Uninitialized);
    quint32 x = 2463534242u + quint32(seed);
    for (char& c : bytes) {
        x ^= x << 13;
        x ^= x >> 17;
        x ^= x << 5;
        c = static_cast<char>((x >> 24) % 40);
    }
    return bytes;
}

// Rows of `total` spread over `owners`: the first row of `owner`.
int firstOf(int owner, int owners, int total) {
    return int(qint64(owner) * total / owners);
}

struct ParadoxPractice {
    QTemporaryDir dir;
    QString data; // the directory of the tables
    qint64 rows = 0;
    qint64 blobBytes = 0;
    double seconds = 0;

    QString table(const QString& name) const { return QDir(data).filePath(name + QStringLiteral(".DB")); }

    ParadoxPractice() {
        QElapsedTimer timer;
        timer.start();
        data = QDir(dir.path()).filePath(QStringLiteral("DATA"));
        QDir().mkpath(data);
        for (const store::TableDef& def : schema::practiceTables()) {
            testsupport::ParadoxWriter writer(testsupport::paradoxFields(def), int(def.primaryKey.size()));
            fill(def, writer);
            if (!writer.write(table(def.name.toUpper()))) qFatal("cannot write %s", qPrintable(def.name));
        }
        seconds = double(timer.elapsed()) / 1000.0;
        std::fprintf(stderr, "Paradox tables of %lld rows and %.0f MB of BLOB bytes written in %.1f s\n",
                     static_cast<long long>(rows), double(blobBytes) / 1e6, seconds);
    }

    void fill(const store::TableDef& def, testsupport::ParadoxWriter& writer) {
        auto add = [&](const QVariantMap& values) {
            writer.addRow(testsupport::paradoxRow(def, values));
            if (kRowTables.contains(def.name.toUpper())) ++rows;
        };
        const QString name = def.name;
        if (name == QLatin1String(schema::kUsers)) {
            for (int u = 1; u <= 3; ++u)
                add({{QStringLiteral("PK_USE"), u},
                     {QStringLiteral("NOM"), QStringLiteral("USER%1").arg(u)}});
        } else if (name == QLatin1String(schema::kPatient)) {
            for (int p = 0; p < kPatients; ++p)
                add({{QStringLiteral("PK_PAT"), p + 1},
                     {QStringLiteral("FK_USE"), 1 + p % 3},
                     {QStringLiteral("DATE_PAT"), QDate(2001, 3, 4).addDays(p % 5000)},
                     {QStringLiteral("NOM"), QStringLiteral("PATIENT%1").arg(p)},
                     {QStringLiteral("PRENOM"), QStringLiteral("Émile")},
                     {QStringLiteral("BIRTHDT"), QDate(1930 + p % 80, 1 + p % 12, 1 + p % 28)},
                     {QStringLiteral("ADRESSE"), QStringLiteral("%1 rue des Lilas").arg(p)},
                     {QStringLiteral("VILLE"), QStringLiteral("Paris")},
                     {QStringLiteral("NOTE"), QStringLiteral("note %1\r\nsur deux lignes").arg(p)}});
        } else if (name == QLatin1String(schema::kExamen)) {
            int exam = 0;
            for (int p = 0; p < kPatients; ++p)
                for (; exam < firstOf(p + 1, kPatients, kExaminations); ++exam)
                    add({{QStringLiteral("PK_EXA"), exam + 1},
                         {QStringLiteral("FK_USE"), 1 + p % 3},
                         {QStringLiteral("DATE_EXA"), QDate(2002, 5, 6).addDays(exam % 7000)},
                         {QStringLiteral("FK_PAT"), p + 1},
                         {QStringLiteral("INTITULE"), QStringLiteral("Bilan %1").arg(exam)},
                         {QStringLiteral("POIDS"), QStringLiteral("72,5")}});
        } else if (name == QLatin1String(schema::kMesure) || name == QLatin1String(schema::kData)) {
            int m = 0;
            for (int exam = 0; exam < kExaminations; ++exam) {
                for (int i = 0; m < firstOf(exam + 1, kExaminations, kMeasurements); ++m, ++i) {
                    const bool dynamic = m % kDynamicEvery == 0;
                    const int count = dynamic ? kDynamicImages : 1;
                    if (name == QLatin1String(schema::kMesure)) {
                        add({{QStringLiteral("PK_MES"), m + 1},
                             {QStringLiteral("HEURE"), QTime(9, i, 0)},
                             {QStringLiteral("TYPE"), dynamic ? QStringLiteral("D") : QStringLiteral("S")},
                             {QStringLiteral("NBIMAGE"), count},
                             {QStringLiteral("FK_EXA"), exam + 1},
                             {QStringLiteral("FK_USE"), 1},
                             {QStringLiteral("FK_DAT"), m + 1}});
                    } else {
                        const QByteArray bytes = images(m, count * kImage);
                        blobBytes += bytes.size();
                        add({{QStringLiteral("ID_Acq"), m + 1},
                             {QStringLiteral("TypeAcq"), dynamic ? 1 : 0},
                             {QStringLiteral("NbImages"), count},
                             {QStringLiteral("Frequence"), dynamic ? 40 : 0},
                             {QStringLiteral("DimImage"), kImage},
                             {QStringLiteral("ID_Pla"), 7},
                             {QStringLiteral("Poids"), 72.5},
                             {QStringLiteral("Data"), bytes},
                             {QStringLiteral("Zipped"), 0}});
                    }
                }
            }
        }
    }
};

const ParadoxPractice& practice() {
    static const ParadoxPractice tables;
    return tables;
}

// Reads every field of the cursor's current row as a typed value, BLOB fields left out.
void readRow(const legacy::ParadoxCursor& cursor, const QList<int>& fields, const QStringList& names) {
    for (int f : fields)
        benchmark::DoNotOptimize(cursor.value(names[f]));
}

QList<int> rowFields(const legacy::ParadoxCursor& cursor) {
    QList<int> fields;
    const QList<legacy::ParadoxField>& all = cursor.table().fields();
    for (int i = 0; i < all.size(); ++i)
        if (all[i].type != legacy::ParadoxType::Blob) fields << i;
    return fields;
}

void BM_ParadoxRows(benchmark::State& state) {
    const ParadoxPractice& tables = practice();
    qint64 rows = 0;
    for (auto _ : state) {
        legacy::ParadoxCursor patient(tables.table(QStringLiteral("PATIENT"))),
            examen(tables.table(QStringLiteral("EXAMEN"))), mesure(tables.table(QStringLiteral("MESURE"))),
            data(tables.table(QStringLiteral("DATA")));
        const QList<int> patientFields = rowFields(patient), examenFields = rowFields(examen),
                         mesureFields = rowFields(mesure), dataFields = rowFields(data);
        const QStringList patientNames = patient.fieldNames(), examenNames = examen.fieldNames(),
                          mesureNames = mesure.fieldNames(), dataNames = data.fieldNames();
        for (bool p = patient.first(); p; p = patient.next(), ++rows) {
            readRow(patient, patientFields, patientNames);
            examen.select({QStringLiteral("FK_PAT")}, {patient.value(QStringLiteral("PK_PAT"))});
            for (bool e = !examen.atEnd(); e; e = examen.next(), ++rows) {
                readRow(examen, examenFields, examenNames);
                mesure.select({QStringLiteral("FK_EXA")}, {examen.value(QStringLiteral("PK_EXA"))});
                for (bool m = !mesure.atEnd(); m; m = mesure.next(), rows += 2) {
                    readRow(mesure, mesureFields, mesureNames);
                    if (!data.find({QStringLiteral("ID_Acq")}, {mesure.value(QStringLiteral("FK_DAT"))}))
                        state.SkipWithError("a measurement without its record");
                    readRow(data, dataFields, dataNames);
                }
            }
        }
    }
    if (rows != tables.rows * state.iterations()) state.SkipWithError("rows missed");
    state.counters["rows/s"] = benchmark::Counter(double(rows), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_ParadoxRows)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

// The baseline of the rows: the same .DB files read whole, in blocks of 1 MB.
qint64 readSequentially(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return -1;
    static QByteArray buffer(1 << 20, Qt::Uninitialized);
    qint64 total = 0;
    for (qint64 n; (n = file.read(buffer.data(), buffer.size())) > 0;)
        total += n;
    benchmark::DoNotOptimize(buffer.data());
    return total;
}

void BM_ReadRowFilesSequentially(benchmark::State& state) {
    const ParadoxPractice& tables = practice();
    qint64 bytes = 0;
    for (auto _ : state) {
        for (const QString& name : kRowTables) {
            const qint64 n = readSequentially(tables.table(name));
            if (n < 0) state.SkipWithError("unreadable table");
            bytes += n;
        }
    }
    state.counters["rows/s"] =
        benchmark::Counter(double(tables.rows * state.iterations()), benchmark::Counter::kIsRate);
    state.counters["MB/s"] = benchmark::Counter(double(bytes) / 1e6, benchmark::Counter::kIsRate);
}
BENCHMARK(BM_ReadRowFilesSequentially)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

// The BLOB bytes of every record, in primary order, as the imports copy them.
void BM_ParadoxBlobs(benchmark::State& state) {
    const ParadoxPractice& tables = practice();
    qint64 bytes = 0;
    for (auto _ : state) {
        legacy::ParadoxCursor data(tables.table(QStringLiteral("DATA")));
        for (bool more = data.first(); more; more = data.next()) {
            const QByteArray blob = data.blob(QStringLiteral("Data"));
            benchmark::DoNotOptimize(blob.constData());
            bytes += blob.size();
        }
    }
    if (bytes != tables.blobBytes * state.iterations()) state.SkipWithError("BLOB bytes missed");
    state.counters["MB/s"] = benchmark::Counter(double(bytes) / 1e6, benchmark::Counter::kIsRate);
}
BENCHMARK(BM_ParadoxBlobs)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

// The baseline of the BLOB bytes: the .MB file read whole, in blocks of 1 MB. "MB/s" counts the BLOB bytes
// it holds (the file is larger: values are laid out in blocks of 4 KB), "file MB/s" the file's bytes.
void BM_ReadBlobFileSequentially(benchmark::State& state) {
    const ParadoxPractice& tables = practice();
    qint64 bytes = 0;
    for (auto _ : state) {
        const qint64 n = readSequentially(QDir(tables.data).filePath(QStringLiteral("DATA.MB")));
        if (n < 0) state.SkipWithError("unreadable BLOB file");
        bytes += n;
    }
    state.counters["MB/s"] =
        benchmark::Counter(double(tables.blobBytes * state.iterations()) / 1e6, benchmark::Counter::kIsRate);
    state.counters["file MB/s"] = benchmark::Counter(double(bytes) / 1e6, benchmark::Counter::kIsRate);
}
BENCHMARK(BM_ReadBlobFileSequentially)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

// The longest time between two progress reports of a run (and from its start and to its end).
class ProgressGaps {
public:
    void start() {
        m_timer.start();
        m_last = 0;
    }
    void report() {
        const qint64 now = m_timer.elapsed();
        m_longest = std::max(m_longest, now - m_last);
        m_last = now;
    }
    double longestSeconds() const { return double(m_longest) / 1000.0; }

private:
    QElapsedTimer m_timer;
    qint64 m_last = 0;
    qint64 m_longest = 0;
};

// The conversion moves the Paradox files away once done: each run gets links to them in a fresh folder.
bool linkTables(const QString& from, const QString& to) {
    QDir().mkpath(to);
    for (const QString& name : QDir(from).entryList(QDir::Files)) {
        if (::link(QFile::encodeName(QDir(from).filePath(name)).constData(),
                   QFile::encodeName(QDir(to).filePath(name)).constData()) != 0)
            return false;
    }
    return true;
}

// The conversion of every table of the directory in one transaction, then the copy of the database's log into
// its file (with progress) and the moving of the Paradox files.
void BM_ParadoxConversion(benchmark::State& state) {
    const ParadoxPractice& tables = practice();
    qint64 rows = 0, convertedRows = 0;
    int run = 0;
    ProgressGaps gaps;
    for (auto _ : state) {
        state.PauseTiming();
        QTemporaryDir target;
        const QString dataDir = QDir(target.path()).filePath(QStringLiteral("DATA"));
        if (!linkTables(tables.data, dataDir)) state.SkipWithError("cannot link the tables");
        const QString alias = QStringLiteral("BCONV%1").arg(++run);
        store::aliases::add(alias, dataDir);
        {
            store::Database db(alias, alias);
            db.connect(store::Database::OpenMode::Create);
            basetool::ParadoxConversionReport report;
            gaps.start();
            state.ResumeTiming();
            const basetool::CommandResult result = basetool::convertParadoxData(
                dataDir, db, [&](const QString&, qint64, qint64) { gaps.report(); }, &report);
            gaps.report();
            state.PauseTiming();
            if (!result.ok) state.SkipWithError(qPrintable(result.error));
            convertedRows += report.rows;
            rows += tables.rows;
            db.disconnect();
        }
        store::aliases::remove(alias);
        state.ResumeTiming();
    }
    // rows/s counts the rows of Patient, Examen, Mesure and Data, as the reading figures do; every row of
    // every table is converted.
    state.counters["rows/s"] = benchmark::Counter(double(rows), benchmark::Counter::kIsRate);
    state.counters["MB/s"] =
        benchmark::Counter(double(tables.blobBytes * state.iterations()) / 1e6, benchmark::Counter::kIsRate);
    state.counters["rows"] = double(convertedRows) / double(state.iterations());
    state.counters["longest progress gap s"] = gaps.longestSeconds();
}
BENCHMARK(BM_ParadoxConversion)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();

// The import of the Paradox directory into a fresh practice database on SQLite.
void BM_ParadoxImport(benchmark::State& state) {
    const ParadoxPractice& tables = practice();
    qint64 measurements = 0;
    int run = 0;
    ProgressGaps gaps;
    for (auto _ : state) {
        state.PauseTiming();
        QTemporaryDir target;
        const QString alias = QStringLiteral("BLEG%1").arg(++run);
        store::aliases::add(alias, QDir(target.path()).filePath(QStringLiteral("DATA")));
        {
            store::Database db(alias, alias);
            db.connect(store::Database::OpenMode::Create);
            schema::createFreshDatabase(db);
            basetool::DatabaseImport import(db, target.path());
            QString error;
            if (!import.open(tables.data, &error)) state.SkipWithError(qPrintable(error));
            basetool::ImportEvents events;
            events.progress = [&](qint64, qint64) { gaps.report(); };
            gaps.start();
            state.ResumeTiming();
            if (!import.run(events, &error)) state.SkipWithError(qPrintable(error));
            gaps.report();
            measurements += import.summary()[basetool::ImportKind::Measurement].created;
            state.PauseTiming();
            db.disconnect();
        }
        store::aliases::remove(alias);
        state.ResumeTiming();
    }
    if (measurements != qint64(kMeasurements) * state.iterations())
        state.SkipWithError("measurements missed");
    state.counters["measurements/s"] = benchmark::Counter(double(measurements), benchmark::Counter::kIsRate);
    state.counters["longest progress gap s"] = gaps.longestSeconds();
}
BENCHMARK(BM_ParadoxImport)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
