// The detail page with a stored walk on the real engine: its indices panel shows the engine's indices, and
// the graphs menu's "Exporter aux formats ouverts" writes the workbook and the picture matrices where the
// user said, or tells why it could not.  A picture of the page is kept for a look.
#include "app_fixture.h"
#include "data_module.h"
#include "detail_page.h"
#include "engine_api.h"
#include "indices_panel.h"
#include "main_window.h"
#include "practice_setup.h"
#include "scripted_dialogs.h"
#include "startup.h"
#include "store/table.h"
#include "view_slots.h"

#include <drawing_records.h>
#include <peltabox/open_formats.h>

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QLabel>
#include <QLocale>
#include <QMenu>
#include <QTest>

using namespace pelta;

namespace {

// Gives a folder "export/detail-<name>" under PELTA_TEST_TMP, or under the system's temporary
// folder when that variable is unset. Anything an earlier run left there is removed and the folder
// is created anew, so the existence checks below see only files this run wrote.
QString scratch(const QString& name) {
    const QString dir = QDir(qEnvironmentVariable("PELTA_TEST_TMP", QDir::tempPath()))
                            .filePath(QStringLiteral("export/detail-") + name);
    QDir(dir).removeRecursively();
    QDir().mkpath(dir);
    return dir;
}

// Answers the next file dialog with `path`.
void answerFileDialog(ScriptedDialogs& d, const QString& path) {
    // The lambda holds its own copy of path, so it stays valid after this function returns. The
    // answer must be queued before the action that opens the dialog is triggered.
    d.scripts.enqueue([path](QDialog* dialog) {
        auto* f = static_cast<QFileDialog*>(dialog);
        // Switching to Qt's own dialog makes selectFile act on a widget the test can drive,
        // instead of on a platform window.
        f->setOption(QFileDialog::DontUseNativeDialog);
        f->selectFile(path);
        return int(QDialog::Accepted);
    });
}

} // namespace

class TestExportDetailPage : public QObject {
    Q_OBJECT

    QString m_home;
    // Owned here; cleanupTestCase tells the engine to exit before Startup and the scripted dialogs
    // are destroyed.
    std::unique_ptr<EngineApi> m_engine;
    std::unique_ptr<ScriptedDialogs> m_dialogs;
    std::unique_ptr<Startup> m_startup;
    // Id that PBAppendRecord gave the stored walk; it stays 0 until initTestCase stores it.
    int m_walk = 0;

    MainWindow* win() { return m_startup->window(); }
    // Takes the first DetailPage found below the main window, looked up again on each call rather
    // than kept.
    DetailPage* detail() { return win()->findChild<DetailPage*>(); }

    // Opens the graphs menu's export command as the user does.
    void runExport() {
        QMenu* menu = detail()->graphsMenu();
        // Emits aboutToShow as opening the menu would, so whatever the menu builds or enables on
        // showing is in place before the action is looked up.
        QMetaObject::invokeMethod(menu, "aboutToShow");
        QAction* a = menu->findChild<QAction*>(QStringLiteral("actOpenFormats"));
        // A failing QVERIFY returns only from this helper, so the calling test goes on and its own
        // checks then fail as well.
        QVERIFY(a);
        QVERIFY(a->isEnabled());
        // trigger runs the export at once, and the file dialog it opens takes the answer that
        // answerFileDialog queued.
        a->trigger();
    }

private slots:
    void initTestCase() {
        m_home = scratch(QStringLiteral("home"));
        qputenv("PELTA_HOME", QFile::encodeName(m_home));
        QString error;
        QVERIFY2(ensurePracticeHome(m_home, &error), qPrintable(error));
        m_dialogs = std::make_unique<ScriptedDialogs>();
        m_engine = createPeltaboxEngine();
        m_startup = std::make_unique<Startup>(m_home, *m_engine);
        QCOMPARE(m_startup->run(), Startup::Ready);
        const pelta::engine::TAcqui walk = drawingtest::makeDynamic(8, 30, 5);
        // The image count is turned into size_t before it is multiplied by the image size, and the
        // product is narrowed to int32_t only afterwards.
        m_walk = PBAppendRecord(1, walk.NbImages, int32_t(walk.Rate), 8, walk.Weight, walk.Images.data(),
                                int32_t(size_t(walk.NbImages) * walk.DimImage));
        QVERIFY(m_walk > 0);
        apptest::addPatient(m_home, QStringLiteral("MARTIN"), QStringLiteral("Paul"), 1, 1, m_walk);
        // Refreshing the patient table makes the row just added visible before the table is read
        // below.
        m_startup->data()->tPat().refresh();
        win()->showNormal();
        QVERIFY(QTest::qWaitForWindowExposed(win()));
        win()->resize(1280, 1024);
        // QTRY waits until the window system has applied the size, so the screenshot is taken at
        // 1280 by 1024.
        QTRY_COMPARE(win()->size(), QSize(1280, 1024));
        store::Table& pat = m_startup->data()->tPat();
        pat.first();
        // Selects the patient at the table's first row by its PK_PAT key.
        QVERIFY(win()->selectRecords(pat.asInteger(QStringLiteral("PK_PAT")), 0, 0));
        QVERIFY(win()->showPage(MainWindow::DetailPage));
        win()->reloadSelectedSlot();
        // Slot 1 is filled after the reload, and the wait ends once it holds the stored walk.
        QTRY_COMPARE(win()->viewSlots().slot(1).id, m_walk);
        // Messages from startup are dropped, so each test counts only the ones its own export
        // shows.
        m_dialogs->messages.clear();
    }

    void cleanupTestCase() {
        if (m_engine) m_engine->exit();
        m_startup.reset();
        m_dialogs.reset();
    }

    // The panel shows, in the interface's locale and without thousands separators as every number on
    // screen, what the engine gives for the walk.
    void panelShowsTheEnginesIndices() {
        IndicesPanel* panel = detail()->indices();
        QVERIFY(panel->isVisible());
        // The engine writes into a 4096-byte buffer; a returned length below that size shows the
        // whole text fit.
        QByteArray text(4096, '\0');
        const int length = PBGetIndices(m_walk, text.data(), int32_t(text.size()));
        QVERIFY(length > 0 && length < text.size());
        QHash<QByteArray, double> values;
        // Each "key=value" line becomes one entry, and lines without '=' are skipped.
        for (const QByteArray& line : text.left(length).split('\n'))
            if (line.contains('='))
                values.insert(line.left(line.indexOf('=')), line.mid(line.indexOf('=') + 1).toDouble());
        QVERIFY(values.contains("left.ArchIndex") && values.contains("right.ContactTime"));
        QLocale locale;
        // Group separators are off, as on screen: 1234.5 with 3 decimals reads "1234.500" rather
        // than "1,234.500" in an English locale.
        locale.setNumberOptions(QLocale::OmitGroupSeparator);
        // QTRY because the panel may be filled after the page appears.
        QTRY_COMPARE(panel->field(QStringLiteral("ArchIndexLeft"))->text(),
                     locale.toString(values.value("left.ArchIndex"), 'f', 3));
        // The engine gives contact time in seconds and the panel shows milliseconds without
        // decimals, so 0.6124 s reads "612".
        QCOMPARE(panel->field(QStringLiteral("ContactTimeRight"))->text(),
                 locale.toString(values.value("right.ContactTime") * 1000, 'f', 0));
        QCOMPARE(panel->field(QStringLiteral("LoadingRateLeft"))->text(),
                 locale.toString(values.value("left.LoadingRate"), 'f', 0));
        QVERIFY(!panel->field(QStringLiteral("MeanFrequency"))->isVisible()); // no sway on a walk
        const QString shots = QDir(qEnvironmentVariable("PELTA_TEST_TMP", QDir::tempPath()))
                                  .filePath(QStringLiteral("screenshots"));
        QDir().mkpath(shots);
        // Saved under PELTA_TEST_TMP/screenshots, beside the scratch folders.
        QVERIFY(win()->grab().save(QDir(shots).filePath(QStringLiteral("export_detail_indices.png"))));
    }

    void exportFromTheGraphsMenu() {
        const QString dir = scratch(QStringLiteral("files"));
        answerFileDialog(*m_dialogs, dir + QStringLiteral("/marche.xlsx"));
        runExport();
        // The whole export shows a single message, and that message names the workbook.
        QCOMPARE(m_dialogs->messages.size(), 1);
        QVERIFY2(m_dialogs->messages.first().contains(QStringLiteral("marche.xlsx")),
                 qPrintable(m_dialogs->messages.first()));
        QVERIFY(QFile::exists(dir + QStringLiteral("/marche.xlsx")));
        // The picture matrices take the workbook's base name followed by "_images.csv".
        QVERIFY(QFile::exists(dir + QStringLiteral("/marche_images.csv")));
        QVERIFY(!QFile::exists(dir + QStringLiteral("/marche_echantillons.csv"))); // not a coupled record
        QVERIFY(!m_dialogs->messages.first().contains(QStringLiteral("echantillons")));

        // A folder that does not exist: the engine's message names the file, nothing is written.
        m_dialogs->messages.clear();
        const QString bad = dir + QStringLiteral("/nowhere/marche.xlsx");
        answerFileDialog(*m_dialogs, bad);
        runExport();
        QCOMPARE(m_dialogs->messages.size(), 1);
        QVERIFY2(m_dialogs->messages.first().contains(bad), qPrintable(m_dialogs->messages.first()));
        // The export does not create the missing folder.
        QVERIFY(!QDir(dir + QStringLiteral("/nowhere")).exists());
    }
};

QTEST_MAIN(TestExportDetailPage)
#include "tst_export_detail_page.moc"
