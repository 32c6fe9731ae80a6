// The import wizards driven through their widgets: choice, contents, run and report, on each backend.
#include "count_panel.h"
#include "db_import_wizard.h"
#include "import_fixtures.h"
#include "main_window.h"
#include "mdb_import_wizard.h"
#include "older_database.h"
#include "source_chooser.h"
#include "store/aliases.h"
#include "store/table.h"
#include "testbackend.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDate>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>
#include <QTimer>

using namespace basetool;
using namespace importtest;

namespace {

// Pictures of the pages, looked at by whoever runs the tests.
void picture(QWidget* w, const QString& name) {
    // Showing the widget and processing events lets it lay out and paint before grab() takes the
    // picture. The directory is computed once per process, and the backend name is added to the
    // file name so each backend's run keeps its own picture. The logged path leaves out that
    // suffix and the extension.
    w->show();
    QApplication::processEvents();
    static const QString dir = testsupport::scratchDir(QStringLiteral("wizard-pictures"));
    const QString backend = testsupport::backendName(testsupport::currentBackend());
    QVERIFY(w->grab().save(QDir(dir).filePath(name + QLatin1Char('-') + backend + QStringLiteral(".png"))));
    qInfo("picture: %s", qPrintable(QDir(dir).filePath(name)));
}

// Writes a few bytes of plain text, so a file carries a table's or Access file's name but cannot
// be opened as one. A failed QVERIFY here returns only from this helper, not from the calling
// test.
void touch(const QString& path) {
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write("not a table");
}

} // namespace

// QtTest runs each private slot as a test function; a slot ending in _data supplies the rows for
// the slot of the same name.
class TestImportWindows : public QObject {
    Q_OBJECT

private slots:
    // Runs after every test function, and after each data row, so aliases registered by one case
    // do not leak into the next.
    void cleanup() { store::aliases::clear(); }

    // Walks the database wizard page by page: a refused choice, the contents page, going back,
    // then the run and its report. The source is always SQLite and written out as Paradox tables;
    // the target uses whichever backend is current.
    void databaseWizard() {
        TargetHome target = makeTarget(testsupport::currentBackend());
        SourceDb source = makeSource(testsupport::Backend::SQLite, QStringLiteral("wiz"));
        // The counts the contents and progress panels are expected to show below follow from this
        // build.
        testsupport::buildOlderDatabase(*source.db, 200, 3);
        const QString paradox =
            QDir(testsupport::scratchDir(QStringLiteral("wizpdx"))).filePath(QStringLiteral("DATA"));
        QVERIFY(writeAsParadox(*source.db, paradox));

        QStringList messages;
        DbImportWizard wizard(*target.db, target.home);
        // The hook collects message texts instead of showing them, so the test can count and read
        // them. It captures the local list by reference, which outlives the wizard in this
        // function.
        wizard.setMessageHook([&](MessageKind, const QString& text) { messages << text; });
        wizard.show();
        // The wizard opens on page 0 with no source, so Next starts disabled.
        QCOMPARE(wizard.page(), 0);
        QVERIFY(!wizard.nextButton()->isEnabled());

        // Eight tables that are not tables: chosen, but opening fails and the wizard stays.
        const QString broken = testsupport::scratchDir(QStringLiteral("broken"));
        // These eight files carry table names, so the chooser lists them all and enables Next; the
        // failure only appears when Next tries to open them.
        for (const char* f :
             {"Patient.db", "Examen.db", "Mesure.db", "Data.db", "Path.db", "Pres.db", "Prof.db", "Users.db"})
            touch(QDir(broken).filePath(QLatin1String(f)));
        wizard.chooser()->setSource(broken);
        QCOMPARE(wizard.chooser()->fileList()->count(), 8);
        QVERIFY(wizard.nextButton()->isEnabled());
        QTest::mouseClick(wizard.nextButton(), Qt::LeftButton);
        // The failed opening leaves the wizard on page 0, sends exactly one message and disables
        // Next again.
        QCOMPARE(wizard.page(), 0);
        QCOMPARE(messages.size(), 1);
        // The folder appears in native separators, so the expected prefix is built with
        // toNativeSeparators as well.
        QVERIFY(messages[0].startsWith(QStringLiteral("Connection à la base de données %1 impossible\n\n")
                                           .arg(QDir::toNativeSeparators(broken))));
        QVERIFY(!wizard.nextButton()->isEnabled());

        // target.location is the database the wizard imports into, which the chooser refuses.
        wizard.chooser()->setSource(target.location);
        QVERIFY2(!wizard.nextButton()->isEnabled(), "the current database cannot be chosen");
        // Typing into the source edit directly, rather than calling setSource, must also re-enable
        // Next.
        wizard.chooser()->sourceEdit()->setText(paradox);
        QVERIFY(wizard.nextButton()->isEnabled());
        picture(&wizard, QStringLiteral("database-1-choice"));
        QTest::mouseClick(wizard.nextButton(), Qt::LeftButton);
        QCOMPARE(wizard.page(), 1);
        CountPanel* contents = wizard.contentsPanel();
        QCOMPARE(contents->countText(0), QStringLiteral("3"));  // patients
        QCOMPARE(contents->countText(1), QStringLiteral("6"));  // examinations
        QCOMPARE(contents->countText(2), QStringLiteral("12")); // measurements
        QCOMPARE(contents->countText(4), QStringLiteral("3"));  // users
        QCOMPARE(contents->countText(9), QStringLiteral("2"));  // protocols
        QVERIFY(contents->isLineVisible(9));
        QVERIFY(wizard.protocolBox()->isVisible());
        QVERIFY(!wizard.practiceBox()->isChecked());
        QVERIFY(!wizard.protocolBox()->isChecked());
        QVERIFY2(wizard.videoWarning()->isVisible(), "videos named, no movies folder beside the tables");
        picture(&wizard, QStringLiteral("database-2-contents"));

        // Going back keeps the chosen source, so Next is enabled again without choosing anew, and
        // the contents page comes back.
        QTest::mouseClick(wizard.priorButton(), Qt::LeftButton);
        QCOMPARE(wizard.page(), 0);
        QVERIFY(wizard.nextButton()->isEnabled());
        QTest::mouseClick(wizard.nextButton(), Qt::LeftButton);
        QCOMPARE(wizard.page(), 1);
        wizard.protocolBox()->setChecked(true);
        // The run completes within the click: right after it, the wizard is on page 2 with OK
        // enabled and the counters filled.
        QTest::mouseClick(wizard.startButton(), Qt::LeftButton);
        QCOMPARE(wizard.page(), 2);
        QVERIFY(wizard.okButton()->isEnabled());
        CountPanel* counters = wizard.progressPanel();
        QCOMPARE(counters->countText(0), QStringLiteral("3"));
        QCOMPARE(counters->countText(2), QStringLiteral("12"));
        QCOMPARE(counters->countText(9), QStringLiteral("2"));
        // Counter 10 stays at 0 for this source.
        QCOMPARE(counters->countText(10), QStringLiteral("0"));
        QVERIFY(wizard.report()->toPlainText().contains(QStringLiteral("patients : 3 créé(s)")));
        picture(&wizard, QStringLiteral("database-3-progress"));
        // The rows counted in the report are really in the target's Patient table.
        QCOMPARE(rows(*target.db, "Patient"), 3);
        QTest::mouseClick(wizard.okButton(), Qt::LeftButton);
        // OK closes the wizard as accepted, not rejected.
        QCOMPARE(wizard.result(), int(QDialog::Accepted));
    }

    // From the main window, as a practitioner does it: the import of another practice home typed into the
    // wizard, with Enter or with the mouse; the run shows its report and counters, and the rows arrive.
    void wizardImportsAHome_data() {
        // Each row runs the same import, once driven by Return keys and once by mouse clicks.
        QTest::addColumn<bool>("keys");
        QTest::newRow("keyboard") << true;
        QTest::newRow("mouse") << false;
    }
    // Builds a one-patient practice home in SQLite, opens the import from the main window's action
    // and checks that the image bytes arrive intact in the target.
    void wizardImportsAHome() {
        QFETCH(bool, keys);
        TargetHome target = makeTarget(testsupport::currentBackend());
        TargetHome source = makeTarget(testsupport::Backend::SQLite);
        // 3 * 1600 = 4800 bytes, three images of DimImage 1600 each, matching NbImages 3 in the
        // Data row below.
        const QByteArray images(3 * 1600, '\x2a');
        // The chain is patient, then examination, then the Data record, and a Mesure row links the
        // examination to the record; the checks at the end follow the same keys in the target.
        const int patient = addRow(*source.db, "Patient",
                                   {{"NOM", "DUPRÉ"}, {"PRENOM", "Anne"}, {"BIRTHDT", QDate(1970, 1, 2)}});
        const int exam = addRow(*source.db, "Examen", {{"FK_PAT", patient}, {"DATE_EXA", QDate(2026, 3, 4)}});
        const int record = addRow(*source.db, "Data",
                                  {{"TypeAcq", 0},
                                   {"NbImages", 3},
                                   {"Frequence", 0},
                                   {"DimImage", 1600},
                                   {"ID_Pla", 1},
                                   {"Poids", 61.5},
                                   {"Zipped", 0},
                                   {"Data", images}});
        addRow(*source.db, "Mesure", {{"FK_EXA", exam}, {"FK_DAT", record}, {"TYPE", "S"}, {"NBIMAGE", 3}});

        MainWindow window(*target.db, target.home);
        window.show();
        int pageAfterNext = -1, pageAfterStart = -1;
        QString report, contentsPath;
        bool okEnabled = false;
        // trigger() opens the wizard modally and blocks, so the steps run from a zero timer that
        // fires inside the modal loop. Results go into captured variables and are checked after
        // trigger() returns, because a QCOMPARE in the lambda would only return from the lambda.
        QTimer::singleShot(0, [&] {
            auto* wizard = qobject_cast<DbImportWizard*>(QApplication::activeModalWidget());
            // If no import wizard is the active modal widget, nothing is recorded, so
            // pageAfterNext stays -1 and the first QCOMPARE fails.
            if (!wizard) return;
            // Enter goes to the widget that has the keyboard, as it does for a user.
            const auto enter = [wizard] {
                QWidget* focus = QApplication::focusWidget();
                // If the focused widget lies outside the wizard, or nothing has focus, the key
                // goes to the wizard itself.
                QTest::keyClick(focus && wizard->isAncestorOf(focus) ? focus : wizard, Qt::Key_Return);
            };
            QLineEdit* edit = wizard->chooser()->sourceEdit();
            // Clicking gives the edit focus, and keyClicks sends real keystrokes, so the edit's
            // text-change handling runs as it does for a user.
            QTest::mouseClick(edit, Qt::LeftButton);
            QTest::keyClicks(edit, source.home);
            picture(wizard, QStringLiteral("home-1-choice"));
            if (keys)
                enter();
            else
                QTest::mouseClick(wizard->nextButton(), Qt::LeftButton);
            pageAfterNext = wizard->page();
            // Rejecting ends the modal loop so trigger() returns. The -1 left in pageAfterStart
            // then fails the test instead of hanging it.
            if (pageAfterNext != 1) return wizard->reject();
            // The contents page has a QLabel named "path" that shows the chosen home; it is
            // compared with the native form of source.location.
            contentsPath = wizard->findChild<QLabel*>(QStringLiteral("path"))->text();
            picture(wizard, QStringLiteral("home-2-contents"));
            if (keys)
                enter();
            else
                QTest::mouseClick(wizard->startButton(), Qt::LeftButton);
            pageAfterStart = wizard->page();
            report = wizard->report()->toPlainText();
            okEnabled = wizard->okButton()->isEnabled();
            picture(wizard, QStringLiteral("home-3-report"));
            if (keys)
                enter();
            else
                QTest::mouseClick(wizard->okButton(), Qt::LeftButton);
            // If OK or Return left the wizard open, rejecting it still lets trigger() return.
            if (wizard->isVisible()) wizard->reject();
        });
        // Returns only once the wizard closes, after the queued timer has driven it.
        window.importAction()->trigger();
        QCOMPARE(pageAfterNext, 1);
        QCOMPARE(contentsPath, QDir::toNativeSeparators(source.location));
        QCOMPARE(pageAfterStart, 2);
        QVERIFY(okEnabled);
        QVERIFY2(report.contains(QStringLiteral("patients : 1 créé(s)")), qPrintable(report));
        QVERIFY2(report.contains(QStringLiteral("mesures : 1 créé(s)")), qPrintable(report));
        QCOMPARE(rows(*target.db, "Patient"), 1);
        // Keys are renumbered on import, so the record is found by following the new keys: patient
        // by name, examination by FK_PAT, Mesure by FK_EXA for its FK_DAT, then the Data row by
        // ID_Acq.
        const int imported = fieldOf(*target.db, "Patient", "NOM", QStringLiteral("DUPRÉ"), "PK_PAT").toInt();
        const int importedExam = fieldOf(*target.db, "Examen", "FK_PAT", imported, "PK_EXA").toInt();
        const int importedRecord = fieldOf(*target.db, "Mesure", "FK_EXA", importedExam, "FK_DAT").toInt();
        QCOMPARE(fieldOf(*target.db, "Data", "ID_Acq", importedRecord, "Data").toByteArray(), images);
    }

    // "Suivant >" stays disabled on a source that cannot be taken, and the page says why.
    void nextDisabledSaysWhy_data() {
        QTest::addColumn<QString>("wizard"); // "database" or "access"
        QTest::addColumn<QString>("source"); // what is typed: a folder made by the test, or a path
        QTest::addColumn<QString>("reason"); // a part of the reason shown
        // The empty folder row adds nothing, because no branch below matches "empty"; the access
        // row of that name uses the same bare folder.
        QTest::newRow("empty folder") << "database"
                                      << "empty"
                                      << "ne contient aucune base de données du cabinet";
        QTest::newRow("five Paradox tables") << "database"
                                             << "five"
                                             << "montre 5 des tables d'une base de données du cabinet";
        QTest::newRow("missing folder") << "database"
                                        << "missing"
                                        << "n'existe pas";
        QTest::newRow("the current home") << "database"
                                          << "current"
                                          << "est la base de données courante";
        QTest::newRow("no Access file") << "access"
                                        << "empty"
                                        << "Aucun fichier Access (.mdb) dans ce dossier";
        QTest::newRow("no Patients table") << "access"
                                           << "foreign"
                                           << "aucune table Patients";
        QTest::newRow("not an Access file") << "access"
                                            << "garbage"
                                            << "garbage.mdb";
    }
    void nextDisabledSaysWhy() {
        QFETCH(QString, wizard);
        QFETCH(QString, source);
        QFETCH(QString, reason);
        // Every row starts from a fresh scratch folder named bad-source, which each branch below
        // fills or alters.
        TargetHome target = makeTarget(testsupport::currentBackend());
        QString typed = testsupport::scratchDir(QStringLiteral("bad-source"));
        if (source == QLatin1String("five")) {
            // Five table files, fewer than the eight that databaseWizard's chooser accepts, so
            // this folder is refused.
            for (const char* f : {"Patient.db", "Examen.db", "Mesure.db", "Data.db", "Path.db"})
                touch(QDir(typed).filePath(QLatin1String(f)));
        } else if (source == QLatin1String("missing")) {
            // A path below the scratch folder that nothing creates.
            typed += QStringLiteral("/nowhere");
        } else if (source == QLatin1String("current")) {
            typed = target.home;
        } else if (source == QLatin1String("foreign")) {
            // A real Access file under the name Statura2000.mdb; the expected reason says it has
            // no Patients table.
            QVERIFY(QFile::copy(QStringLiteral(PELTA_LEGACY_DATA "/access/DateTestDatabase.mdb"),
                                QDir(typed).filePath(QStringLiteral("Statura2000.mdb"))));
        } else if (source == QLatin1String("garbage")) {
            // A .mdb file that is only text; the expected reason names the file.
            touch(QDir(typed).filePath(QStringLiteral("garbage.mdb")));
        }
        // The pointer owns whichever wizard the row asks for. Taking chooser and Next out here
        // lets the rest of the test run the same for both wizards.
        std::unique_ptr<QDialog> dialog;
        SourceChooser* chooser = nullptr;
        QPushButton* next = nullptr;
        if (wizard == QLatin1String("database")) {
            auto* w = new DbImportWizard(*target.db, target.home);
            dialog.reset(w);
            chooser = w->chooser();
            next = w->nextButton();
        } else {
            auto* w = new MdbImportWizard(*target.db, target.home, AccessImport::Mode::WholeBase);
            dialog.reset(w);
            chooser = w->chooser();
            next = w->nextButton();
        }
        dialog->show();
        QTest::mouseClick(chooser->sourceEdit(), Qt::LeftButton);
        QTest::keyClicks(chooser->sourceEdit(), typed);
        // Typing alone must refuse the source: Next stays off, and the reason label is visible and
        // contains the row's text.
        QVERIFY(!next->isEnabled());
        QVERIFY(chooser->reasonLabel()->isVisible());
        QVERIFY2(chooser->reasonLabel()->text().contains(reason), qPrintable(chooser->reasonLabel()->text()));
        // Return on a refused source neither moves to the next page nor closes the dialog.
        QTest::keyClick(chooser->sourceEdit(), Qt::Key_Return);
        QVERIFY(dialog->isVisible()); // Enter neither goes on nor closes
        picture(dialog.get(), QStringLiteral("refused-%1-%2").arg(wizard, source));
    }

    void accessWizard_data() {
        QTest::addColumn<bool>("patientsOnly");
        QTest::newRow("whole base") << false;
        QTest::newRow("patients only") << true;
    }
    // Runs the Access wizard in both modes. The folder holds a real Access file as Statura2000.mdb
    // and an unreadable other.mdb, while a SQLite store with Access-shaped tables and a sequence
    // folder supply the rows that the later pages count.
    void accessWizard() {
        QFETCH(bool, patientsOnly);
        TargetHome target = makeTarget(testsupport::currentBackend());
        const QString dir = testsupport::scratchDir(QStringLiteral("mdb"));
        QVERIFY(QFile::copy(QStringLiteral(PELTA_LEGACY_DATA "/access/DateTestDatabase.mdb"),
                            QDir(dir).filePath(QStringLiteral("Statura2000.mdb"))));
        touch(QDir(dir).filePath(QStringLiteral("other.mdb")));
        SourceDb source = makeSource(testsupport::Backend::SQLite, QStringLiteral("accw"));
        createAccessShapedTables(*source.db);
        addRow(*source.db, "Patients",
               {{"Code_Patient", "00001"},
                {"Nom_Patient", "DURAND"},
                {"Prenom_Patient", "Jean"},
                {"Date_Naissance_Patient", "12/03/1965"}});
        addRow(*source.db, "Sequences",
               {{"Code_Patient", "00001"},
                {"Num_Sequence", "1"},
                {"Type_Sequence", "T"},
                {"Frequence_Sequence", "40"},
                {"Duree_Sequence", "30"}});
        const QString seqDir = testsupport::scratchDir(QStringLiteral("wseq"));
        // The file name begins with the patient code 00001 of the rows above.
        QFile seq(QDir(seqDir).filePath(QStringLiteral("00001001.pos")));
        QVERIFY(seq.open(QIODevice::WriteOnly));
        seq.write(posLines(1200));
        seq.close();

        const auto mode = patientsOnly ? AccessImport::Mode::PatientsOnly : AccessImport::Mode::WholeBase;
        QStringList messages;
        MdbImportWizard wizard(*target.db, target.home, mode);
        wizard.setMessageHook([&](MessageKind, const QString& text) { messages << text; });
        wizard.show();
        // The title depends only on the mode passed to the constructor.
        QCOMPARE(wizard.titleLabel()->text(),
                 patientsOnly ? QStringLiteral("Importation des patients d'une base ACCESS")
                              : QStringLiteral("Importation d'une base de données ACCESS"));
        // A folder with no .mdb file leaves Next disabled.
        wizard.chooser()->setSource(testsupport::scratchDir(QStringLiteral("nomdb")));
        QVERIFY(!wizard.nextButton()->isEnabled());
        // Every Access file of the folder is listed, the older product's own chosen first; this one lacks
        // the tables of the older product, which the page says.
        touch(QDir(dir).filePath(QStringLiteral("notes.txt")));
        wizard.chooser()->setSource(dir);
        QCOMPARE(wizard.chooser()->files(),
                 (QStringList{QStringLiteral("Statura2000.mdb"), QStringLiteral("other.mdb")}));
        // With two Access files present, Statura2000.mdb is both listed first and chosen.
        QCOMPARE(wizard.chooser()->chosenFile(), QDir(dir).filePath(QStringLiteral("Statura2000.mdb")));
        QVERIFY(!wizard.nextButton()->isEnabled());
        QVERIFY2(wizard.chooser()->reason().contains(QLatin1String("Patients")),
                 qPrintable(wizard.chooser()->reason()));
        picture(&wizard, QStringLiteral("access-1-refused"));
        // A refused file is explained on the page only, so no message is sent.
        QVERIFY(messages.isEmpty());

        // After this call, choosing the same folder again is accepted and the later pages count
        // the SQLite rows added above.
        wizard.useStoreTables(source.location, seqDir);
        wizard.chooser()->setSource(dir);
        QTest::mouseClick(wizard.nextButton(), Qt::LeftButton);
        QCOMPARE(wizard.page(), 1);
        // The user page lists one user, ADMIN, and its own button leads on to the contents on page
        // 2.
        QCOMPARE(wizard.userGrid()->rowCount(), 1);
        QCOMPARE(wizard.userGrid()->item(0, 0)->text(), QStringLiteral("ADMIN"));
        picture(&wizard, QStringLiteral("access-2-user"));
        QTest::mouseClick(wizard.nextUserButton(), Qt::LeftButton);
        QCOMPARE(wizard.page(), 2);
        QCOMPARE(wizard.contentsPanel()->countText(0), QStringLiteral("1"));
        QCOMPARE(wizard.contentsPanel()->isLineVisible(1), !patientsOnly);
        picture(&wizard, patientsOnly ? QStringLiteral("access-3-contents-patients")
                                      : QStringLiteral("access-3-contents"));
        QTest::mouseClick(wizard.startButton(), Qt::LeftButton);
        QCOMPARE(wizard.page(), 3);
        QVERIFY(wizard.okButton()->isEnabled());
        QCOMPARE(wizard.progressPanel()->countText(0), QStringLiteral("1"));
        // Counter 1 and the Mesure rows below are 1 for the whole base and 0 for patients only.
        QCOMPARE(wizard.progressPanel()->countText(1),
                 patientsOnly ? QStringLiteral("0") : QStringLiteral("1"));
        picture(&wizard, patientsOnly ? QStringLiteral("access-4-progress-patients")
                                      : QStringLiteral("access-4-progress"));
        QCOMPARE(rows(*target.db, "Mesure"), patientsOnly ? 0 : 1);
        // The imported patient's FK_USE points at the USERS row named ADMIN, the one user offered
        // on the user page.
        const int admin = fieldOf(*target.db, "USERS", "NOM", "ADMIN", "PK_USE").toInt();
        QCOMPARE(fieldOf(*target.db, "Patient", "NOM", "DURAND", "FK_USE").toInt(), admin);
    }

    // The main window opens each wizard modally from its menu.
    void mainWindowOpensTheWizards() {
        // For each of the three actions, a zero timer queued before trigger() fires inside the
        // modal loop. It records the dialog's class name, plus the title for an Access wizard,
        // then rejects the dialog so trigger() returns.
        TargetHome target = makeTarget(testsupport::currentBackend());
        MainWindow window(*target.db, target.home);
        for (QAction* action :
             {window.importAction(), window.importPatientsAction(), window.hiddenImportAction()}) {
            QString opened;
            QTimer::singleShot(0, [&] {
                QWidget* modal = QApplication::activeModalWidget();
                if (!modal) return;
                // className() includes the namespace, which the expected strings spell out as
                // basetool::.
                opened = modal->metaObject()->className();
                if (auto* mdb = qobject_cast<MdbImportWizard*>(modal))
                    opened += QLatin1Char(' ') + mdb->titleLabel()->text();
                static_cast<QDialog*>(modal)->reject();
            });
            action->trigger();
            // The last action, hiddenImportAction, opens the Access wizard titled for a whole
            // base.
            if (action == window.importAction())
                QCOMPARE(opened, QStringLiteral("basetool::DbImportWizard"));
            else if (action == window.importPatientsAction())
                QCOMPARE(opened, QStringLiteral(
                                     "basetool::MdbImportWizard Importation des patients d'une base ACCESS"));
            else
                QCOMPARE(opened, QStringLiteral(
                                     "basetool::MdbImportWizard Importation d'une base de données ACCESS"));
        }
    }
};

int main(int argc, char** argv) {
    // Widgets need a QApplication, not only a core application, before any test creates one.
    QApplication app(argc, argv);
    TestImportWindows test;
    // The test object and arguments go to runOnBackends, whose result is the exit code; each test
    // reads the backend through currentBackend.
    return testsupport::runOnBackends(test, argc, argv);
}

#include "tst_dbtool_import_windows.moc"
