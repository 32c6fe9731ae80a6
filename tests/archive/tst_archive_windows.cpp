// The export wizard and the import window driven through their real widgets (offscreen): search, examination
// check marks, destination, progress and the messages at the end.
#include "archive_fixtures.h"
#include "export_wizard.h"
#include "import_fixtures.h"
#include "import_window.h"
#include "store/database.h"
#include "testbackend.h"

#include <QApplication>
#include <QLineEdit>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>

using namespace archivetest;

namespace {

struct Messages {
    QStringList texts;
    QList<bool> failures;
    exchange::ExportWizard::Message recorder() {
        return [this](QWidget*, const QString& text, bool failure) {
            texts << text;
            failures << failure;
        };
    }
};

} // namespace

class TestArchiveWindows : public QObject {
    Q_OBJECT

    importtest::TargetHome m_a;
    Sample m_sample;
    QTemporaryDir m_out;

private slots:
    void initTestCase() {
        m_a = importtest::makeTarget(testsupport::Backend::SQLite);
        m_sample = fillSample(m_a, 4000);
        // Other patients around, one of them another user's.
        importtest::addRow(*m_a.db, QStringLiteral("Patient"),
                           {{QStringLiteral("NOM"), QStringLiteral("DUPONT")},
                            {QStringLiteral("PRENOM"), QStringLiteral("Jean")},
                            {QStringLiteral("FK_USE"), 1}});
        importtest::addRow(*m_a.db, QStringLiteral("Patient"),
                           {{QStringLiteral("NOM"), QStringLiteral("ZOLA")},
                            {QStringLiteral("PRENOM"), QStringLiteral("Emile")},
                            {QStringLiteral("FK_USE"), 2}});
    }

    // Search, check marks, destination, export; then the import window brings the archive into another
    // home, and a bad file leaves the window open with the failure.
    void exportThenImport() {
        const QString dest = m_out.filePath(QStringLiteral("EXPORT.PLX"));
        exchange::ExportWizard wizard(*m_a.db, m_a.home, 0, nullptr, dest);
        Messages messages;
        wizard.setMessage(messages.recorder());
        wizard.show();
        QVERIFY(QTest::qWaitForWindowExposed(&wizard));
        QCOMPARE(wizard.windowTitle(), QStringLiteral("Assistant pour l'exportation"));
        QCOMPARE(wizard.page(), 0);
        QTest::keyClicks(wizard.search(), QStringLiteral("dur"));
        const QModelIndex current = wizard.patients()->currentIndex();
        QVERIFY(current.isValid());
        QCOMPARE(wizard.patients()->model()->index(current.row(), 0).data().toString().toUpper(),
                 QStringLiteral("DURAND"));
        QTest::mouseClick(wizard.nextButton(), Qt::LeftButton);
        QCOMPARE(wizard.page(), 1);
        QCOMPARE(wizard.examinations()->count(), 2);
        // Nothing checked: the export says so and goes back to the examinations.
        QTest::mouseClick(wizard.nextButton(), Qt::LeftButton);
        QCOMPARE(wizard.page(), 2);
        QCOMPARE(wizard.destination()->text(), dest);
        QTest::mouseClick(wizard.exportButton(), Qt::LeftButton);
        QCOMPARE(messages.texts.size(), 1);
        QCOMPARE(wizard.page(), 1);
        QVERIFY(!QFileInfo::exists(dest));
        for (int i = 0; i < 2; ++i)
            wizard.examinations()->item(i)->setCheckState(Qt::Checked);
        QTest::mouseClick(wizard.nextButton(), Qt::LeftButton);
        QTest::mouseClick(wizard.exportButton(), Qt::LeftButton);
        QCOMPARE(messages.texts.size(), 2);
        QCOMPARE(messages.failures.last(), false);
        QCOMPARE(messages.texts.last(),
                 QStringLiteral("Export réussi dans le fichier %1\n2 examen(s)\n5 mesure(s)").arg(dest));
        QCOMPARE(wizard.progress()->value(), 100);
        QCOMPARE(wizard.result(), int(QDialog::Accepted));
        QCOMPARE(readZip(dest).size(), 5);

        importtest::TargetHome b = importtest::makeTarget(testsupport::Backend::SQLite);
        exchange::ImportWindow window(*b.db, b.home, 1);
        window.setMessage(messages.recorder());
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        const QString bad = m_out.filePath(QStringLiteral("BAD.PLX"));
        QVERIFY(writeZip(bad, {ZipEntry{QStringLiteral("../evil.avi"), "x"}}));
        window.source()->setText(bad);
        QTest::mouseClick(window.startButton(), Qt::LeftButton);
        QVERIFY(messages.texts.last().startsWith(QStringLiteral("Echec à l'importation !\n")));
        QCOMPARE(messages.failures.last(), true);
        QVERIFY(!window.imported());
        QVERIFY(window.isVisible());
        window.source()->setText(dest);
        QTest::mouseClick(window.startButton(), Qt::LeftButton);
        QCOMPARE(messages.texts.last(), QStringLiteral("Importation réussie !\n2 examen(s)\n5 mesure(s)"));
        QVERIFY(window.imported());
        QCOMPARE(window.progress()->value(), 100);
        QCOMPARE(importtest::rows(*b.db, QStringLiteral("Mesure")), 5);
    }

    // The patient list follows the per-user filter; a double-click goes on to the examinations.
    void userFilterAndDoubleClick() {
        exchange::ExportWizard wizard(*m_a.db, m_a.home, 2);
        wizard.show();
        QVERIFY(QTest::qWaitForWindowExposed(&wizard));
        QCOMPARE(wizard.patients()->model()->rowCount(), 1);
        const QModelIndex first = wizard.patients()->model()->index(0, 0);
        QCOMPARE(first.data().toString().toUpper(), QStringLiteral("ZOLA"));
        wizard.patients()->setCurrentIndex(first);
        const QRect cell = wizard.patients()->visualRect(first);
        // A view takes a double-click on the cell it saw pressed.
        QTest::mousePress(wizard.patients()->viewport(), Qt::LeftButton, {}, cell.center());
        QTest::mouseDClick(wizard.patients()->viewport(), Qt::LeftButton, {}, cell.center());
        QCOMPARE(wizard.page(), 1);
        QCOMPARE(wizard.examinations()->count(), 0);
        QTest::mouseClick(wizard.previousButton(), Qt::LeftButton);
        QCOMPARE(wizard.page(), 0);
        QTest::mouseClick(wizard.cancelButton(), Qt::LeftButton);
        QCOMPARE(wizard.result(), int(QDialog::Rejected));
    }
};

QTEST_MAIN(TestArchiveWindows)
#include "tst_archive_windows.moc"
