// The export wizard and the import window driven through their real widgets (offscreen): search, examination
// check marks, destination, progress and the messages at the end.
#include "archive_export.h"
#include "archive_fixtures.h"
#include "archive_import.h"
#include "export_wizard.h"
#include "import_fixtures.h"
#include "import_window.h"
#include "store/database.h"
#include "testbackend.h"

#include <QApplication>
#include <QDir>
#include <QFile>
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

    // "&Annuler" while the work runs, clicked when the progress bar reaches a point of each stage: the export
    // leaves no archive (an older file at the destination stays as it was, no temporary file beside it), the
    // import leaves the database and movies/ as they were and no extraction folder. The window stays open.
    void cancelWhileRunning_data() {
        QTest::addColumn<bool>("exporting");
        QTest::addColumn<int>("cancelAt"); // the progress value (percent) the click waits for
        QTest::newRow("export, writing the tables") << true << 2;
        QTest::newRow("export, writing the zip") << true << 50;
        QTest::newRow("import, extracting") << false << 20;
        QTest::newRow("import, copying into the database") << false << 60;
    }
    void cancelWhileRunning() {
        QFETCH(bool, exporting);
        QFETCH(int, cancelAt);
        // Videos of some megabytes, so that every stage reports several steps.
        importtest::TargetHome a = importtest::makeTarget(testsupport::Backend::SQLite);
        const Sample sample = fillSample(a, 3 << 20);
        QTemporaryDir out;
        const QString dest = out.filePath(QStringLiteral("EXPORT.PLX"));
        Messages messages;
        int clickedAt = -1;
        auto cancelWhen = [&](QProgressBar* bar, QPushButton* cancel) {
            connect(bar, &QProgressBar::valueChanged, bar, [&clickedAt, cancelAt, cancel](int value) {
                if (clickedAt >= 0 || value < cancelAt) return;
                clickedAt = value;
                QTest::mouseClick(cancel, Qt::LeftButton);
            });
        };
        if (exporting) {
            QFile old(dest);
            QVERIFY(old.open(QIODevice::WriteOnly));
            old.write("an older archive");
            old.close();
            exchange::ExportWizard wizard(*a.db, a.home, 0, nullptr, dest);
            wizard.setMessage(messages.recorder());
            wizard.show();
            QVERIFY(QTest::qWaitForWindowExposed(&wizard));
            QTest::mouseClick(wizard.nextButton(), Qt::LeftButton);
            for (int i = 0; i < wizard.examinations()->count(); ++i)
                wizard.examinations()->item(i)->setCheckState(Qt::Checked);
            QTest::mouseClick(wizard.nextButton(), Qt::LeftButton);
            cancelWhen(wizard.progress(), wizard.cancelButton());
            QTest::mouseClick(wizard.exportButton(), Qt::LeftButton);
            QVERIFY2(clickedAt > 0 && clickedAt < 100, qPrintable(QString::number(clickedAt)));
            QVERIFY(!wizard.running());
            QVERIFY(wizard.isVisible());
            QVERIFY2(messages.texts.isEmpty(), qPrintable(messages.texts.join('\n')));
            QCOMPARE(wizard.progress()->value(), 0);
            QVERIFY(wizard.exportButton()->isEnabled());
            QCOMPARE(QDir(out.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"EXPORT.PLX"});
            QFile kept(dest);
            QVERIFY(kept.open(QIODevice::ReadOnly));
            QCOMPARE(kept.readAll(), QByteArray("an older archive"));
            // Once stopped, the window closes on the next click.
            QTest::mouseClick(wizard.cancelButton(), Qt::LeftButton);
            QCOMPARE(wizard.result(), int(QDialog::Rejected));
            return;
        }
        QString error;
        QVERIFY2(
            exchange::exportArchive(*a.db, a.home, {sample.patient, sample.exams, dest}, {}, nullptr, &error),
            qPrintable(error));
        importtest::TargetHome b = importtest::makeTarget(testsupport::Backend::SQLite);
        // The patient is there already, as the second import of an archive finds him.
        QVERIFY2(exchange::importArchive(*b.db, b.home, dest, 1, {}, nullptr, &error), qPrintable(error));
        const QByteArray rows = databaseChecksum(*b.db), films = moviesChecksum(b.home);
        exchange::ImportWindow window(*b.db, b.home, 1);
        window.setMessage(messages.recorder());
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        window.source()->setText(dest);
        cancelWhen(window.progress(), window.cancelButton());
        QTest::mouseClick(window.startButton(), Qt::LeftButton);
        QVERIFY2(clickedAt > 0 && clickedAt < 100, qPrintable(QString::number(clickedAt)));
        QVERIFY(!window.running());
        QVERIFY(!window.imported());
        QVERIFY(window.isVisible());
        QVERIFY2(messages.texts.isEmpty(), qPrintable(messages.texts.join('\n')));
        QVERIFY(window.startButton()->isEnabled());
        QCOMPARE(databaseChecksum(*b.db), rows);
        QCOMPARE(moviesChecksum(b.home), films);
        QCOMPARE(QDir(b.home).entryList({QStringLiteral(".exchange-*")}, QDir::AllEntries | QDir::Hidden),
                 QStringList());
        // The same import, not stopped, goes through (the click above was the only one).
        QTest::mouseClick(window.startButton(), Qt::LeftButton);
        QCOMPARE(messages.texts.value(0), QStringLiteral("Importation réussie !\n2 examen(s)\n5 mesure(s)"));
        QCOMPARE(importtest::rows(*b.db, QStringLiteral("Mesure")), 10);
    }
};

QTEST_MAIN(TestArchiveWindows)
#include "tst_archive_windows.moc"
