// The practice program driven through its real windows, buttons and keys, on a fresh practice home with an
// engine that records its calls.
#include "app_fixture.h"
#include "app_settings.h"
#include "check_messages.h"
#include "data_module.h"
#include "deletion_wizard.h"
#include "display_panel.h"
#include "earlier_exams_dialog.h"
#include "fake_engine.h"
#include "instance_channel.h"
#include "language_dialog.h"
#include "main_window.h"
#include "options_dialog.h"
#include "practice/files.h"
#include "practice/ini_file.h"
#include "practice_dialog.h"
#include "reference_dialog.h"
#include "report_printing.h"
#include "schema/locations.h"
#include "scripted_dialogs.h"
#include "search_dialog.h"
#include "startup.h"
#include "store/aliases.h"
#include "store/database.h"
#include "store/error.h"
#include "store/query.h"
#include "store/table.h"
#include "testbackend.h"
#include "users_dialog.h"
#include "window_message.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QDir>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QLocalSocket>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QSlider>
#include <QSpinBox>
#include <QSqlQuery>
#include <QTableView>
#include <QTableWidget>
#include <QTest>
#include <QTimer>

using namespace pelta;

// Checks inside scripted windows cannot return from the test function: they count failures instead.
#define EXPECT_EQ_HELPER(a, b) expectEqual((a), (b), #a, __LINE__)

namespace {

using apptest::scalar;

} // namespace

// Each test function runs against a fresh practice home: init builds the engine, the scripted
// dialogs and a Startup, and cleanup drops them. Modal windows are answered by closures queued on
// m_dialogs, or by queued confirmation and input answers, and every message or confirmation text
// is kept so the tests can compare it.
class TestAppWindows : public QObject {
    Q_OBJECT

    QString m_home;
    // The fake records calls in lists (creates, configs, draws, deleted, languages) and returns
    // the results set on it (createResult, initResult, checkResult, drawResult, exitResult), so
    // each test picks the engine's answers before acting.
    std::unique_ptr<FakeEngine> m_engine;
    // Scripts are queued before the action that opens a window. A test that expects a window
    // checks afterwards that the queue is empty, which proves the script ran.
    std::unique_ptr<ScriptedDialogs> m_dialogs;
    // The Startup was given *m_engine by reference, so it must go before the engine does: cleanup
    // resets it first.
    std::unique_ptr<Startup> m_startup;

    MainWindow* win() { return m_startup->window(); }
    DataModule* data() { return m_startup->data(); }
    // Page 0 holds the patient fields, page 1 the examination and page 2 the measurement. The cast
    // gives null when the named field is not a QLineEdit.
    QLineEdit* lineField(int page, const char* name) {
        return qobject_cast<QLineEdit*>(win()->field(page, QString::fromLatin1(name)));
    }

    // The previous Startup is destroyed before a new one is built, so two Startups never hold the
    // same home at once. Tests that restart pass m_home to reopen the same practice, while an
    // empty argument makes a new home.
    void start(const QString& home = {}) {
        m_startup.reset();
        m_home = home.isEmpty() ? apptest::freshHome(QStringLiteral("win")) : home;
        m_startup = std::make_unique<Startup>(m_home, *m_engine);
        QCOMPARE(m_startup->run(), Startup::Ready);
    }

    // Types a new patient on the patient page (F2 ... F5).
    void typePatient(const QString& name, const QString& first, const QString& birth,
                     const QString& weightKeys, const QString& shoe = QStringLiteral("42"),
                     bool validate = true) {
        // F2 starts a new patient (edit page 0). The birth date, shoe size and weight are typed
        // key by key, so the fields' own key handling runs; this is how "72.5" turns into "72,5".
        // When validate is false, F5 is left to the caller, so a test can change fields first.
        win()->showPage(MainWindow::PatientPage);
        QTest::keyClick(win(), Qt::Key_F2);
        QCOMPARE(win()->editPage(), 0);
        lineField(0, "NOM")->setText(name);
        lineField(0, "PRENOM")->setText(first);
        QTest::keyClicks(lineField(0, "BIRTHDT"), birth);
        QTest::keyClicks(lineField(0, "POINTURE"), shoe);
        QTest::keyClicks(lineField(0, "POIDS"), weightKeys);
        if (validate) QTest::keyClick(win(), Qt::Key_F5);
    }

private slots:
    // A fresh engine, fresh dialogs and a fresh home for every test function. A clean start must
    // raise no message at all.
    void init() {
        m_engine = std::make_unique<FakeEngine>();
        m_dialogs = std::make_unique<ScriptedDialogs>();
        start();
        QVERIFY2(m_dialogs->messages.isEmpty(), qPrintable(m_dialogs->messages.join(QLatin1Char('|'))));
    }
    // Destruction order follows the references: the Startup, which refers to the engine, goes
    // first.
    void cleanup() {
        m_startup.reset();
        m_dialogs.reset();
        m_engine.reset();
    }

    // Validating a new patient writes the row with FLAG "A" and goes straight to a new examination
    // in edit mode (page 1), with the patient's weight copied into it.
    void newPatientOpensNewExamination() {
        typePatient(QStringLiteral("DUPONT"), QStringLiteral("Jean"), QStringLiteral("01021980"),
                    QStringLiteral("72.5"));
        QVERIFY2(m_dialogs->messages.isEmpty(), qPrintable(m_dialogs->messages.join(QLatin1Char('|'))));
        // The weight field turned "." into ",".
        QCOMPARE(scalar(data(), QStringLiteral("SELECT POIDS FROM Patient")).toString(),
                 QStringLiteral("72,5"));
        QCOMPARE(scalar(data(), QStringLiteral("SELECT FLAG FROM Patient")).toString(), QStringLiteral("A"));
        QCOMPARE(win()->currentPage(), int(MainWindow::ExamPage));
        QCOMPARE(win()->editPage(), 1);
        QCOMPARE(lineField(1, "POIDS")->text(), QStringLiteral("72,5"));
        // No page change and no closing while editing.
        QVERIFY(!win()->showPage(MainWindow::PatientPage));
        QVERIFY(!win()->close());
        QVERIFY(m_dialogs->messages.last().startsWith(QStringLiteral("Mode édition activé")));
        QVERIFY(!win()->button(1, MainWindow::New)->isEnabled());
        // Quotes and a percent sign in the title are stored exactly as typed.
        QTest::keyClicks(lineField(1, "INTITULE"), QStringLiteral("Bilan \"postural\" 100%"));
        QTest::keyClick(win(), Qt::Key_F5);
        QCOMPARE(win()->editPage(), -1);
        QCOMPARE(win()->currentPage(), int(MainWindow::MeasurePage));
        QCOMPARE(scalar(data(), QStringLiteral(
                                    "SELECT count(*) FROM Examen WHERE FK_PAT=(SELECT PK_PAT FROM Patient)"))
                     .toInt(),
                 1);
        QCOMPARE(scalar(data(), QStringLiteral("SELECT INTITULE FROM Examen")).toString(),
                 QStringLiteral("Bilan \"postural\" 100%"));
        // A measurement can be started on today's examination only.
        QVERIFY(win()->button(2, MainWindow::New)->isEnabled());
    }

    // "Nouveau" on the measurement page: the type window, the engine's run with the examination's weight,
    // and the row completed from the engine's answer (or left out when the run gives no measurement).
    void newMeasurementFromTheEngine_data() {
        // Each row names the radio button to click, whether to tick Multiple, what the fake's run
        // returns, which type the engine should be asked for (-1: not asked) and the letter
        // expected in the Mesure row (empty: no row).
        QTest::addColumn<QString>("type");
        QTest::addColumn<bool>("multiple");
        QTest::addColumn<int>("result");
        QTest::addColumn<int>("engineType"); // -1: the engine is not asked
        QTest::addColumn<QString>("letter"); // empty: no row
        QTest::newRow("static") << "Statique" << false << 41 << 0 << "S";
        QTest::newRow("dynamic") << "Dynamique" << false << 42 << 1 << "D";
        QTest::newRow("posture") << "Posturologique" << false << 43 << 2 << "P";
        // Negative run results (-3 and -5) leave no Mesure row, and they count one cancel call on
        // the engine.
        QTest::newRow("cancelled run") << "Statique" << false << -3 << 0 << "";
        QTest::newRow("failed run") << "Posturologique" << false << -5 << 2 << "";
        QTest::newRow("multiple dynamic") << "Dynamique" << true << 44 << -1 << "";
    }
    void newMeasurementFromTheEngine() {
        QFETCH(QString, type);
        QFETCH(bool, multiple);
        QFETCH(int, result);
        QFETCH(int, engineType);
        QFETCH(QString, letter);
        typePatient(QStringLiteral("DUPONT"), QStringLiteral("Jean"), QStringLiteral("01021980"),
                    QStringLiteral("72.5"));
        QTest::keyClick(win(), Qt::Key_F5);
        QCOMPARE(win()->currentPage(), int(MainWindow::MeasurePage));
        // The fake's run returns this value; when it is positive, it becomes the row's FK_DAT.
        m_engine->createResult = result;
        m_engine->configs.clear();
        // The home's plate records steps: "Multiple" is offered with the dynamic type.
        practice::IniFile plate;
        // The engine settings file of the home gets the plate name VYR4848S, which the settings
        // test lists among plates that offer Multiple, so the checkbox depends here only on the
        // chosen type.
        QVERIFY(
            plate.load(practice::findFileNoCase(m_home, QString::fromLatin1(practice::kEngineSettingsFile))));
        plate.setText(QStringLiteral("PLATE"), QStringLiteral("NAME"), QStringLiteral("VYR4848S"));
        QVERIFY(plate.save());
        bool multipleEnabled = false;
        // The script runs when the type window opens from the measurement page's New button. It
        // records whether Multiple could be ticked before the test decides to tick it.
        m_dialogs->scripts.enqueue([&](QDialog* d) {
            for (QRadioButton* r : d->findChildren<QRadioButton*>())
                if (r->text() == type) r->click();
            auto* box = d->findChild<QCheckBox*>();
            multipleEnabled = box && box->isEnabled();
            if (box && multiple) box->setChecked(true);
            return int(QDialog::Accepted);
        });
        win()->button(2, MainWindow::New)->click();
        // The checkbox is enabled only when "Dynamique" was clicked.
        QCOMPARE(multipleEnabled, type == QStringLiteral("Dynamique"));
        QCOMPARE(win()->editPage(), -1);
        if (engineType < 0) {
            // The multiple window (left without a step here) replaces the engine's run.
            QVERIFY(m_engine->creates.isEmpty());
            QVERIFY(m_dialogs->messages.isEmpty());
        } else {
            QCOMPARE(m_engine->creates.size(), 1);
            QCOMPARE(m_engine->creates.first().first, engineType);
            QCOMPARE(m_engine->creates.first().second, 72.5);
            // Each of these three setting pairs must have reached the engine since configs was
            // cleared at the start of this test.
            for (const QPair<int, int>& c : {qMakePair(9, 1), qMakePair(12, 0), qMakePair(27, 0)})
                QVERIFY(m_engine->configs.contains(c));
            QVERIFY(m_dialogs->messages.isEmpty());
        }
        // For example, result -3 with type 0 expects 1 cancel call, result 41 expects 0, and the
        // multiple row (result 44, engineType -1) expects 1 even though the engine never ran.
        QCOMPARE(m_engine->cancelCalls, result < 1 || engineType < 0 ? 1 : 0);
        const int rows = scalar(data(), QStringLiteral("SELECT count(*) FROM Mesure")).toInt();
        QCOMPARE(rows, letter.isEmpty() ? 0 : 1);
        if (letter.isEmpty()) return;
        store::Query q = data()->db().query(
            QStringLiteral("SELECT FK_DAT, NBIMAGE, DUREE, FREQUENCE, TYPE, DIAGONALE, FK_USE FROM Mesure"));
        QVERIFY(q.next());
        // FK_DAT holds the id returned by the engine's run, for instance 41 for the static row.
        QCOMPARE(q.value(0).toInt(), result);
        QCOMPARE(q.value(1).toInt(), 10);       // the fake's image count
        QCOMPARE(q.value(2).toDouble(), 200.0); // the time of the last image
        QCOMPARE(q.value(3).toDouble(), 50.0);
        QCOMPARE(q.value(4).toString(), letter);
        QVERIFY(!q.value(5).toBool());
        // The measurement belongs to the same user as its examination.
        QCOMPARE(q.value(6).toInt(), scalar(data(), QStringLiteral("SELECT FK_USE FROM Examen")).toInt());
        QCOMPARE(data()->tMes().asInteger(QStringLiteral("FK_DAT")), result);
        QCOMPARE(lineField(2, "NBIMAGE")->text(), QStringLiteral("10"));
    }

    // The weight is set with setText rather than typed, so values that key handling would not let
    // through, such as "72,5,3", reach validation.
    void badPatientInputIsRefused_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("birth");
        QTest::addColumn<QString>("weight"); // set as text (pasted), not typed
        QTest::addColumn<QString>("shoe");
        QTest::addColumn<QString>("message");
        QTest::newRow("empty weight") << "A"
                                      << "01011990"
                                      << ""
                                      << "42"
                                      << "obligatoires";
        QTest::newRow("empty shoe size") << "A"
                                         << "01011990"
                                         << "70"
                                         << ""
                                         << "obligatoires";
        QTest::newRow("empty birth date") << "A"
                                          << ""
                                          << "70"
                                          << "42"
                                          << "obligatoires";
        QTest::newRow("two commas") << "A"
                                    << "01011990"
                                    << "72,5,3"
                                    << "42"
                                    << "Format incorrect";
        QTest::newRow("zero weight") << "A"
                                     << "01011990"
                                     << "0"
                                     << "42"
                                     << "Format incorrect";
        QTest::newRow("31 February") << "A"
                                     << "31022001"
                                     << "70"
                                     << "42"
                                     << "Date incorrecte";
    }
    void badPatientInputIsRefused() {
        QFETCH(QString, name);
        QFETCH(QString, birth);
        QFETCH(QString, weight);
        QFETCH(QString, shoe);
        QFETCH(QString, message);
        // Validation is held back so that the weight can be pasted in before F5.
        typePatient(name, QStringLiteral("B"), birth, QString(), shoe, false);
        lineField(0, "POIDS")->setText(weight);
        QTest::keyClick(win(), Qt::Key_F5);
        // Exactly one message names the problem. The patient page stays in edit mode and no
        // Patient row is written.
        QCOMPARE(m_dialogs->messages.size(), 1);
        QVERIFY2(m_dialogs->messages.first().contains(message), qPrintable(m_dialogs->messages.first()));
        QCOMPARE(win()->editPage(), 0);
        QCOMPARE(scalar(data(), QStringLiteral("SELECT count(*) FROM Patient")).toInt(), 0);
        // Cancelling leaves nothing.
        QTest::keyClick(win(), Qt::Key_F6);
        QCOMPARE(win()->editPage(), -1);
    }

    // The first patient is validated by typePatient, and F6 then drops the examination that was
    // opened for it. The second patient has the same name, first name and birth date but a
    // different weight, and it is refused while its typed values stay in the fields.
    void duplicatePatientStaysInEditMode() {
        typePatient(QStringLiteral("DUPONT"), QStringLiteral("Jean"), QStringLiteral("01021980"),
                    QStringLiteral("70"));
        QTest::keyClick(win(), Qt::Key_F6); // no examination
        typePatient(QStringLiteral("DUPONT"), QStringLiteral("Jean"), QStringLiteral("01021980"),
                    QStringLiteral("80"));
        QCOMPARE(m_dialogs->messages,
                 QStringList{"Patient existant ... Annuler les modifications et rechercher le patient !"});
        QCOMPARE(win()->editPage(), 0);
        QCOMPARE(lineField(0, "POIDS")->text(), QStringLiteral("80"));
        QCOMPARE(scalar(data(), QStringLiteral("SELECT count(*) FROM Patient")).toInt(), 1);
        // Changing the first name lets it through.
        lineField(0, "PRENOM")->setText(QStringLiteral("Paul"));
        QTest::keyClick(win(), Qt::Key_F5);
        QCOMPARE(scalar(data(), QStringLiteral("SELECT count(*) FROM Patient")).toInt(), 2);
    }

    // The name is 200+ characters mixed with quotes, an apostrophe, percent signs and underscores.
    // Only its first 30 characters are stored, while the first name and the city keep every quote
    // and percent sign.
    void longTextsQuotesAndPercents() {
        const QString tricky = QStringLiteral("O'Neil \"%_\" ") + QString(200, QLatin1Char('x'));
        typePatient(QString(), QString(), QStringLiteral("01021980"), QStringLiteral("70"),
                    QStringLiteral("42"), false);
        QTest::keyClicks(lineField(0, "NOM"), tricky);
        QTest::keyClicks(lineField(0, "PRENOM"), QStringLiteral("100% \"vrai\""));
        QTest::keyClicks(lineField(0, "CP"), QStringLiteral("75'0%"));
        QTest::keyClicks(win()->cityBox()->lineEdit(), QStringLiteral("Paris \"'%"));
        QTest::keyClick(win(), Qt::Key_F5);
        QVERIFY2(m_dialogs->messages.isEmpty(), qPrintable(m_dialogs->messages.join(QLatin1Char('|'))));
        QCOMPARE(scalar(data(), QStringLiteral("SELECT NOM FROM Patient")).toString(), tricky.left(30));
        QCOMPARE(scalar(data(), QStringLiteral("SELECT PRENOM FROM Patient")).toString(),
                 QStringLiteral("100% \"vrai\""));
        QCOMPARE(scalar(data(), QStringLiteral("SELECT VILLE FROM Patient")).toString(),
                 QStringLiteral("Paris \"'%"));
    }

    // The patient is added directly to the database, so the table is moved to its first row and
    // the window refreshed before F4 edits that row.
    void lockedTableKeepsTheEdit() {
        apptest::addPatient(m_home, QStringLiteral("MARTIN"), QStringLiteral("Paul"), 0, 0, 1);
        data()->tPat().first();
        win()->refreshRecords();
        // A second Database object under another workstation name stands in for another station,
        // so the table lock belongs to someone other than the program.
        store::Database other(QStringLiteral("PELTAQOR"), QStringLiteral("workstation-2"));
        other.connect();
        other.lockTable(QStringLiteral("Patient"));
        QTest::keyClick(win(), Qt::Key_F4);
        lineField(0, "PRENOM")->setText(QStringLiteral("Pierre"));
        // A validation refused because of the lock says "verrouillée", keeps the edit open and
        // leaves the stored first name unchanged. The same F5 after the unlock writes "Pierre".
        QTest::keyClick(win(), Qt::Key_F5);
        QCOMPARE(m_dialogs->messages.size(), 1);
        QVERIFY2(m_dialogs->messages.first().contains(QStringLiteral("verrouillée")),
                 qPrintable(m_dialogs->messages.first()));
        QCOMPARE(win()->editPage(), 0);
        QCOMPARE(scalar(data(), QStringLiteral("SELECT PRENOM FROM Patient")).toString(),
                 QStringLiteral("Paul"));
        other.unlockTable(QStringLiteral("Patient"));
        QTest::keyClick(win(), Qt::Key_F5);
        QCOMPARE(scalar(data(), QStringLiteral("SELECT PRENOM FROM Patient")).toString(),
                 QStringLiteral("Pierre"));
    }

    // A store failure inside a slot (a table dropped behind the program's back, a table locked by another
    // workstation) ends as a message naming the table; the program keeps running and its windows answer.
    void storeFailureInsideASlotIsShown_data() {
        // The sabotage runs on a second connection. A "LOCK " prefix becomes a table lock, and any
        // other text is executed as SQL.
        QTest::addColumn<QString>("sabotage"); // run on a second connection
        QTest::addColumn<int>("page");
        QTest::addColumn<int>("key");
        QTest::addColumn<QString>("named");
        QTest::newRow("measurements dropped, patient deleted")
            << QStringLiteral("DROP TABLE Mesure") << 0 << int(Qt::Key_F7) << QStringLiteral("esure");
        QTest::newRow("examinations dropped, examination modified")
            << QStringLiteral("DROP TABLE Examen") << 1 << int(Qt::Key_F4) << QStringLiteral("xamen");
        QTest::newRow("patients locked, patient validated")
            << QStringLiteral("LOCK Patient") << 0 << int(Qt::Key_F5) << QStringLiteral("Patient");
        QTest::newRow("examinations dropped, search opened")
            << QStringLiteral("DROP TABLE Examen") << 0 << int(Qt::Key_F3) << QStringLiteral("xamen");
    }
    void storeFailureInsideASlotIsShown() {
        QFETCH(QString, sabotage);
        QFETCH(int, page);
        QFETCH(int, key);
        QFETCH(QString, named);
        const int pat =
            apptest::addPatient(m_home, QStringLiteral("MARTIN"), QStringLiteral("Paul"), 1, 2, 1);
        QVERIFY(win()->selectRecords(pat, 0, 0));
        win()->showPage(page);
        // For the F5 row, the edit has to be open before the table is locked. Otherwise F5 would
        // have nothing to validate.
        if (key == Qt::Key_F5) QTest::keyClick(win(), Qt::Key_F4); // the edit starts before the lock
        store::Database other(QStringLiteral("PELTAQOR"), QStringLiteral("workstation-2"));
        other.connect();
        // mid(5) skips the five characters of "LOCK ". For example, "LOCK Patient" gives
        // "Patient".
        if (sabotage.startsWith(QLatin1String("LOCK ")))
            other.lockTable(sabotage.mid(5));
        else
            QVERIFY2(QSqlQuery(other.sqlDatabase()).exec(sabotage), qPrintable(sabotage));
        m_dialogs->messages.clear();
        QTest::keyClick(win(), Qt::Key(key));
        // The message must name the damaged table. Partial names such as "esure" and "xamen" match
        // whatever case the table name is shown in.
        QVERIFY2(!m_dialogs->messages.isEmpty(), "no message for the failure");
        QVERIFY2(m_dialogs->messages.first().contains(named), qPrintable(m_dialogs->messages.first()));
        // Still running: the windows answer the next keys and page changes.
        if (win()->isEditing()) QTest::keyClick(win(), Qt::Key_F6);
        QCOMPARE(win()->editPage(), -1);
        QVERIFY(win()->showPage(MainWindow::PatientPage));
        QCOMPARE(lineField(0, "NOM")->text(), QStringLiteral("MARTIN"));
        QVERIFY(win()->button(0, MainWindow::New)->isEnabled());
    }

    // A patient from the external program: the deletion asks whether to delete it, not to modify it.
    void externalPatientDeletionAsksToDelete() {
        // FLAG1=1 marks the patient as coming from the external program, and the link option is
        // on. Together they change the deletion's confirmation text, and answering no keeps the
        // row.
        const int pat =
            apptest::addPatient(m_home, QStringLiteral("MARTIN"), QStringLiteral("Paul"), 0, 0, 1);
        data()->db().execute(QStringLiteral("UPDATE Patient SET FLAG1=1"));
        m_startup->settings()->setWordBool("Options", "cbLink_Checked", true);
        QVERIFY(win()->selectRecords(pat, 0, 0));
        m_dialogs->confirmAnswers.enqueue(false);
        QTest::keyClick(win(), Qt::Key_F7);
        QCOMPARE(
            m_dialogs->confirmations,
            QStringList{QStringLiteral("Ce patient est issu d'un logiciel externe! Souhaitez-vous quand même "
                                       "supprimer ce patient ?")});
        QCOMPARE(scalar(data(), QStringLiteral("SELECT count(*) FROM Patient")).toInt(), 1);
    }

    // With two examinations of three measurements each, deleting the patient asks the engine to
    // delete 6 records. ZOLA's single measurement remains.
    void deletePatientWithItsExaminations() {
        const int victim =
            apptest::addPatient(m_home, QStringLiteral("MARTIN"), QStringLiteral("Paul"), 2, 3, 100);
        apptest::addPatient(m_home, QStringLiteral("ZOLA"), QStringLiteral("Emile"), 1, 1, 200);
        QVERIFY(win()->selectRecords(victim, 0, 0));
        QCOMPARE(lineField(0, "NOM")->text(), QStringLiteral("MARTIN"));
        // The first F7 is answered no, and nothing reaches the engine. The second F7 has no queued
        // answer, and the deletion goes through, as the 6 deletions show.
        m_dialogs->confirmAnswers.enqueue(false);
        QTest::keyClick(win(), Qt::Key_F7);
        QVERIFY(m_engine->deleted.isEmpty());
        QTest::keyClick(win(), Qt::Key_F7);
        QVERIFY(m_dialogs->confirmations.last().startsWith(
            QStringLiteral("Voulez-vous supprimer ce patient, les examens et les mesures associés ?")));
        QCOMPARE(m_engine->deleted.size(), 6);
        QCOMPARE(
            scalar(data(), QStringLiteral("SELECT count(*) FROM Examen WHERE FK_PAT=?"), {victim}).toInt(),
            0);
        QCOMPARE(scalar(data(), QStringLiteral("SELECT count(*) FROM Mesure")).toInt(), 1);
        // Once MARTIN is gone, the page shows the remaining patient.
        QCOMPARE(lineField(0, "NOM")->text(), QStringLiteral("ZOLA"));
    }

    // Checks inside the search window's script use EXPECT_EQ_HELPER, and m_failures is compared
    // with 0 at the end of the test.
    void searchAndComeBack() {
        const int first =
            apptest::addPatient(m_home, QStringLiteral("ARNAUD"), QStringLiteral("Luc"), 1, 2, 1);
        const int zola =
            apptest::addPatient(m_home, QStringLiteral("ZOLA"), QStringLiteral("Emile"), 2, 1, 10);
        QVERIFY(win()->selectRecords(first, 0, 0));
        m_dialogs->scripts.enqueue([&](QDialog* d) {
            auto* s = static_cast<SearchDialog*>(d);
            QTest::keyClicks(s->searchField(), QStringLiteral("ZO"));
            EXPECT_EQ_HELPER(s->currentPatientKey(), zola);
            EXPECT_EQ_HELPER(s->exams()->model()->rowCount(), 2);
            // Quit leaves the main window on the patient it showed before, ARNAUD.
            return int(SearchDialog::Quit);
        });
        QTest::keyClick(win(), Qt::Key_F3);
        QVERIFY(m_dialogs->scripts.isEmpty());
        QCOMPARE(lineField(0, "NOM")->text(), QStringLiteral("ARNAUD"));
        m_dialogs->scripts.enqueue([&](QDialog* d) {
            auto* s = static_cast<SearchDialog*>(d);
            s->searchName(QStringLiteral("Z"));
            s->selectExamRow(1);
            // ChoseExam with exam row 1 of ZOLA opens the examination page on "Examen 2".
            return int(SearchDialog::ChoseExam);
        });
        QTest::keyClick(win(), Qt::Key_F3);
        QCOMPARE(win()->currentPage(), int(MainWindow::ExamPage));
        QCOMPARE(lineField(1, "NOM")->text(), QStringLiteral("ZOLA"));
        QCOMPARE(lineField(1, "INTITULE")->text(), QStringLiteral("Examen 2"));
        QCOMPARE(m_failures, 0);
    }

    // The three input answers are taken in order: two by addEntry ("Podologue", "Danseur") and one
    // by modifyEntry, which renames "Podologue" to "Podologue du sport".
    void renameAndDeleteReferencedProfession() {
        const int pat =
            apptest::addPatient(m_home, QStringLiteral("MARTIN"), QStringLiteral("Paul"), 0, 0, 1);
        for (const char* answer : {"Podologue", "Danseur", "Podologue du sport"})
            m_dialogs->inputAnswers.enqueue({QString::fromUtf8(answer)});
        m_dialogs->scripts.enqueue([&](QDialog* d) {
            auto* w = static_cast<ReferenceDialog*>(d);
            w->addEntry();
            w->addEntry();
            w->selectText(QStringLiteral("Podologue"));
            w->modifyEntry();
            return int(QDialog::Accepted);
        });
        win()->openReferenceList(0);
        const int key =
            scalar(data(), QStringLiteral("SELECT PK_PRO FROM Prof WHERE Nom='Podologue du sport'")).toInt();
        QVERIFY(key > 0);
        // Pointing the patient at the renamed entry makes its deletion go through the wizard
        // instead of removing the entry at once.
        data()->db().execute(QStringLiteral("UPDATE Patient SET FK_PRO=? WHERE PK_PAT=?"), {key, pat});
        // The wizard moves the patient to "Danseur", then the entry goes.
        m_dialogs->scripts.enqueue([&](QDialog* d) {
            auto* w = static_cast<ReferenceDialog*>(d);
            w->selectText(QStringLiteral("Podologue du sport"));
            QTest::keyClick(w, Qt::Key_F4);
            return int(QDialog::Accepted);
        });
        // The wizard lists the one referring patient. Pressing next with no new reference chosen
        // stays on page 2 and says "Choisissez une nouvelle référence". Once "Danseur" is chosen,
        // the summary names it and finish moves the patient before the entry is deleted.
        m_dialogs->scripts.enqueue([&](QDialog* d) {
            auto* w = static_cast<DeletionWizard*>(d);
            EXPECT_EQ_HELPER(w->referringList()->count(), 1);
            w->next();
            w->chooseMove(true);
            w->next();
            w->next(); // nothing chosen yet
            EXPECT_EQ_HELPER(w->page(), 2);
            w->chooseNew(QStringLiteral("Danseur"));
            w->next();
            EXPECT_EQ_HELPER(w->summary().contains(QStringLiteral("\"Danseur\"")), true);
            w->finish();
            return int(QDialog::Accepted);
        });
        win()->openReferenceList(0);
        QCOMPARE(m_failures, 0);
        QVERIFY(m_dialogs->messages.contains(QStringLiteral("Choisissez une nouvelle référence")));
        QVERIFY(m_dialogs->messages.contains(QStringLiteral("Opération réussie ...")));
        QCOMPARE(scalar(data(), QStringLiteral("SELECT count(*) FROM Prof WHERE PK_PRO=?"), {key}).toInt(),
                 0);
        const int danseur =
            scalar(data(), QStringLiteral("SELECT PK_PRO FROM Prof WHERE Nom='Danseur'")).toInt();
        QCOMPARE(scalar(data(), QStringLiteral("SELECT FK_PRO FROM Patient")).toInt(), danseur);
        // The main window's lookup shows the new name.
        win()->selectRecords(pat, 0, 0);
        // The FK_PRO lookup on the patient page reads the new name after the records are selected
        // again.
        QCOMPARE(qobject_cast<QComboBox*>(win()->field(0, QStringLiteral("FK_PRO")))->currentText(),
                 QStringLiteral("Danseur"));
    }

    void pathologiesAndPrescribers() {
        // Cancelling the input box adds nothing; an unused entry goes without the wizard. The list starts
        // with the pathologies of a new home.
        const int starter = scalar(data(), QStringLiteral("SELECT count(*) FROM Path")).toInt();
        // An empty answer stands for a cancelled input box. The first F2 therefore adds nothing,
        // the second adds "Maladie de Sever", and F4 deletes that unused entry without opening the
        // wizard.
        m_dialogs->inputAnswers.enqueue({});
        m_dialogs->inputAnswers.enqueue({QStringLiteral("Maladie de Sever")});
        m_dialogs->scripts.enqueue([&](QDialog* d) {
            auto* w = static_cast<ReferenceDialog*>(d);
            QTest::keyClick(w, Qt::Key_F2);
            EXPECT_EQ_HELPER(w->list()->count(), starter);
            QTest::keyClick(w, Qt::Key_F2);
            EXPECT_EQ_HELPER(w->list()->count(), starter + 1);
            EXPECT_EQ_HELPER(w->list()->currentItem()->text(), QStringLiteral("Maladie de Sever"));
            QTest::keyClick(w, Qt::Key_F4);
            EXPECT_EQ_HELPER(w->list()->count(), starter);
            return int(QDialog::Accepted);
        });
        win()->openReferenceList(1);
        QCOMPARE(m_failures, 0);
        QVERIFY(m_dialogs->scripts.isEmpty());
        QCOMPARE(scalar(data(), QStringLiteral("SELECT count(*) FROM Path")).toInt(), starter);
        QCOMPARE(
            scalar(data(), QStringLiteral("SELECT count(*) FROM Path WHERE NOM='Maladie de Sever'")).toInt(),
            0);
        // A prescriber is added with name and first name, then edited in place; a second one with the same
        // name and first name is refused.
        m_dialogs->inputAnswers.enqueue({QStringLiteral("HOUSE"), QStringLiteral("Gregory")});
        // The second identical name and first name are refused with "Référence existante !". The
        // IDENT typed afterwards is saved on the one existing prescriber.
        m_dialogs->inputAnswers.enqueue({QStringLiteral("HOUSE"), QStringLiteral("Gregory")});
        m_dialogs->scripts.enqueue([&](QDialog* d) {
            auto* w = static_cast<ReferenceDialog*>(d);
            w->addEntry();
            w->addEntry();
            w->findChild<QLineEdit*>(QStringLiteral("IDENT"))->setText(QStringLiteral("RPPS 1234"));
            EXPECT_EQ_HELPER(w->validatePrescriber(), true);
            return int(QDialog::Accepted);
        });
        win()->openReferenceList(2);
        QCOMPARE(m_failures, 0);
        QCOMPARE(m_dialogs->messages, QStringList{"Référence existante !"});
        QCOMPARE(scalar(data(), QStringLiteral("SELECT IDENT FROM Pres WHERE NOM='HOUSE'")).toString(),
                 QStringLiteral("RPPS 1234"));
        QCOMPARE(scalar(data(), QStringLiteral("SELECT count(*) FROM Pres")).toInt(), 1);
    }

    // A profession typed but not in the list asks for confirmation first. Answering no keeps the
    // patient in edit mode, and the next F5, with no queued answer, adds "Marathonien" and links
    // it to the patient.
    void lookupAdditionAsksFirst() {
        typePatient(QStringLiteral("DUPONT"), QStringLiteral("Jean"), QStringLiteral("01021980"),
                    QStringLiteral("70"), QStringLiteral("42"), false);
        auto* prof = qobject_cast<QComboBox*>(win()->field(0, QStringLiteral("FK_PRO")));
        prof->setEditText(QStringLiteral("Marathonien"));
        m_dialogs->confirmAnswers.enqueue(false);
        QTest::keyClick(win(), Qt::Key_F5); // refused: the patient stays in edit mode
        QCOMPARE(m_dialogs->confirmations.last(), QStringLiteral("Ajout de la profession : \"Marathonien\""));
        QCOMPARE(win()->editPage(), 0);
        prof->setEditText(QStringLiteral("Marathonien"));
        QTest::keyClick(win(), Qt::Key_F5);
        QCOMPARE(
            scalar(data(), QStringLiteral("SELECT Nom FROM Prof WHERE PK_PRO=(SELECT FK_PRO FROM Patient)"))
                .toString(),
            QStringLiteral("Marathonien"));
    }

    // The patient added first refers to ADMIN. F2 creates a user through the entry script, and the
    // name typed as "durand" is stored as "DURAND". F3 and F4 on ADMIN are each refused with the
    // same message, and ADMIN stays.
    void usersWindow() {
        apptest::addPatient(m_home, QStringLiteral("MARTIN"), QStringLiteral("Paul"), 0, 0,
                            1); // refers to ADMIN
        // The user's window, then the entry of a new user and the renaming of ADMIN.
        auto entry = [](const QString& name, const QString& password) {
            return [name, password](QDialog* d) {
                auto* e = static_cast<UserEntryDialog*>(d);
                e->nameField()->setText(name);
                QTest::keyClicks(e->passwordField(), password);
                QTest::keyClicks(e->confirmationField(), password);
                e->accept();
                return e->result();
            };
        };
        m_dialogs->scripts.enqueue([&](QDialog* d) {
            auto* w = static_cast<UsersDialog*>(d);
            QTest::keyClick(w, Qt::Key_F2);
            w->selectText(QStringLiteral("ADMIN"));
            QTest::keyClick(w, Qt::Key_F3);
            QTest::keyClick(w, Qt::Key_F4);
            return int(QDialog::Accepted);
        });
        m_dialogs->scripts.enqueue(entry(QStringLiteral("durand"), QStringLiteral("pw.1")));
        m_dialogs->scripts.enqueue(entry(QStringLiteral("boss"), QString()));
        win()->openUsers();
        QCOMPARE(scalar(data(), QStringLiteral("SELECT count(*) FROM USERS WHERE NOM='DURAND'")).toInt(), 1);
        QCOMPARE(m_dialogs->messages, QStringList({"Impossible de changer ou d'effacer ADMIN",
                                                   "Impossible de changer ou d'effacer ADMIN"}));
        QCOMPARE(scalar(data(), QStringLiteral("SELECT count(*) FROM USERS WHERE NOM='ADMIN'")).toInt(), 1);
        // The filter per user is for ADMIN only.
        QVERIFY(win()->options()->check(QStringLiteral("cbUserFilter"))->isEnabled());
        const int durand =
            scalar(data(), QStringLiteral("SELECT PK_USE FROM USERS WHERE NOM='DURAND'")).toInt();
        win()->options()->setCurrentUser(durand);
        QVERIFY(!win()->options()->check(QStringLiteral("cbUserFilter"))->isEnabled());
    }

    // The options are changed in the window, sent to the engine by quit(), written to PELTA.INI
    // when the main window closes, and read back by a new start on the same home.
    void optionsRoundTripThroughTheSettingsFile() {
        OptionsDialog* o = win()->options();
        o->check(QStringLiteral("cbText"))->setChecked(true);
        o->check(QStringLiteral("cbLink"))->setChecked(true);
        o->radio(QStringLiteral("rbQuadSq"))->setChecked(true);
        o->speed()->setValue(1000);
        QCOMPARE(o->animationInterval(), 1);
        o->spin(QStringLiteral("SetUsbFilter"))->setValue(42);
        o->edit(QStringLiteral("ePhase1"))->setText(QStringLiteral("50"));
        o->edit(QStringLiteral("ePhase2"))->setText(QStringLiteral("60"));
        emit o->edit(QStringLiteral("ePhase2"))->editingFinished();
        // The third phase is filled only when the remainder is positive. For example, 100 - 50 -
        // 60 = -10 leaves it empty, while 100 - 50 - 20 = 30 fills it with 30.
        QCOMPARE(o->edit(QStringLiteral("ePhase3"))->text(), QString()); // 100 - 50 - 60 <= 0
        o->quit();
        // With the third phase empty, quit() hands the engine 33, 33, 34, which add up to 100.
        QCOMPARE(m_engine->phasesSet, QList<int>({33, 33, 34}));
        QCOMPARE(m_engine->filterValue, 42);
        o->edit(QStringLiteral("ePhase2"))->setText(QStringLiteral("20"));
        emit o->edit(QStringLiteral("ePhase2"))->editingFinished();
        QCOMPARE(o->edit(QStringLiteral("ePhase3"))->text(), QStringLiteral("30"));
        // Changing the backup period starts the count of closes again.
        o->spin(QStringLiteral("UpDown1"))->setValue(5);
        {
            AppSettings onDisk(m_home);
            QVERIFY(onDisk.load(nullptr));
            // Right after the backup period changes, the file on disk already holds index 0.
            QCOMPARE(onDisk.backupIndex(), 0);
        }
        QVERIFY(win()->close());
        QVERIFY(m_engine->saveIniCalls == 1);

        QFile ini(QDir(m_home).filePath(QStringLiteral("PELTA.INI")));
        QVERIFY(ini.open(QIODevice::ReadOnly));
        const QByteArray text = ini.readAll();
        // IndexSauvegarde=1 counts the one close made since the reset, and ePhase3_Text=30 comes
        // from the second phase edit.
        for (const char* line : {"cbText_Checked=True", "cbLink_Checked=True", "rbQuadSq_Checked=True",
                                 "rbNormal_Checked=False", "tbSpeed_Position=1000", "SetUsbFilter_Value=42",
                                 "ePhase3_Text=30", "IndexSauvegarde=1", "UpDown1_Position=5"})
            QVERIFY2(text.contains(line), line);

        start(m_home);
        o = win()->options();
        QVERIFY(o->check(QStringLiteral("cbText"))->isChecked());
        QVERIFY(o->radio(QStringLiteral("rbQuadSq"))->isChecked());
        QCOMPARE(o->speed()->value(), 1000);
        QCOMPARE(o->spin(QStringLiteral("SetUsbFilter"))->value(), 42);
        QCOMPARE(m_startup->settings()->linkEnabled(), true);
        // On the next start, the engine receives the stored phases 50, 20, 30.
        QCOMPARE(m_engine->phasesSet, QList<int>({50, 20, 30}));
    }

    // The first close is answered no, and the engine is not asked. The second close has no queued
    // answer, so it reaches the engine: an exit result of 0 keeps the window open, and 1 lets it
    // close.
    void closing() {
        m_dialogs->confirmAnswers.enqueue(false);
        QVERIFY(!win()->close());
        QCOMPARE(m_engine->exitCalls, 0);
        m_engine->exitResult = 0;
        QVERIFY(!win()->close());
        QCOMPARE(m_engine->exitCalls, 1);
        QCOMPARE(m_dialogs->confirmations.last(), QStringLiteral("Voulez-vous quitter ?"));
        m_engine->exitResult = 1;
        QVERIFY(win()->close());
    }

    // The backup period is 2 and the index is already 2, so the close after the restart is due.
    // That close writes the backup file for the current store and resets the index to 0.
    void periodicBackupAtTheDueClose() {
        AppSettings* s = m_startup->settings();
        s->setFlag("Options", "SaveActive", true);
        s->setInteger("Options", "UpDown1_Position", 2);
        s->setInteger("Options", "IndexSauvegarde", 2);
        QString error;
        QVERIFY(s->save(&error));
        start(m_home);
        QVERIFY(win()->close());
        // The name of the backup file depends on the store the tests run on.
        const bool server = testsupport::currentBackend() == testsupport::Backend::PostgreSQL;
        const QString backup =
            QDir(m_startup->settings()->backupDirectory())
                .filePath(server ? QStringLiteral("pelta.sql") : QStringLiteral("pelta.sqlite"));
        QVERIFY(QFile::exists(backup));
        QCOMPARE(m_startup->settings()->backupIndex(), 0);
    }

    // ZOLA's two examinations of two measurements use the data ids 10 to 13. The fake gets a
    // 12-image record for each id, so these measurements can be shown.
    void windowMessages() {
        const int zola =
            apptest::addPatient(m_home, QStringLiteral("ZOLA"), QStringLiteral("Emile"), 2, 2, 10);
        for (int id = 10; id < 14; ++id)
            m_engine->records.insert(id, FakeMeasurement{0, 12, 50});
        apptest::addPatient(m_home, QStringLiteral("ARNAUD"), QStringLiteral("Luc"), 0, 0, 1);
        const int before = win()->measureChangedRepaints();
        win()->showPage(MainWindow::MeasurePage);
        // A posted event is handled later by the event loop, so QTRY_VERIFY waits for the repaint
        // count to go up.
        QCoreApplication::postEvent(win(), new WindowMessage(kMsgMeasureChanged, 0, 0));
        QTRY_VERIFY(win()->measureChangedRepaints() > before + 1);
        // sendEvent is handled at once. For 0x0103, the low byte 3 is the kind recorded by
        // lastPrintRequest.
        WindowMessage print(kMsgPrintRequest, 0x0103, 0);
        QCoreApplication::sendEvent(win(), &print);
        QCOMPARE(win()->lastPrintRequest(), 3);
        // The posture report of slot 1: with no measurement shown there is nothing to print, and nothing
        // said.
        QCOMPARE(win()->printing().lastLayout(), documents::Layout::None);
        // The superposition prints only with its picture: without its window, kind 5 says so and kind 6 is
        // silent; the high byte (curve kind) and an unknown kind change nothing.
        m_dialogs->messages.clear();
        // 0x0205 is kind 5 with high byte 2, 0x0006 is kind 6, and 0x0009 is kind 9. Only kind 5
        // says it cannot make the chart, no layout is printed for any of them, and the last
        // request recorded is 9.
        for (const qint64 w : {qint64(0x0205), qint64(0x0006), qint64(0x0009)}) {
            WindowMessage request(kMsgPrintRequest, w, 7);
            QCoreApplication::sendEvent(win(), &request);
            QCOMPARE(win()->printing().lastLayout(), documents::Layout::None);
        }
        QCOMPARE(m_dialogs->messages, QStringList{QStringLiteral("Impossible de créer le graphique !")});
        QCOMPARE(win()->lastPrintRequest(), 9);
        // Through the local socket, as another program sends them.
        const int exam =
            scalar(data(), QStringLiteral("SELECT max(PK_EXA) FROM Examen WHERE FK_PAT=?"), {zola}).toInt();
        const int mes =
            scalar(data(), QStringLiteral("SELECT max(PK_MES) FROM Mesure WHERE FK_EXA=?"), {exam}).toInt();
        QLocalSocket socket;
        socket.connectToServer(InstanceChannel::serverName(m_home));
        QVERIFY(socket.waitForConnected(2000));
        // The examination key goes into the upper 16 bits and the measurement key into the lower
        // ones. For example, exam 2 and measurement 4 give (2 << 16) | 4 = 131076.
        socket.write(QStringLiteral("msg %1 %2 %3\n")
                         .arg(kMsgSelectRecords)
                         .arg(zola)
                         .arg((exam << 16) | mes)
                         .toLatin1());
        // Socket data arrives through the event loop, so the QTRY checks wait for the selection to
        // change.
        QTRY_COMPARE(win()->currentPage(), int(MainWindow::MeasurePage));
        QTRY_COMPARE(data()->tMes().asInteger(QStringLiteral("PK_MES")), mes);
        QCOMPARE(data()->tPat().asInteger(QStringLiteral("PK_PAT")), zola);
        // The program's name comes first in the title.
        QVERIFY2(win()->windowTitle().startsWith(QStringLiteral("pelta - ")),
                 qPrintable(win()->windowTitle()));
        QVERIFY(win()->windowTitle().contains(QStringLiteral("ZOLA Emile")));
    }

    void keysToggleTheDisplaySwitches() {
        win()->showPage(MainWindow::MeasurePage);
        m_engine->configs.clear();
        // Each key leads to one engine setting pair, in key order. Afterwards, switches a and c
        // are off and d is on.
        QTest::keyClick(win(), Qt::Key_Plus);
        QTest::keyClick(win(), Qt::Key_Minus);
        QTest::keyClick(win(), Qt::Key_Slash);
        QCOMPARE(win()->switches().a, false);
        QCOMPARE(win()->switches().c, false);
        QCOMPARE(win()->switches().d, true);
        const QList<QPair<int, int>> expected{{17, 0}, {22, 0}, {23, 1}};
        QCOMPARE(m_engine->configs, expected);
        win()->showPage(MainWindow::DetailPage);
        // On the detail page, the same "/" key toggles switch f.
        QTest::keyClick(win(), Qt::Key_Slash);
        QCOMPARE(win()->switches().f, true);
        // The report page needs a measurement.
        win()->showPage(MainWindow::ReportPage);
        // Showing the report page without a selected measurement leaves page code 1 and asks for a
        // static, dynamic or posture measurement.
        QCOMPARE(win()->viewSlots().pageCode(), 1);
        QCOMPARE(m_dialogs->messages.last(),
                 QStringLiteral("Selectionnez une mesure Statique, Dynamique ou Posturale"));
    }

    void engineWithoutPlate() {
        m_startup.reset();
        // An init result of -5 still starts the program, but with the plate message and all three
        // acquisition buttons disabled. With -3, the start fails and the message shows the code.
        m_engine->initResult = -5;
        start(m_home);
        QVERIFY(m_dialogs->messages.contains(
            QStringLiteral("Carte interface introuvable ou plate-forme absente ou défectueuse !")));
        for (int i = 0; i < 3; ++i)
            QVERIFY(!win()->acquisitionButton(i)->isEnabled());
        m_startup.reset();
        m_engine->initResult = -3;
        m_startup = std::make_unique<Startup>(m_home, *m_engine);
        QCOMPARE(m_startup->run(), Startup::Failed);
        QCOMPARE(m_dialogs->messages.last(), QStringLiteral("Erreur DLL PeltaBox code : -3"));
    }

    void databaseVersionMismatch() {
        m_startup.reset();
        // A check result of -4 fails the start with the basetool message ending in the code, and
        // no main window is created.
        m_engine->checkResult = -4;
        m_startup = std::make_unique<Startup>(m_home, *m_engine);
        QCOMPARE(m_startup->run(), Startup::Failed);
        QVERIFY(m_dialogs->messages.last().endsWith(
            QStringLiteral("Fermez Pelta et Lancez l'utilitaire basetool (Code: -4)")));
        QVERIFY(!m_startup->window());
    }

    // The built program is started as a second process on the same home, with the offscreen
    // platform. It has to exit normally with code 0, and the first instance's channel emits
    // raiseRequested exactly once.
    void secondInstanceBringsTheFirstForward() {
        QSignalSpy raised(m_startup->channel(), &InstanceChannel::raiseRequested);
        QProcess second;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        second.setProcessEnvironment(env);
        QSignalSpy finished(&second, &QProcess::finished);
        second.start(QStringLiteral(PELTA99_PATH), {QStringLiteral("--home"), m_home});
        QVERIFY(finished.wait(20000));
        QCOMPARE(second.exitStatus(), QProcess::NormalExit);
        QCOMPARE(second.exitCode(), 0);
        QCOMPARE(raised.size(), 1);
    }

    void examinationWeightReachesTheMeasurementRecords() {
        // One examination with two measurements on data ids 500 and 501, plus a hidden "C" row on
        // 502. Data row 503 belongs to no measurement of the examination.
        const int pat =
            apptest::addPatient(m_home, QStringLiteral("MARTIN"), QStringLiteral("Paul"), 1, 2, 500);
        // Records of the two listed measurements and of a hidden "C" row of the same examination.
        const int exam = scalar(data(), QStringLiteral("SELECT PK_EXA FROM Examen")).toInt();
        data()->db().execute(QStringLiteral("INSERT INTO Mesure (FK_EXA, TYPE, FK_DAT) VALUES (?, 'C', 502)"),
                             {exam});
        for (int id : {500, 501, 502, 503})
            data()->db().execute(
                QStringLiteral("INSERT INTO Data (ID_Acq, TypeAcq, Poids) VALUES (?, 0, 60)"), {id});
        QVERIFY(win()->selectRecords(pat, exam, 0));
        QTest::keyClick(win(), Qt::Key_F4);
        QCOMPARE(win()->editPage(), 1);
        auto* weight = lineField(1, "POIDS");
        weight->clear();
        // A stray letter stays visible and the weight is refused rather than silently changed.
        QTest::keyClicks(weight, QStringLiteral("8a1.5"));
        // The letter stays in the field while the dot becomes a comma, and validation refuses the
        // weight with the format message.
        QCOMPARE(weight->text(), QStringLiteral("8a1,5"));
        QTest::keyClick(win(), Qt::Key_F5);
        QCOMPARE(m_dialogs->messages.last(),
                 QStringLiteral("Format incorrect pour le poids du patient ... Corrigez S.V.P. !"));
        QCOMPARE(win()->editPage(), 1);
        weight->clear();
        QTest::keyClicks(weight, QStringLiteral("81.5"));
        QCOMPARE(weight->text(), QStringLiteral("81,5"));
        QTest::keyClick(win(), Qt::Key_F5);
        QCOMPARE(win()->editPage(), -1);
        // The new weight reaches data rows 500, 501 and 502, three rows in all, while 503 keeps
        // 60.
        QCOMPARE(scalar(data(), QStringLiteral("SELECT count(*) FROM Data WHERE Poids=81.5")).toInt(), 3);
        QCOMPARE(scalar(data(), QStringLiteral("SELECT Poids FROM Data WHERE ID_Acq=503")).toDouble(), 60.0);
    }

    // A postcode with no known city offers nothing. A city typed after it is stored in Ville with
    // that postcode, and the next time the postcode is finished it offers that city.
    void cityEntry() {
        typePatient(QStringLiteral("DUPONT"), QStringLiteral("Jean"), QStringLiteral("01021980"),
                    QStringLiteral("70"), QStringLiteral("42"), false);
        auto* cp = lineField(0, "CP");
        cp->setText(QStringLiteral("69003"));
        emit cp->editingFinished();
        QCOMPARE(win()->cityBox()->count(), 0);
        win()->cityBox()->setEditText(QStringLiteral("Lyon \"3e\" 100%"));
        emit win()->cityBox()->lineEdit()->editingFinished();
        QCOMPARE(scalar(data(), QStringLiteral("SELECT count(*) FROM Ville WHERE CP='69003'")).toInt(), 1);
        emit cp->editingFinished(); // the postcode now offers the city
        QCOMPARE(win()->cityBox()->count(), 1);
        QCOMPARE(win()->cityBox()->currentText(), QStringLiteral("Lyon \"3e\" 100%"));
        QTest::keyClick(win(), Qt::Key_F5);
        QCOMPARE(scalar(data(), QStringLiteral("SELECT VILLE FROM Patient")).toString(),
                 QStringLiteral("Lyon \"3e\" 100%"));
    }

    void newRowsBelongToTheCurrentUser() {
        // DURAND is inserted directly, while the patient added with addPatient belongs to user 1.
        data()->db().execute(QStringLiteral("INSERT INTO USERS (NOM) VALUES ('DURAND')"));
        const int durand =
            scalar(data(), QStringLiteral("SELECT PK_USE FROM USERS WHERE NOM='DURAND'")).toInt();
        apptest::addPatient(m_home, QStringLiteral("ADMINPAT"), QStringLiteral("A"), 0, 0, 1); // FK_USE 1
        win()
            ->options()
            ->check(QStringLiteral("cbUserFilter"))
            ->setChecked(true); // allowed: ADMIN is current
        win()->options()->setCurrentUser(durand);
        // With the filter on and DURAND current, the patient list holds no row, since the only
        // patient belongs to user 1.
        QVERIFY(data()->tPat().isEmpty()); // the list shows DURAND's patients only
        typePatient(QStringLiteral("DUPONT"), QStringLiteral("Jean"), QStringLiteral("01021980"),
                    QStringLiteral("70"));
        // F6 drops the examination that opens after the patient is validated. The new patient
        // keeps DURAND's key, and the window's list now holds it.
        QTest::keyClick(win(), Qt::Key_F6);
        QCOMPARE(scalar(data(), QStringLiteral("SELECT FK_USE FROM Patient WHERE NOM='DUPONT'")).toInt(),
                 durand);
        QCOMPARE(data()->tPat().recordCount(), 1);
        QVERIFY(win()->close());
        // Closing passes the current user's key to the engine.
        QCOMPARE(m_engine->lastUserValue, durand);
    }

    void cnilNoticeOnlyInFrench_data() {
        // The notice is expected with language 3 and not with language 12.
        QTest::addColumn<int>("language");
        QTest::addColumn<bool>("shown");
        QTest::newRow("language 3") << 3 << true;
        QTest::newRow("language 12") << 12 << false;
    }
    void cnilNoticeOnlyInFrench() {
        QFETCH(int, language);
        QFETCH(bool, shown);
        AppSettings* s = m_startup->settings();
        s->setFlag("Main", "InfoCnil", true);
        s->setInteger("Main", "Language", language);
        QString error;
        QVERIFY(s->save(&error));
        bool seen = false;
        // The script only records whether the window it receives is the notice. The queue is
        // cleared afterwards, because the script stays unused when no window opens.
        m_dialogs->scripts.enqueue([&](QDialog* d) {
            seen = d->objectName() == QLatin1String("Cnil information");
            return int(QDialog::Accepted);
        });
        start(m_home);
        QCOMPARE(seen, shown);
        m_dialogs->scripts.clear();
    }

#ifdef PELTA_HAVE_TRANSLATIONS
    // The language window offers 3 languages, and selecting 9 gives the English captions. The
    // engine is told 9 and PELTA.INI stores it, so the next start is in English. A dialog with no
    // script is cancelled, and setLanguage(12) brings back the French captions.
    void languageChoiceTranslatesAndIsKeptForTheNextStart() {
        const QStringList french = {QStringLiteral("&Fichiers"), QStringLiteral("&Utilitaires"),
                                    QStringLiteral("&Statistiques"), QStringLiteral("&Configuration"),
                                    QStringLiteral("&Aide")};
        const QStringList english = {QStringLiteral("&Files"), QStringLiteral("U&tilities"),
                                     QStringLiteral("&Statistics"), QStringLiteral("&Configuration"),
                                     QStringLiteral("&Help")};
        QCOMPARE(win()->menuCaptions(), french);
        QCOMPARE(win()->pageCaptions().at(MainWindow::ExamPage), QStringLiteral("Examen"));

        // "Configuration" → "Langue", English chosen in the dialog.
        int offered = -1;
        m_dialogs->scripts.enqueue([&offered](QDialog* d) {
            auto* dialog = qobject_cast<LanguageDialog*>(d);
            if (!dialog || !dialog->select(9)) return int(QDialog::Rejected);
            offered = dialog->findChild<QListWidget*>(QStringLiteral("languages"))->count();
            return int(QDialog::Accepted);
        });
        QAction* language = win()->findChild<QAction*>(QStringLiteral("actLanguage"));
        QVERIFY(language);
        QCOMPARE(language->text(), QStringLiteral("Langue"));
        language->trigger();
        QVERIFY(m_dialogs->scripts.isEmpty());
        QCOMPARE(offered, 3); // French, English, Japanese
        QCOMPARE(win()->menuCaptions(), english);
        QCOMPARE(win()->pageCaptions().at(MainWindow::ExamPage), QStringLiteral("Examination"));
        QCOMPARE(language->text(), QStringLiteral("Language"));
        QCOMPARE(m_engine->languages.last(), 9);
        AppSettings written(m_home);
        QVERIFY(written.load(nullptr));
        QCOMPARE(written.language(), 9);

        // The next start comes up in English and tells the engine.
        m_engine->languages.clear();
        start(m_home);
        QCOMPARE(win()->menuCaptions(), english);
        QCOMPARE(m_engine->languages, QList<int>{9});

        // A cancelled choice changes nothing; choosing French brings the source texts back.
        language = win()->findChild<QAction*>(QStringLiteral("actLanguage"));
        language->trigger(); // no script: the dialog is cancelled
        QCOMPARE(win()->menuCaptions(), english);
        win()->setLanguage(12);
        QCOMPARE(win()->menuCaptions(), french);
        QCOMPARE(m_engine->languages.last(), 12);
    }
#endif

#ifdef PELTA_HAVE_TRANSLATIONS
    // The language chosen while the main window and the options window are open changes every caption
    // shown: menus, page tabs, the record pages' buttons, group titles and labels, and back again.
    void languageSwitchRetranslatesOpenWindows() {
        win()->show();
        OptionsDialog* o = win()->options();
        o->show();
        // Each record page is reached through its New button's parent's parent. The lambda
        // collects that button's text and every group title on the page, for pages 0 to 2.
        auto captions = [this] {
            QStringList texts;
            for (int p = 0; p < 3; ++p) {
                QWidget* page = win()->button(p, MainWindow::New)->parentWidget()->parentWidget();
                texts << win()->button(p, MainWindow::New)->text();
                for (const QGroupBox* g : page->findChildren<QGroupBox*>())
                    texts << g->title();
            }
            return texts;
        };
        const QStringList french = captions();
        QVERIFY(french.contains(QStringLiteral("Identité")));
        QVERIFY(french.contains(QStringLiteral("Nouveau")));
        const auto label = [this](const QString& text) {
            for (const QLabel* l : win()->findChildren<QLabel*>())
                if (l->text() == text) return true;
            return false;
        };
        QVERIFY(label(QStringLiteral("Prénom")));
        win()->setLanguage(9);
        QTRY_VERIFY(
            label(QStringLiteral("First name"))); // the windows hear of the change from the event loop
        const QStringList english = captions();
        QVERIFY2(english.contains(QStringLiteral("Identity")), qPrintable(english.join(QLatin1Char('|'))));
        QVERIFY(english.contains(QStringLiteral("New")));
        QVERIFY(english.contains(QStringLiteral("Prescription")));
        QVERIFY(!english.contains(QStringLiteral("Mensurations")));
        QVERIFY(label(QStringLiteral("First name")));
        QVERIFY(!label(QStringLiteral("Prénom")));
        QCOMPARE(o->windowTitle(), QStringLiteral("Configuration options"));
        win()->setLanguage(12);
        QTRY_COMPARE(captions(), french);
        QVERIFY(label(QStringLiteral("Prénom")));
        QCOMPARE(o->windowTitle(), QStringLiteral("Options de configuration"));
        o->hide();
    }
#endif

    void missingOrDamagedSettings() {
        // The test is skipped on the server because the home is found there through its settings
        // file.
        if (testsupport::currentBackend() == testsupport::Backend::PostgreSQL)
            QSKIP("a home on a server is located by its settings file");
        m_startup.reset();
        // Starting without PELTA.INI says that the file is missing, yet the start still succeeds.
        QFile::remove(QDir(m_home).filePath(QStringLiteral("PELTA.INI")));
        start(m_home);
        QVERIFY(m_dialogs->messages.contains(QStringLiteral("Fichier de configuration absent Pelta.ini")));
        m_startup.reset();
        QFile ini(QDir(m_home).filePath(QStringLiteral("pelta.ini")));
        QVERIFY(ini.open(QIODevice::WriteOnly));
        // A lower-case pelta.ini full of unreadable values still loads: the speed falls back to
        // 100 and LockTables to false.
        ini.write("\xff\xfe "
                  "garbage\n[Main\nLockTables=maybe\n[Options]\ntbSpeed_Position=fast\nUpDown1_Position=\n");
        ini.close();
        m_dialogs->messages.clear();
        start(m_home);
        QCOMPARE(win()->options()->speed()->value(), 100);
        QCOMPARE(m_startup->settings()->lockTables(), false);
    }

    // Starting on a home that does not exist creates the database under DATA, both settings files
    // and the ADMIN user.
    void missingHomeIsCreated() {
        m_startup.reset();
        const QString home =
            QDir(testsupport::scratchDir(QStringLiteral("newhome"))).filePath(QStringLiteral("practice"));
        m_startup = std::make_unique<Startup>(home, *m_engine);
        QCOMPARE(m_startup->run(), Startup::Ready);
        QVERIFY(QFile::exists(QDir(home).filePath(QStringLiteral("DATA/pelta.sqlite"))));
        QVERIFY(QFile::exists(QDir(home).filePath(QStringLiteral("PELTA.INI"))));
        QVERIFY(QFile::exists(QDir(home).filePath(QStringLiteral("PELTABOX.INI"))));
        QCOMPARE(scalar(data(), QStringLiteral("SELECT NOM FROM USERS")).toString(), QStringLiteral("ADMIN"));
    }

    // With LockTables on, typing a new patient holds the Patient table. Validating moves the hold
    // to Examen for the new examination, and F6 releases it. The checks run from another
    // workstation's connection.
    void lockTablesWhileANewPatientIsTyped() {
        AppSettings* s = m_startup->settings();
        s->setFlag("Main", "LockTables", true);
        QString error;
        QVERIFY(s->save(&error));
        start(m_home);
        typePatient(QStringLiteral("DUPONT"), QStringLiteral("Jean"), QStringLiteral("01021980"),
                    QStringLiteral("70"), QStringLiteral("42"), false);
        store::Database other(QStringLiteral("PELTAQOR"), QStringLiteral("workstation-3"));
        other.connect();
        QVERIFY(other.isLockedByOther(QStringLiteral("Patient")));
        QTest::keyClick(win(), Qt::Key_F5); // the new examination now holds the examination table
        QVERIFY(!other.isLockedByOther(QStringLiteral("Patient")));
        QVERIFY(other.isLockedByOther(QStringLiteral("Examen")));
        QTest::keyClick(win(), Qt::Key_F6);
        QVERIFY(!other.isLockedByOther(QStringLiteral("Examen")));
    }

    void clipboardEarlierExamsAndSearchDeletion() {
        // Two examinations with one measurement each, on data ids 700 and 701. The fake records
        // 700 as type 4, an outside measurement.
        const int pat =
            apptest::addPatient(m_home, QStringLiteral("MARTIN"), QStringLiteral("Paul"), 2, 1, 700);
        m_engine->records.insert(700,
                                 FakeMeasurement{4, 10, 50}); // a coupled measurement of outside software
        QVERIFY(win()->selectRecords(pat, 0, 0));
        win()->copyPatientToClipboard();
        const QStringList lines = QApplication::clipboard()->text().split(QLatin1Char('\n'));
        QCOMPARE(lines.size(), 10);
        QCOMPARE(lines.first(), QStringLiteral("MARTIN Paul"));
        QCOMPARE(lines.at(7), QStringLiteral("Poids : 70 Kg"));
        int rows = -1;
        m_dialogs->scripts.enqueue([&](QDialog* d) {
            rows = static_cast<EarlierExamsDialog*>(d)->table()->rowCount();
            return 0;
        });
        win()->showPage(MainWindow::ExamPage);
        win()->openEarlierExams();
        QCOMPARE(rows, 2);
        // Deleting the examination of an outside measurement from the search window is refused.
        m_dialogs->scripts.enqueue([&](QDialog* d) {
            auto* s = static_cast<SearchDialog*>(d);
            // The click signal selects exam row 0, column 1, as a user's click would, before
            // deletion is tried.
            emit s->exams()->clicked(s->exams()->model()->index(0, 1));
            s->deleteActive();
            return int(SearchDialog::Quit);
        });
        QTest::keyClick(win(), Qt::Key_F3);
        QCOMPARE(
            m_dialogs->messages.last(),
            QStringLiteral(
                "Ce patient est issu d'un logiciel externe! Vous devez le supprimer dans ce logiciel !"));
        // Both examinations remain, and the engine deletes nothing.
        QCOMPARE(scalar(data(), QStringLiteral("SELECT count(*) FROM Examen")).toInt(), 2);
        QVERIFY(m_engine->deleted.isEmpty());
    }

    // Reads that fail in the search, earlier-examinations and prescriber windows are said, naming what
    // could not be read; a prescriber deleted by another workstation is not "saved" silently.
    void windowsSayFailedReads() {
        const int pat =
            apptest::addPatient(m_home, QStringLiteral("MARTIN"), QStringLiteral("Paul"), 2, 1, 700);
        QVERIFY(win()->selectRecords(pat, 0, 0));
        QSqlQuery q(data()->db().sqlDatabase());
        // gone() renames a table to its "_gone" name, or back when away is false, on the program's
        // own connection, so the windows fail to read it and then read it again.
        const auto gone = [&](const char* table, bool away) {
            const QString from = QLatin1String(table) + (away ? QString() : QStringLiteral("_gone"));
            const QString to = QLatin1String(table) + (away ? QStringLiteral("_gone") : QString());
            return q.exec(QStringLiteral("ALTER TABLE %1 RENAME TO %2").arg(from, to));
        };
        {
            QVERIFY(gone("Mesure", true));
            SearchDialog search(*data(), *m_engine, win());
            QVERIFY2(search.failureText().contains(QLatin1String("Mesure"), Qt::CaseInsensitive),
                     qPrintable(search.failureText()));
            QCOMPARE(search.measures()->model()->rowCount(), 0);
            QVERIFY(gone("Mesure", false));
            QVERIFY(gone("Examen", true));
            // Selecting no patient and then row 0 makes the window read the examinations again,
            // after the Examen table has gone away.
            search.selectPatientRow(-1);
            search.selectPatientRow(0);
            QVERIFY2(search.failureText().contains(QLatin1String("Examen"), Qt::CaseInsensitive),
                     qPrintable(search.failureText()));
            QVERIFY(gone("Examen", false));
            QVERIFY(gone("Patient", true));
            SearchDialog noList(*data(), *m_engine, win());
            QVERIFY2(noList.failureText().contains(QLatin1String("patient"), Qt::CaseInsensitive),
                     qPrintable(noList.failureText()));
            QVERIFY(gone("Patient", false));
        }

        win()->showPage(MainWindow::ExamPage);
        QVERIFY(gone("Examen", true));
        m_dialogs->messages.clear();
        bool opened = false;
        // With Examen unreadable, the earlier-examinations window must not open at all. The only
        // result is one message naming the table.
        m_dialogs->scripts.enqueue([&](QDialog*) {
            opened = true;
            return 0;
        });
        win()->openEarlierExams();
        QVERIFY(!opened);
        m_dialogs->scripts.clear();
        QCOMPARE(m_dialogs->messages.size(), 1);
        QVERIFY2(m_dialogs->messages.first().contains(QLatin1String("Examen"), Qt::CaseInsensitive),
                 qPrintable(m_dialogs->messages.first()));
        QVERIFY(gone("Examen", false));

        // The prescriber on display is deleted by another workstation before "Valider".
        const int garnier = ReferenceList(data()->db(), ReferenceKind::Prescriber)
                                .add(QStringLiteral("GARNIER"), QStringLiteral("Luc"))
                                .value();
        m_dialogs->messages.clear();
        // The prescriber is deleted after it is selected and before it is validated.
        // validatePrescriber must then fail with "Référence introuvable" instead of writing the
        // row back.
        m_dialogs->scripts.enqueue([&](QDialog* d) {
            auto* window = static_cast<ReferenceDialog*>(d);
            EXPECT_EQ_HELPER(window->selectKey(garnier), true);
            data()->db().execute(QStringLiteral("DELETE FROM Pres WHERE PK_PRE=?"), {garnier});
            d->findChild<QLineEdit*>(QStringLiteral("TEL"))->setText(QStringLiteral("01 23 45 67 89"));
            EXPECT_EQ_HELPER(window->validatePrescriber(), false);
            return int(QDialog::Accepted);
        });
        win()->openReferenceList(2);
        QCOMPARE(m_failures, 0);
        QCOMPARE(m_dialogs->messages.size(), 1);
        QVERIFY(m_dialogs->messages.first().startsWith(QStringLiteral("Référence introuvable")));
        QCOMPARE(scalar(data(), QStringLiteral("SELECT count(*) FROM Pres")).toInt(), 0);
    }

    // The practice's name, address and phone are stored as a single Clefs row. The quotes, percent
    // sign and line break are kept as typed.
    void practiceIdentification() {
        m_dialogs->scripts.enqueue([&](QDialog* d) {
            auto* w = static_cast<PracticeDialog*>(d);
            w->nameField()->setText(QStringLiteral("Cabinet \"Pas à pas\" 100%"));
            w->addressField()->setPlainText(QStringLiteral("1 place Bellecour\n69002 Lyon"));
            w->phoneField()->setText(QStringLiteral("04 72 00 00 00"));
            EXPECT_EQ_HELPER(w->save(), true);
            return int(QDialog::Accepted);
        });
        win()->openPractice();
        QCOMPARE(m_failures, 0);
        QCOMPARE(scalar(data(), QStringLiteral("SELECT count(*) FROM Clefs")).toInt(), 1);
        QCOMPARE(scalar(data(), QStringLiteral("SELECT Nom FROM Clefs")).toString(),
                 QStringLiteral("Cabinet \"Pas à pas\" 100%"));
        QCOMPARE(scalar(data(), QStringLiteral("SELECT Adresse FROM Clefs")).toString(),
                 QStringLiteral("1 place Bellecour\n69002 Lyon"));
    }

    // The preview of the search window: which image each kind of record opens on, stepping with wrap-around,
    // playback, and records that cannot be previewed.
    void searchPreview_data() {
        // With the number of images given, static and dynamic records open on their last image (3,
        // 8), while the posture record opens one past it (41 for 40). Type 4 and an id the fake
        // does not know give no preview.
        QTest::addColumn<int>("type");
        QTest::addColumn<int>("images");
        QTest::addColumn<int>("opening"); // 0: no preview
        QTest::newRow("static") << 0 << 3 << 3;
        QTest::newRow("dynamic") << 1 << 8 << 8;
        QTest::newRow("posture") << 2 << 40 << 41;
        QTest::newRow("outside software") << 4 << 10 << 0;
        QTest::newRow("unknown record") << -1 << 0 << 0;
    }
    void searchPreview() {
        QFETCH(int, type);
        QFETCH(int, images);
        QFETCH(int, opening);
        apptest::addPatient(m_home, QStringLiteral("MARTIN"), QStringLiteral("Paul"), 1, 2, 500);
        // Row 0 is record 500 with 2 images, and row 1 is the record under test, id 501.
        m_engine->records.insert(500, FakeMeasurement{0, 2, 50});
        if (type >= 0) m_engine->records.insert(501, FakeMeasurement{type, images, 50});
        SearchDialog search(*data(), *m_engine, win());
        search.resize(1100, 700);
        search.show();
        QVERIFY(QTest::qWaitForWindowExposed(&search));
        search.selectMeasureRow(1);
        m_engine->draws.clear();
        emit search.measures()->clicked(search.measures()->model()->index(1, 1));
        if (opening == 0) {
            QVERIFY(m_engine->draws.isEmpty());
            QCOMPARE(search.previewId(), 0);
            QVERIFY(search.detailText().endsWith(
                QStringLiteral("Selectionnez une mesure Statique, Dynamique ou Posturale")));
            search.togglePlayback();
            QVERIFY(!search.isPlaying());
            return;
        }
        QVERIFY(!search.detailText().contains(QStringLiteral("Selectionnez")));
        QCOMPARE(m_engine->draws.size(), 1);
        // The first draw goes to the preview widget with its own rectangle, foot 1, mode 0 and the
        // fake's isopressure levels.
        QCOMPARE(m_engine->draws.last(),
                 (FakeDraw{501, opening, 1, 0, search.preview(), search.preview()->rect(), m_engine->iso}));
        QVERIFY(!search.preview()->rect().isEmpty());
        // Because a step past the opening image wraps to image 1, the opening image is the last
        // one the preview steps through.
        search.previewStep(1); // past the last image: back to the first
        QCOMPARE(m_engine->draws.last().image, 1);
        search.previewStep(-1);
        QCOMPARE(m_engine->draws.last().image, opening);
        search.previewStep(-1);
        QCOMPARE(m_engine->draws.last().image, opening - 1);
        search.togglePlayback();
        QVERIFY(search.isPlaying());
        // Playback ticks every 100 ms. The test calls timeout directly instead of waiting, so from
        // opening - 1 the ticks reach opening and then wrap to 1.
        QCOMPARE(search.playbackTimer()->interval(), 100);
        QMetaObject::invokeMethod(search.playbackTimer(), "timeout");
        QCOMPARE(m_engine->draws.last().image, opening);
        QMetaObject::invokeMethod(search.playbackTimer(), "timeout");
        QCOMPARE(m_engine->draws.last().image, 1);
        // Another measurement stops the playback and opens on its own image.
        search.selectMeasureRow(0);
        QVERIFY(!search.isPlaying());
        QCOMPARE(m_engine->draws.last().id, 500);
        QCOMPARE(m_engine->draws.last().image, 2);
        // A drawing that fails stops the playback and blanks the preview.
        search.selectMeasureRow(1);
        search.togglePlayback();
        m_engine->drawResult = -1;
        // With drawResult at -1, the next tick stops the playback.
        QMetaObject::invokeMethod(search.playbackTimer(), "timeout");
        QVERIFY(!search.isPlaying());
    }

    // The display panels of the main window draw the slot they show whenever they are shown.
    void panelsDrawTheirSlots() {
        const int pat =
            apptest::addPatient(m_home, QStringLiteral("MARTIN"), QStringLiteral("Paul"), 1, 1, 600);
        m_engine->records.insert(600, FakeMeasurement{0, 5, 50});
        win()->resize(1280, 1024);
        win()->show();
        QVERIFY(QTest::qWaitForWindowExposed(win()));
        QVERIFY(win()->selectRecords(pat, 0, 0));
        m_engine->draws.clear();
        // Showing the detail page draws panel 2 across its whole rectangle, with the selected
        // record 600 in mode 1.
        win()->showPage(MainWindow::DetailPage);
        QVERIFY(!m_engine->draws.isEmpty());
        QCOMPARE(m_engine->draws.last().window, static_cast<void*>(win()->panel(2)));
        QCOMPARE(m_engine->draws.last().rect, win()->panel(2)->rect());
        QCOMPARE(m_engine->draws.last().id, 600);
        QCOMPARE(m_engine->draws.last().mode, 1);
        m_engine->draws.clear();
        win()->showPage(MainWindow::ComparePage);
        QList<void*> windows;
        for (const FakeDraw& d : std::as_const(m_engine->draws))
            windows << d.window;
        QVERIFY(windows.contains(win()->panel(3)));
        QVERIFY(!windows.contains(win()->panel(4))); // empty slots draw nothing
        // A record the engine cannot draw leaves the slot blank.
        m_engine->drawResult = -1;
        // After a failed draw the slot's id is -1, and a second repaint no longer calls the
        // engine.
        win()->viewSlots().repaint(1, 5);
        QCOMPARE(win()->viewSlots().slot(1).id, -1);
        m_engine->draws.clear();
        win()->viewSlots().repaint(1, 5);
        QVERIFY(m_engine->draws.isEmpty());
    }

    // Patients without a name, first name or birth date come first (an empty search key), patients of the
    // same name and first name in the order they were made, and the search list finds each patient's row.
    void searchListOrderWithMissingKeys() {
        store::Table pat(data()->db(), QStringLiteral("Patient"));
        pat.open();
        struct P {
            const char* name;
            const char* first;
            QDate birth;
        };
        const QDate d1(1970, 1, 1), d2(1980, 5, 6);
        // A null pointer leaves the field unset, while "" stores an empty text; the sort treats
        // both the same way. Rows with no date keep their place among rows of the same name and
        // first name.
        const P rows[] = {{"MARTIN", "Paul", d1}, {nullptr, "Anne", d1}, {"MARTIN", nullptr, d2},
                          {"", "Zoe", d2},        {"ARNAUD", "Luc", {}}, {"MARTIN", "Paul", {}},
                          {nullptr, nullptr, {}}, {"BERT", "", d1},      {nullptr, "Anne", {}},
                          {"ARNAUD", "Luc", d2}};
        for (const P& r : rows) {
            pat.append();
            if (r.name) pat.setString(QStringLiteral("NOM"), QString::fromLatin1(r.name));
            if (r.first) pat.setString(QStringLiteral("PRENOM"), QString::fromLatin1(r.first));
            if (r.birth.isValid()) pat.setDate(QStringLiteral("BIRTHDT"), r.birth);
            pat.setInteger(QStringLiteral("FK_USE"), 1);
            pat.post();
        }
        pat.flush();
        QList<int> made;
        // The rows are read with no named index and their keys are sorted, so made[i] is taken
        // here as the i-th row appended.
        pat.setIndexName(QString());
        for (pat.first(); !pat.eof(); pat.next())
            made << pat.asInteger(QStringLiteral("PK_PAT"));
        std::sort(made.begin(), made.end());
        QCOMPARE(made.size(), 10);
        // " ", " ANNE" twice, " ZOE", "ARNAUD LUC" twice, "BERT ", "MARTIN ", "MARTIN PAUL" twice.
        QList<int> expected;
        // The indices map into the rows array. For example, 6 (no name, no first name) comes
        // first, then 1 and 8 (" ANNE", in the order they were made), and 0 and 5 ("MARTIN PAUL")
        // come last.
        for (int i : {6, 1, 8, 3, 4, 9, 7, 2, 0, 5})
            expected << made[i];
        SearchDialog search(*data(), *m_engine, win());
        const QAbstractItemModel* list = search.patients()->model();
        QCOMPARE(list->rowCount(), expected.size());
        QList<int> shown;
        for (int row = 0; row < expected.size(); ++row) {
            search.selectPatientRow(row);
            shown << search.currentPatientKey();
        }
        QCOMPARE(shown, expected);
        // Opening on a patient selects that patient's row.
        for (int row = 0; row < expected.size(); ++row) {
            // A search window opened while a patient is selected starts on that patient's row.
            QVERIFY(win()->selectRecords(expected[row], 0, 0));
            SearchDialog reopened(*data(), *m_engine, win());
            QCOMPARE(reopened.patientRow(), row);
            QCOMPARE(reopened.currentPatientKey(), expected[row]);
        }
        // Incremental search passes the patients without a name.
        search.searchName(QStringLiteral("B"));
        // An incremental search for "B" passes over the rows without a name and lands on BERT.
        QCOMPARE(list->data(list->index(search.patientRow(), 0)).toString(), QStringLiteral("BERT"));
    }

    // What the table checks at opening show: a structure copy made again in the mirror, and a patient table
    // that cannot be rebuilt (its index name is taken by another table); the opening goes on.
    void tableCheckMessages() {
        // Dropping CLASSE and the index, and then taking the index's name with a table, leaves the
        // Patient table unable to be rebuilt. Dropping Prof from the mirror gives the "Table
        // repared Prof 1" message. The aliases let these damaging connections reach the home's
        // database and its mirror directly.
        m_startup.reset();
        const QString home = apptest::freshHome(QStringLiteral("checks"));
        apptest::addPatient(home, QStringLiteral("MARTIN"), QStringLiteral("Paul"), 0, 0, 1);
        {
            const QString location = apptest::databaseOf(home);
            store::aliases::add(QStringLiteral("DAMAGE"), location);
            store::aliases::add(QStringLiteral("DAMAGEMIRROR"), schema::mirrorLocationOf(location));
            store::Database db(QStringLiteral("DAMAGE"), QStringLiteral("damage"));
            db.connect();
            QSqlQuery q(db.sqlDatabase());
            QVERIFY(q.exec(QStringLiteral("ALTER TABLE Patient DROP COLUMN CLASSE")));
            QVERIFY(q.exec(QStringLiteral("DROP INDEX \"patient.patient_existant\"")));
            QVERIFY(q.exec(QStringLiteral("CREATE TABLE \"patient.patient_existant\" (x INTEGER)")));
            store::Database mirror(QStringLiteral("DAMAGEMIRROR"), QStringLiteral("damage-mirror"));
            mirror.connect();
            mirror.dropTable(QStringLiteral("Prof"));
        }
        AppSettings settings(home);
        QString error;
        QVERIFY(settings.load(&error));
        CheckMessages checks;
        DataModule opened;
        // The damaged home is opened by a DataModule alone, without a main window. Both check
        // messages arrive in order, and the wait window is closed at the end.
        opened.open(settings, &checks, {});
        QCOMPARE(
            m_dialogs->messages,
            QStringList({QStringLiteral("Table repared Prof 1"),
                         QStringLiteral("Un problème a été détecté dans la table Patient !\n\n"
                                        "Notez le nom de la table et contactez le service technique.")}));
        QVERIFY(!checks.waitWindow());
        // The patient table was left as it was, its row still there.
        QCOMPARE(scalar(&opened, QStringLiteral("SELECT count(*) FROM Patient")).toInt(), 1);
    }

    // The names are indexed by page number. The report page is skipped, and the shots go to
    // PELTA_TEST_TMP or else the temporary directory.
    void screenshots() {
        const int pat =
            apptest::addPatient(m_home, QStringLiteral("MARTIN"), QStringLiteral("Paul"), 2, 3, 1);
        data()->db().execute(
            QStringLiteral("UPDATE Patient SET ADRESSE='12 rue des Lilas', CP='69003', VILLE='Lyon', "
                           "TELPRV='04 78 00 00 00', SEXE='M', POINTURE='42,5', TAILLE='178', "
                           "NOTE='Douleurs plantaires droites depuis mars.'"));
        data()->db().execute(
            QStringLiteral("UPDATE Examen SET PRESC='Bilan podologique', NOTE='Semelles à revoir.'"));
        win()->selectRecords(pat, 0, 0);
        const QString dir = QDir(qEnvironmentVariable("PELTA_TEST_TMP", QDir::tempPath()))
                                .filePath(QStringLiteral("screenshots"));
        QDir().mkpath(dir);
        win()->resize(1280, 1024);
        const char* names[] = {"patient",     "examen",  "mesure", "analyse",
                               "comparaison", "rapport", "video",  "courrier"};
        for (int p = 0; p < 8; ++p) {
            if (p == MainWindow::ReportPage) continue;
            win()->showPage(p);
            QVERIFY(win()->grab().save(
                QDir(dir).filePath(QStringLiteral("page_%1.png").arg(QLatin1String(names[p])))));
        }
        SearchDialog search(*data(), *m_engine, win());
        search.resize(1100, 700);
        search.show();
        QVERIFY(search.grab().save(QDir(dir).filePath(QStringLiteral("search.png"))));
        OptionsDialog* o = win()->options();
        o->activate();
        o->show();
        QVERIFY(o->grab().save(QDir(dir).filePath(QStringLiteral("options.png"))));
        o->hide();
    }

private:
    // The scripts increase this counter through EXPECT_EQ_HELPER. Each test that uses them
    // compares it with 0 once the window has closed.
    int m_failures = 0;
    // Only operator== is used. On a mismatch, the line and the expression text given by the macro
    // are logged, and the test carries on.
    template <typename A, typename B> void expectEqual(const A& a, const B& b, const char* what, int line) {
        if (!(a == b)) {
            ++m_failures;
            qWarning("line %d: %s differs", line, what);
        }
    }
};

int main(int argc, char** argv) {
    // A QApplication is needed because the tests show and grab real widgets. The test object then
    // goes to testsupport::runOnBackends, and the tests ask testsupport::currentBackend() which
    // store they are running on.
    QApplication app(argc, argv);
    TestAppWindows test;
    return testsupport::runOnBackends(test, argc, argv);
}
#include "tst_app_windows.moc"
