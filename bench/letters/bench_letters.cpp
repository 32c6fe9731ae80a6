// Statistics, lists and the mailing file over a practice of 100 000 patients (1 to 3 examinations each,
// with pathologies, prescribers, professions, sexes and shoe sizes):
//  - each kind of statistics (the counts of everyone, men and women), next to the bare grouping statement
//    of the same rows through the raw Qt SQL connection;
//  - one keystroke of the list window's filter (the list run again and its first screen read), next to
//    the bare statement run and its first rows read;
//  - the mailing file of every patient, next to reading the same rows bare.
#include "app_settings.h"
#include "data_module.h"
#include "dialogs.h"
#include "letter_files.h"
#include "mailing.h"
#include "patient_list_window.h"
#include "patient_lists.h"
#include "practice_setup.h"
#include "statistics_service.h"
#include "store/name_key.h"

#include <QApplication>
#include <QDate>
#include <QDir>
#include <QLineEdit>
#include <QRandomGenerator>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlQueryModel>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <memory>

using namespace pelta;

namespace {

// The number of patient rows filled in; each patient gets 1 to 3 examinations, so about 200 000
// Examen rows on average.
constexpr int kPatients = 100000;

// Overrides inform and error with empty bodies; Home installs it through setDialogs before any
// other setup step.
class SilentDialogs : public Dialogs {
public:
    void inform(QWidget*, const QString&) override {}
    void error(QWidget*, const QString&, const QString&) override {}
};

// The practice home is built once for the whole run: a temporary directory holding a new practice,
// filled through its own connection, then opened through DataModule. The members are declared in
// this order, so dir and dialogs are constructed before data and destroyed after it.
struct Home {
    QTemporaryDir dir;
    SilentDialogs dialogs;
    std::unique_ptr<DataModule> data;

    Home() {
        setDialogs(&dialogs);
        QString error;
        // Any failure to create the practice home ends the process through qFatal, since no
        // benchmark can run without it.
        if (!ensurePracticeHome(dir.path(), &error)) qFatal("%s", qPrintable(error));
        store::registerNameKeyFunction();
        {
            // The fill uses a connection under its own name, "bench-fill", apart from the one
            // DataModule opens later. It is closed inside this block so that no handle to it
            // remains when it is removed.
            QSqlDatabase db =
                QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("bench-fill"));
            db.setDatabaseName(QDir(dir.path()).filePath(QStringLiteral("DATA/pelta.sqlite")));
            db.open();
            QSqlQuery q(db);
            // All inserts run inside one transaction committed at the end, so SQLite commits once
            // instead of once per row.
            q.exec(QStringLiteral("BEGIN"));
            // Eight names, which get keys kFirstKey to kFirstKey + 7 below; examinations pick one
            // with r.bounded(8).
            static const char* pathologies[] = {"Hallux valgus",     "Pied plat",     "Pied creux",
                                                "Épine calcanéenne", "Métatarsalgie", "Scoliose",
                                                "Gonalgie",          "Lombalgie"};
            static const char* professions[] = {"Boulanger",   "Infirmière", "Enseignant",
                                                "Agriculteur", "Étudiant",   "Retraité"};
            // The practice's own names come after the starter lists of a new home, which stay (unused).
            constexpr int kFirstKey = 1000;
            QSqlQuery ins(db);
            ins.prepare(QStringLiteral("INSERT INTO Path (PK_PTH, NOM) VALUES (?, ?)"));
            for (int i = 0; i < 8; ++i) {
                ins.addBindValue(kFirstKey + i);
                ins.addBindValue(QString::fromUtf8(pathologies[i]));
                if (!ins.exec()) qFatal("%s", qPrintable(ins.lastError().text()));
            }
            // Six professions with keys 1000 to 1005, matching the r.bounded(6) that patients draw
            // for FK_PRO.
            ins.prepare(QStringLiteral("INSERT INTO Prof (PK_PRO, Nom) VALUES (?, ?)"));
            for (int i = 0; i < 6; ++i) {
                ins.addBindValue(kFirstKey + i);
                ins.addBindValue(QString::fromUtf8(professions[i]));
                if (!ins.exec()) qFatal("%s", qPrintable(ins.lastError().text()));
            }
            ins.prepare(
                QStringLiteral("INSERT INTO Pres (PK_PRE, NOM, PRENOM, VILLE) VALUES (?, ?, ?, 'Paris')"));
            // 200 prescribers with keys 1000 to 1199. Names cycle over five stems with the index
            // appended, so every name is distinct; for example i = 7 gives "MARTIN7".
            for (int i = 0; i < 200; ++i) {
                ins.addBindValue(kFirstKey + i);
                static const char* names[] = {"PIERRE", "ÉMERY", "MARTIN", "DURAND", "LEROY"};
                ins.addBindValue(QString::fromUtf8(names[i % 5]) + QString::number(i));
                ins.addBindValue(QStringLiteral("Jean"));
                if (!ins.exec()) qFatal("%s", qPrintable(ins.lastError().text()));
            }
            // A fixed seed of 42, so each run fills the same rows and timings can be compared
            // between runs.
            QRandomGenerator r(42);
            QSqlQuery pat(db), exa(db);
            pat.prepare(
                QStringLiteral("INSERT INTO Patient (PK_PAT, FK_USE, NOM, PRENOM, SEXE, ADRESSE, CP, VILLE, "
                               "POINTURE, FK_PRO) VALUES (?, 1, ?, 'Zoé', ?, '3 rue des Lilas', '75011', "
                               "'Paris', ?, ?)"));
            exa.prepare(QStringLiteral(
                "INSERT INTO Examen (FK_PAT, FK_USE, DATE_EXA, FK_PTH, FK_PRE) VALUES (?, 1, ?, ?, ?)"));
            // Patient i gets key i and a name NOM0 to NOM49999, so many patients share a surname.
            // The sex is M for odd i and F for even i, the shoe size is 35 to 46, and the
            // profession key is 1000 to 1005.
            for (int i = 1; i <= kPatients; ++i) {
                pat.addBindValue(i);
                pat.addBindValue(QStringLiteral("NOM%1").arg(r.bounded(50000)));
                pat.addBindValue(i % 2 ? QStringLiteral("M") : QStringLiteral("F"));
                pat.addBindValue(QString::number(35 + r.bounded(12)));
                pat.addBindValue(kFirstKey + r.bounded(6));
                pat.exec();
                // 1 to 3 examinations each. Each is dated up to 1499 days after a fixed start day,
                // written in ISO form, and names one of the eight pathologies and one of the 200
                // prescribers.
                const int exams = 1 + r.bounded(3);
                for (int e = 0; e < exams; ++e) {
                    exa.addBindValue(i);
                    exa.addBindValue(QDate(2020, 1, 1).addDays(r.bounded(1500)).toString(Qt::ISODate));
                    exa.addBindValue(kFirstKey + r.bounded(8));
                    exa.addBindValue(kFirstKey + r.bounded(200));
                    exa.exec();
                }
            }
            q.exec(QStringLiteral("COMMIT"));
            db.close();
        }
        // Called only after the block has closed, once the QSqlDatabase handle that used the
        // connection is out of scope.
        QSqlDatabase::removeDatabase(QStringLiteral("bench-fill"));
        // The settings are loaded from the home just filled; DataModule opens its own connection
        // to the database with them.
        AppSettings settings(dir.path());
        settings.load(nullptr);
        data = std::make_unique<DataModule>();
        data->open(settings, nullptr, {});
    }
};

// Set by main only while RunSpecifiedBenchmarks runs and cleared afterwards; the benchmarks read
// it without a null check.
Home* g_home = nullptr;

// Times statistics::readCounts once per iteration for the kind given by the range argument; an
// iteration with an error result is marked skipped.
void BM_Statistics(benchmark::State& state) {
    const auto kind = statistics::Kind(state.range(0));
    for (auto _ : state) {
        const Result<statistics::Counts> c = statistics::readCounts(g_home->data->db(), kind, 0);
        if (!c) state.SkipWithError(qPrintable(c.message()));
        benchmark::DoNotOptimize(c.value().all.size());
    }
}
// DenseRange(0, 3) registers kinds 0, 1, 2 and 3, which match the four bare statements below by
// index.
BENCHMARK(BM_Statistics)->DenseRange(0, 3)->Unit(benchmark::kMillisecond);

// The bare statements: one grouping of the same rows, by sex, without scratch table or folding.
void BM_StatisticsBare(benchmark::State& state) {
    // Indexed by the same range argument, 0 to 3, as BM_Statistics.
    static const char* sql[] = {"SELECT FK_PTH, SEXE, count(DISTINCT FK_PAT) FROM Examen JOIN Patient ON "
                                "PK_PAT = FK_PAT GROUP BY FK_PTH, SEXE",
                                "SELECT POINTURE, SEXE, count(*) FROM Patient GROUP BY POINTURE, SEXE",
                                "SELECT FK_PRE, count(DISTINCT FK_PAT) FROM Examen GROUP BY FK_PRE",
                                "SELECT FK_PRO, SEXE, count(*) FROM Patient GROUP BY FK_PRO, SEXE"};
    for (auto _ : state) {
        QSqlQuery q(g_home->data->db().sqlDatabase());
        // Forward-only, so the driver need not keep rows it has already returned.
        q.setForwardOnly(true);
        if (!q.exec(QString::fromLatin1(sql[state.range(0)])))
            state.SkipWithError(qPrintable(q.lastError().text()));
        // Every row is stepped through and counted, so the time covers fetching the whole result
        // and not only running the statement.
        int n = 0;
        while (q.next())
            ++n;
        benchmark::DoNotOptimize(n);
    }
}
BENCHMARK(BM_StatisticsBare)->DenseRange(0, 3)->Unit(benchmark::kMillisecond);

// One key typed in the filter: the list statement run again and the first screen of rows read.
void BM_ListKeystroke(benchmark::State& state) {
    // The window is built outside the timed loop, so its construction is not measured.
    statistics::PatientListWindow w(*g_home->data, statistics::ListKind(state.range(0)), 0);
    // Text set before timing starts, so the first measured keystroke replaces a filter that
    // already exists.
    w.filterField()->setText(QStringLiteral("p"));
    int i = 0;
    for (auto _ : state) {
        // Alternates between "pi" and "é", so each iteration changes the text. Reading row 30
        // afterwards makes the model reach its 31st row, which is the first screen.
        w.filterField()->setText(i++ % 2 ? QStringLiteral("pi") : QStringLiteral("é"));
        benchmark::DoNotOptimize(w.model()->data(w.model()->index(30, 0)));
    }
}
BENCHMARK(BM_ListKeystroke)->DenseRange(0, 2)->Unit(benchmark::kMillisecond);

void BM_ListKeystrokeBare(benchmark::State& state) {
    int i = 0;
    for (auto _ : state) {
        // Builds the statement for the same kind and text as the window's filter, passing 0 as the
        // third argument as the window does.
        const statistics::ListStatement s = statistics::listStatement(
            statistics::ListKind(state.range(0)), i++ % 2 ? QStringLiteral("pi") : QStringLiteral("é"), 0);
        QSqlQuery q(g_home->data->db().sqlDatabase());
        q.setForwardOnly(true);
        q.prepare(s.sql);
        for (const QVariant& p : s.params)
            q.addBindValue(p);
        if (!q.exec()) state.SkipWithError(qPrintable(q.lastError().text()));
        // Reads at most 31 rows, rows 0 to 30, the same depth the window case reaches with index
        // 30.
        for (int n = 0; n < 31 && q.next(); ++n)
            benchmark::DoNotOptimize(q.value(0));
    }
}
BENCHMARK(BM_ListKeystrokeBare)->DenseRange(0, 2)->Unit(benchmark::kMillisecond);

void BM_MailingFile(benchmark::State& state) {
    // Written into the temporary home and overwritten on every iteration.
    const QString out = QDir(g_home->dir.path()).filePath(QStringLiteral("mailing.txt"));
    for (auto _ : state) {
        // Rows for every patient; the empty braces pass a default-constructed second argument.
        const Result<QList<letters::MailingRow>> rows = letters::mailingRows(g_home->data->db(), {});
        if (!rows || !letters::writeMailingFile(out, rows.value())) state.SkipWithError("mailing failed");
        state.counters["rows"] = double(rows.value().size());
    }
}
BENCHMARK(BM_MailingFile)->Unit(benchmark::kMillisecond);

void BM_MailingBare(benchmark::State& state) {
    for (auto _ : state) {
        QSqlQuery q(g_home->data->db().sqlDatabase());
        q.setForwardOnly(true);
        // Reads the six address columns of every patient ordered by name and steps through all
        // rows without writing any file.
        q.exec(QStringLiteral("SELECT PK_PAT, NOM, PRENOM, ADRESSE, CP, VILLE FROM Patient ORDER BY NOM"));
        int n = 0;
        while (q.next())
            ++n;
        benchmark::DoNotOptimize(n);
    }
}
BENCHMARK(BM_MailingBare)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    // Set before QApplication is constructed, so Qt uses the offscreen platform and needs no
    // display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    {
        // Built after QApplication and after the benchmark flags are parsed. The enclosing block
        // destroys it, closing the database and deleting the temporary directory, before Shutdown.
        Home home;
        g_home = &home;
        benchmark::RunSpecifiedBenchmarks();
        g_home = nullptr;
    }
    benchmark::Shutdown();
    return 0;
}
