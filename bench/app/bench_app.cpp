// The practice program with 100 000 patients (each with one examination of two measurements):
//  - start-up until the main window is shown (settings, table checks, data module, main window, options);
//  - one keystroke of the incremental search of the search window (names stored in mixed case with
//    accents, typed in lower case without them);
//  - changing the current patient in the search window, which refreshes the examination and measurement
//    grids.
// Each figure stands next to a baseline measured in the same run on the same file: one indexed lookup of a
// patient by name through the raw Qt SQL connection.
// The search figures and their baseline are measured again with the same patients in a database on a
// PostgreSQL server when PELTA_TEST_PG_URL names one (scripts/pg-throwaway start); the server's statistics
// are brought up to date after the fill, as its autovacuum does after a large change.
#include "app_settings.h"
#include "data_module.h"
#include "dialogs.h"
#include "engine_api.h"
#include "main_window.h"
#include "patient_search.h"
#include "practice_setup.h"
#include "search_dialog.h"
#include "startup.h"
#include "store/name_key.h"

#include <QApplication>
#include <QDate>
#include <QDir>
#include <QRandomGenerator>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTableView>
#include <QTemporaryDir>
#include <QUrl>
#include <QUrlQuery>
#include <benchmark/benchmark.h>
#include <memory>

using namespace pelta;

namespace {

// Each patient gets one examination and two measurements, in both the SQLite and the server homes.
constexpr int kPatients = 100000;

// An engine that answers at once: the figures are those of the practice program.
class QuietEngine : public EngineApi {
public:
    int init(void*, const QString&, int) override { return 1; }
    int exit() override { return 1; }
    int checkDbVersion(const QString&, bool) override { return 1; }
    int translate(int) override { return 1; }
    int version() override { return 227; }
    int config(int, int) override { return 1; }
    int setConfiguration(int, int) override { return 1; }
    void saveIni() override {}
    int unitPressure() override { return 0; }
    int setUnitPressure(int) override { return 1; }
    int measureSystem() override { return 0; }
    int setLastUser(int) override { return 1; }
    int lastUser() override { return 1; }
    int setFilter(int, int) override { return 1; }
    int filter() override { return 0; }
    int usbFilter() override { return 15; }
    int setPhases(int, int, int) override { return 1; }
    void isoPercentages(int* a, int* b, int* c) override { *a = 25, *b = 50, *c = 75; }
    void setIsoPercentages(int, int, int) override {}
    QColor color(int) override { return Qt::white; }
    void setColor(int, const QColor&) override {}
    void initColors() override {}
    void measureToolHide() override {}
    void measureToolClear() override {}
    // Reports 10, the same as the NBIMAGE written for every measurement in both homes.
    int loadData(int) override { return 10; }
    int recordedData(int, QByteArray* images, QByteArray* forceRecords) override {
        if (images) images->clear();
        if (forceRecords) forceRecords->clear();
        return 10;
    }
    int type(int) override { return 0; }
    int imageCount(int) override { return 10; }
    int time(int, int) override { return 0; }
    int frequency(int) override { return 50; }
    int deleteMeasurement(int) override { return 1; }
    void setRescueNote(const QString&) override {}
    QString storeError() override { return {}; }
    QString lastKept() override { return {}; }
    QStringList keptRecordings() override { return {}; }
    QHash<QString, QString> keptInfo(const QString&) override { return {}; }
    int storeKept(const QString&) override { return -1; }
    int discardKept(const QString&) override { return -1; }
    int create(int, double, bool*) override { return -3; }
    void validate() override {}
    int pause() override { return 0; }
    void cancel() override {}
    void initDraw(void*, const QRect&) override {}
    int draw(int, int, int, int) override { return 1; }
    int plateKind() override { return 9; }
    int resultZone(int, int, int, int, int, int, QList<ZoneResult>* out) override {
        if (out) out->clear();
        return 0;
    }
    int result(int, int, int, ZoneResult* out) override {
        if (out) *out = {};
        return 1;
    }
    int resultDetail(int, int, int, PartResult* a, PartResult* b) override {
        if (a) *a = {};
        if (b) *b = {};
        return 1;
    }
    int resultPosture(int, PostureResult* out) override {
        if (out) *out = {};
        return 1;
    }
    double valueAt(int, int, int, int, int) override { return 0; }
    QString surfaceFormat() override { return QStringLiteral("%5.1f"); }
    QString pressureFormat() override { return QStringLiteral("%5.1f"); }
    QString traceFormat() override { return QStringLiteral("%5.1f"); }
    void measureToolInit(void*) override {}
    void measureToolShow(bool) override {}
    int measureToolSet(int, int) override { return 0; }
    void measureToolMove(int, int) override {}
    int move(int, int) override { return 1; }
    int rotateLeft(int) override { return 1; }
    int rotateRight(int) override { return 1; }
    int center(int) override { return 1; }
    int saveModif() override { return 1; }
    int copyToClipboard(int, int, int, int, const QRect&) override { return 1; }
    int saveToFile(int, int, int, int, const QRect&, const QString&) override { return 1; }
    void colorSample(void*, const QRect&, int, bool) override {}
    int repart(const QString&, int, int, int) override { return 1; }
    void graphDynInit(const QString&, int, bool) override {}
    int graphDynAdd(const QString&, int) override { return 1; }
    void graphDynShow() override {}
    int graphDynCount() override { return 0; }
    int graphDynSP(int, int, const QString&, bool) override { return 1; }
    int graphDynLR(int, int, int, const QString&, bool) override { return 1; }
    int exportMatrixDyn() override { return 1; }
    int drawMulti(int, int, int) override { return 1; }
    double imageDelay(int) override { return 20; }
    int phaseMarkers(int, int, PhaseMarkers* out) override {
        if (out) *out = {0, 0, 0, 0};
        return 1;
    }
    int setPhaseMarker(int, int, int, int) override { return 1; }
    void saveConfig() override {}
    void restoreConfig() override {}
    int startContinuous() override { return 1; }
    int stopContinuous() override { return 1; }
    int createStep(bool, double, int*, QList<ZoneResult>*) override { return -9; }
    int modifyStep(int, int, int) override { return -1; }
    int drawStep(int, int) override { return 1; }
    int live() override { return 1; }
    int electroStabilogram(int) override { return 1; }
    int tracePost(const QString&, int, bool) override { return 1; }
    int show3D(const QString&, int, int, int) override { return 1; }
    int stabilogram(const QString&, int, bool) override { return 1; }
    void spectrum(const QString&) override {}
    int postureComparison(const QString&, const QString&, int, int) override { return 1; }
};

class SilentDialogs : public Dialogs {
public:
    void inform(QWidget*, const QString&) override {}
    void error(QWidget*, const QString&, const QString&) override {}
    bool confirm(QWidget*, const QString&) override { return true; }
    bool confirmDeletion(QWidget*, const QString&) override { return true; }
    int run(QDialog*) override { return 0; }
};

// Picks one of 20 fixed syllables, some with accented letters; three of them make a name.
QString syllable(QRandomGenerator& r) {
    static const char* parts[] = {"MAR", "TIN", "DU",  "PONT", "LÉ", "ROY", "BER",  "NARD", "GAR",   "NIÈR",
                                  "FAU", "RE",  "MOR", "ÉAU",  "PE", "TIT", "ROUS", "SEL",  "BLANC", "HET"};
    return QString::fromUtf8(parts[r.bounded(20)]);
}

// Names as several hands type them: upper case, capitalised, lower case.
QString spelled(const QString& name, int hand) {
    if (hand == 0) return name;
    if (hand == 1) return name.left(1) + name.mid(1).toLower();
    return name.toLower();
}

// Fills the SQLite file inside one transaction using prepared inserts. Patient i has examination i
// and measurements with FK_DAT 2i and 2i+1. names keeps every generated name, in order, for
// ServerHome and the benchmarks.
struct Home {
    QTemporaryDir dir;
    QuietEngine engine;
    SilentDialogs dialogs;
    QStringList names;

    Home() {
        setDialogs(&dialogs);
        QString error;
        if (!ensurePracticeHome(dir.path(), &error)) qFatal("%s", qPrintable(error));
        store::registerNameKeyFunction(); // the index of patient names calls it
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("bench-fill"));
        db.setDatabaseName(QDir(dir.path()).filePath(QStringLiteral("DATA/pelta.sqlite")));
        db.open();
        QSqlQuery q(db);
        q.exec(QStringLiteral("BEGIN"));
        // The fixed seed makes the names and birth dates the same on every run.
        QRandomGenerator r(42);
        QSqlQuery pat(db), exa(db), mes(db);
        pat.prepare(
            QStringLiteral("INSERT INTO Patient (PK_PAT, FK_USE, NOM, PRENOM, BIRTHDT, POIDS, POINTURE) "
                           "VALUES (?, 1, ?, ?, ?, '70', '42')"));
        exa.prepare(QStringLiteral("INSERT INTO Examen (PK_EXA, FK_PAT, DATE_EXA, INTITULE, POIDS) VALUES "
                                   "(?, ?, ?, 'Bilan', '70')"));
        mes.prepare(QStringLiteral(
            "INSERT INTO Mesure (FK_EXA, HEURE, TYPE, NBIMAGE, FK_DAT) VALUES (?, ?, 'S', 10, ?)"));
        for (int i = 1; i <= kPatients; ++i) {
            // i%3 rotates the hands: patient 1 is capitalised, 2 is lower case, 3 is upper case.
            const QString name = spelled(syllable(r) + syllable(r) + syllable(r), i % 3);
            names << name;
            pat.addBindValue(i);
            pat.addBindValue(name);
            pat.addBindValue(QStringLiteral("P%1").arg(i));
            pat.addBindValue(QDate(1940, 1, 1).addDays(r.bounded(25000)).toString(Qt::ISODate));
            pat.exec();
            exa.addBindValue(i);
            exa.addBindValue(i);
            exa.addBindValue(QStringLiteral("2024-01-01"));
            exa.exec();
            for (int m = 0; m < 2; ++m) {
                mes.addBindValue(i);
                // The two measurements get the times 10:00:00 and 10:01:00.
                mes.addBindValue(QStringLiteral("10:0%1:00").arg(m));
                mes.addBindValue(i * 2 + m);
                mes.exec();
            }
        }
        q.exec(QStringLiteral("COMMIT"));
        // The search key's index, as the program's first start on this database makes it.
        if (!ensurePatientSearchIndex(db, &error)) qFatal("%s", qPrintable(error));
        db.close();
    }
};

Home* g_home = nullptr;

// The same patients in a practice home whose database is a fresh schema on a PostgreSQL server.
struct ServerHome {
    QTemporaryDir dir;

    explicit ServerHome(const QString& server) {
        QUrl url(server);
        QUrlQuery query(url);
        // Any schema given in the URL is replaced by one named after this process's id.
        query.removeAllQueryItems(QStringLiteral("schema"));
        query.addQueryItem(QStringLiteral("schema"),
                           QStringLiteral("bench_app_%1").arg(QCoreApplication::applicationPid()));
        url.setQuery(query);
        QString error;
        if (!ensurePracticeHome(dir.path(), &error, url.toString())) qFatal("%s", qPrintable(error));
        DataModule data;
        AppSettings settings(dir.path());
        settings.load(nullptr);
        data.open(settings, nullptr, {});
        QSqlDatabase db = data.db().sqlDatabase();
        QSqlQuery q(db);
        q.exec(QStringLiteral("BEGIN"));
        // Rows by batches of 500, the names as in the SQLite home.
        constexpr int kBatch = 500;
        QRandomGenerator r(42);
        // 100 000 / 500 is exactly 200 batches, so the last batch ends at patient 100 000 and
        // names.at(i - 1) stays in range.
        for (int start = 1; start <= kPatients; start += kBatch) {
            QStringList rows;
            // Each row has four placeholders, so one batch binds 2 000 values, filled by the loop
            // below in the same row order.
            for (int i = 0; i < kBatch; ++i)
                rows << QStringLiteral("(?, 1, ?, ?, CAST(? AS DATE), '70', '42')");
            QSqlQuery pat(db);
            pat.prepare(QStringLiteral("INSERT INTO Patient (PK_PAT, FK_USE, NOM, PRENOM, BIRTHDT, POIDS, "
                                       "POINTURE) VALUES ") +
                        rows.join(QLatin1Char(',')));
            for (int i = start; i < start + kBatch; ++i) {
                pat.addBindValue(i);
                pat.addBindValue(g_home->names.at(i - 1));
                pat.addBindValue(QStringLiteral("P%1").arg(i));
                pat.addBindValue(QDate(1940, 1, 1).addDays(r.bounded(25000)).toString(Qt::ISODate));
            }
            if (!pat.exec()) qFatal("%s", qPrintable(pat.lastError().text()));
        }
        // Examinations and measurements are generated on the server: i runs over 1..100 000 and m
        // over 0..1. This gives 200 000 measurements with FK_DAT 2i+m and the times 10:00 and
        // 10:01, matching the SQLite home.
        if (!q.exec(
                QStringLiteral("INSERT INTO Examen (PK_EXA, FK_PAT, DATE_EXA, INTITULE, POIDS) SELECT i, i, "
                               "DATE '2024-01-01', 'Bilan', '70' FROM generate_series(1, %1) i")
                    .arg(kPatients)) ||
            !q.exec(QStringLiteral("INSERT INTO Mesure (FK_EXA, HEURE, TYPE, NBIMAGE, FK_DAT) SELECT i, TIME "
                                   "'10:00:00' + m * INTERVAL '1 minute', 'S', 10, i * 2 + m FROM "
                                   "generate_series(1, %1) i, generate_series(0, 1) m")
                        .arg(kPatients)))
            qFatal("%s", qPrintable(q.lastError().text()));
        q.exec(QStringLiteral("COMMIT"));
        if (!ensurePatientSearchIndex(db, &error)) qFatal("%s", qPrintable(error));
        // Refreshes the server's statistics after the bulk fill, so its query planner sees the
        // real table sizes.
        q.exec(QStringLiteral("ANALYZE"));
    }
};

ServerHome* g_server = nullptr;

QString homeOf(bool server) {
    return server ? g_server->dir.path() : g_home->dir.path();
}

// Each iteration runs a full start-up on the SQLite home; processEvents lets the shown window
// settle.
void BM_StartUntilMainWindowShown(benchmark::State& state) {
    for (auto _ : state) {
        Startup startup(g_home->dir.path(), g_home->engine);
        if (startup.run() != Startup::Ready) state.SkipWithError("start-up failed");
        QApplication::processEvents();
        benchmark::DoNotOptimize(startup.window());
    }
}

void BM_SearchKeystroke(benchmark::State& state, bool server) {
    // With no server configured the server variant records a skip and returns.
    if (server && !g_server) return state.SkipWithError("PELTA_TEST_PG_URL names no server");
    DataModule data;
    AppSettings settings(homeOf(server));
    settings.load(nullptr);
    data.open(settings, nullptr, {});
    SearchDialog search(data, g_home->engine);
    search.resize(1100, 700);
    QRandomGenerator r(7);
    for (auto _ : state) {
        // Typed in lower case without accents, as a hurried user does.
        QString name =
            g_home->names.at(r.bounded(kPatients)).normalized(QString::NormalizationForm_D).toLower();
        // NFD splits each accented letter into a base letter and a combining mark, and removing
        // the non-spacing marks leaves the bare letters; for example, "léroy" becomes "leroy".
        name.removeIf([](QChar c) { return c.category() == QChar::Mark_NonSpacing; });
        // A prefix of 1 to 4 characters, as after one to four keystrokes.
        search.searchName(name.left(1 + r.bounded(4)));
        benchmark::DoNotOptimize(search.currentPatientKey());
    }
}

void BM_ChangePatientRefreshesGrids(benchmark::State& state) {
    DataModule data;
    AppSettings settings(g_home->dir.path());
    settings.load(nullptr);
    data.open(settings, nullptr, {});
    SearchDialog search(data, g_home->engine);
    QRandomGenerator r(9);
    for (auto _ : state) {
        // A random row among the 100 000. Reading the measurement grid's row count keeps the
        // refresh's result in use.
        search.selectPatientRow(r.bounded(kPatients));
        benchmark::DoNotOptimize(search.measures()->model()->rowCount());
    }
}

// Baseline: one indexed lookup of the nearest name through Qt SQL.
void BM_BaselineIndexedLookup(benchmark::State& state, bool server) {
    if (server && !g_server) return state.SkipWithError("PELTA_TEST_PG_URL names no server");
    // On the server, through the connection the program opens (same driver, same schema).
    DataModule serverData;
    QSqlDatabase db;
    if (server) {
        AppSettings settings(homeOf(true));
        settings.load(nullptr);
        serverData.open(settings, nullptr, {});
        db = serverData.db().sqlDatabase();
    } else {
        // The "bench-base" connection is registered only once and reused when this benchmark runs
        // again in the same process.
        db = QSqlDatabase::database(QStringLiteral("bench-base"), false);
        if (!db.isValid()) {
            db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("bench-base"));
            db.setDatabaseName(QDir(g_home->dir.path()).filePath(QStringLiteral("DATA/pelta.sqlite")));
        }
        db.open();
    }
    QRandomGenerator r(7);
    QSqlQuery q(db);
    // Finds the first patient whose name sorts at or after a two-letter prefix, in the search's
    // name order, with LIMIT 1.
    q.prepare(
        QStringLiteral("SELECT PK_PAT FROM Patient WHERE NOM >= ? ORDER BY NOM, PRENOM, BIRTHDT LIMIT 1"));
    for (auto _ : state) {
        q.addBindValue(g_home->names.at(r.bounded(kPatients)).left(2));
        q.exec();
        q.next();
        benchmark::DoNotOptimize(q.value(0));
    }
}

} // namespace

BENCHMARK(BM_StartUntilMainWindowShown)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK_CAPTURE(BM_SearchKeystroke, sqlite, false)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ChangePatientRefreshesGrids)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_BaselineIndexedLookup, sqlite, false)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_SearchKeystroke, postgresql, true)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_BaselineIndexedLookup, postgresql, true)->Unit(benchmark::kMicrosecond);

int main(int argc, char** argv) {
    // Offscreen is forced here, unlike the other benchmarks, which keep a platform already set in
    // the environment.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    Home home;
    g_home = &home;
    std::unique_ptr<ServerHome> server;
    // The server home is built only when the variable is set. Otherwise g_server stays null and
    // both postgresql variants skip.
    if (!qEnvironmentVariableIsEmpty("PELTA_TEST_PG_URL")) {
        server = std::make_unique<ServerHome>(qEnvironmentVariable("PELTA_TEST_PG_URL"));
        g_server = server.get();
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    // The dialogs are cleared while home, which owns them, still exists.
    setDialogs(nullptr);
    return 0;
}
