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
    w->show();
    QApplication::processEvents();
    static const QString dir = testsupport::scratchDir(QStringLiteral("wizard-pictures"));
    const QString backend = testsupport::backendName(testsupport::currentBackend());
    QVERIFY(w->grab().save(QDir(dir).filePath(name + QLatin1Char('-') + backend + QStringLiteral(".png"))));
    qInfo("picture: %s", qPrintable(QDir(dir).filePath(name)));
}

void touch(const QString& path) {
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write("not a table");
}

} // namespace

class TestImportWindows : public QObject {
    Q_OBJECT

private slots:
    void cleanup() { store::aliases::clear(); }

    void databaseWizard() {
        TargetHome target = makeTarget(testsupport::currentBackend());
        SourceDb source = makeSource(testsupport::Backend::SQLite, QStringLiteral("wiz"));
        testsupport::buildOlderDatabase(*source.db, 200, 3);
        const QString paradox =
            QDir(testsupport::scratchDir(QStringLiteral("wizpdx"))).filePath(QStringLiteral("DATA"));
        QVERIFY(writeAsParadox(*source.db, paradox));

        QStringList messages;
        DbImportWizard wizard(*target.db, target.home);
        wizard.setMessageHook([&](MessageKind, const QString& text) { messages << text; });
        wizard.show();
        QCOMPARE(wizard.page(), 0);
        QVERIFY(!wizard.nextButton()->isEnabled());

        // Eight tables that are not tables: chosen, but opening fails and the wizard stays.
        const QString broken = testsupport::scratchDir(QStringLiteral("broken"));
        for (const char* f :
             {"Patient.db", "Examen.db", "Mesure.db", "Data.db", "Path.db", "Pres.db", "Prof.db", "Users.db"})
            touch(QDir(broken).filePath(QLatin1String(f)));
        wizard.chooser()->setSource(broken);
        QCOMPARE(wizard.chooser()->fileList()->count(), 8);
        QVERIFY(wizard.nextButton()->isEnabled());
        QTest::mouseClick(wizard.nextButton(), Qt::LeftButton);
        QCOMPARE(wizard.page(), 0);
        QCOMPARE(messages.size(), 1);
        QVERIFY(messages[0].startsWith(QStringLiteral("Connection à la base de données %1 impossible\n\n")
                                           .arg(QDir::toNativeSeparators(broken))));
        QVERIFY(!wizard.nextButton()->isEnabled());

        wizard.chooser()->setSource(target.location);
        QVERIFY2(!wizard.nextButton()->isEnabled(), "the current database cannot be chosen");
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

        QTest::mouseClick(wizard.priorButton(), Qt::LeftButton);
        QCOMPARE(wizard.page(), 0);
        QVERIFY(wizard.nextButton()->isEnabled());
        QTest::mouseClick(wizard.nextButton(), Qt::LeftButton);
        QCOMPARE(wizard.page(), 1);
        wizard.protocolBox()->setChecked(true);
        QTest::mouseClick(wizard.startButton(), Qt::LeftButton);
        QCOMPARE(wizard.page(), 2);
        QVERIFY(wizard.okButton()->isEnabled());
        CountPanel* counters = wizard.progressPanel();
        QCOMPARE(counters->countText(0), QStringLiteral("3"));
        QCOMPARE(counters->countText(2), QStringLiteral("12"));
        QCOMPARE(counters->countText(9), QStringLiteral("2"));
        QCOMPARE(counters->countText(10), QStringLiteral("0"));
        QVERIFY(wizard.report()->toPlainText().contains(QStringLiteral("patients : 3 créé(s)")));
        picture(&wizard, QStringLiteral("database-3-progress"));
        QCOMPARE(rows(*target.db, "Patient"), 3);
        QTest::mouseClick(wizard.okButton(), Qt::LeftButton);
        QCOMPARE(wizard.result(), int(QDialog::Accepted));
    }

    void accessWizard_data() {
        QTest::addColumn<bool>("patientsOnly");
        QTest::newRow("whole base") << false;
        QTest::newRow("patients only") << true;
    }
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
        QFile seq(QDir(seqDir).filePath(QStringLiteral("00001001.pos")));
        QVERIFY(seq.open(QIODevice::WriteOnly));
        seq.write(posLines(1200));
        seq.close();

        const auto mode = patientsOnly ? AccessImport::Mode::PatientsOnly : AccessImport::Mode::WholeBase;
        QStringList messages;
        MdbImportWizard wizard(*target.db, target.home, mode);
        wizard.setMessageHook([&](MessageKind, const QString& text) { messages << text; });
        wizard.show();
        QCOMPARE(wizard.titleLabel()->text(),
                 patientsOnly ? QStringLiteral("Importation des patients d'une base ACCESS")
                              : QStringLiteral("Importation d'une base de données ACCESS"));
        wizard.chooser()->setSource(testsupport::scratchDir(QStringLiteral("nomdb")));
        QVERIFY(!wizard.nextButton()->isEnabled());
        wizard.chooser()->setSource(dir);
        QCOMPARE(wizard.chooser()->files(), QStringList{QStringLiteral("Statura2000.mdb")});
        QVERIFY(wizard.nextButton()->isEnabled());
        // An Access file without the tables of the older product.
        QTest::mouseClick(wizard.nextButton(), Qt::LeftButton);
        QCOMPARE(wizard.page(), 0);
        QCOMPARE(messages.size(), 1);
        QVERIFY2(messages[0].contains(QLatin1String("Patients")), qPrintable(messages[0]));

        wizard.useStoreTables(source.location, seqDir);
        wizard.chooser()->setSource(dir);
        QTest::mouseClick(wizard.nextButton(), Qt::LeftButton);
        QCOMPARE(wizard.page(), 1);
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
        QCOMPARE(wizard.progressPanel()->countText(1),
                 patientsOnly ? QStringLiteral("0") : QStringLiteral("1"));
        picture(&wizard, patientsOnly ? QStringLiteral("access-4-progress-patients")
                                      : QStringLiteral("access-4-progress"));
        QCOMPARE(rows(*target.db, "Mesure"), patientsOnly ? 0 : 1);
        const int admin = fieldOf(*target.db, "USERS", "NOM", "ADMIN", "PK_USE").toInt();
        QCOMPARE(fieldOf(*target.db, "Patient", "NOM", "DURAND", "FK_USE").toInt(), admin);
    }

    // The main window opens each wizard modally from its menu.
    void mainWindowOpensTheWizards() {
        TargetHome target = makeTarget(testsupport::currentBackend());
        MainWindow window(*target.db, target.home);
        for (QAction* action :
             {window.importAction(), window.importPatientsAction(), window.hiddenImportAction()}) {
            QString opened;
            QTimer::singleShot(0, [&] {
                QWidget* modal = QApplication::activeModalWidget();
                if (!modal) return;
                opened = modal->metaObject()->className();
                if (auto* mdb = qobject_cast<MdbImportWizard*>(modal))
                    opened += QLatin1Char(' ') + mdb->titleLabel()->text();
                static_cast<QDialog*>(modal)->reject();
            });
            action->trigger();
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
    QApplication app(argc, argv);
    TestImportWindows test;
    return testsupport::runOnBackends(test, argc, argv);
}

#include "tst_dbtool_import_windows.moc"
