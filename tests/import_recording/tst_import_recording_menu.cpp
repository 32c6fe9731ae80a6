// The entry "Importer des enregistrements…" of the practice program's tools menu: the window it opens is for
// the patient shown, and once the files are in the program shows the new examination.
#include "app_fixture.h"
#include "data_module.h"
#include "fake_engine.h"
#include "main_window.h"
#include "recording_import_window.h"
#include "scripted_dialogs.h"
#include "startup.h"
#include "testbackend.h"

#include <QApplication>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

using namespace pelta;

namespace {

// Directory of the sample exports: PELTA_PEERS_DIR when it is set, otherwise a fixed default path.
QString peers() {
    return qEnvironmentVariable("PELTA_PEERS_DIR", QStringLiteral("/work/shared/data/peers"));
}

// Searches depth first through these actions and every submenu, returning the first action whose
// text matches exactly, or nullptr when none does; the wanted text ends in the single ellipsis
// character, so three dots would not match.
QAction* menuEntry(const QList<QAction*>& actions, const QString& text) {
    for (QAction* a : actions) {
        if (a->text() == text) return a;
        if (a->menu())
            if (QAction* found = menuEntry(a->menu()->actions(), text)) return found;
    }
    return nullptr;
}

} // namespace

class TestRecordingImportMenu : public QObject {
    Q_OBJECT

private slots:
    void menuEntryImportsForThePatientShown() {
        // A missing sample export skips the test instead of failing it.
        if (!QFileInfo::exists(peers() + QStringLiteral("/emed_test.lst")))
            QSKIP("the sample exports are not in PELTA_PEERS_DIR");
        ScriptedDialogs dialogs;
        FakeEngine engine;
        const QString home = apptest::freshHome(QStringLiteral("recmenu"));
        const int patient =
            apptest::addPatient(home, QStringLiteral("MOREAU"), QStringLiteral("Jean"), 1, 1, 1);
        Startup startup(home, engine);
        QCOMPARE(startup.run(), Startup::Ready);
        MainWindow* win = startup.window();
        win->show();
        QVERIFY(QTest::qWaitForWindowExposed(win));
        // Startup must already show the patient just added, so that the menu entry opens the
        // import window for that patient.
        QCOMPARE(startup.data()->tPat().asInteger(QStringLiteral("PK_PAT")), patient);

        QAction* entry =
            menuEntry(win->menuBar()->actions(), QStringLiteral("Importer des enregistrements…"));
        QVERIFY(entry && entry->isEnabled());
        QString shown;
        // Runs when the entry opens a dialog: any dialog that is not the import window is
        // rejected, so the report check below fails; otherwise the sample is added, imported, and
        // the report text is kept in shown, captured by reference for reading after trigger
        // returns.
        dialogs.scripts.enqueue([&](QDialog* d) {
            auto* w = qobject_cast<RecordingImportWindow*>(d);
            if (!w) return int(QDialog::Rejected);
            w->addFiles({peers() + QStringLiteral("/emed_test.lst")});
            w->importButton()->click();
            shown = w->report()->toPlainText();
            return int(QDialog::Accepted);
        });
        entry->trigger();
        // An empty queue proves that a dialog was opened and consumed the script.
        QVERIFY(dialogs.scripts.isEmpty());
        QVERIFY2(shown.contains(QStringLiteral("1 mesure(s) importée(s)")), qPrintable(shown));
        // The patient's highest examination key is taken as the one the import created.
        const int exam =
            apptest::scalar(startup.data(), QStringLiteral("SELECT MAX(PK_EXA) FROM Examen WHERE FK_PAT=?"),
                            {patient})
                .toInt();
        // The patient ends up with two examinations, the newest being the imported one.
        QCOMPARE(apptest::scalar(startup.data(), QStringLiteral("SELECT COUNT(*) FROM Examen WHERE FK_PAT=?"),
                                 {patient})
                     .toInt(),
                 2);
        // The data module's current examination row must be the new one, which is what the program
        // then shows.
        QCOMPARE(startup.data()->tExa().asInteger(QStringLiteral("PK_EXA")), exam);
    }
};

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    TestRecordingImportMenu test;
    return testsupport::runOnBackends(test, argc, argv);
}

#include "tst_import_recording_menu.moc"
