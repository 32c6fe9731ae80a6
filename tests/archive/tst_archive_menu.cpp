// The menu entries "Importation examens" and "Exportation examens" of the practice program: the windows they
// open bring an archive in and send it out again, with their messages through the program's message boxes.
#include "app_fixture.h"
#include "archive_fixtures.h"
#include "data_module.h"
#include "export_wizard.h"
#include "fake_engine.h"
#include "import_fixtures.h"
#include "import_window.h"
#include "main_window.h"
#include "options_dialog.h"
#include "scripted_dialogs.h"
#include "startup.h"

#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>

using namespace pelta;

namespace {

// Walks the menu bar depth first, descending into each action's submenu, and returns the first
// action whose text equals the given one exactly, or nullptr if none does.
QAction* menuEntry(const QList<QAction*>& actions, const QString& text) {
    for (QAction* a : actions) {
        if (a->text() == text) return a;
        if (a->menu())
            if (QAction* found = menuEntry(a->menu()->actions(), text)) return found;
    }
    return nullptr;
}

} // namespace

class TestArchiveMenu : public QObject {
    Q_OBJECT

private slots:
    // Makes an archive in a second home, imports it through the "Importation examens" entry, then
    // exports it again through "Exportation examens", checking the messages and row counts at each
    // step.
    void importThenExport() {
        // The archive comes from another home.
        importtest::TargetHome other = importtest::makeTarget(testsupport::Backend::SQLite);
        // The "DUR" search below expects two examinations with five measurements from this sample.
        archivetest::fillSample(other, 3000);
        QTemporaryDir out;
        const QString archive = out.filePath(QStringLiteral("SAMPLE.PLX"));
        // Scripts queued here stand in for the dialogs the menu entries open, and the messages
        // those dialogs show are collected in dialogs.messages.
        ScriptedDialogs dialogs;
        FakeEngine engine;
        const QString home = apptest::freshHome(QStringLiteral("archive-menu"));
        Startup startup(home, engine);
        // The window and its menu bar exist only once startup has reached Ready.
        QCOMPARE(startup.run(), Startup::Ready);
        MainWindow* win = startup.window();
        win->show();
        QVERIFY(QTest::qWaitForWindowExposed(win));

        // Both entries are found by their exact text, whichever submenu holds them.
        QAction* importEntry = menuEntry(win->menuBar()->actions(), QStringLiteral("Importation examens"));
        QAction* exportEntry = menuEntry(win->menuBar()->actions(), QStringLiteral("Exportation examens"));
        QVERIFY(importEntry && importEntry->isEnabled());
        QVERIFY(exportEntry && exportEntry->isEnabled());

        // First an export from the other home through the wizard of this program's library, then its import
        // through the menu.
        {
            exchange::ExportWizard wizard(*other.db, other.home, 0, nullptr, archive);
            // A callback that does nothing keeps the wizard's own success message out of
            // dialogs.messages, so the first recorded message must be the import's.
            wizard.setMessage([](QWidget*, const QString&, bool) {});
            // Typing selects the matching patient; Next shows the examinations, all of them get
            // checked, and the second Next leads to the page whose destination was preset to the
            // archive path.
            QTest::keyClicks(wizard.search(), QStringLiteral("DUR"));
            wizard.nextButton()->click();
            for (int i = 0; i < wizard.examinations()->count(); ++i)
                wizard.examinations()->item(i)->setCheckState(Qt::Checked);
            wizard.nextButton()->click();
            wizard.exportButton()->click();
            QVERIFY(QFileInfo::exists(archive));
        }
        // A dialog of any other type is rejected, so the import never runs and the message and
        // count checks below fail.
        dialogs.scripts.enqueue([&](QDialog* d) {
            auto* w = qobject_cast<exchange::ImportWindow*>(d);
            if (!w) return int(QDialog::Rejected);
            w->show();
            w->source()->setText(archive);
            w->startButton()->click();
            return w->result();
        });
        importEntry->trigger();
        // trigger has returned by now, so an empty queue shows that the entry opened its dialog
        // and ran the script within the call.
        QVERIFY(dialogs.scripts.isEmpty());
        QCOMPARE(dialogs.messages,
                 QStringList{QStringLiteral("Importation réussie !\n2 examen(s)\n5 mesure(s)")});
        QCOMPARE(apptest::scalar(startup.data(), QStringLiteral("SELECT COUNT(*) FROM Mesure")).toInt(), 5);
        // All five imported measurements must belong to the user currently selected in the
        // options.
        QCOMPARE(apptest::scalar(startup.data(),
                                 QStringLiteral("SELECT COUNT(*) FROM Mesure WHERE FK_USE = ?"),
                                 {win->options()->currentUser()})
                     .toInt(),
                 5);

        // Then out again through the menu's wizard.
        const QString again = out.filePath(QStringLiteral("AGAIN.PLX"));
        dialogs.scripts.enqueue([&](QDialog* d) {
            auto* w = qobject_cast<exchange::ExportWizard*>(d);
            if (!w) return int(QDialog::Rejected);
            w->show();
            QTest::keyClicks(w->search(), QStringLiteral("DUR"));
            w->nextButton()->click();
            for (int i = 0; i < w->examinations()->count(); ++i)
                w->examinations()->item(i)->setCheckState(Qt::Checked);
            w->nextButton()->click();
            // Unlike the first wizard, this one is given its destination in the text field.
            w->destination()->setText(again);
            w->exportButton()->click();
            return w->result();
        });
        exportEntry->trigger();
        QVERIFY(dialogs.scripts.isEmpty());
        // The import's message comes first and this export's is appended as the second.
        QCOMPARE(dialogs.messages.size(), 2);
        QCOMPARE(dialogs.messages.last(),
                 QStringLiteral("Export réussi dans le fichier %1\n2 examen(s)\n5 mesure(s)").arg(again));
        QCOMPARE(archivetest::readZip(again).size(), 5);
    }
};

QTEST_MAIN(TestArchiveMenu)
#include "tst_archive_menu.moc"
