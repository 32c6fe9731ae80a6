// The search window "Chargement" as a clinician uses it: names typed in any case and with or without their
// accents, one current row that is the one highlighted, detailed and opened by Enter, a click or a
// double-click; and the same among 100 000 patients, through the index.
#include "app_fixture.h"
#include "data_module.h"
#include "fake_engine.h"
#include "main_window.h"
#include "patient_list_model.h"
#include "patient_search.h"
#include "scripted_dialogs.h"
#include "search_dialog.h"
#include "startup.h"
#include "store/database.h"
#include "store/name_key.h"
#include "store/query.h"
#include "testbackend.h"
#include "typing.h"

#include <QApplication>
#include <QDir>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPersistentModelIndex>
#include <QScreen>
#include <QSet>
#include <QSqlError>
#include <QSqlQuery>
#include <QTableView>
#include <QTest>

using namespace pelta;

namespace {

using apptest::scalar;

using apptest::typeText;

// The patients of a practice whose names were typed by several hands.
const char* const kPatients[][2] = {{"ARNAUD", "Luc"},      {"Dupont", "Jean"}, {"dupuis", "Marie"},
                                    {"DURAND", "Éric"},     {"Durée", "Anne"},  {"Écuyer", "Paul"},
                                    {"O'Brien", "Hélène"},  {"zorro", "Zoé"},   {"Martin", "Élise"},
                                    {"MARTIN", "anne"},     {"NUÑEZ", "Pilar"}, {"Œuvray", "Marc"},
                                    {"Sæther", "Ørjan"},    {"Wałęsa", "Lech"}, {"Nuno", "Carla"},
                                    {"Sagan", "Françoise"}, {"Walter", "Max"}};

} // namespace

class TestAppSearch : public QObject {
    Q_OBJECT

    QString m_home;
    std::unique_ptr<FakeEngine> m_engine;
    std::unique_ptr<ScriptedDialogs> m_dialogs;
    std::unique_ptr<Startup> m_startup;
    QHash<QString, int> m_keys; // "NOM PRENOM" -> PK_PAT
    int m_failures = 0;

    MainWindow* win() { return m_startup->window(); }
    DataModule* data() { return m_startup->data(); }

    template <typename A, typename B> void expectEqual(const A& a, const B& b, const char* what) {
        if (!(a == b)) {
            ++m_failures;
            qWarning("%s differs", what);
        }
    }

    // Rows of the patient grid that the user sees as selected: selection model and current row agree, and
    // the window's own pixels (its backing store, not a fresh rendering) show the highlight on that row only.
    QList<int> highlightedRows(SearchDialog* s) {
        QTableView* grid = s->patients();
        QApplication::processEvents();
        const QImage shown = s->screen()->grabWindow(s->winId()).toImage();
        const QColor active = grid->palette().color(QPalette::Active, QPalette::Highlight);
        const QColor inactive = grid->palette().color(QPalette::Inactive, QPalette::Highlight);
        QList<int> rows;
        // Inside the first-name cell, clear of its text and of the frame of the current cell.
        const int x = grid->horizontalHeader()->sectionViewportPosition(1) +
                      grid->horizontalHeader()->sectionSize(1) - 6;
        int last = grid->rowAt(grid->viewport()->height() - 1);
        if (last < 0) last = grid->model()->rowCount() - 1;
        for (int row = grid->rowAt(0); row >= 0 && row <= last; ++row) {
            const QRect r = grid->visualRect(grid->model()->index(row, 1));
            const QPoint at = grid->viewport()->mapTo(s, QPoint(x, r.center().y()));
            const QColor c = shown.pixelColor(at * shown.devicePixelRatio());
            if (c == active || c == inactive) rows << row;
        }
        return rows;
    }

    // The main window's search, with `script` playing the user.
    void search(std::function<int(SearchDialog*)> script) {
        m_dialogs->scripts.enqueue([script](QDialog* d) { return script(static_cast<SearchDialog*>(d)); });
        QTest::keyClick(win(), Qt::Key_F3);
        QVERIFY(m_dialogs->scripts.isEmpty());
    }

    QString shownPatient() {
        auto* name = qobject_cast<QLineEdit*>(win()->field(0, QStringLiteral("NOM")));
        auto* first = qobject_cast<QLineEdit*>(win()->field(0, QStringLiteral("PRENOM")));
        return name->text() + QLatin1Char(' ') + first->text();
    }

private slots:
    void init() {
        m_engine = std::make_unique<FakeEngine>();
        m_dialogs = std::make_unique<ScriptedDialogs>();
        m_home = apptest::freshHome(QStringLiteral("search"));
        m_keys.clear();
        QList<apptest::NewPatient> patients;
        for (const auto& p : kPatients)
            patients.append(
                {QString::fromUtf8(p[0]), QString::fromUtf8(p[1]), 1, 1, int(patients.size()) * 10 + 1});
        const QList<int> keys = apptest::addPatients(m_home, patients);
        for (qsizetype i = 0; i < patients.size(); ++i)
            m_keys.insert(patients[i].name + QLatin1Char(' ') + patients[i].firstName, keys.value(i));
        m_startup = std::make_unique<Startup>(m_home, *m_engine);
        QCOMPARE(m_startup->run(), Startup::Ready);
        QVERIFY(win()->selectRecords(m_keys.value(QStringLiteral("ARNAUD Luc")), 0, 0));
        m_failures = 0;
    }
    void cleanup() {
        m_startup.reset();
        m_dialogs.reset();
        m_engine.reset();
    }

    // What is typed finds the patient whatever the case and accents; the row found is the one highlighted,
    // the details show it and Enter opens it.
    void typedNamesFindThePatient_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("patient");
        QTest::newRow("lower case") << "dup"
                                    << "Dupont Jean";
        QTest::newRow("upper case") << "DUPU"
                                    << "dupuis Marie";
        QTest::newRow("mixed case") << "dUr"
                                    << "DURAND Éric";
        QTest::newRow("accent typed") << "duré"
                                      << "Durée Anne";
        QTest::newRow("accent left out") << "duree"
                                         << "Durée Anne";
        QTest::newRow("capital accent left out") << "ecu"
                                                 << "Écuyer Paul";
        QTest::newRow("apostrophe typed") << "o'b"
                                          << "O'Brien Hélène";
        QTest::newRow("apostrophe left out") << "obr"
                                             << "O'Brien Hélène";
        QTest::newRow("name and first name") << "martin e"
                                             << "Martin Élise";
        QTest::newRow("same name, other case") << "MARTIN A"
                                               << "MARTIN anne";

        QTest::newRow("tilde left out") << "nunez"
                                        << "NUÑEZ Pilar";
        QTest::newRow("accents on other letters typed") << "NÚÑEZ p"
                                                        << "NUÑEZ Pilar";
        QTest::newRow("ligature œ spelt out") << "oeuv"
                                              << "Œuvray Marc";
        QTest::newRow("ligature æ and ø spelt out") << "saether orj"
                                                    << "Sæther Ørjan";
        QTest::newRow("ł and ę left out") << "walesa"
                                          << "Wałęsa Lech";
        QTest::newRow("first name") << "helene"
                                    << "O'Brien Hélène";
        QTest::newRow("first name, no accent to leave out") << "lech"
                                                            << "Wałęsa Lech";
        // No patient starts so: the window says so and chooses no one; Enter keeps the patient of before.
        QTest::newRow("after every name") << "zz"
                                          << "";
        QTest::newRow("between two names") << "dupp"
                                           << "";
    }
    void typedNamesFindThePatient() {
        QFETCH(QString, typed);
        QFETCH(QString, patient);
        const int key = m_keys.value(patient);
        QVERIFY(key > 0 || patient.isEmpty());
        search([&](SearchDialog* s) {
            s->resize(1100, 700);
            s->show();
            expectEqual(QTest::qWaitForWindowExposed(s), true, "shown");
            // The user first looks at an examination of the patient shown, then types.
            emit s->exams()->clicked(s->exams()->model()->index(0, 1));
            typeText(s->searchField(), typed);
            expectEqual(s->currentPatientKey(), key, "patient found");
            const auto* noMatch = s->findChild<QLabel*>(QStringLiteral("searchNoMatch"));
            if (patient.isEmpty()) {
                expectEqual(noMatch && noMatch->isVisible() &&
                                noMatch->text() ==
                                    QStringLiteral("Aucun patient ne commence par « %1 »").arg(typed),
                            true, "no patient said");
                expectEqual(s->patients()->selectionModel()->selectedRows(), QModelIndexList(),
                            "no selected row");
                expectEqual(highlightedRows(s), QList<int>(), "no highlighted row");
                expectEqual(s->detailText(), QString(), "no details");
                const QString dir = testsupport::scratchDir(QStringLiteral("shots"));
                s->grab().save(QDir(dir).filePath(QStringLiteral("search_no_patient.png")));
                QTest::keyClick(s->searchField(), Qt::Key_Return);
                expectEqual(s->isVisible(), false, "closed by Enter");
                return s->result();
            }
            expectEqual(!noMatch || !noMatch->isVisible(), true, "nothing said");
            const int row = s->patientRow();
            const QAbstractItemModel* m = s->patients()->model();
            expectEqual(m->data(m->index(row, 0)).toString() + QLatin1Char(' ') +
                            m->data(m->index(row, 1)).toString(),
                        patient, "row shown");
            expectEqual(s->patients()->selectionModel()->selectedRows(), QModelIndexList{m->index(row, 0)},
                        "one selected row");
            expectEqual(highlightedRows(s), QList<int>{row}, "one highlighted row");
            expectEqual(s->detailText().contains(QStringLiteral("N° Dossier : %1").arg(key)), true,
                        "details of the patient found");
            QTest::keyClick(s->searchField(), Qt::Key_Return);
            expectEqual(s->isVisible(), false, "closed by Enter");
            return s->result();
        });
        QCOMPARE(m_failures, 0);
        QCOMPARE(shownPatient(), patient.isEmpty() ? QStringLiteral("ARNAUD Luc") : patient);
    }

    // The database folds names by the program's own rule, letter for letter, on either database: every
    // Latin letter with its marks, the ligatures, the apostrophes and hyphens.
    void databaseFoldsAsTheProgram() {
        QString latin;
        for (char16_t c = 0x20; c < 0x250; ++c)
            latin += QChar(c);
        for (char16_t c = 0x1E00; c < 0x1F00; ++c)
            latin += QChar(c);
        latin += QStringLiteral("’‘ʼ‐‑");
        QCOMPARE(store::nameKey(QStringLiteral("Œuvray-Núñez O'Brien Sæther Ørjan Łódź Đặng ß")),
                 QStringLiteral("OEUVRAY NUNEZ OBRIEN SAETHER ORJAN LODZ DANG SS"));
        QSqlQuery q(data()->db().sqlDatabase());
        for (const QString& text : {latin, QStringLiteral("Hélène"), QStringLiteral("o'brien-smith")}) {
            q.prepare(QStringLiteral("SELECT ") + typedSearchKeySql());
            q.addBindValue(text);
            QVERIFY2(q.exec() && q.next(), qPrintable(q.lastError().text()));
            const QString folded = q.value(0).toString();
            if (folded != store::nameKey(text)) {
                for (qsizetype i = 0; i < text.size(); ++i) {
                    q.addBindValue(QString(text.at(i)));
                    q.exec();
                    q.next();
                    if (q.value(0).toString() != store::nameKey(text.at(i)))
                        QFAIL(qPrintable(QStringLiteral("U+%1: %2 in the database, %3 in the program")
                                             .arg(text.at(i).unicode(), 4, 16, QLatin1Char('0'))
                                             .arg(q.value(0).toString(), store::nameKey(text.at(i)))));
                }
                QFAIL("the texts differ");
            }
        }
    }

    // A database whose index folds by an older rule (an earlier version's expression; on a server, a
    // function of another rule) is brought up to date when the program opens it: the names it did not fold
    // are found.
    void olderSearchIndexIsRebuilt_data() {
        QTest::addColumn<QString>("older");
        QTest::newRow("older expression") << "expression";
        QTest::newRow("function of another rule") << "function";
    }
    void olderSearchIndexIsRebuilt() {
        QFETCH(QString, older);
        const bool sqlite = testsupport::currentBackend() == testsupport::Backend::SQLite;
        if (older == QLatin1String("function") && sqlite) QSKIP("the rule of SQLite is the program's own");
        {
            QSqlQuery q(data()->db().sqlDatabase());
            QVERIFY(q.exec(QStringLiteral("DROP INDEX patient_search_key")));
            if (older == QLatin1String("expression")) {
                if (!sqlite) QVERIFY(q.exec(QStringLiteral("DROP FUNCTION name_key(text)")));
                QVERIFY(q.exec(
                    QStringLiteral("CREATE INDEX patient_search_key ON patient (upper(replace(trim(NOM) "
                                   "|| ' ' || trim(PRENOM), 'é', 'E')), PK_PAT, NOM, PRENOM)")));
            } else {
                QVERIFY(q.exec(QStringLiteral("CREATE OR REPLACE FUNCTION name_key(t text) RETURNS text "
                                              "LANGUAGE sql IMMUTABLE AS 'SELECT upper(t)'")));
                QVERIFY(q.exec(QStringLiteral("CREATE INDEX patient_search_key ON patient (%1, PK_PAT, NOM, "
                                              "PRENOM)")
                                   .arg(patientSearchKeySql())));
            }
        }
        m_startup.reset();
        m_startup = std::make_unique<Startup>(m_home, *m_engine);
        QCOMPARE(m_startup->run(), Startup::Ready);
        const QString index =
            scalar(data(),
                   sqlite ? QStringLiteral("SELECT sql FROM sqlite_master WHERE name = 'patient_search_key'")
                          : QStringLiteral("SELECT indexdef FROM pg_indexes WHERE indexname = "
                                           "'patient_search_key' AND schemaname = current_schema()"))
                .toString();
        QVERIFY2(index.contains(QLatin1String("name_key")), qPrintable(index));
        SearchDialog s(*data(), *m_engine, win());
        typeText(s.searchField(), QStringLiteral("nunez"));
        QCOMPARE(s.currentPatientKey(), m_keys.value(QStringLiteral("NUÑEZ Pilar")));
        s.searchField()->clear();
        typeText(s.searchField(), QStringLiteral("oeuvray"));
        QCOMPARE(s.currentPatientKey(), m_keys.value(QStringLiteral("Œuvray Marc")));
    }

    // Typing, moving with the arrow keys, clicking: one highlighted row at every step, and what opens is
    // always the row highlighted last.
    void highlightDetailsAndOpenAgree() {
        const int martinAnne = m_keys.value(QStringLiteral("MARTIN anne"));
        search([&](SearchDialog* s) {
            s->resize(1100, 700);
            s->show();
            expectEqual(QTest::qWaitForWindowExposed(s), true, "shown");
            QTableView* grid = s->patients();
            for (const QString& typed : {QStringLiteral("d"), QStringLiteral("du"), QStringLiteral("dur")}) {
                s->searchField()->clear();
                typeText(s->searchField(), typed);
                expectEqual(highlightedRows(s).size(), 1, "one row while typing");
            }
            const int durand = s->patientRow();
            grid->setFocus();
            QTest::keyClick(grid, Qt::Key_Down);
            expectEqual(s->patientRow(), durand + 1, "arrow moves");
            expectEqual(highlightedRows(s), QList<int>{durand + 1}, "arrow highlight");
            expectEqual(s->detailText().contains(QStringLiteral("Durée")), true, "arrow details");
            // A click on the first name of another row.
            const QModelIndex target = grid->model()->index(s->patientRow() + 2, 1);
            QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->visualRect(target).center());
            expectEqual(s->patientRow(), target.row(), "click moves");
            expectEqual(highlightedRows(s), QList<int>{target.row()}, "click highlight");
            expectEqual(s->currentPatientKey(), martinAnne, "clicked patient");
            expectEqual(s->detailText().contains(QStringLiteral("N° Dossier : %1").arg(martinAnne)), true,
                        "click details");
            QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, grid->visualRect(target).center());
            return s->result();
        });
        QCOMPARE(m_failures, 0);
        QCOMPARE(shownPatient(), QStringLiteral("MARTIN anne"));
    }

    // A list of 100 000 patients in mixed case and with accents: the typed start of a name finds its first
    // patient, and the database reads the search key's index instead of the table.
    void hundredThousandPatients() {
        data()->db().execute(QStringLiteral("DELETE FROM Mesure"));
        data()->db().execute(QStringLiteral("DELETE FROM Examen"));
        data()->db().execute(QStringLiteral("DELETE FROM Patient"));
        // Four spellings of each generated name: "Lefèvre12", "LEFEVRE12", "lefèvre12", "Lefevre12"; the
        // first names keep the rows apart.
        data()->db().execute(QStringLiteral(
            "INSERT INTO Patient (NOM, PRENOM, FK_USE, POIDS, POINTURE) "
            "WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i < 99999) "
            "SELECT CASE i % 4 WHEN 0 THEN 'Lefèvre' WHEN 1 THEN 'LEFEVRE' WHEN 2 THEN 'lefèvre' "
            "ELSE 'Lefevre' END || (i / 4), 'P' || i, 1, '70', '42' FROM n"));
        QCOMPARE(scalar(data(), QStringLiteral("SELECT count(*) FROM Patient")).toInt(), 100000);
        const int first =
            scalar(data(), QStringLiteral("SELECT PK_PAT FROM Patient WHERE PRENOM = 'P49996'")).toInt();
        QVERIFY(first > 0);
        SearchDialog s(*data(), *m_engine, win());
        QCOMPARE(s.patients()->model()->rowCount(), 100000);
        // "LEFEVRE12499 P49996" is the first of the four spellings of LEFEVRE12499 in the key order.
        typeText(s.searchField(), QStringLiteral("lefevre12499"));
        QCOMPARE(s.patients()->model()->data(s.patients()->model()->index(s.patientRow(), 1)).toString(),
                 QStringLiteral("P49996"));
        QCOMPARE(s.currentPatientKey(), first);
        s.searchField()->clear();
        typeText(s.searchField(), QStringLiteral("LEFÈVRE12499 P49999"));
        QCOMPARE(s.patients()->model()->data(s.patients()->model()->index(s.patientRow(), 1)).toString(),
                 QStringLiteral("P49999"));

        // Scrolled to either end, the grid shows the true first and last patients, and its current row is
        // still the patient found.
        s.resize(1100, 700);
        s.show();
        QVERIFY(QTest::qWaitForWindowExposed(&s));
        QApplication::processEvents();
        // For the eye: the rows around the patient found, placed by the estimate on a server.
        const QString shots = testsupport::scratchDir(QStringLiteral("shots"));
        QVERIFY(s.grab().save(QDir(shots).filePath(QStringLiteral("search_100000.png"))));
        qInfo("screenshot in %s", qPrintable(shots));
        const QAbstractItemModel* m = s.patients()->model();
        for (const bool bottom : {true, false}) {
            if (bottom)
                s.patients()->scrollToBottom();
            else
                s.patients()->scrollToTop();
            QTRY_COMPARE(m->data(m->index(bottom ? m->rowCount() - 1 : 0, 1)).toString(),
                         bottom ? QStringLiteral("P39999") : QStringLiteral("P0"));
            QCOMPARE(m->data(m->index(s.patientRow(), 1)).toString(), QStringLiteral("P49999"));
            QCOMPARE(s.patients()->selectionModel()->selectedRows(),
                     QModelIndexList{m->index(s.patientRow(), 0)});
        }

        // The reads behind each keystroke go through the index: the patients from a key onwards and back
        // from it, in the list's order; on SQLite also the count that places them, from the index alone.
        QSqlQuery plan(data()->db().sqlDatabase());
        const bool sqlite = testsupport::currentBackend() == testsupport::Backend::SQLite;
        if (!sqlite) plan.exec(QStringLiteral("ANALYZE patient"));
        const QString& k = patientSearchKeySql();
        const QStringList reads = {
            QStringLiteral("SELECT PK_PAT, NOM, PRENOM, %1 FROM patient WHERE %1 >= 'LEFEVRE5' AND (%1 > "
                           "'LEFEVRE5' OR PK_PAT >= 0) ORDER BY %1, PK_PAT LIMIT 129")
                .arg(k),
            QStringLiteral("SELECT PK_PAT, NOM, PRENOM, %1 FROM patient WHERE %1 <= 'LEFEVRE5' AND (%1 < "
                           "'LEFEVRE5' OR PK_PAT < 0) ORDER BY %1 DESC, PK_PAT DESC LIMIT 129")
                .arg(k),
        };
        for (const QString& read : reads) {
            QVERIFY(plan.exec((sqlite ? QStringLiteral("EXPLAIN QUERY PLAN ") : QStringLiteral("EXPLAIN ")) +
                              read));
            QString text;
            while (plan.next())
                text += plan.value(sqlite ? 3 : 0).toString() + QLatin1Char('\n');
            QVERIFY2(text.contains(QLatin1String("patient_search_key")), qPrintable(text));
            QVERIFY2(!text.contains(QLatin1String("TEMP B-TREE")) && !text.contains(QLatin1String("Sort")),
                     qPrintable(text));
        }
        if (sqlite) {
            plan.prepare(
                QStringLiteral("EXPLAIN QUERY PLAN SELECT count(*) FROM patient WHERE %1 <= ? AND (%1 "
                               "< ? OR PK_PAT < ?)")
                    .arg(k));
            for (const QVariant& v :
                 {QVariant(QStringLiteral("LEFEVRE1")), QVariant(QStringLiteral("LEFEVRE1")), QVariant(0)})
                plan.addBindValue(v);
            QVERIFY(plan.exec());
            QString text;
            while (plan.next())
                text += plan.value(3).toString() + QLatin1Char('\n');
            QVERIFY2(text.contains(QLatin1String("COVERING INDEX patient_search_key")), qPrintable(text));
        }
    }

    // The list placed by a wrong estimate of where a name lies: the patient found is shown at once, and
    // reading the list up to its start and down to its end moves the rows to their true places, the grid's
    // current row staying on its patient; no patient is shown twice or left out.
    void estimatedPlacesAreCorrected_data() {
        QTest::addColumn<double>("share");
        QTest::addColumn<bool>("downFirst");
        QTest::newRow("estimate far too low, top first") << 0.0 << false;
        QTest::newRow("estimate far too low, bottom first") << 0.0 << true;
        QTest::newRow("estimate far too high, top first") << 1.0 << false;
        QTest::newRow("estimate far too high, bottom first") << 1.0 << true;
        QTest::newRow("estimate close") << 0.52 << true;
    }
    void estimatedPlacesAreCorrected() {
        QFETCH(double, share);
        QFETCH(bool, downFirst);
        constexpr int kCount = 1500;
        data()->db().execute(QStringLiteral("DELETE FROM Mesure"));
        data()->db().execute(QStringLiteral("DELETE FROM Examen"));
        data()->db().execute(QStringLiteral("DELETE FROM Patient"));
        // "Nom0000" .. "Nom1499", every other one in lower case; the key order is the number order.
        data()->db().execute(
            QStringLiteral("INSERT INTO Patient (NOM, PRENOM, FK_USE, POIDS, POINTURE) "
                           "WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i < %1) "
                           "SELECT CASE i % 2 WHEN 0 THEN 'Nom' ELSE 'nom' END || CASE WHEN i < 10 THEN "
                           "'000' WHEN i < 100 THEN '00' WHEN i < 1000 "
                           "THEN '0' ELSE '' END || i, 'P' || i, 1, "
                           "'70', '42' FROM n")
                .arg(kCount - 1));
        auto name = [](int i) {
            return (i % 2 ? QStringLiteral("nom") : QStringLiteral("Nom")) +
                   QStringLiteral("%1").arg(i, 4, 10, QLatin1Char('0'));
        };
        PatientListModel model(data()->db().sqlDatabase(), 0, nullptr,
                               [share](const QString&) { return std::optional<double>(share); });
        QCOMPARE(model.rowCount(), kCount);
        auto shownAt = [&](int row) {
            // As the grid shows it: painted once, then again after the moves the painting asked for.
            model.data(model.index(row, 0), Qt::DisplayRole);
            QCoreApplication::processEvents();
            return model.data(model.index(row, 0), Qt::DisplayRole).toString();
        };

        const int found = model.nearestRow(QStringLiteral("NOM0700"));
        QVERIFY(found >= 0);
        QCOMPARE(shownAt(found), name(700));
        QCOMPARE(model.positionsExact(), false);
        const QPersistentModelIndex current(model.index(found, 0));
        // The user scrolls to one end, then to the other, a few rows at a time: each end shows the true
        // first or last patient.
        for (const bool down : {downFirst, !downFirst}) {
            for (int row = current.row(); row >= 0 && row < kCount; row += down ? 20 : -20)
                shownAt(row);
            if (down)
                QCOMPARE(shownAt(kCount - 1), name(kCount - 1));
            else
                QCOMPARE(shownAt(0), name(0));
        }
        QCOMPARE(model.positionsExact(), true);
        QCOMPARE(current.row(), 700);
        for (int row = 0; row < kCount; ++row)
            if (shownAt(row) != name(row))
                QFAIL(qPrintable(QStringLiteral("row %1: %2").arg(row).arg(shownAt(row))));

        // Read again from scratch: a keystroke places the list by the estimate, then a row far from it is
        // asked for (the scroll bar dragged).
        model.reload();
        const int again = model.nearestRow(QStringLiteral("nom0200"));
        QCOMPARE(shownAt(again), name(200));
        const QPersistentModelIndex other(model.index(again, 0));
        const int far = again < kCount / 2 ? kCount - 1 : 0;
        QCOMPARE(model.keyAt(far),
                 scalar(data(), QStringLiteral("SELECT PK_PAT FROM Patient WHERE PRENOM = ?"),
                        {QStringLiteral("P%1").arg(far)})
                     .toInt());
        QCOMPARE(other.row(), 200);
        QCOMPARE(model.positionsExact(), true);
        QCOMPARE(model.nearestRow(QStringLiteral("nom1498")), 1498);
        QCOMPARE(model.nearestRow(QStringLiteral("zzz")), kCount - 1);
        QCOMPARE(model.nearestRow(QString()), 0);
    }

    // Patients added by another workstation while the window is open: reading the list to its ends, placed
    // exactly or by an estimate, comes to an end and shows patients in order; the window shows the new ones
    // once it reads the list again.
    void patientsAddedWhileOpen_data() {
        QTest::addColumn<bool>("estimated");
        QTest::newRow("exact places") << false;
        QTest::newRow("estimated places") << true;
    }
    void patientsAddedWhileOpen() {
        QFETCH(bool, estimated);
        const QString fill = QStringLiteral(
            "INSERT INTO Patient (NOM, PRENOM, FK_USE, POIDS, POINTURE) "
            "WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i < 599) "
            "SELECT '%1' || CASE WHEN i < 10 THEN '00' WHEN i < 100 THEN '0' ELSE '' END || i, 'P', 1, '70', "
            "'42' FROM n");
        data()->db().execute(QStringLiteral("DELETE FROM Mesure"));
        data()->db().execute(QStringLiteral("DELETE FROM Examen"));
        data()->db().execute(QStringLiteral("DELETE FROM Patient"));
        data()->db().execute(fill.arg(QStringLiteral("B")));
        PatientListModel::Estimator estimate;
        if (estimated) estimate = [](const QString&) { return std::optional<double>(0.5); };
        PatientListModel model(data()->db().sqlDatabase(), 0, nullptr, estimate);
        const int count = model.rowCount();
        QCOMPARE(count, 600);
        QVERIFY(model.nearestRow(QStringLiteral("b300")) >= 0);
        // Six hundred more, before and after every name of the list.
        data()->db().execute(
            fill.arg(QStringLiteral("A")).replace(QLatin1String("< 599"), QLatin1String("< 299")));
        data()->db().execute(
            fill.arg(QStringLiteral("ZZ")).replace(QLatin1String("< 599"), QLatin1String("< 299")));
        QStringList shown;
        for (int row = 0; row < count; ++row) {
            model.data(model.index(row, 0), Qt::DisplayRole);
            QCoreApplication::processEvents();
            shown << model.data(model.index(row, 0), Qt::DisplayRole).toString();
            QVERIFY(model.keyAt(row) >= 0);
        }
        QStringList names = shown;
        names.removeAll(QString());
        QStringList sorted = names;
        std::sort(sorted.begin(), sorted.end(),
                  [](const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) < 0; });
        QCOMPARE(names, sorted);
        QCOMPARE(QSet<QString>(names.cbegin(), names.cend()).size(), names.size());
        model.reload();
        QCOMPARE(model.rowCount(), 1200);
    }

    // The search window with a name typed, for the eye.
    void screenshot() {
        const QString dir = testsupport::scratchDir(QStringLiteral("shots"));
        search([&](SearchDialog* s) {
            s->resize(1100, 700);
            s->show();
            expectEqual(QTest::qWaitForWindowExposed(s), true, "shown");
            typeText(s->searchField(), QStringLiteral("dure"));
            QApplication::processEvents();
            expectEqual(s->grab().save(QDir(dir).filePath(QStringLiteral("search_window.png"))), true,
                        "saved");
            return int(SearchDialog::Quit);
        });
        QCOMPARE(m_failures, 0);
        qInfo("screenshot in %s", qPrintable(dir));
    }
};

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    TestAppSearch test;
    return testsupport::runOnBackends(test, argc, argv);
}
#include "tst_app_search.moc"
