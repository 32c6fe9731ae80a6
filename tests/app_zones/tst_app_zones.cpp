// The zone window: the layout's rules, the sensors of each zone, the force of a zone in every unit, and the
// window driven with the mouse over a fake engine (curves, cursor, printing).
#include "fake_engine.h"

#include <foot_panel.h>
#include <zone_curves.h>
#include <zone_layout.h>
#include <zone_window.h>

#include <QChart>
#include <QChartView>
#include <QLineSeries>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

using namespace pelta;
using namespace pelta::zones;

Q_DECLARE_METATYPE(pelta::zones::Foot)

namespace {
const QSize kPanel(200, 400);

// A walking record of the fake engine: 12 images per foot.  Each zone result depends on the rectangle and
// the image, so that a wrong rectangle or a wrong order shows.
void fakeWalk(FakeEngine& engine, int id) {
    engine.records.insert(id, FakeMeasurement{1, 12, 100});
    engine.plateKindValue = 8; // a 40 × 40 plate
    engine.zoneResults = [](const FakeEngine::ZoneCall& c) {
        QList<ZoneResult> out;
        for (int k = 1; k <= 12; ++k)
            out.append({float(c.rowCount * c.columnCount), float(k * 10 + c.foot), float(c.firstRow + k)});
        return out;
    };
}
} // namespace

class TestAppZones : public QObject {
    Q_OBJECT

private slots:
    void initialLayout_data() {
        QTest::addColumn<Foot>("foot");
        QTest::addColumn<QList<QPoint>>("handles");
        // Frame: x 40 … 160, y 20 … 380 (w 120, h 360).
        QTest::newRow("left") << Foot::Left
                              << QList<QPoint>{{70, 140}, {100, 140}, {100, 260}, {100, 260}, {130, 140}};
        QTest::newRow("right") << Foot::Right
                               << QList<QPoint>{{80, 140}, {120, 140}, {120, 260}, {100, 260}, {130, 140}};
    }
    void initialLayout() {
        QFETCH(Foot, foot);
        QFETCH(QList<QPoint>, handles);
        const ZoneLayout z = ZoneLayout::initial(kPanel, foot);
        QCOMPARE(QRect(QPoint(z.left(), z.top()), QPoint(z.right(), z.bottom())),
                 QRect(QPoint(40, 20), QPoint(160, 380)));
        for (int k = 1; k <= 5; ++k)
            QCOMPARE(z.handle(k), handles[k - 1]);
    }

    void handleRules() {
        ZoneLayout z = ZoneLayout::initial(kPanel, Foot::Left);
        // Handle 2 dragged right takes handle 3 along: the midfoot line stays vertical.
        QVERIFY(z.moveHandle(2, {115, 150}));
        QCOMPARE(z.handle(3).x(), 115);
        QCOMPARE(z.handle(1).y(), 150);
        QCOMPARE(z.handle(5).y(), 150);
        // Handle 1 right of handle 5 is refused, as is a place outside the frame or below the lower line.
        const ZoneLayout before = z;
        QVERIFY(!z.moveHandle(1, {z.handle(5).x() + 1, 150}));
        QVERIFY(!z.moveHandle(4, {300, 300}));
        QVERIFY(!z.moveHandle(5, {130, z.handle(3).y() - 2}));
        QVERIFY(!z.moveHandle(3, {100, -10}));
        for (int k = 1; k <= 5; ++k)
            QCOMPARE(z.handle(k), before.handle(k));
        // Handle 3 moves handle 2's x and handle 4's y; handle 4 moves handle 3's y.
        QVERIFY(z.moveHandle(3, {90, 280}));
        QCOMPARE(z.handle(2).x(), 90);
        QCOMPARE(z.handle(4).y(), 280);
        QVERIFY(z.moveHandle(4, {110, 300}));
        QCOMPARE(z.handle(3).y(), 300);
        QCOMPARE(z.handleAt(z.handle(4) + QPoint(3, -3)), 4);
        QCOMPARE(z.handleAt(z.handle(4) + QPoint(4, 0)), 0);
    }

    void rectanglesAndSensors() {
        const ZoneLayout left = ZoneLayout::initial(kPanel, Foot::Left);
        const ZoneLayout right = ZoneLayout::initial(kPanel, Foot::Right);
        // Rectangle 1: frame left … handle 4, handle 4 … frame bottom.
        QCOMPARE(left.rectangle(1), QRect(QPoint(40, 260), QPoint(99, 379)));
        QCOMPARE(left.rectangle(6), QRect(QPoint(70, 20), QPoint(129, 139)));
        // The numbers name the same part of each foot: mirrored on the left.
        const int leftNumbers[] = {2, 1, 4, 3, 7, 6, 5};
        for (int i = 1; i <= 7; ++i) {
            QCOMPARE(left.zoneNumber(i), leftNumbers[i - 1]);
            QCOMPARE(right.zoneNumber(i), i);
        }
        QCOMPARE(ZoneLayout::zoneColour(2), QColor(0, 128, 0));
        // A 40 × 40 image over 200 × 400 pixels: 5 pixels a column, 10 a row (not the width over 48).
        QCOMPARE(left.sensorRectangle(1, kPanel, 40, 40), (SensorRect{27, 9, 12, 12}));
        QCOMPARE(left.sensorRectangle(5, kPanel, 40, 40), (SensorRect{3, 9, 12, 6}));
        // A 64 × 64 image: 3.125 and 6.25 pixels; halves to even.
        QCOMPARE(left.sensorRectangle(1, kPanel, 64, 64), (SensorRect{43, 14, 19, 19}));
        // Nothing is asked outside the grid.
        QCOMPARE(left.sensorRectangle(1, kPanel, 0, 40), SensorRect{});
    }

    void force_data() {
        QTest::addColumn<int>("unit");
        QTest::addColumn<double>("pressure");
        // 10 cm² at 1000 g/cm² (10 kg): 98.07 N, whatever unit the pressure is shown in.
        QTest::newRow("g/cm²") << 0 << 1000.0;
        QTest::newRow("kPa") << 1 << 98.07;
        QTest::newRow("psi") << 2 << 14.22;
    }
    void force() {
        QFETCH(int, unit);
        QFETCH(double, pressure);
        QVERIFY(qAbs(zoneForce(10, pressure, unit) - 98.07) < 1e-9);
        QCOMPARE(zoneForce(0, pressure, unit), 0.0);
    }

    // The window over a fake engine: the measurement is made current before its zones are read, each
    // chart holds one curve per zone named by the footprint's number, the cursor moves both feet.
    void window() {
        FakeEngine engine;
        fakeWalk(engine, 42);
        engine.unit = 1;
        TfrmAnalZone w(engine, 42, {});
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));

        QVERIFY(engine.loads.contains(42));
        QCOMPARE(engine.zoneCalls.size(), 14);
        QCOMPARE(engine.zoneCalls.first(), (FakeEngine::ZoneCall{42, 1, 27, 9, 12, 12}));
        QCOMPARE(engine.zoneCalls.at(7).foot, 2);
        QCOMPARE(w.chartView(Foot::Left, 2)->chart()->title(), QStringLiteral("PMoy (KPa)"));
        QCOMPARE(w.chartView(Foot::Right, 3)->chart()->title(), QStringLiteral("Pmax (KPa)"));

        const QList<QAbstractSeries*> series = w.chartView(Foot::Left, 0)->chart()->series();
        QCOMPARE(series.size(), 8); // seven zones and the cursor
        auto* first = qobject_cast<QLineSeries*>(series.first());
        // Listed by zone number: zone 1 of the left foot is its rectangle 2 (columns 21-32, rows 27-38).
        QCOMPARE(first->name(), QStringLiteral("1"));
        QCOMPARE(first->count(), 12);
        // Force from surface (12 × 12 cm²) and mean pressure (kPa) of image 1: S × p × 0.1.
        QVERIFY(qAbs(first->at(0).y() - 144 * (27 + 1) * 0.1) < 1e-6);
        QCOMPARE(first->color(), QColor(255, 0, 0));
        QCOMPARE(engine.zoneCalls.at(1), (FakeEngine::ZoneCall{42, 1, 27, 21, 12, 12}));

        // Dragging handle 2 of the left foot to the right recomputes that foot only.
        FootPanel* panel = w.footPanel(Foot::Left);
        const QPoint h2 = w.layout(Foot::Left).handle(2);
        engine.zoneCalls.clear();
        QTest::mousePress(panel, Qt::LeftButton, {}, h2);
        QMouseEvent move(QEvent::MouseMove, QPointF(h2 + QPoint(15, 0)), QPointF(panel->mapToGlobal(h2)),
                         Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(panel, &move);
        QTest::mouseRelease(panel, Qt::LeftButton, {}, h2 + QPoint(15, 0));
        QCOMPARE(w.layout(Foot::Left).handle(3).x(), h2.x() + 15);
        QCOMPARE(engine.zoneCalls.size(), 7);
        QVERIFY(std::all_of(engine.zoneCalls.begin(), engine.zoneCalls.end(),
                            [](const FakeEngine::ZoneCall& c) { return c.foot == 1; }));

        // The cursor on the left force chart: image under the mouse, both feet drawn at it.
        QChartView* view = w.chartView(Foot::Left, 0);
        const QPointF at = view->chart()->mapToPosition(QPointF(7, 0));
        engine.draws.clear();
        QTest::mousePress(view->viewport(), Qt::LeftButton, {}, view->mapFromScene(at));
        QCOMPARE(w.currentImage(), 7);
        QCOMPARE(engine.draws.size(), 2);
        QCOMPARE(engine.draws[0].image, 7);
        QCOMPARE(engine.draws[1].foot, 2);
        // Left of the first image: image 1.
        QTest::mousePress(view->viewport(), Qt::LeftButton, {}, QPoint(1, 40));
        QCOMPARE(w.currentImage(), 1);
    }

    void unloadableMeasurement() {
        FakeEngine engine;
        TfrmAnalZone w(engine, 99, {});
        QCOMPARE(w.curves(Foot::Left).result, -1);
        QCOMPARE(w.currentImage(), 1);
    }

    void printedPage() {
        FakeEngine engine;
        fakeWalk(engine, 5);
        TfrmAnalZone w(engine, 5,
                       {QStringLiteral("Cabinet Hélène O'Brien"), QStringLiteral("3 rue de l'Église"),
                        QStringLiteral("01 02 03 04 05"), QStringLiteral("DUPRÉ Jérôme"),
                        QStringLiteral("72,5"), QStringLiteral("178"), QStringLiteral("43"), QString(),
                        QString(), QStringLiteral("41")});
        w.show();
        QTemporaryDir dir;
        const QString pdf = dir.filePath(QStringLiteral("zones.pdf"));
        QVERIFY(w.printToPdf(pdf));
#ifdef PELTA_PDFTOTEXT
        QProcess p;
        p.start(QStringLiteral(PELTA_PDFTOTEXT), {pdf, QStringLiteral("-")});
        QVERIFY(p.waitForFinished(20000));
        const QString text = QString::fromUtf8(p.readAllStandardOutput());
        for (const char* expected :
             {"PIED GAUCHE", "PIED DROIT", "Poids :", "72,5", "DUPRÉ Jérôme", "O'Brien"})
            QVERIFY2(text.contains(QString::fromUtf8(expected)), expected);
#endif
    }
};

QTEST_MAIN(TestAppZones)
#include "tst_app_zones.moc"
