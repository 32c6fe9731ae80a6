// The analysis pages on an engine that records its calls: the result texts, the comparison layout and the
// frames' drag and drop, the isopressure thresholds, the mosaic, the series export, and the detail and
// comparison pages driven through their buttons in the main window.
#include "analysis_pages.h"
#include "analysis_texts.h"
#include "analysis_toolbar.h"
#include "app_fixture.h"
#include "app_settings.h"
#include "compare_layout.h"
#include "compare_page.h"
#include "data_module.h"
#include "detail_page.h"
#include "display_panel.h"
#include "fake_engine.h"
#include "isopressure_window.h"
#include "main_window.h"
#include "mosaic_window.h"
#include "options_dialog.h"
#include "program_fixture.h"
#include "scripted_dialogs.h"
#include "series_export.h"
#include "startup.h"
#include "store/database.h"
#include "store/query.h"
#include "store/table.h"
#include "view_slots.h"

#include <QAction>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QRegularExpression>
#include <QSpinBox>
#include <QSqlQuery>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <cmath>
#include <limits>

using namespace pelta;

namespace {
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

SlotSource sourceOf(const QString& name, int patient = 1) {
    SlotSource s;
    s.patientText = name;
    s.patientKey = patient;
    s.weight = 70;
    return s;
}
} // namespace

class TestAppAnalysis : public QObject {
    Q_OBJECT

    QString m_home;
    std::unique_ptr<FakeEngine> m_engine;
    std::unique_ptr<ScriptedDialogs> m_dialogs;
    std::unique_ptr<Startup> m_startup;

    MainWindow* win() { return m_startup->window(); }
    DetailPage* detail() { return win()->findChild<DetailPage*>(); }
    ComparePage* compare() { return win()->findChild<ComparePage*>(); }

    // A patient whose one examination holds measurements of the given types (records 100, 101 ...), the
    // first of them current in slot 1. The home's interface is French: the pages show decimal commas.
    void startWith(const QList<FakeMeasurement>& measurements) {
        m_engine = std::make_unique<FakeEngine>();
        for (int i = 0; i < measurements.size(); ++i)
            m_engine->records.insert(100 + i, measurements[i]);
        m_engine->imageResult = [](int id, int image, int foot) {
            return ZoneResult{float(id % 10 + image), float(50 + foot), float(20 + image)};
        };
        m_engine->partResult = [](int, int image, int foot) {
            return std::pair{PartResult{float(10 * foot), 30, 40}, PartResult{float(image), 20, 60}};
        };
        m_home = apptest::freshHome(QStringLiteral("analysis"));
        apptest::addPatient(m_home, QStringLiteral("MARTIN"), QStringLiteral("Paul"), 1,
                            int(measurements.size()), 100);
        m_startup = std::make_unique<Startup>(m_home, *m_engine);
        QCOMPARE(m_startup->run(), Startup::Ready);
        win()->resize(1280, 1024);
        win()->show();
        QVERIFY(QTest::qWaitForWindowExposed(win()));
        QVERIFY(apptest::selectFirstMeasurement(*m_startup));
    }

private slots:
    void initTestCase() { m_dialogs = std::make_unique<ScriptedDialogs>(); }
    void cleanup() {
        m_startup.reset();
        m_engine.reset();
        m_dialogs->messages.clear();
        m_dialogs->scripts.clear();
    }

    // ---- Texts --------------------------------------------------------------------------------------------

    void numbers_data() {
        QTest::addColumn<QString>("format");
        QTest::addColumn<double>("value");
        QTest::addColumn<QString>("text");
        QTest::newRow("engine format") << "%5.1f" << 12.34 << " 12.3";
        QTest::newRow("no width") << "%.2f" << 0.5 << "0.50";
        QTest::newRow("text around") << "%4.0f kPa" << 7.0 << "   7 kPa";
        QTest::newRow("string conversion refused") << "%s" << 3.0 << "  3.0";
        QTest::newRow("integer conversion refused") << "%d" << 3.0 << "  3.0";
        QTest::newRow("two conversions refused") << "%f %f" << 3.0 << "  3.0";
        QTest::newRow("not a number") << "%5.1f" << kNaN << "#";
        QTest::newRow("infinite") << "%5.1f" << std::numeric_limits<double>::infinity() << "#";
    }
    void numbers() {
        QFETCH(QString, format);
        QFETCH(double, value);
        QFETCH(QString, text);
        QCOMPARE(formatNumber(format, value), text);
    }

    void footResultsAndWeight_data() {
        QTest::addColumn<double>("weight");
        QTest::addColumn<QString>("weightText");
        QTest::newRow("70 kg") << 70.0 << "   35";
        QTest::newRow("no weight") << 0.0 << "";
        QTest::newRow("weight not a number") << kNaN << "";
    }
    void footResultsAndWeight() {
        QFETCH(double, weight);
        QFETCH(QString, weightText);
        const FootTexts t =
            footTexts({12.5f, 30.4f, 41.6f}, {8.0f, 19.6f, 58.4f}, QStringLiteral("%5.1f"), weight);
        QCOMPARE(t.upperSurface, QStringLiteral(" 12.5"));
        QCOMPARE(t.upperThrust, QStringLiteral("   30"));
        QCOMPARE(t.lowerShare, QStringLiteral("   58"));
        QCOMPARE(t.totalSurface, QStringLiteral(" 20.5"));
        QCOMPARE(t.totalThrust, QStringLiteral("   50"));
        QCOMPARE(t.weight, weightText);
    }

    void postureResults() {
        PostureResult r;
        r.pathLength = 300;
        r.surface = 150;
        r.meanSpeedX = 4;
        r.meanSpeedY = 5;
        r.speedVarianceX = 1.5f;
        r.meanSpeed = 6.4f;
        r.meanX = -1.25f;
        r.meanY = 2.5f;
        PostureTexts t = postureTexts(r, QStringLiteral("%5.2f"), false);
        QCOMPARE(t.ratio, QStringLiteral(" 2.00"));
        QCOMPARE(t.speedY, QStringLiteral(" 5.00"));
        QCOMPARE(t.meanSpeed, QStringLiteral(" 6.40"));
        // The reduced set shows the mean position and leaves the hidden fields empty.
        t = postureTexts(r, QStringLiteral("%5.2f"), true);
        QCOMPARE(t.speedX, QStringLiteral("-1.25"));
        QCOMPARE(t.meanSpeed, QStringLiteral(" 2.50"));
        QVERIFY(t.speedY.isEmpty() && t.varianceX.isEmpty() && t.varianceY.isEmpty());
        // A still trace: no surface, no ratio.
        r.surface = 0;
        QCOMPARE(postureTexts(r, QStringLiteral("%5.2f"), false).ratio, QStringLiteral("#"));
    }

    void isopressureOrder_data() {
        QTest::addColumn<int>("index");
        QTest::addColumn<int>("value");
        QTest::addColumn<QList<int>>("levels");
        QTest::newRow("second above first raises first") << 1 << 90 << QList<int>{90, 90, 25};
        QTest::newRow("second below third lowers third") << 1 << 10 << QList<int>{75, 10, 10};
        QTest::newRow("third above both raises both") << 2 << 80 << QList<int>{80, 80, 80};
        QTest::newRow("first below both lowers both") << 0 << 5 << QList<int>{5, 5, 5};
        QTest::newRow("inside the order") << 1 << 60 << QList<int>{75, 60, 25};
        QTest::newRow("past 100") << 0 << 140 << QList<int>{100, 50, 25};
    }
    void isopressureOrder() {
        QFETCH(int, index);
        QFETCH(int, value);
        QFETCH(QList<int>, levels);
        const IsopressureWindow::Levels l = IsopressureWindow::ordered({75, 50, 25}, index, value);
        QCOMPARE((QList<int>{l[0], l[1], l[2]}), levels);
    }

    // ---- Comparison layout ------------------------------------------------------------------------------

    void compareGeometry_data() {
        QTest::addColumn<bool>("four");
        QTest::addColumn<QSize>("page");
        QTest::addColumn<QRect>("first");
        QTest::addColumn<QRect>("fourth");
        // W 1280, H 1024, T 100: two frames of side min(874, 615), four of side 894/2 - 15.
        QTest::newRow("two frames") << false << QSize(1280, 1024) << QRect(10, 246, 615, 615) << QRect();
        QTest::newRow("four frames") << true << QSize(1280, 1024) << QRect(193, 110, 432, 432)
                                     << QRect(635, 552, 432, 432);
        QTest::newRow("two frames, wide page")
            << false << QSize(2000, 600) << QRect(535, 116, 450, 450) << QRect();
        QTest::newRow("too small") << true << QSize(100, 120) << QRect(35, 110, 0, 0) << QRect(45, 120, 0, 0);
    }
    void compareGeometry() {
        QFETCH(bool, four);
        QFETCH(QSize, page);
        QFETCH(QRect, first);
        QFETCH(QRect, fourth);
        const CompareGeometry g =
            pelta::compareGeometry(page.width(), page.height(), 100, four, QSize(60, 24));
        QCOMPARE(g.frames[0], first);
        QCOMPARE(g.frames[3], fourth);
        QCOMPARE(g.frames[1].left(), first.left() + first.width() + 10);
        if (four && first.width() > 0) {
            // The reset buttons sit outside the bottom frames, level with their bottom edges.
            QCOMPARE(g.resetLeft.bottom(), g.frames[2].bottom());
            QVERIFY(g.resetLeft.right() < g.frames[2].left());
            QCOMPARE(g.resetRight.bottom(), g.frames[3].bottom());
            QVERIFY(g.resetRight.left() > g.frames[3].right());
        }
    }

    void droppingFrames_data() {
        QTest::addColumn<QList<int>>("types"); // slots 1-4 loaded with records of these types (-1 empty)
        QTest::addColumn<int>("from");
        QTest::addColumn<int>("to");
        QTest::addColumn<QList<int>>("ids"); // the records of slots 1-4 after the drop
        // Slot n holds record 10 n (a dynamic record fills its pair).
        QTest::newRow("two static frames") << QList<int>{0, 0, 2, 0} << 1 << 4 << QList<int>{40, 20, 30, 10};
        QTest::newRow("onto an empty frame")
            << QList<int>{0, -1, -1, -1} << 1 << 3 << QList<int>{0, 0, 10, 0};
        QTest::newRow("a walk swaps the pairs")
            << QList<int>{1, -1, 0, 2} << 2 << 4 << QList<int>{30, 40, 10, 10};
        QTest::newRow("onto a walk swaps the pairs")
            << QList<int>{0, 0, 1, -1} << 1 << 4 << QList<int>{30, 30, 10, 20};
        QTest::newRow("inside a pair nothing")
            << QList<int>{1, -1, 0, 0} << 1 << 2 << QList<int>{10, 10, 30, 40};
    }
    void droppingFrames() {
        QFETCH(QList<int>, types);
        QFETCH(int, from);
        QFETCH(int, to);
        QFETCH(QList<int>, ids);
        FakeEngine engine;
        ViewSlots views(engine, {});
        for (int n = 1; n <= 4; ++n) {
            if (types[n - 1] < 0) continue;
            engine.records.insert(10 * n, FakeMeasurement{types[n - 1], 6, 50});
            if (types[n - 1] == 1 && n % 2 == 0) continue; // the pair's first slot loads it
            QVERIFY(views.load(n, 10 * n, 25, 50, 75, sourceOf(QStringLiteral("P%1").arg(n))) > 0);
        }
        dropFrame(views, from, to);
        QList<int> after;
        for (int n = 1; n <= 4; ++n)
            after << std::max(0, views.slot(n).id);
        QCOMPARE(after, ids);
        // A pair keeps its feet in order wherever it goes.
        for (int n = 1; n <= 3; n += 2)
            if (views.slot(n).type == 1 && !views.slot(n).isEmpty()) {
                QCOMPARE(views.slot(n).foot, 1);
                QCOMPARE(views.slot(n + 1).foot, 2);
            }
    }

    // ---- Mosaic -----------------------------------------------------------------------------------------

    void mosaicPages_data() {
        QTest::addColumn<int>("images");
        QTest::addColumn<int>("side");
        QTest::addColumn<int>("lastOfFirstPage");
        QTest::addColumn<int>("firstOfLastPage");
        QTest::newRow("150 images: 10 x 10") << 150 << 10 << 100 << 51;
        QTest::newRow("7 images: 3 x 3") << 7 << 3 << 7 << 1;
        QTest::newRow("2 images") << 2 << 2 << 2 << 1;
    }
    void mosaicPages() {
        QFETCH(int, images);
        QFETCH(int, side);
        QFETCH(int, lastOfFirstPage);
        QFETCH(int, firstOfLastPage);
        FakeEngine engine;
        engine.records.insert(5, FakeMeasurement{1, images, 100});
        engine.markers.insert(2, {3, 0, 0, 0});
        MosaicWindow mosaic(engine, 5, 1, images, 2, QStringLiteral("Mosaïque"));
        QCOMPARE(mosaic.side(), side);
        QCOMPARE(mosaic.last(), lastOfFirstPage);
        // The engine's switches are saved and set for the mosaic.
        QCOMPARE(engine.calls.first(), QStringLiteral("saveConfig"));
        for (auto c : {qMakePair(1, 0), qMakePair(4, 1), qMakePair(3, 1), qMakePair(27, 0)})
            QVERIFY(engine.configs.contains(c));
        mosaic.resize(600, 600);
        mosaic.show();
        QVERIFY(QTest::qWaitForWindowExposed(&mosaic));
        // The right foot's images follow the left foot's.
        QCOMPARE(engine.calls.filter(QStringLiteral("drawMulti")).last(),
                 QStringLiteral("drawMulti(5,%1,%2)").arg(1 + images).arg(lastOfFirstPage + images));
        mosaic.lastPage();
        QCOMPARE(mosaic.first(), firstOfLastPage);
        QCOMPARE(mosaic.last(), images);
        mosaic.pageForward(); // nothing past the last page
        QCOMPARE(mosaic.first(), firstOfLastPage);
        mosaic.firstPage();
        QCOMPARE(mosaic.first(), 1);
        mosaic.zoomOut(); // up to the largest grid the images fill
        QCOMPARE(mosaic.side(), std::max(side, std::min(side + 1, MosaicWindow::largestSide(images))));
        mosaic.zoomIn();
        mosaic.zoomIn();
        QVERIFY(mosaic.side() >= 2);
        // An image of the grid: the cell under the point.
        const int k = int(std::ceil(std::sqrt(double(mosaic.last() - mosaic.first() + 1))));
        const QSize cell = mosaic.picture()->size() / k;
        QCOMPARE(mosaic.imageAt(QPoint(cell.width() / 2, cell.height() / 2)), mosaic.first());
        if (mosaic.last() - mosaic.first() >= k)
            QCOMPARE(mosaic.imageAt(QPoint(cell.width() + 2, cell.height() + 2)), mosaic.first() + k + 1);
        QCOMPARE(mosaic.imageAt(QPoint(-3, 5)), 0);
    }

    void mosaicMarkersAndErrors() {
        FakeEngine engine;
        engine.records.insert(5, FakeMeasurement{1, 40, 100}); // 10 ms between images
        engine.markers.insert(1, {4, 10, 0, 0});
        {
            MosaicWindow mosaic(engine, 5, 1, 40, 1, QStringLiteral("M"));
            QVERIFY(!engine.calls.contains(QStringLiteral("setPhaseMarker(5,1,1,0)"))); // T1 is set
            QCOMPARE(mosaic.markerTexts().mid(0, 2), (QStringList{QStringLiteral("T1 : 40 ms 10.0 %"),
                                                                  QStringLiteral("T2 : 100 ms 25.0 %")}));
            QCOMPARE(mosaic.markerTexts().at(4), QStringLiteral("T1-T2 : 60 ms"));
            mosaic.setMarker(3, 30);
            QCOMPARE(engine.markers[1][2], 30);
            QCOMPARE(mosaic.markerTexts().at(2), QStringLiteral("T3 : 300 ms 75.0 %"));
            mosaic.clearMarkers();
            QCOMPARE(engine.markers[1], (PhaseMarkers{0, 0, 0, 0}));
            engine.drawMultiResult = -5;
            mosaic.resize(400, 400);
            mosaic.show();
            QVERIFY(QTest::qWaitForWindowExposed(&mosaic));
            QCOMPARE(mosaic.lastDrawResult(), -5);
            QVERIFY(mosaic.findChild<QLabel*>(QStringLiteral("lbMarkers"))
                        ->text()
                        .startsWith(QStringLiteral("PBDrawMulti error code -5")));
            QVERIFY(mosaic.isVisible()); // the mosaic stays open
        }
        QCOMPARE(engine.calls.last(), QStringLiteral("restoreConfig"));
        // A first marker not set yet starts at 0.
        engine.markers.clear();
        MosaicWindow other(engine, 5, 1, 40, 2, QStringLiteral("M"));
        QVERIFY(engine.calls.contains(QStringLiteral("setPhaseMarker(5,2,1,0)")));
    }

    // ---- Series export ----------------------------------------------------------------------------------

    void seriesExport() {
        FakeEngine engine;
        engine.records.insert(7, FakeMeasurement{2, 3, 50});
        engine.imageResult = [](int, int image, int) { return ZoneResult{1, float(image) + 0.126f, 2.5f}; };
        engine.partResult = [](int, int image, int foot) {
            return std::pair{PartResult{float(image), float(foot), 1.005f}, PartResult{0, 0, 100}};
        };
        const QString dir =
            QDir(qEnvironmentVariable("PELTA_TEST_TMP", QDir::tempPath())).filePath(QStringLiteral("series"));
        QDir(dir).removeRecursively();
        QDir().mkpath(dir);
        QString error;
        const QString path = exportSeries(engine, 7, 3, 4, dir, QStringLiteral("10:20:30"), &error);
        QCOMPARE(path, QDir(dir).filePath(QStringLiteral("10_20_30_posturo.txt")));
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QList<QByteArray> lines = file.readAll().split('\n');
        QCOMPARE(lines.size(), 5); // four lines, each ended by CR LF
        QCOMPARE(lines[0], QByteArray("P max;4.13;P moy;2.50\r"));
        QCOMPARE(lines[2], QByteArray("2.00;1.00;1.00;0.00;0.00;100.00;2.00;2.00;1.00;0.00;0.00;100.00\r"));
        QVERIFY(lines[4].isEmpty());
        // A directory that cannot be written: an error naming the file, nothing left behind.
        const QString missing = QDir(dir).filePath(QStringLiteral("missing/deeper"));
        QVERIFY(exportSeries(engine, 7, 3, 4, missing, QStringLiteral("10:20:31"), &error).isEmpty());
        QVERIFY(error.contains(QStringLiteral("10_20_31_posturo.txt")));
        QCOMPARE(QDir(dir).entryList(QDir::Files), QStringList{QStringLiteral("10_20_30_posturo.txt")});
        // A record that cannot be read writes nothing.
        QVERIFY(exportSeries(engine, 99, 3, 4, dir, QStringLiteral("10:20:32"), &error).isEmpty());
        QVERIFY(!QFile::exists(QDir(dir).filePath(QStringLiteral("10_20_32_posturo.txt"))));
    }

    // ---- The detail page in the main window -------------------------------------------------------------

    void detailOfAStaticMeasurement() {
        startWith({FakeMeasurement{0, 1, 50}});
        QVERIFY(win()->showPage(MainWindow::DetailPage));
        DetailPage* page = detail();
        QVERIFY(page && page->isVisible());
        QTRY_VERIFY(!m_engine->draws.isEmpty());
        const FakeDraw last = m_engine->draws.last();
        QCOMPARE(last.window, static_cast<void*>(page->panel()));
        QCOMPARE((QList<int>{last.id, last.image, last.foot, last.mode}), (QList<int>{100, 1, 0, 1}));
        // The panel is square.
        QCOMPARE(page->panel()->width(), page->panel()->height());
        // A static measurement: no navigation, no graphs, no mosaic.
        QVERIFY(!page->navigation()->isVisible());
        QVERIFY(!page->button(QStringLiteral("btnGraphs"))->isEnabled());
        QVERIFY(!page->button(QStringLiteral("btnMosaic"))->isEnabled());
        QVERIFY(!page->modes()->button(6)->isEnabled());
        QVERIFY(!page->label(QStringLiteral("lbTime"))->isVisible());
        QVERIFY(!page->postureResults()->isVisible());
        // Results of image 1 (both feet), and of each foot's parts.
        QCOMPARE(page->text(QStringLiteral("lbSurface")), QStringLiteral("  1,0"));
        QCOMPARE(page->text(QStringLiteral("lbPMax")), QStringLiteral(" 50,0"));
        QCOMPARE(page->text(QStringLiteral("lbPMoy")), QStringLiteral(" 21,0"));
        QCOMPARE(page->text(QStringLiteral("lbLeftUpperSurface")), QStringLiteral(" 10,0"));
        QCOMPARE(page->text(QStringLiteral("lbRightUpperSurface")), QStringLiteral(" 20,0"));
        QCOMPARE(page->text(QStringLiteral("lbLeftTotalSurface")), QStringLiteral(" 11,0"));
        QCOMPARE(page->text(QStringLiteral("lbLeftTotalThrust")), QStringLiteral("   50"));
        QCOMPARE(page->text(QStringLiteral("lbLeftWeight")), QStringLiteral("   35")); // 50 % of 70 kg

        // "C" then "M" on a static measurement: one excludes the other; each change goes to the engine.
        m_engine->configs.clear();
        page->lines()->box(9)->click();
        page->lines()->box(12)->click();
        QVERIFY(!page->lines()->box(9)->isChecked());
        QVERIFY(page->lines()->box(12)->isChecked());
        QCOMPARE(m_engine->configs.mid(m_engine->configs.size() - 3),
                 (QList<QPair<int, int>>{{9, 0}, {12, 1}, {27, 0}}));
        // The comparison page shows the same boxes.
        QVERIFY(win()->showPage(MainWindow::ComparePage));
        QVERIFY(compare()->lines()->box(12)->isChecked() && !compare()->lines()->box(9)->isChecked());
        QVERIFY(win()->showPage(MainWindow::DetailPage));

        // Isopressure mode: the window shows the slot's thresholds; a change reaches the next picture.
        page->modes()->button(2)->click();
        IsopressureWindow* iso = win()->findChild<IsopressureWindow*>();
        QVERIFY(iso->isVisible());
        QCOMPARE(iso->spin(0)->value(), m_engine->iso[0]);
        iso->spin(1)->setValue(95);
        QCOMPARE(m_engine->draws.last().mode, 2);
        QCOMPARE(m_engine->draws.last().iso[0], 95);
        QCOMPARE(m_engine->draws.last().iso[1], 95);
        page->modes()->button(1)->click();
        QVERIFY(!iso->isVisible());

        // Reframing: the record is made current, moved, stored, drawn again.
        m_engine->calls.clear();
        const int draws = int(m_engine->draws.size());
        page->button(QStringLiteral("btnUp"))->click();
        page->button(QStringLiteral("btnRotateRight"))->click();
        const QRegularExpression framing(QStringLiteral("^(move|rotate|center|saveModif)"));
        QCOMPARE(m_engine->calls.filter(framing),
                 (QStringList{QStringLiteral("move(0,1)"), QStringLiteral("saveModif"),
                              QStringLiteral("rotateRight(0)"), QStringLiteral("saveModif")}));
        QVERIFY(m_engine->draws.size() > draws);
        // A move that would push the foot off the plate is not stored.
        m_engine->moveResult = -1;
        m_engine->calls.clear();
        page->button(QStringLiteral("btnLeft"))->click();
        QCOMPARE(m_engine->calls.filter(framing), QStringList{QStringLiteral("move(0,0)")});

        // The measuring tool on the panel, and the pressure under the cursor.
        m_engine->calls.clear();
        page->button(QStringLiteral("btnMeasure"))->click();
        QCOMPARE(m_engine->toolWindow, static_cast<void*>(page->panel()));
        QCOMPARE(m_engine->calls.value(1), QStringLiteral("measureToolShow(1)"));
        QTest::mousePress(page->panel(), Qt::LeftButton, {}, QPoint(30, 40));
        QTest::mouseMove(page->panel(), QPoint(35, 45));
        QVERIFY(m_engine->calls.contains(QStringLiteral("measureToolSet(30,40)")));
        QVERIFY(m_engine->calls.contains(QStringLiteral("measureToolMove(35,45)")));
        QCOMPARE(page->text(QStringLiteral("lbCursor")), QStringLiteral(" 12,5"));
        QTest::mouseRelease(page->panel(), Qt::LeftButton, {}, QPoint(30, 40));
        page->button(QStringLiteral("btnMeasure"))->click(); // the same measurement keeps its items
        QCOMPARE(m_engine->calls.filter(QStringLiteral("measureToolShow")).last(),
                 QStringLiteral("measureToolShow(0)"));

        // The colour legend beside the panel, with the option "Légende des couleurs".
        win()->options()->check(QStringLiteral("cbSample"))->setChecked(true);
        m_engine->calls.clear();
        page->modes()->button(1)->click();
        QVERIFY(page->legend()->isVisible());
        QCOMPARE(page->legend()->height(), page->panel()->height());
        QVERIFY(m_engine->calls.contains(QStringLiteral("colorSample(%1x%2,2,1)")
                                             .arg(page->legend()->width())
                                             .arg(page->legend()->height())));
        win()->options()->check(QStringLiteral("cbSample"))->setChecked(false);
        page->modes()->button(1)->click();
        QVERIFY(!page->legend()->isVisible());

        // "Répartition des pressions" on the image shown.
        m_engine->calls.clear();
        page->button(QStringLiteral("btnDistribution"))->click();
        QCOMPARE(m_engine->calls.last(),
                 QStringLiteral("repart(%1 - %2,100,1,0)")
                     .arg(QCoreApplication::applicationName(), win()->viewSlots().caption(1)));

        // The image menu: copy at 500 x 500; series export into the practice home.
        m_engine->calls.clear();
        m_startup->window()->findChild<AnalysisPages*>()->fillImageMenu(page->imageMenu(), 1);
        QMenu* menu = page->imageMenu();
        menu->findChild<QAction*>(QStringLiteral("actCopy"))->trigger();
        QCOMPARE(m_engine->calls.last(), QStringLiteral("copyToClipboard(100,1,0,1,500x500)"));
        QVERIFY(!menu->findChild<QAction*>(QStringLiteral("actExportMatrix"))->isEnabled());
        QVERIFY(!menu->findChild<QAction*>(QStringLiteral("actMail"))->isVisible());
        menu->findChild<QAction*>(QStringLiteral("actExportSeries"))->trigger();
        const QString done = QStringLiteral("Export réussi dans le fichier ");
        QVERIFY(m_dialogs->messages.last().startsWith(done));
        const QString written = m_dialogs->messages.last().mid(done.size());
        QCOMPARE(QFileInfo(written).absolutePath(), QFileInfo(m_home).absoluteFilePath());
        QVERIFY(QFile::exists(written));
        // "Enregistrer dans un fichier": the file chosen in the save dialog.
        const QString picture = QDir(m_home).filePath(QStringLiteral("view.bmp"));
        m_dialogs->scripts.enqueue([&](QDialog* d) {
            static_cast<QFileDialog*>(d)->selectFile(picture);
            return int(QDialog::Accepted);
        });
        menu->findChild<QAction*>(QStringLiteral("actSave"))->trigger();
        QCOMPARE(m_engine->calls.last(), QStringLiteral("saveToFile(100,1,0,1,500x500,%1)").arg(picture));
    }

    void detailOfAWalk() {
        startWith({FakeMeasurement{1, 8, 50}, FakeMeasurement{1, 6, 50}});
        QVERIFY(win()->showPage(MainWindow::DetailPage));
        DetailPage* page = detail();
        AnalysisPages* pages = win()->findChild<AnalysisPages*>();
        QVERIFY(page->navigation()->isVisible());
        QVERIFY(page->navigation()->footButton(1)->isVisible());
        QVERIFY(page->modes()->button(6)->isEnabled());
        QVERIFY(page->button(QStringLiteral("btnMosaic"))->isEnabled());
        QVERIFY(!page->footResults(1)->isVisible());
        QVERIFY(page->label(QStringLiteral("lbTime"))->isVisible());
        // The steps move both feet.
        page->navigation()->stepButton(NavigationBar::First)->click();
        page->navigation()->stepButton(NavigationBar::Next)->click();
        QCOMPARE(m_engine->draws.last().image, 2);
        QCOMPARE(page->text(QStringLiteral("lbTime")), QStringLiteral("40/160"));
        // The right foot: the pair's second slot.
        page->navigation()->footButton(2)->click();
        QCOMPARE((QList<int>{m_engine->draws.last().image, m_engine->draws.last().foot}), (QList<int>{2, 2}));
        QCOMPARE(page->text(QStringLiteral("lbPMax")), QStringLiteral(" 52,0"));

        // Animation: forward after "Next", one image per tick.
        page->navigation()->animateButton()->click();
        QVERIFY(pages->isAnimating());
        QCOMPARE(pages->animationTimer()->interval(), win()->options()->animationInterval());
        QMetaObject::invokeMethod(pages->animationTimer(), "timeout");
        QCOMPARE(m_engine->draws.last().image, 3);
        page->navigation()->stepButton(NavigationBar::Previous)->click(); // now backwards
        QMetaObject::invokeMethod(pages->animationTimer(), "timeout");
        QCOMPARE(m_engine->draws.last().image, 1);
        // Contact duration summarises the walk: the animation stops and the navigation is off.
        page->modes()->button(6)->click();
        QVERIFY(!pages->isAnimating());
        QVERIFY(!page->navigation()->isEnabled());
        QVERIFY(!page->legend()->isVisible());
        page->modes()->button(1)->click();
        QVERIFY(page->navigation()->isEnabled());

        // "C" unchecked takes "Ph" with it; "Ph" is offered only with "C".
        if (!page->lines()->box(9)->isChecked()) page->lines()->box(9)->click();
        page->lines()->box(27)->click();
        QVERIFY(page->lines()->box(27)->isChecked());
        page->lines()->box(9)->click();
        QVERIFY(!page->lines()->box(27)->isChecked() && !page->lines()->box(27)->isEnabled());

        // The graphs menu.
        QMenu* graphs = page->graphsMenu();
        pages->fillGraphsMenu(graphs, page->shownSlot());
        m_engine->calls.clear();
        graphs->findChild<QAction*>(QStringLiteral("actCurves"))->trigger();
        const QString caption = QCoreApplication::applicationName() + QStringLiteral(" - ") +
                                win()->viewSlots().caption(2, QStringLiteral("Kg"));
        QCOMPARE(m_engine->calls, (QStringList{QStringLiteral("graphDynInit(%1,0,0)").arg(caption),
                                               QStringLiteral("graphDynAdd(%1,100)").arg(caption),
                                               QStringLiteral("graphDynShow")}));
        // "Comparaison de mesures" adds to the open window without preparing it again.
        pages->fillGraphsMenu(graphs, 1);
        m_engine->calls.clear();
        graphs->findChild<QAction*>(QStringLiteral("actCompareCurves"))->trigger();
        QCOMPARE(m_engine->countOf(QStringLiteral("graphDynInit")), 0);
        QCOMPARE(m_engine->curveCount, 2);
        QVERIFY(!graphs->findChild<QAction*>(QStringLiteral("actSpectrum"))->isEnabled());
        // Left / right: gait line and phases on while the window is open, then the boxes' states again.
        m_engine->configs.clear();
        graphs->findChild<QAction*>(QStringLiteral("actLeftRight"))->trigger();
        QCOMPARE(m_engine->configs.mid(0, 2), (QList<QPair<int, int>>{{9, 1}, {27, 1}}));
        QCOMPARE(m_engine->configs.mid(2, 3), (QList<QPair<int, int>>{{9, 0}, {12, 0}, {27, 0}}));
        // The zone window opens on the slot's record, without gait line and phases.
        QString opened;
        m_dialogs->scripts.enqueue([&](QDialog* d) {
            opened = d->objectName();
            return int(QDialog::Rejected);
        });
        m_engine->configs.clear();
        pages->fillGraphsMenu(graphs, 1);
        graphs->findChild<QAction*>(QStringLiteral("actZones"))->trigger();
        QCOMPARE(opened, QStringLiteral("TfrmAnalZone"));
        QCOMPARE(m_engine->configs.mid(0, 2), (QList<QPair<int, int>>{{9, 0}, {27, 0}}));
        QVERIFY(m_engine->zoneCalls.size() >= 14); // seven zones of each foot
        QCOMPARE(m_engine->zoneCalls.first().id, 100);

        // The image menu of a walk: the matrix export on its record, no series export.
        pages->fillImageMenu(page->imageMenu(), 1);
        QVERIFY(!page->imageMenu()->findChild<QAction*>(QStringLiteral("actExportSeries"))->isEnabled());
        m_engine->loads.clear();
        page->imageMenu()->findChild<QAction*>(QStringLiteral("actExportMatrix"))->trigger();
        QCOMPARE(m_engine->loads, QList<int>{100});
        QCOMPARE(m_engine->calls.last(), QStringLiteral("exportMatrixDyn"));

        // The mosaic: double-clicking an image makes it the pair's current image.
        m_dialogs->scripts.enqueue([&](QDialog* d) {
            auto* mosaic = static_cast<MosaicWindow*>(d);
            mosaic->resize(500, 500);
            mosaic->show();
            if (!QTest::qWaitForWindowExposed(mosaic)) return int(QDialog::Rejected);
            const QSize cell = mosaic->picture()->size() / 3; // 8 images: 3 x 3
            QTest::mouseDClick(mosaic->picture(), Qt::LeftButton, {},
                               QPoint(cell.width() + cell.width() / 2, cell.height() / 2));
            return mosaic->result();
        });
        m_engine->calls.clear();
        page->button(QStringLiteral("btnMosaic"))->click();
        QCOMPARE(m_engine->calls.filter(QStringLiteral("drawMulti")).value(0),
                 QStringLiteral("drawMulti(100,9,16)"));
        QCOMPARE(win()->viewSlots().slot(1).currentImage, 2);
        QCOMPARE(win()->viewSlots().slot(2).currentImage, 2);
        QVERIFY(m_engine->calls.contains(QStringLiteral("restoreConfig")));

        // A picture that cannot be drawn: the animation stops and the slot paints blank.
        page->navigation()->animateButton()->click();
        m_engine->drawResult = -1;
        QMetaObject::invokeMethod(pages->animationTimer(), "timeout");
        QVERIFY(!pages->isAnimating());
        QCOMPARE(win()->viewSlots().slot(2).id, -1);
        QVERIFY(page->text(QStringLiteral("lbSurface")).isEmpty());
    }

    void detailOfAPostureMeasurement_data() {
        QTest::addColumn<float>("surface");
        QTest::addColumn<bool>("reduced");
        QTest::addColumn<QString>("ratio");
        QTest::newRow("trace") << 150.0f << false << " 2,00";
        QTest::newRow("still trace") << 0.0f << false << "#";
        QTest::newRow("reduced set") << 150.0f << true << " 2,00";
    }
    void detailOfAPostureMeasurement() {
        QFETCH(float, surface);
        QFETCH(bool, reduced);
        QFETCH(QString, ratio);
        startWith({FakeMeasurement{2, 30, 10}});
        m_engine->posture.pathLength = 300;
        m_engine->posture.surface = surface;
        m_engine->posture.meanX = 1.5f;
        m_startup->settings()->setInteger("Posturo", "ResultLight", reduced ? 1 : 0);
        QVERIFY(win()->showPage(MainWindow::DetailPage));
        DetailPage* page = detail();
        QVERIFY(page->postureResults()->isVisible());
        QVERIFY(page->navigation()->isVisible());
        QVERIFY(!page->navigation()->footButton(1)->isVisible());
        QCOMPARE(page->text(QStringLiteral("lbRatio")), ratio);
        QCOMPARE(page->label(QStringLiteral("lbSpeedY"))->isVisible(), !reduced);
        QCOMPARE(page->text(QStringLiteral("lbSpeedXCaption")),
                 reduced ? QStringLiteral("X average") : QStringLiteral("Vit.Lat."));
        if (reduced) QCOMPARE(page->text(QStringLiteral("lbSpeedX")), QStringLiteral(" 1,50"));
        QVERIFY(page->button(QStringLiteral("btnMosaic"))->isEnabled());
    }

    // ---- The doors to the engine's posture and 3D windows
    // --------------------------------------------------

    // Each door on the detail page and in its graphs menu, for each kind of measurement: whether it is
    // offered, and the call with the image, foot and caption on display. The trace, the stabilogram and the
    // spectrum read posture measurements of the pressure plate only; the 3D view takes every kind.
    void windowDoors_data() {
        QTest::addColumn<int>("type");
        QTest::addColumn<bool>("posture");   // trace, spectrum and stabilogram offered
        QTest::addColumn<QString>("curves"); // the first call of "Courbes"; empty: not offered
        QTest::newRow("static") << 0 << false << QString();
        QTest::newRow("walk, right foot") << 1 << false << QStringLiteral("graphDynInit(%1,0,0)");
        QTest::newRow("posture") << 2 << true << QStringLiteral("stabilogram(%1,100,1)");
        QTest::newRow("coupled posture") << 4 << false << QString();
    }
    void windowDoors() {
        QFETCH(int, type);
        QFETCH(bool, posture);
        QFETCH(QString, curves);
        startWith({FakeMeasurement{type, 8, 10}});
        QVERIFY(win()->showPage(MainWindow::DetailPage));
        DetailPage* page = detail();
        AnalysisPages* pages = win()->findChild<AnalysisPages*>();
        int image = 1, foot = 0;
        if (type != 0) {
            page->navigation()->stepButton(NavigationBar::Next)->click();
            image = 2;
        }
        if (type == 1) {
            page->navigation()->footButton(2)->click();
            foot = 2;
        }
        const int n = page->shownSlot();
        QCOMPARE(n, type == 1 ? 2 : 1);
        const QString caption = QCoreApplication::applicationName() + QStringLiteral(" - ") +
                                win()->viewSlots().caption(n, QStringLiteral("Kg"));

        QToolButton* threeD = page->button(QStringLiteral("btn3D"));
        QVERIFY(threeD->isEnabled());
        // A modal window stops the animation.
        if (type != 0) {
            page->navigation()->animateButton()->click();
            QVERIFY(pages->isAnimating());
        }
        m_engine->calls.clear();
        threeD->click();
        QVERIFY(!pages->isAnimating());
        QCOMPARE(m_engine->calls,
                 QStringList{QStringLiteral("show3D(%1,100,%2,%3)").arg(caption).arg(image).arg(foot)});

        QToolButton* trace = page->button(QStringLiteral("btnTrace"));
        QCOMPARE(trace->isEnabled(), posture);
        QCOMPARE(page->button(QStringLiteral("btnGraphs"))->isEnabled(), type != 0);
        pages->fillGraphsMenu(page->graphsMenu(), n);
        QAction* curvesAction = page->graphsMenu()->findChild<QAction*>(QStringLiteral("actCurves"));
        QAction* spectrum = page->graphsMenu()->findChild<QAction*>(QStringLiteral("actSpectrum"));
        QCOMPARE(curvesAction->isEnabled(), !curves.isEmpty());
        QCOMPARE(spectrum->isEnabled(), posture);
        m_engine->calls.clear();
        m_engine->loads.clear();
        if (posture) {
            trace->click();
            spectrum->trigger();
            QCOMPARE(m_engine->calls, (QStringList{QStringLiteral("tracePost(%1,100,1)").arg(caption),
                                                   QStringLiteral("spectrum(%1) on 100").arg(caption)}));
            // The spectrum reads the engine's current measurement: the one on display was made current.
            QCOMPARE(m_engine->loads, QList<int>{100});
        } else {
            // A door that is off does nothing, even when reached another way.
            pages->openTrace(n);
            pages->openSpectrum(n);
            QVERIFY2(m_engine->calls.isEmpty(), qPrintable(m_engine->calls.join(QLatin1Char('|'))));
        }
        if (!curves.isEmpty()) {
            m_engine->calls.clear();
            curvesAction->trigger();
            QCOMPARE(m_engine->calls.value(0), curves.arg(caption));
            QCOMPARE(m_engine->countOf(QStringLiteral("stabilogram")), posture ? 1 : 0);
        }
        QVERIFY2(m_dialogs->messages.isEmpty(), qPrintable(m_dialogs->messages.join(QLatin1Char('|'))));
    }

    // A window that does not open says why, once, except where the engine has given its own message.
    void windowDoorFailures_data() {
        QTest::addColumn<QString>("door");
        QTest::addColumn<int>("result");
        QTest::addColumn<QString>("message"); // a part of the one message; empty: none
        QTest::newRow("3D without OpenGL") << "btn3D" << -6 << "OpenGL";
        QTest::newRow("3D on an image the engine refuses") << "btn3D" << -5 << QString();
        QTest::newRow("3D unreadable") << "btn3D" << -1 << "(code -1)";
        QTest::newRow("trace unreadable") << "btnTrace" << -1 << "(code -1)";
        QTest::newRow("stabilogram unreadable") << "actCurves" << -1 << "(code -1)";
        QTest::newRow("spectrum of a record gone") << "actSpectrum" << 1 << "(code -1)";
    }
    void windowDoorFailures() {
        QFETCH(QString, door);
        QFETCH(int, result);
        QFETCH(QString, message);
        startWith({FakeMeasurement{2, 8, 10}});
        QVERIFY(win()->showPage(MainWindow::DetailPage));
        DetailPage* page = detail();
        AnalysisPages* pages = win()->findChild<AnalysisPages*>();
        m_engine->windowResult = result;
        pages->fillGraphsMenu(page->graphsMenu(), 1);
        m_engine->calls.clear();
        if (door == QLatin1String("actSpectrum")) {
            m_engine->records.remove(100); // the record can no longer be loaded
            page->graphsMenu()->findChild<QAction*>(door)->trigger();
            QCOMPARE(m_engine->countOf(QStringLiteral("spectrum")), 0);
        } else if (door.startsWith(QLatin1String("act"))) {
            page->graphsMenu()->findChild<QAction*>(door)->trigger();
        } else {
            page->button(door)->click();
        }
        if (message.isEmpty()) {
            QVERIFY2(m_dialogs->messages.isEmpty(), qPrintable(m_dialogs->messages.join(QLatin1Char('|'))));
        } else {
            QCOMPARE(m_dialogs->messages.size(), 1);
            QVERIFY2(m_dialogs->messages.first().contains(message), qPrintable(m_dialogs->messages.first()));
        }
    }

    // ---- The comparison page ----------------------------------------------------------------------------

    void comparisonFramesAndDragging() {
        startWith({FakeMeasurement{0, 1, 50}, FakeMeasurement{0, 1, 50}, FakeMeasurement{1, 6, 50}});
        ViewSlots& views = win()->viewSlots();
        QVERIFY(win()->showPage(MainWindow::ComparePage));
        ComparePage* page = compare();
        // Frame 2 takes the second measurement through the search path: a slot load.
        const ViewSlot first = views.slot(1);
        SlotSource second = sourceOf(QStringLiteral("MARTIN Paul"), first.patientKey);
        second.examKey = first.examKey;
        second.measureKey = first.measureKey + 1;
        QVERIFY(views.load(2, 101, 25, 50, 75, second) > 0);
        const CompareGeometry g = pelta::compareGeometry(
            page->width(), page->height(), page->frame(1)->geometry().top() - 10, true, QSize());
        for (int n = 1; n <= 4; ++n)
            QCOMPARE(page->frame(n)->geometry(), g.frames[size_t(n - 1)]);
        QVERIFY(page->button(QStringLiteral("btnResetLeft"))->isVisible());
        QVERIFY(!page->modes()->button(4)->isVisible());
        QVERIFY(page->selection()->geometry().contains(page->frame(1)->geometry()));
        QVERIFY(!page->selection()->geometry().intersects(page->frame(2)->geometry()));

        // Two frames: a results strip under each, the bottom frames gone.
        page->button(QStringLiteral("btnTwoFrames"))->click();
        QVERIFY(!page->frame(3)->isVisible() && !page->button(QStringLiteral("btnResetLeft"))->isVisible());
        QCOMPARE(page->frame(1)->width(), page->frame(2)->width());
        QCOMPARE(page->frame(2)->x(), page->frame(1)->geometry().right() + 11);
        QTRY_COMPARE(page->results(2)->text(),
                     QStringLiteral("Surface : 2,0   P.Max. : 50,0   P.Moy. : 21,0"));

        // Dragging frame 2 onto frame 1 swaps them, and the current rows follow slot 1.
        QTest::mousePress(page->frame(2), Qt::LeftButton, {}, QPoint(20, 20));
        QCOMPARE(views.selected(), 2);
        QTest::mouseRelease(page->frame(2), Qt::LeftButton, {},
                            page->frame(2)->mapFrom(page, page->frame(1)->geometry().center()));
        QCOMPARE(views.slot(1).id, 101);
        QCOMPARE(views.slot(2).id, 100);
        QCOMPARE(views.selected(), 1);
        QCOMPARE(m_startup->data()->tMes().asInteger(QStringLiteral("PK_MES")), second.measureKey);
        // A release on the frame it started from changes nothing.
        QTest::mousePress(page->frame(1), Qt::LeftButton, {}, QPoint(20, 20));
        QTest::mouseRelease(page->frame(1), Qt::LeftButton, {}, QPoint(25, 25));
        QCOMPARE(views.slot(1).id, 101);

        // Four frames again; a walk in frames 3-4 is selected as a pair, and "Reset >>" clears frame 3.
        page->button(QStringLiteral("btnFourFrames"))->click();
        QVERIFY(views.load(3, 102, 25, 50, 75, second) > 0);
        QTest::mousePress(page->frame(4), Qt::LeftButton, {}, QPoint(10, 10));
        QCOMPARE(views.selected(), 3);
        QVERIFY(page->selection()->geometry().contains(page->frame(4)->geometry()));
        QVERIFY(page->navigation()->isVisible());
        QTest::mouseRelease(page->frame(4), Qt::LeftButton, {}, QPoint(10, 10));
        page->button(QStringLiteral("btnResetLeft"))->click();
        QVERIFY(views.slot(3).isEmpty() && views.slot(4).isEmpty());
        QCOMPARE(views.selected(), 1);
    }

    // The curves of a walk in a comparison frame follow its own "Diagonale", read by its key whichever
    // measurement the main window shows; when it cannot be read the user is told and no curves are drawn
    // along the wrong axis. The curve reset follows the same rule.
    void comparisonCurvesKeepDiagonale() {
        startWith({FakeMeasurement{1, 8, 10}, FakeMeasurement{1, 6, 10}});
        store::Database& db = m_startup->data()->db();
        store::Query q = db.query(QStringLiteral("SELECT PK_MES FROM Mesure WHERE FK_DAT=101"));
        QVERIFY(q.next());
        const int diagonalKey = q.value(0).toInt();
        db.execute(QStringLiteral("UPDATE Mesure SET DIAGONALE=? WHERE PK_MES=?"), {true, diagonalKey});
        ViewSlots& views = win()->viewSlots();
        QVERIFY(win()->showPage(MainWindow::ComparePage));
        compare()->button(QStringLiteral("btnFourFrames"))->click();
        SlotSource other = sourceOf(QStringLiteral("MARTIN Paul"));
        other.measureKey = diagonalKey;
        QVERIFY(views.load(3, 101, 25, 50, 75, other) > 0);
        QVERIFY(m_startup->data()->tMes().asInteger(QStringLiteral("PK_MES")) != diagonalKey);
        AnalysisPages* pages = win()->findChild<AnalysisPages*>();
        const QString caption = QCoreApplication::applicationName() + QStringLiteral(" - ") +
                                views.caption(3, QStringLiteral("Kg"));
        m_engine->calls.clear();
        pages->openCurves(3, false);
        QCOMPARE(m_engine->calls.value(0), QStringLiteral("graphDynInit(%1,0,1)").arg(caption));
        // Slot 1 (the current row, not diagonal) still gives straight curves.
        m_engine->calls.clear();
        pages->openCurves(1, false);
        QVERIFY2(m_engine->calls.value(0).endsWith(QStringLiteral(",0,0)")),
                 qPrintable(m_engine->calls.value(0)));

        QSqlQuery rename(db.sqlDatabase());
        QVERIFY(rename.exec(QStringLiteral("ALTER TABLE Mesure RENAME TO Mesure_gone")));
        m_engine->calls.clear();
        m_dialogs->messages.clear();
        pages->openCurves(3, false);
        pages->resetCurves(3);
        QCOMPARE(m_engine->countOf(QStringLiteral("graphDynInit")), 0);
        QCOMPARE(m_engine->countOf(QStringLiteral("graphDynShow")), 0);
        QCOMPARE(m_dialogs->messages.size(), 2);
        QVERIFY2(m_dialogs->messages.first().contains(QLatin1String("Mesure"), Qt::CaseInsensitive),
                 qPrintable(m_dialogs->messages.first()));
        QVERIFY(rename.exec(QStringLiteral("ALTER TABLE Mesure_gone RENAME TO Mesure")));
    }

    // "Comparaison données posturographiques" opens on a selected posture measurement of the pressure plate
    // and sets it against its neighbour, slot 1 (eyes closed) against slot 2 (eyes open); without a second
    // posture measurement on display it says how to show one and opens nothing.
    void postureComparisonDoor_data() {
        QTest::addColumn<int>("second"); // the record in slot 2; 0: none
        QTest::addColumn<bool>("compared");
        QTest::newRow("two posture records") << 101 << true;
        QTest::newRow("the same record twice") << 100 << true;
        QTest::newRow("slot 2 empty") << 0 << false;
        QTest::newRow("slot 2 static") << 102 << false;
        QTest::newRow("slot 2 coupled") << 103 << false;
    }
    void postureComparisonDoor() {
        QFETCH(int, second);
        QFETCH(bool, compared);
        startWith({FakeMeasurement{2, 30, 10}, FakeMeasurement{2, 20, 10}, FakeMeasurement{0, 1, 50},
                   FakeMeasurement{4, 30, 10}});
        ViewSlots& views = win()->viewSlots();
        QVERIFY(win()->showPage(MainWindow::ComparePage));
        ComparePage* page = compare();
        AnalysisPages* pages = win()->findChild<AnalysisPages*>();
        if (second > 0)
            QVERIFY(views.load(2, second, 25, 50, 75, sourceOf(QStringLiteral("DURAND Marie"))) > 0);
        pages->repaintAll();
        QPushButton* door = page->button(QStringLiteral("btnPostureCompare"));
        QVERIFY(door->isEnabled());
        m_engine->calls.clear();
        door->click();
        const QString caption1 = QCoreApplication::applicationName() + QStringLiteral(" - ") +
                                 views.caption(1, QStringLiteral("Kg"));
        const QString caption2 = QCoreApplication::applicationName() + QStringLiteral(" - ") +
                                 views.caption(2, QStringLiteral("Kg"));
        QCOMPARE(m_engine->calls, compared ? QStringList{QStringLiteral("postureComparison(%1,%2,100,%3)")
                                                             .arg(caption1, caption2)
                                                             .arg(second)}
                                           : QStringList());
        QCOMPARE(m_dialogs->messages.size(), compared ? 0 : 1);
        // Slot 2 selected: a posture measurement there is compared the same way round, anything else closes
        // the door.
        QTest::mouseClick(page->frame(2), Qt::LeftButton, {}, QPoint(10, 10));
        QCOMPARE(views.selected(), 2);
        QCOMPARE(door->isEnabled(), compared);
    }
};

QTEST_MAIN(TestAppAnalysis)
#include "tst_app_analysis.moc"
