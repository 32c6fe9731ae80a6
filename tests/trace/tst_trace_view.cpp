// The view of the posture trace: zoom rectangles on the trace area, panning with the mouse, and the
// replay of the images (computations, no widgets).
#include <trace_layout.h>
#include <trace_replay.h>
#include <trace_view.h>

#include <QtTest>

#include <cmath>

using namespace pelta::engine::trace;

class TestTraceView : public QObject {
    Q_OBJECT

private slots:
    // Zoom rectangles and drags on a 400 × 400 area: the resulting zoom and pan.
    void zoomRectangles_data() {
        QTest::addColumn<double>("zoom0");
        QTest::addColumn<QPointF>("pan0");
        QTest::addColumn<QPoint>("from");
        QTest::addColumn<QPoint>("to");
        QTest::addColumn<double>("zoom");
        QTest::addColumn<QPointF>("pan");
        QTest::newRow("400 wide keeps zoom 1")
            << 1.0 << QPointF() << QPoint(0, 0) << QPoint(400, 100) << 1.0 << QPointF(0, 0);
        QTest::newRow("200 wide doubles")
            << 1.0 << QPointF() << QPoint(100, 50) << QPoint(300, 150) << 2.0 << QPointF(100, 50);
        QTest::newRow("20 wide is ignored")
            << 1.0 << QPointF() << QPoint(100, 50) << QPoint(120, 60) << 1.0 << QPointF(0, 0);
        QTest::newRow("21 wide zooms")
            << 1.0 << QPointF() << QPoint(100, 50) << QPoint(121, 50) << 400.0 / 21 << QPointF(100, 50);
        QTest::newRow("the taller side counts")
            << 1.0 << QPointF() << QPoint(100, 100) << QPoint(130, 300) << 2.0 << QPointF(100, 100);
        QTest::newRow("second rectangle composes")
            << 2.0 << QPointF(100, 50) << QPoint(40, 21) << QPoint(240, 121) << 4.0 << QPointF(120, 60);
        QTest::newRow("leftwards resets")
            << 4.0 << QPointF(120, 60) << QPoint(300, 100) << QPoint(200, 200) << 1.0 << QPointF(0, 0);
        QTest::newRow("zoom 100 goes no further")
            << 100.0 << QPointF(7, 9) << QPoint(10, 10) << QPoint(210, 210) << 100.0 << QPointF(7, 9);
        QTest::newRow("pointer outside is confined")
            << 1.0 << QPointF() << QPoint(-30, -40) << QPoint(650, 90) << 1.0 << QPointF(0, 0);
    }
    void zoomRectangles() {
        QFETCH(double, zoom0);
        QFETCH(QPointF, pan0);
        QFETCH(QPoint, from);
        QFETCH(QPoint, to);
        QFETCH(double, zoom);
        QFETCH(QPointF, pan);
        const QSize area(400, 400);
        TraceView view{zoom0, pan0.x(), pan0.y()};
        TraceMouse mouse;
        mouse.press(from, true, area, view);
        mouse.move((from + to) / 2, area, view);
        QVERIFY(!mouse.rubberBand().isEmpty());
        QCOMPARE(mouse.release(to, area, view), TraceMouse::Outcome::Redraw);
        QVERIFY(!mouse.active());
        QCOMPARE(view.zoom, zoom);
        QCOMPARE(QPointF(view.panX, view.panY), pan);
        if (zoom > zoom0) {
            // The rectangle now fills the area: its start corner is the area's origin.
            const TraceMapping before(area, 40, 40, {zoom0, pan0.x(), pan0.y()});
            const TraceMapping after(area, 40, 40, view);
            const double u = (from.x() / zoom0 + pan0.x()) / before.cellWidth() - 0.5;
            const double v = (from.y() / zoom0 + pan0.y()) / before.cellHeight() - 0.5;
            // (the start point was rounded to whole unzoomed pixels: half a pixel, zoomed)
            const int slack = int(std::ceil(view.zoom / 2));
            QVERIFY(std::abs(after.toPixel(u, v).x()) <= slack && std::abs(after.toPixel(u, v).y()) <= slack);
        }
    }

    // Dragging with another button pans by the pointer's movement, past the origin too (the pan is signed).
    void dragPans() {
        const QSize area(400, 400);
        TraceView view{2.0, 10, 10};
        TraceMouse mouse;
        mouse.press({100, 100}, false, area, view);
        QVERIFY(mouse.rubberBand().isEmpty());
        QCOMPARE(mouse.move({160, 140}, area, view), TraceMouse::Outcome::Redraw);
        QCOMPARE(QPointF(view.panX, view.panY), QPointF(-20, -10));
        const TraceMapping map(area, 40, 40, view);
        // A point follows the pointer: it moved by the pointer's 60 × 40 pixels.
        const TraceMapping start(area, 40, 40, {2.0, 10, 10});
        QCOMPARE(map.toPixel(12, 30) - start.toPixel(12, 30), QPoint(60, 40));
        QCOMPARE(mouse.move({-500, 140}, area, view), TraceMouse::Outcome::Redraw); // confined to x = 0
        QCOMPARE(view.panX, -20 + 80.0);
        QCOMPARE(mouse.release({0, 140}, area, view), TraceMouse::Outcome::Redraw);
        QCOMPARE(view.zoom, 2.0);
        QCOMPARE(mouse.move({50, 50}, area, view), TraceMouse::Outcome::None); // released
    }

    // Replay: the whole trace at the start, wrapping at both ends, the direction set by the step buttons.
    void replaySteps() {
        TraceReplay r(5);
        QCOMPARE(r.current(), 5);
        QVERIFY(r.forward());
        r.tick();
        QCOMPARE(r.current(), 1);
        r.prior();
        QCOMPARE(r.current(), 5);
        QVERIFY(!r.forward());
        r.tick();
        QCOMPARE(r.current(), 4);
        r.next();
        QCOMPARE(r.current(), 5);
        QVERIFY(r.forward());
        r.first();
        QCOMPARE(r.current(), 1);
        r.last();
        QCOMPARE(r.current(), 5);
        TraceReplay none(0);
        none.tick();
        none.prior();
        QCOMPARE(none.current(), 0);
        QCOMPARE(TraceReplay::interval(500), 501);
        QCOMPARE(TraceReplay::interval(0), 1001);
        QCOMPARE(TraceReplay::interval(1000), 1);
    }

    // The zoom as the picture writes it after "Zoom X ": two decimals.
    void zoomNumbers() {
        QCOMPARE(zoomNumber(1.0), QStringLiteral("1.00"));
        QCOMPARE(zoomNumber(400.0 / 21), QStringLiteral("19.05"));
        QCOMPARE(zoomNumber(std::nan("")), QStringLiteral("1.00"));
    }
};

QTEST_GUILESS_MAIN(TestTraceView)
#include "tst_trace_view.moc"
