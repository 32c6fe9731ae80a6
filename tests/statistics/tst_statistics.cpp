// Statistics and lists over a small practice on both database backends: each patient counted once per
// pathology or prescriber however many examinations carry it, sizes that are no size left out, the user
// filter, scratch results that stay private to the connection; the list filter ignoring case and accents;
// the windows opened from the menus, their chart read against the counts.
#include "app_fixture.h"
#include "data_module.h"
#include "fake_engine.h"
#include "main_window.h"
#include "patient_list_window.h"
#include "patient_lists.h"
#include "printed_pdf.h"
#include "scripted_dialogs.h"
#include "startup.h"
#include "statistics_service.h"
#include "statistics_window.h"
#include "store/database.h"
#include "store/query.h"
#include "store/table.h"
#include "table_report.h"
#include "testbackend.h"
#include "typing.h"
#include "upgrade_engine.h"

#include <QAbstractBarSeries>
#include <QApplication>
#include <QBarSet>
#include <QChart>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlQueryModel>
#include <QStackedWidget>
#include <QTableView>
#include <QTableWidget>
#include <QTest>

using namespace pelta;
using namespace pelta::statistics;

namespace {

// Opens the table, appends one row, sets each field by name, then posts and flushes it. It then
// reads the key field from that row and returns it. An empty key returns 0, as for the scratch
// table, which has no key to report.
int addRow(store::Database& db, const QString& table, const QVariantMap& values, const QString& key) {
    store::Table t(db, table);
    t.open();
    t.append();
    for (auto it = values.cbegin(); it != values.cend(); ++it)
        t.setValue(it.key(), it.value());
    t.post();
    t.flush();
    return key.isEmpty() ? 0 : t.asInteger(key);
}

// Renders counts in the order they come as "item=count" joined by ", ", so one string comparison
// checks names, numbers and order together. An empty list gives an empty string, and an item with
// an empty name gives "=1", as in the expected tables.
QString text(const QList<Count>& counts) {
    QStringList parts;
    for (const Count& c : counts)
        parts << c.item + QLatin1Char('=') + QString::number(c.count);
    return parts.join(QStringLiteral(", "));
}

// An engine that tells whether the measuring tool was hidden.
class CountingEngine : public FakeEngine {
public:
    // The number of times the window code hid the measuring tool. The tests expect one per window
    // opened from a menu: 1 after one entry, 4 after four.
    int hides = 0;
    void measureToolHide() override { ++hides; }
};

} // namespace

// Each test builds its own home and practice through start(), and cleanup() tears it down. main()
// runs the whole object once per database backend, so every expectation below must hold on both.
class TestStatistics : public QObject {
    Q_OBJECT

    QString m_home;
    // Built by start(), and handed by reference to the Startup. cleanup() therefore resets
    // m_startup before this.
    std::unique_ptr<CountingEngine> m_engine;
    // Made once per backend in initTestCase and kept across tests. Each test queues the scripts
    // that answer its windows.
    std::unique_ptr<ScriptedDialogs> m_dialogs;
    // Null until start(), so win() and db() may only be used after it.
    std::unique_ptr<Startup> m_startup;

    MainWindow* win() { return m_startup->window(); }
    store::Database& db() { return m_startup->data()->db(); }

    // Seven patients of two users; see the expected counts in the tables below.
    void addPractice() {
        // The maps turn names into the keys the rows were stored with. The empty pathology name is
        // stored like the others; ADAM's examination points to it, and the counts show it as "=1".
        apptest::RowWriter rows(db());
        QHash<QString, int> path, pres, prof;
        for (const char* n : {"Hallux valgus", "Pied plat", "Épine calcanéenne", ""})
            path.insert(
                QString::fromUtf8(n),
                rows.add(QStringLiteral("Path"), {{"NOM", QString::fromUtf8(n)}}, QStringLiteral("PK_PTH")));
        for (const auto& [n, p] :
             {std::pair{"LEROY", "Anne"}, std::pair{"Hélie", "Marc"}, std::pair{"O'Brien", "Sean"}})
            pres.insert(QString::fromUtf8(n),
                        rows.add(QStringLiteral("Pres"),
                                 {{"NOM", QString::fromUtf8(n)}, {"PRENOM", QString::fromUtf8(p)}},
                                 QStringLiteral("PK_PRE")));
        for (const char* n : {"Boulanger", "Infirmière"})
            prof.insert(
                QString::fromUtf8(n),
                rows.add(QStringLiteral("Prof"), {{"Nom", QString::fromUtf8(n)}}, QStringLiteral("PK_PRO")));
        // A null size leaves POINTURE unset. A null profession stores FK_PRO 0 and a null
        // prescriber stores FK_PRE 0, so those rows belong to no group of that kind.
        struct Patient {
            const char* name;
            const char* sex;
            const char* size; // nullptr: no value
            int user;
            const char* profession;
            QList<std::pair<const char*, const char*>> exams; // pathology, prescriber
        };
        // 7 patients, 3+2+1+1+1+1+2 = 11 examinations and one measure each. User 2 owns CARON,
        // DUBOIS, FABRE and GIRARD: 4 patients, 5 examinations, 4 measures. These are the totals
        // expected below.
        const QList<Patient> patients = {
            {"ÉVRARD",
             "M",
             "42",
             1,
             "Boulanger",
             {{"Hallux valgus", "LEROY"}, {"Hallux valgus", "LEROY"}, {"Hallux valgus", "LEROY"}}},
            {"BLANC", "F", "38,5", 1, "Infirmière", {{"Hallux valgus", "LEROY"}, {"Pied plat", "Hélie"}}},
            {"CARON", "F", "0", 2, "Infirmière", {{"Pied plat", "Hélie"}}},
            {"DUBOIS", "M", "", 2, "Boulanger", {{"Épine calcanéenne", "O'Brien"}}},
            {"ADAM", "F", "38.5", 1, nullptr, {{"", nullptr}}},
            {"FABRE", "M", nullptr, 2, "Infirmière", {{"Hallux valgus", "LEROY"}}},
            {"GIRARD", "F", "42.0", 2, "Boulanger", {{"Pied plat", "LEROY"}, {"Pied plat", "LEROY"}}},
        };
        for (const Patient& p : patients) {
            // Every patient has the first name Zoé and the birth date 29/02/1980. List rows
            // therefore differ only by NOM, and the printed list must show that leap-day date.
            QVariantMap row = {{"NOM", QString::fromUtf8(p.name)},
                               {"PRENOM", QStringLiteral("Zoé")},
                               {"SEXE", QString::fromLatin1(p.sex)},
                               {"FK_USE", p.user},
                               {"BIRTHDT", QDate(1980, 2, 29)},
                               {"FK_PRO", p.profession ? prof.value(QString::fromUtf8(p.profession)) : 0}};
            // POINTURE is set only when a size is given, so "missing" (FABRE) stays distinct from
            // the empty text "" (DUBOIS).
            if (p.size) row.insert(QStringLiteral("POINTURE"), QString::fromLatin1(p.size));
            const int key = rows.add(QStringLiteral("Patient"), row, QStringLiteral("PK_PAT"));
            // Counts this patient's examinations. Each one is dated a day after the previous,
            // starting 2024-01-01.
            int n = 0;
            for (const auto& [pathology, prescriber] : p.exams) {
                const int exam =
                    rows.add(QStringLiteral("Examen"),
                             {{"FK_PAT", key},
                              {"FK_USE", p.user},
                              {"DATE_EXA", QDate(2024, 1, 1).addDays(n++)},
                              {"FK_PTH", path.value(QString::fromUtf8(pathology))},
                              {"FK_PRE", prescriber ? pres.value(QString::fromUtf8(prescriber)) : 0}},
                             QStringLiteral("PK_EXA"));
                // Only the first examination of a patient gets a measure, so measures equal
                // patients: 7 overall, 4 for user 2.
                if (n == 1)
                    rows.add(QStringLiteral("Mesure"), {{"FK_EXA", exam}, {"FK_USE", p.user}, {"TYPE", "S"}});
            }
        }
    }

    // Startup must reach Ready before addPractice writes, because the rows go through the database
    // it opened.
    void start() {
        m_engine = std::make_unique<CountingEngine>();
        m_home = apptest::freshHome(QStringLiteral("statistics"));
        m_startup = std::make_unique<Startup>(m_home, *m_engine);
        QCOMPARE(m_startup->run(), Startup::Ready);
        addPractice();
    }

    // Depth-first search of the menu bar and every submenu, by exact action text including any '&'
    // mnemonic. It returns the first match, or nullptr. The std::function lets the lambda call
    // itself for submenus.
    QAction* menuEntry(const QString& text) {
        std::function<QAction*(const QList<QAction*>&)> find =
            [&](const QList<QAction*>& actions) -> QAction* {
            for (QAction* a : actions) {
                if (a->text() == text) return a;
                if (a->menu())
                    if (QAction* found = find(a->menu()->actions())) return found;
            }
            return nullptr;
        };
        return find(win()->menuBar()->actions());
    }

    // Runs the statement listStatement builds, binding its parameters by position in the given
    // order. Each row becomes "group|patient": column 0, then column 6 for ByPrescriber and column
    // 1 for the other kinds. A failed query returns one "error: …" line, so the comparison shows
    // the database message.
    QStringList listRows(ListKind kind, const QString& filter, int user) {
        const ListStatement s = listStatement(kind, filter, user);
        QSqlQuery q(db().sqlDatabase());
        q.prepare(s.sql);
        for (const QVariant& p : s.params)
            q.addBindValue(p);
        if (!q.exec()) return {QStringLiteral("error: ") + q.lastError().text()};
        QStringList rows;
        while (q.next())
            rows << q.value(0).toString() + QLatin1Char('|') +
                        q.value(kind == ListKind::ByPrescriber ? 6 : 1).toString();
        return rows;
    }

    // Before counting, it creates stat_scratch holding one stray row and opens a second connection
    // on the same alias. Both counts must equal the normal ones, which shows the stray row was not
    // read. The stray row must still be there afterwards, which shows the table was not dropped.
    void scratchResultsOfTwoConnections() {
        db().createTable({QStringLiteral("stat_scratch"),
                          {{QStringLiteral("item_key"), store::FieldType::Integer, 0},
                           {QStringLiteral("patient"), store::FieldType::Integer, 0},
                           {QStringLiteral("sexe"), store::FieldType::Alpha, 1}},
                          {},
                          {}});
        addRow(db(), QStringLiteral("stat_scratch"), {{"item_key", 1}, {"patient", 1}, {"sexe", "M"}}, {});
        // A second Database object on the same alias stands for another workstation counting at
        // the same moment.
        store::Database other(m_startup->data()->db().alias(), QStringLiteral("second workstation"));
        other.connect();
        const Result<Counts> mine = readCounts(db(), Kind::Pathologies, 2);
        const Result<Counts> theirs = readCounts(other, Kind::Pathologies, 0);
        QVERIFY(mine.ok() && theirs.ok());
        // User 2's counts, the same as the "pathologies, user 2" row of countsByKind_data.
        QCOMPARE(text(mine.value().all), QStringLiteral("Épine calcanéenne=1, Hallux valgus=1, Pied plat=2"));
        // The second connection counts every user and gets the full "pathologies" result, with no
        // trace of the first connection's work.
        QCOMPARE(text(theirs.value().all),
                 QStringLiteral("=1, Épine calcanéenne=1, Hallux valgus=3, Pied plat=3"));
        // The stray row from before the counts is still there, one row.
        store::Query left = db().query(QStringLiteral("SELECT count(*) FROM stat_scratch"));
        QVERIFY(left.next());
        QCOMPARE(left.value(0).toInt(), 1);
        other.disconnect();
    }

private slots:
    // Once per backend: the previous service goes first (its destructor restores the default one).
    void initTestCase() {
        m_dialogs.reset();
        m_dialogs = std::make_unique<ScriptedDialogs>();
    }
    // Startup goes before the engine it was given. The dialog queues are emptied so that a script
    // a failed test never used is not handed to the next test's window.
    void cleanup() {
        m_startup.reset();
        m_engine.reset();
        m_dialogs->messages.clear();
        m_dialogs->scripts.clear();
    }

    // Kinds 0 to 3 are pathologies, shoe sizes, prescribers and professions, as the menu tags
    // show. Example: Hallux valgus = 3 comes from ÉVRARD (three examinations, one count), BLANC
    // and FABRE. Its men count of 2 is ÉVRARD and FABRE.
    void countsByKind_data() {
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("user");
        QTest::addColumn<QString>("all");
        QTest::addColumn<QString>("men");
        QTest::addColumn<QString>("women");
        // Pathologies: ÉVRARD's three examinations count once; BLANC counts for both of hers.
        QTest::newRow("pathologies") << 0 << 0 << "=1, Épine calcanéenne=1, Hallux valgus=3, Pied plat=3"
                                     << "Épine calcanéenne=1, Hallux valgus=2"
                                     << "=1, Hallux valgus=1, Pied plat=3";
        // User 2 keeps FABRE (Hallux valgus), CARON and GIRARD (Pied plat), and DUBOIS (Épine
        // calcanéenne).
        QTest::newRow("pathologies, user 2") << 0 << 2 << "Épine calcanéenne=1, Hallux valgus=1, Pied plat=2"
                                             << "Épine calcanéenne=1, Hallux valgus=1"
                                             << "Pied plat=2";
        // Sizes 0, empty and missing are not counted; "38,5"/"38.5" and "42"/"42.0" are one size each.
        QTest::newRow("shoe sizes") << 1 << 0 << "38,5=2, 42=2"
                                    << "42=1"
                                    << "38,5=2, 42=1";
        QTest::newRow("shoe sizes, user 2") << 1 << 2 << "42=1"
                                            << ""
                                            << "42=1";
        // LEROY counts ÉVRARD, BLANC, FABRE and GIRARD once each; Hélie counts BLANC and CARON.
        // ADAM has no prescriber and is absent. Prescribers have no split by sex, so men and women
        // are empty.
        QTest::newRow("prescribers") << 2 << 0 << "Hélie Marc=2, LEROY Anne=4, O'Brien Sean=1"
                                     << ""
                                     << "";
        QTest::newRow("prescribers, user 1") << 2 << 1 << "Hélie Marc=1, LEROY Anne=2"
                                             << ""
                                             << "";
        // Boulanger counts ÉVRARD, DUBOIS and GIRARD; Infirmière counts BLANC, CARON and FABRE.
        // ADAM, with FK_PRO 0, is in neither.
        QTest::newRow("professions") << 3 << 0 << "Boulanger=3, Infirmière=3"
                                     << "Boulanger=2, Infirmière=1"
                                     << "Boulanger=1, Infirmière=2";
        QTest::newRow("professions, user 2") << 3 << 2 << "Boulanger=2, Infirmière=2"
                                             << "Boulanger=1, Infirmière=1"
                                             << "Boulanger=1, Infirmière=1";
    }
    // Only prescribers (kind 2) report bySex false. The table names compared before and after show
    // that the count's working tables are gone.
    void countsByKind() {
        QFETCH(int, kind);
        QFETCH(int, user);
        QFETCH(QString, all);
        QFETCH(QString, men);
        QFETCH(QString, women);
        start();
        const QStringList tablesBefore = db().tableNames();
        const Result<Counts> counts = readCounts(db(), Kind(kind), user);
        QVERIFY2(counts.ok(), qPrintable(counts.message()));
        QCOMPARE(text(counts.value().all), all);
        QCOMPARE(text(counts.value().men), men);
        QCOMPARE(text(counts.value().women), women);
        QCOMPARE(counts.value().bySex, kind != 2);
        // Nothing of the count is left in the database.
        QCOMPARE(db().tableNames(), tablesBefore);
    }

    // The totals are patients, examinations and measures, in that order. A user with no rows gets
    // zeros, not an error.
    void totalsWithTheUserFilter_data() {
        QTest::addColumn<int>("user");
        QTest::addColumn<QList<qint64>>("totals");
        QTest::newRow("everyone") << 0 << QList<qint64>{7, 11, 7};
        QTest::newRow("user 2") << 2 << QList<qint64>{4, 5, 4};
        QTest::newRow("user without rows") << 9 << QList<qint64>{0, 0, 0};
    }
    void totalsWithTheUserFilter() {
        QFETCH(int, user);
        QFETCH(QList<qint64>, totals);
        start();
        const Result<Totals> t = readTotals(db(), user);
        QVERIFY2(t.ok(), qPrintable(t.message()));
        QCOMPARE((QList<qint64>{t.value().patients, t.value().exams, t.value().measures}), totals);
    }

    // The scratch results are this connection's own: a table of the same name that another program left in
    // the database is neither read nor dropped, and a second workstation counting at the same time sees
    // its own result.
    void scratchResultsStayPrivate() {
        // An exception thrown by the store becomes a test failure carrying its message.
        start();
        try {
            scratchResultsOfTwoConnections();
        } catch (const std::exception& e) {
            QFAIL(e.what());
        }
    }
    // The list filter keeps the groups whose name begins with the typed text, whatever its case, accents,
    // apostrophes; '%' and '_' are plain characters; an empty filter lists every row, empty names too.
    void listFilter_data() {
        // The expected order puts names beginning with É after those with plain letters: ÉVRARD
        // after GIRARD, Épine calcanéenne after Pied plat.
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("filter");
        QTest::addColumn<int>("user");
        QTest::addColumn<QStringList>("rows");
        QTest::newRow("prescribers, no filter")
            << 0 << "" << 0
            << QStringList{"Hélie|BLANC Zoé",  "Hélie|CARON Zoé",  "LEROY|BLANC Zoé",   "LEROY|FABRE Zoé",
                           "LEROY|GIRARD Zoé", "LEROY|ÉVRARD Zoé", "O'Brien|DUBOIS Zoé"};
        // "HEL" matches Hélie, so case and accents are both ignored.
        QTest::newRow("prescribers, accent left out")
            << 0 << "HEL" << 0 << QStringList{"Hélie|BLANC Zoé", "Hélie|CARON Zoé"};
        QTest::newRow("prescribers, apostrophe") << 0 << "o'b" << 0 << QStringList{"O'Brien|DUBOIS Zoé"};
        // "ob" matches O'Brien, so the apostrophe in the stored name is skipped.
        QTest::newRow("prescribers, no apostrophe typed")
            << 0 << "ob" << 0 << QStringList{"O'Brien|DUBOIS Zoé"};
        // No name begins with '%' or '_', so these rows must stay empty. As wildcards the
        // characters would have matched every row.
        QTest::newRow("percent is a character") << 0 << "%" << 0 << QStringList{};
        QTest::newRow("underscore is a character") << 0 << "L_ROY" << 0 << QStringList{};
        QTest::newRow("quote") << 0 << "\"" << 0 << QStringList{};
        // For user 2 the empty name does not appear, because ADAM, its only patient, belongs to
        // user 1.
        QTest::newRow("pathologies, empty name listed")
            << 1 << "" << 2
            << QStringList{"Hallux valgus|FABRE Zoé", "Pied plat|CARON Zoé", "Pied plat|GIRARD Zoé",
                           "Épine calcanéenne|DUBOIS Zoé"};
        QTest::newRow("pathologies, typed with accent")
            << 1 << "épi" << 0 << QStringList{"Épine calcanéenne|DUBOIS Zoé"};
        QTest::newRow("pathologies, typed without")
            << 1 << "EPINE C" << 0 << QStringList{"Épine calcanéenne|DUBOIS Zoé"};
        QTest::newRow("prescribers, one user")
            << 0 << "" << 2
            << QStringList{"Hélie|CARON Zoé", "LEROY|FABRE Zoé", "LEROY|GIRARD Zoé", "O'Brien|DUBOIS Zoé"};
        // ADAM has no profession and is absent even with an empty filter.
        QTest::newRow("professions, no filter")
            << 2 << "" << 0
            << QStringList{"Boulanger|DUBOIS Zoé", "Boulanger|GIRARD Zoé", "Boulanger|ÉVRARD Zoé",
                           "Infirmière|BLANC Zoé", "Infirmière|CARON Zoé", "Infirmière|FABRE Zoé"};
        // "infirmie", typed without the accent, matches Infirmière.
        QTest::newRow("professions") << 2 << "infirmie" << 0
                                     << QStringList{"Infirmière|BLANC Zoé", "Infirmière|CARON Zoé",
                                                    "Infirmière|FABRE Zoé"};
    }
    void listFilter() {
        QFETCH(int, kind);
        QFETCH(QString, filter);
        QFETCH(int, user);
        QFETCH(QStringList, rows);
        start();
        QCOMPARE(listRows(ListKind(kind), filter, user), rows);
    }

    // For all users, ADAM's empty pathology name sorts first. The 8 rows are ADAM, three for
    // Hallux valgus, three for Pied plat and one for Épine calcanéenne.
    void emptyFilterListsEmptyNames() {
        start();
        const QStringList rows = listRows(ListKind::ByPathology, QString(), 0);
        QCOMPARE(rows.value(0), QStringLiteral("|ADAM Zoé"));
        QCOMPARE(rows.size(), 8);
    }

    // The lists reach a group's patients by indexes the program makes when it opens the database: they are
    // made again for a database without them (one of an earlier version), the list statements read them
    // (on SQLite, whose plans are the same for a few rows as for many), and the maintenance tool's structure
    // check does not take them for a fault of the layout.
    void groupIndexesMadeAtOpen() {
        start();
        const bool sqlite = testsupport::currentBackend() == testsupport::Backend::SQLite;
        const QStringList names = {"examen_by_pathology", "examen_by_prescriber", "patient_by_profession"};
        // Keeps only the three index names. Both catalogue queries sort by name, and the names
        // list is already in that order, so whole lists compare.
        auto present = [&] {
            QSqlQuery q(db().sqlDatabase());
            q.exec(sqlite
                       ? QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'index' ORDER BY name")
                       : QStringLiteral("SELECT indexname FROM pg_indexes WHERE schemaname = "
                                        "current_schema() ORDER BY indexname"));
            QStringList found;
            while (q.next())
                if (names.contains(q.value(0).toString())) found << q.value(0).toString();
            return found;
        };
        QCOMPARE(present(), names);
        // With the indexes present, the structure check reports no difference.
        QCOMPARE(basetool::structureDifferences(db()), QStringList());
        {
            QSqlQuery q(db().sqlDatabase());
            for (const QString& n : names)
                QVERIFY2(q.exec(QStringLiteral("DROP INDEX ") + n), qPrintable(q.lastError().text()));
        }
        QCOMPARE(present(), QStringList());
        // Opening the same home again must make the dropped indexes anew.
        m_startup.reset();
        m_startup = std::make_unique<Startup>(m_home, *m_engine);
        QCOMPARE(m_startup->run(), Startup::Ready);
        QCOMPARE(present(), names);
        // The list still gives its row with the indexes remade.
        QCOMPARE(listRows(ListKind::ByPrescriber, QStringLiteral("o'b"), 0),
                 QStringList{"O'Brien|DUBOIS Zoé"});
        // The plan checks below use SQLite's EXPLAIN QUERY PLAN; on PostgreSQL the test ends here.
        if (!sqlite) return;
        // Each kind reads its index, and its rows come in order without being sorted, the user's too.
        const QList<std::pair<ListKind, QString>> plans = {
            {ListKind::ByPrescriber, QStringLiteral("examen_by_prescriber")},
            {ListKind::ByPathology, QStringLiteral("examen_by_pathology")},
            {ListKind::ByProfession, QStringLiteral("patient_by_profession")},
        };
        for (const auto& [kind, index] : plans) {
            // Filter "a" and user 1, so the plan covers both the name test and the user test.
            const ListStatement s = listStatement(kind, QStringLiteral("a"), 1);
            QSqlQuery plan(db().sqlDatabase());
            plan.prepare(QStringLiteral("EXPLAIN QUERY PLAN ") + s.sql);
            for (const QVariant& p : s.params)
                plan.addBindValue(p);
            QVERIFY2(plan.exec(), qPrintable(plan.lastError().text()));
            QString text;
            while (plan.next())
                text += plan.value(3).toString() + QLatin1Char('\n');
            QVERIFY2(text.contains(index), qPrintable(text));
            // A sort would make the first screen wait for every row of the list.
            QVERIFY2(!text.contains(QLatin1String("TEMP B-TREE")), qPrintable(text));
        }
    }

    // The menus open the windows with their kinds; the tool is hidden first; the chart shows the counts.
    void statisticsWindowFromTheMenu() {
        start();
        StatisticsWindow* shown = nullptr;
        Counts counts;
        QStringList labels, values, menLabels;
        bool percentHidden = false;
        int colouredSets = 0, tableRows = 0;
        // The queued script acts on the window once it opens, then gives the dialog's result.
        // Everything it reads is kept in the captured variables and checked after trigger()
        // returns.
        m_dialogs->scripts.enqueue([&](QDialog* d) {
            auto* w = static_cast<StatisticsWindow*>(d);
            shown = w;
            w->show();
            counts = w->counts();
            labels = w->barLabels();
            // Labels start as percentages; this click switches them to counts. After rbMen, a
            // second click turns percentages back on for the men's chart.
            w->check(QStringLiteral("cbPercent"))->click();
            values = w->barLabels();
            w->option(QStringLiteral("rbMen"))->click();
            w->check(QStringLiteral("cbPercent"))->click();
            menLabels = w->barLabels();
            // With colour on, the men's chart has one bar set per item, so 2.
            w->check(QStringLiteral("cbColour"))->click();
            colouredSets =
                int(static_cast<QAbstractBarSeries*>(w->chart()->series().value(0))->barSets().size());
            // Hiding the labels also hides the percent box and leaves no bar labels.
            w->check(QStringLiteral("cbLabels"))->click();
            percentHidden = !w->check(QStringLiteral("cbPercent"))->isVisible() && w->barLabels().isEmpty();
            w->option(QStringLiteral("rbList"))->click();
            tableRows = w->table()->isVisible() ? w->table()->rowCount() : -1;
            // The lambda is called at once because QCOMPARE returns from the function it is in on
            // failure, and the script itself must return an int.
            [&] {
                QCOMPARE(w->windowTitle(), QStringLiteral("Pathologies"));
                QCOMPARE(w->totalLabel(0)->text(), QStringLiteral("7"));
                QCOMPARE(w->totalLabel(1)->text(), QStringLiteral("11"));
            }();
            return int(QDialog::Accepted);
        });
        QAction* entry = menuEntry(QStringLiteral("Pathologies"));
        QVERIFY(entry && entry->isEnabled());
        QCOMPARE(entry->data().toInt(), 0);
        entry->trigger();
        QVERIFY(shown);
        QCOMPARE(m_engine->hides, 1);
        QCOMPARE(text(counts.all), QStringLiteral("=1, Épine calcanéenne=1, Hallux valgus=3, Pied plat=3"));
        // The percentages are over the sum of the counts, 1+1+3+3 = 8, not over the 7 patients:
        // 1/8 = 12.5 %, 3/8 = 37.5 %.
        QCOMPARE(labels, (QStringList{"12.5 %", "12.5 %", "37.5 %", "37.5 %"}));
        QCOMPARE(values, (QStringList{"1", "1", "3", "3"}));
        // Men: Épine 1, Hallux 2.
        QCOMPARE(menLabels, (QStringList{"33.3 %", "66.7 %"}));
        QCOMPARE(colouredSets, 2);
        QVERIFY(percentHidden);
        // The list view shows the men's two pathologies, still selected from before.
        QCOMPARE(tableRows, 2);

        // The other entries and their tags.
        for (const auto& [caption, tag] :
             {std::pair{"Pointures", 1}, std::pair{"Prescripteurs", 2}, std::pair{"Professions", 3}}) {
            QAction* a = menuEntry(QString::fromUtf8(caption));
            QVERIFY(a && a->isEnabled());
            QCOMPARE(a->data().toInt(), tag);
            bool sexShown = true;
            QString title;
            m_dialogs->scripts.enqueue([&](QDialog* d) {
                auto* w = static_cast<StatisticsWindow*>(d);
                w->show();
                sexShown = w->findChild<QWidget*>(QStringLiteral("sexChoice"))->isVisible();
                title = w->windowTitle();
                return int(QDialog::Accepted);
            });
            a->trigger();
            QCOMPARE(title, QString::fromUtf8(caption));
            QCOMPARE(sexShown, tag != 2);
        }
        // One hide per window opened: the first entry, then three more.
        QCOMPARE(m_engine->hides, 4);
        QVERIFY2(m_dialogs->messages.isEmpty(), qPrintable(m_dialogs->messages.join(QLatin1Char('|'))));
    }

    // "Imprimer": the chart page with the counts and the chart painted as vectors (no picture in the file),
    // or the list page, each from the view shown.
    void statisticsPrinted() {
        start();
        lettertest::setPracticeName(db(), QStringLiteral("Cabinet du Parc"));
        QList<documents::Report> printed;
        m_dialogs->scripts.enqueue([&](QDialog* d) {
            auto* w = static_cast<StatisticsWindow*>(d);
            w->show();
            // The sink receives each report in place of printing it, so the pages can be turned
            // into PDF text here.
            w->setReportSink([&](const documents::Report& r) { printed << r; });
            auto* print = w->findChild<QPushButton*>(QStringLiteral("btnPrint"));
            print->click();
            // The second print happens after switching to women and the list view, so it must give
            // the list page for women.
            w->option(QStringLiteral("rbWomen"))->click();
            w->option(QStringLiteral("rbList"))->click();
            print->click();
            return int(QDialog::Accepted);
        });
        menuEntry(QStringLiteral("Pathologies"))->trigger();
        QCOMPARE(printed.size(), 2);
        const lettertest::PrintedPdf chart = lettertest::printToPdf(printed[0], QStringLiteral("stat_chart"));
        QVERIFY2(chart.error.isEmpty(), qPrintable(chart.error));
        for (const char* expected :
             {"Cabinet du Parc", "Pathologies", "Nombre de patients : 7", "Nombre d'examens : 11",
              "Nombre de mesures : 7", "Hallux valgus", "Épine calcanéenne", "37.5 %", "12.5 %"})
            QVERIFY2(chart.text.contains(QString::fromUtf8(expected)), expected);
        // Zero pictures shows the chart was painted as vectors.
        QCOMPARE(chart.pictures, 0);
        const lettertest::PrintedPdf list = lettertest::printToPdf(printed[1], QStringLiteral("stat_list"));
        QVERIFY2(list.error.isEmpty(), qPrintable(list.error));
        QVERIFY(list.text.contains(QStringLiteral("Pathologies - Femmes")));
        // The women's counts: Pied plat 3 (BLANC, CARON, GIRARD) and Hallux valgus 1 (BLANC).
        // Épine calcanéenne belongs only to DUBOIS, a man.
        QVERIFY(list.text.contains(QRegularExpression(QStringLiteral("Pied plat\\s+3"))));
        QVERIFY(list.text.contains(QRegularExpression(QStringLiteral("Hallux valgus\\s+1"))));
        QVERIFY(!list.text.contains(QStringLiteral("Épine")));
    }

    // The lists print every row of the filter as typed, with their headings on every page.
    void listsPrinted_data() {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("filter");
        QTest::addColumn<QStringList>("present");
        QTest::addColumn<QStringList>("absent");
        // "hé" keeps Hélie's rows, BLANC and CARON. LEROY's group and ÉVRARD, who is only in it,
        // stay out.
        QTest::newRow("prescribers, Hélie") << 0 << "hé"
                                            << QStringList{"Liste des patients par prescripteur", "Hélie",
                                                           "BLANC Zoé", "CARON Zoé", "29/02/1980"}
                                            << QStringList{"LEROY", "ÉVRARD"};
        QTest::newRow("professions") << 2 << ""
                                     << QStringList{"Liste des patients par profession", "Boulanger",
                                                    "Infirmière", "GIRARD Zoé"}
                                     << QStringList{"ADAM"};
    }
    void listsPrinted() {
        QFETCH(int, kind);
        QFETCH(QString, filter);
        QFETCH(QStringList, present);
        QFETCH(QStringList, absent);
        start();
        // The window is built directly for all users (0), without going through the menu.
        PatientListWindow w(*m_startup->data(), ListKind(kind), 0);
        QList<documents::Report> printed;
        w.setReportSink([&](const documents::Report& r) { printed << r; });
        // Setting the text runs the filter, and the print button prints what it keeps.
        w.filterField()->setText(filter);
        w.findChild<QPushButton*>(QStringLiteral("btnPrint"))->click();
        QCOMPARE(printed.size(), 1);
        const lettertest::PrintedPdf pdf = lettertest::printToPdf(printed[0], QStringLiteral("list"));
        QVERIFY2(pdf.error.isEmpty(), qPrintable(pdf.error));
        for (const QString& p : present)
            QVERIFY2(pdf.text.contains(p), qPrintable(p));
        for (const QString& a : absent)
            QVERIFY2(!pdf.text.contains(a), qPrintable(a));
    }

    // A long list goes over several pages, each with its headings.
    void longTablesRepeatTheirHeadings() {
        // Builds a report straight from rows, with no database, so there is no start().
        QList<QStringList> rows;
        for (int i = 0; i < 120; ++i)
            rows << QStringList{QStringLiteral("Groupe %1").arg(i), QStringLiteral("PATIENT%1").arg(i)};
        const documents::Report report =
            tableReport({}, QStringLiteral("Titre"),
                        {{QStringLiteral("Groupe"), 60}, {QStringLiteral("Patient"), 60}}, rows);
        const int perPage = tableRowsPerPage(false);
        // Pages are 120 rows divided by rows per page, rounded up: with 40 per page that is 3.
        QCOMPARE(int(report.pages.size()), (120 + perPage - 1) / perPage);
        const lettertest::PrintedPdf pdf = lettertest::printToPdf(report, QStringLiteral("long"));
        // "Groupe " appears once in each row's "Groupe n", plus once in each page's heading.
        QCOMPARE(pdf.text.count(QStringLiteral("Groupe ")), 120 + int(report.pages.size()) - 0);
        QVERIFY(pdf.text.contains(QStringLiteral("PATIENT119")));
    }

    // Typing in the list window's filter runs the list again at each key.
    void listWindowFilteredAsTyped() {
        start();
        QList<int> rowsAfterKeys;
        QString title;
        m_dialogs->scripts.enqueue([&](QDialog* d) {
            auto* w = static_cast<PatientListWindow*>(d);
            w->show();
            title = w->windowTitle();
            rowsAfterKeys << w->model()->rowCount();
            // Types 'h' then 'é' one key at a time, counting rows after each key.
            for (const QChar c : QStringLiteral("hé")) {
                apptest::typeText(w->filterField(), QString(c));
                rowsAfterKeys << w->model()->rowCount();
            }
            // Two backspaces empty the field, which must bring back every row.
            QTest::keyClick(w->filterField(), Qt::Key_Backspace);
            QTest::keyClick(w->filterField(), Qt::Key_Backspace);
            rowsAfterKeys << w->model()->rowCount();
            return int(QDialog::Accepted);
        });
        // The text must include the '&' mnemonic, because menuEntry matches it exactly.
        QAction* entry = menuEntry(QStringLiteral("Patients par &prescripteur"));
        QVERIFY(entry && entry->isEnabled());
        entry->trigger();
        QCOMPARE(title, QStringLiteral("Liste des patients par prescripteur"));
        // All 7 rows; "h": Hélie's 2; "hé": the same; nothing typed: all again.
        QCOMPARE(rowsAfterKeys, (QList<int>{7, 2, 2, 7}));
        QCOMPARE(m_engine->hides, 1);
        QVERIFY2(m_dialogs->messages.isEmpty(), qPrintable(m_dialogs->messages.join(QLatin1Char('|'))));
    }
};

// Widgets need a QApplication, and French is the default locale. runOnBackends runs the test
// object once per backend, which is why initTestCase rebuilds the dialogs service.
int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QLocale::setDefault(QLocale(QLocale::French, QLocale::France));
    TestStatistics test;
    return testsupport::runOnBackends(test, argc, argv);
}
#include "tst_statistics.moc"
