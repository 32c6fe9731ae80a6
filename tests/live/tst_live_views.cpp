// The live views on the simulated plates: where the trace puts a centre of pressure and when it warns, the
// electro-stabilogram's deviations and alarms, the maintenance grid's raw values and selection, and the
// engine kept busy (no run, no exit) exactly while a view reads.
#include "test_home.h"

#include <acquisition.h>
#include <colour_table.h>
#include <drawing_settings.h>
#include <electro_window.h>
#include <live_geometry.h>
#include <live_trace_window.h>
#include <peltabox/peltabox.h>
#include <sensor_grid_window.h>
#include <session/engine_session.h>

#include <QApplication>
#include <QChart>
#include <QChartView>
#include <QDir>
#include <QLabel>
#include <QLineSeries>
#include <QPushButton>
#include <QSpinBox>
#include <QTableWidget>
#include <QTest>
#include <QTimer>

using namespace pelta::engine;
using namespace pelta::engine::windows;
using acqtest::Home;
using pelta::engine::acquisition::Acquisition;

Q_DECLARE_METATYPE(pelta::engine::windows::TraceWarning)

namespace {

Acquisition& acq() {
    return Acquisition::instance();
}

Home sensorMat(const QString& extraDevice = {}) {
    qputenv("SENSOLINK_DEVICE", ("simulated" + extraDevice).toUtf8());
    return acqtest::makeHome(QStringLiteral("USB"), QStringLiteral("VYR4848S"),
                             {QStringLiteral("sensolink")});
}

// Polls `ready` every 20 ms while the window's reading loop runs, then runs `then` once.
void whenReady(QObject* context, std::function<bool()> ready, std::function<void()> then) {
    auto* poll = new QTimer(context);
    poll->setInterval(20);
    QObject::connect(poll, &QTimer::timeout, context,
                     [poll, ready = std::move(ready), then = std::move(then)] {
                         if (!ready()) return;
                         poll->stop();
                         poll->deleteLater();
                         then();
                     });
    poll->start();
}

// The window as it looks, kept with the test run's pictures.
void saveScreenshot(QWidget& w, const char* name) {
    const QString dir = QDir(qEnvironmentVariable("PELTA_TEST_TMP", QDir::tempPath()))
                            .filePath(QStringLiteral("screenshots"));
    QDir().mkpath(dir);
    w.grab().save(QDir(dir).filePath(QLatin1String(name)));
}

} // namespace

class TestLiveViews : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() {
        acqtest::installEngine();
        qunsetenv("SENSOLINK_CONFIG");
    }
    void cleanup() {
        acq().endLiveView();
        EngineSession::instance().load();
    }

    void tracePoints() {
        // Column 10 of a 48-column plate in a 480-pixel trace: 10 x 10 + 5.
        QCOMPARE(tracePoint(10, 0, 480, 480, 48, 48), QPoint(105, 5));
        QCOMPARE(tracePoint(0, 47, 480, 240, 48, 48), QPoint(5, 238)); // fy = 5: 47 x 5 + 2.5, rounded
        QCOMPARE(tracePoint(3, 3, 100, 100, 0, 0), QPoint());          // no plate: nothing placed
    }

    void traceWarnings_data() {
        QTest::addColumn<QPoint>("point");
        QTest::addColumn<TraceWarning>("warning");
        QTest::newRow("on the left edge") << QPoint(100, 150) << TraceWarning::None;
        QTest::newRow("one pixel left") << QPoint(99, 150) << TraceWarning::Left;
        QTest::newRow("on the right edge") << QPoint(200, 150) << TraceWarning::None;
        QTest::newRow("right") << QPoint(201, 150) << TraceWarning::Right;
        QTest::newRow("above") << QPoint(150, 99) << TraceWarning::Up;
        QTest::newRow("below") << QPoint(150, 201) << TraceWarning::Down;
        QTest::newRow("left and above: the side first") << QPoint(99, 99) << TraceWarning::Left;
    }
    void traceWarnings() {
        QFETCH(QPoint, point);
        QFETCH(TraceWarning, warning);
        const TargetRect target = targetFromCorners(QPoint(200, 200), QPoint(100, 100));
        QCOMPARE(traceWarning(point, target), warning);
    }

    void electroArithmetic() {
        QCOMPARE(electroScans(40), 1);
        QCOMPARE(electroScans(1), 40);
        QCOMPARE(electroScans(20), 21);
        QVERIFY(deviationAlarm(1.5, 1, 1));
        QVERIFY(deviationAlarm(-1.5, 1, 1));
        QVERIFY(!deviationAlarm(1.0, 1, 1));  // on the limit
        QVERIFY(!deviationAlarm(-1.5, 1, 0)); // a zero limit never alarms
        QVERIFY(!deviationAlarm(100, 0, 0));
    }

    // The trace reads the mat until "&Fermer": points in the colour of the gait line, the engine busy
    // meanwhile and idle again afterwards; a point outside the target shows its warning in red.
    void liveTraceReadsTheMat() {
        const Home h = sensorMat();
        QCOMPARE(acqtest::startEngine(h), 1);
        TfmLive w;
        w.resize(900, 600);
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        int createWhileReading = 0, exitWhileReading = 0, liveWhileReading = 0;
        QColor firstColour;
        bool warned = false;
        QSize traceSize, roomSize;
        QTimer::singleShot(0, &w, [&] { w.startButton()->click(); });
        whenReady(
            &w, [&] { return w.pointCount() >= 5; },
            [&] {
                firstColour = w.lastColour();
                createWhileReading = acq().create(0, 70, nullptr);
                exitWhileReading = session().exit();
                liveWhileReading = PBLive();
                traceSize = w.trace()->size();
                roomSize = w.trace()->parentWidget()->size();
                saveScreenshot(w, "live_trace.png");
                // A target far from the feet: the next point warns.
                w.setLimits({0, 0, 2, 2});
                const int seen = w.pointCount();
                whenReady(
                    &w, [&w, seen] { return w.pointCount() > seen; },
                    [&] {
                        warned = !w.warning(TraceWarning::Right)->isHidden() ||
                                 !w.warning(TraceWarning::Down)->isHidden();
                        QCOMPARE(w.lastColour(), QColor(255, 0, 0));
                        w.closeButton()->click();
                    });
            });
        QTimer::singleShot(20000, &w, [&w] { w.done(99); });
        QCOMPARE(w.exec(), 1);
        QCOMPARE(firstColour, drawingSettings(session()).colours.color(31));
        // The trace has the proportions of the plate's sensing surface, as large as its room allows: a
        // sway moves as far on the screen sideways as forwards.
        const TPlate& plate = session().currentPlate;
        const double plateRatio =
            (plate.columns * double(plate.pitchX)) / (plate.rows * double(plate.pitchY));
        const double drawnRatio = double(traceSize.width()) / traceSize.height();
        QVERIFY2(qAbs(drawnRatio - plateRatio) <=
                     plateRatio * (1.0 / traceSize.width() + 1.0 / traceSize.height()),
                 qPrintable(QStringLiteral("trace %1 x %2 for a plate %3 x %4 sensors")
                                .arg(traceSize.width())
                                .arg(traceSize.height())
                                .arg(plate.columns)
                                .arg(plate.rows)));
        QVERIFY(traceSize.width() == roomSize.width() || traceSize.height() == roomSize.height());
        QCOMPARE(createWhileReading, -3);
        QCOMPARE(exitWhileReading, -1);
        QCOMPARE(liveWhileReading, int(PB_LIVE_BUSY));
        QVERIFY(warned);
        QVERIFY(!w.running());
        QVERIFY(!acq().liveViewRunning());
        QVERIFY(acq().flags.stopRequested);
        QVERIFY(session().idle());
        QVERIFY(session().initialised()); // the refused exit closed nothing
        QCOMPARE(session().exit(), 1);
    }

    // Dragging on the trace sets the target rectangle; the reading holds while the rectangle is drawn.
    void targetRectangleIsDragged() {
        TfmLive w;
        w.resize(900, 600);
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        QTest::mousePress(w.trace(), Qt::LeftButton, {}, QPoint(150, 160));
        QVERIFY(acq().flags.paused);
        QMouseEvent move(QEvent::MouseMove, QPointF(50, 60), w.trace()->mapToGlobal(QPointF(50, 60)),
                         Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(w.trace(), &move);
        QTest::mouseRelease(w.trace(), Qt::LeftButton, {}, QPoint(50, 60));
        QVERIFY(w.limitsSet());
        QCOMPARE(w.limits().left, 50);
        QCOMPARE(w.limits().top, 60);
        QCOMPARE(w.limits().right, 150);
        QCOMPARE(w.limits().bottom, 160);
        QVERIFY(!acq().flags.paused);
        // With limits set a press starts no new rectangle; "RAZ &limites" forgets them.
        QTest::mousePress(w.trace(), Qt::LeftButton, {}, QPoint(10, 10));
        QVERIFY(!acq().flags.paused);
        QTest::mouseRelease(w.trace(), Qt::LeftButton, {}, QPoint(10, 10));
        w.clearLimitsButton()->click();
        QVERIFY(!w.limitsSet());
    }

    // The deviations shift through the history; a chart alarms past a non-zero limit only.
    void electroDeviationsAndAlarms() {
        TfmElectro w(5);
        QCOMPARE(w.series(TfmElectro::kAnteroPosterior)->count(), 5);
        QCOMPARE(w.upperLimit(TfmElectro::kLateral), 1.0);
        w.addDeviation(1.5, 0.2);
        w.addDeviation(-0.5, -2.0);
        QLineSeries* ap = w.series(TfmElectro::kAnteroPosterior);
        QCOMPARE(ap->at(4).y(), -0.5);
        QCOMPARE(ap->at(3).y(), 1.5);
        QCOMPARE(ap->at(2).y(), 0.0);
        QVERIFY(!w.inAlarm(TfmElectro::kAnteroPosterior));
        QVERIFY(w.inAlarm(TfmElectro::kLateral)); // -2 below minus the lower limit
        QCOMPARE(w.chartView(TfmElectro::kLateral)->chart()->backgroundBrush().color(), w.alarmColour());
        w.setLimits(TfmElectro::kLateral, 0, 0);
        w.addDeviation(0, -30);
        QVERIFY(!w.inAlarm(TfmElectro::kLateral));
        QCOMPARE(w.chartView(TfmElectro::kLateral)->chart()->backgroundBrush().color(), QColor(Qt::white));
        w.resetTo(QPointF(3, 4));
        QCOMPARE(w.reference(), QPointF(3, 4));
        for (int i = 0; i < 5; ++i)
            QCOMPARE(ap->at(i).y(), 0.0);
        // Speed 40 averages one read per frame, speed 1 forty; typed speeds are ignored.
        w.speedSpin()->setValue(40);
        QCOMPARE(w.scans(), 1);
        w.speedSpin()->setValue(1);
        QCOMPARE(w.scans(), 40);
        QTest::keyClicks(w.speedSpin(), QStringLiteral("7"));
        QCOMPARE(w.speedSpin()->value(), 1);
    }

    // The electro-stabilogram reads the mat from a reference point taken at the start: a patient standing
    // still stays near it; the settings' averaging is the same afterwards.
    void electroReadsTheMat() {
        const Home h = sensorMat();
        QCOMPARE(acqtest::startEngine(h), 1);
        const int nbScan = session().settings.nbScan;
        TfmElectro w(50);
        w.speedSpin()->setValue(39);
        w.show();
        int busy = 0;
        double largest = 0;
        QTimer::singleShot(0, &w, [&] { w.startButton()->click(); });
        whenReady(
            &w, [&] { return w.frames() >= 10; },
            [&] {
                busy = acq().create(0, 70, nullptr);
                for (int c : {0, 1})
                    for (const QPointF& p : w.series(c)->points())
                        largest = qMax(largest, qAbs(p.y()));
                saveScreenshot(w, "live_electro.png");
                w.closeButton()->click();
            });
        QTimer::singleShot(20000, &w, [&w] { w.done(99); });
        QCOMPARE(w.exec(), 1);
        QCOMPARE(busy, -3);
        QVERIFY(w.reference() != QPointF(0, 0));
        QVERIFY2(largest < 3.0, qPrintable(QString::number(largest))); // sway of a standing patient
        QCOMPARE(session().settings.nbScan, nbScan);
        QVERIFY(!acq().liveViewRunning());
        QVERIFY(session().idle());
    }

    // A plate that cannot be read ends the run at once, without a message, the window staying open; a
    // board that stops answering ends it with the message.
    void runsThatCannotRead() {
        {
            TfmLive w; // no engine started: no plate to read
            w.show();
            w.startButton()->click();
            QVERIFY(!w.running());
            QVERIFY(w.startButton()->isEnabled());
            QVERIFY(w.isVisible());
            QCOMPARE(w.pointCount(), 0);
        }
        const Home h =
            acqtest::makeHome(QStringLiteral("PCI"), QStringLiteral("SL40"), {QStringLiteral("platestub")});
        acqtest::configureStub(h.dir, QStringLiteral("standing"), 100, 300);
        QCOMPARE(acqtest::startEngine(h), 1);
        // From now on the board cannot be initialised again.
        acqtest::configureStub(h.dir, QStringLiteral("no such scene"), 100, 1);
        TfmLive w;
        w.show();
        QTimer::singleShot(20000, &w, [&w] { w.done(99); });
        w.startButton()->click(); // returns when the mat stops answering
        QVERIFY(!w.running());
        QVERIFY(w.isVisible());
        QVERIFY(session().idle());
        QVERIFY(acqtest::readLog(h).contains(QStringLiteral("Message : La plate-forme ne répond plus !")));
    }

    // The maintenance grid shows the mat's raw values (empty cells for 0) and toggles a sensor's selection;
    // other plates get the message and an empty grid.
    void maintenanceGrid() {
        const Home h = sensorMat();
        QCOMPARE(acqtest::startEngine(h), 1);
        {
            TfmSelSensor w;
            QVERIFY(w.reading());
            QVERIFY(acq().liveViewRunning());
            QVERIFY(w.refresh());
            int filled = 0;
            for (int r = 0; r < TfmSelSensor::kSide; ++r)
                for (int c = 0; c < TfmSelSensor::kSide; ++c) {
                    const QString t = w.grid()->item(r, c)->text();
                    if (t.isEmpty()) continue;
                    ++filled;
                    const int v = t.toInt();
                    QVERIFY2(v >= 1 && v <= 255, qPrintable(t));
                }
            QVERIFY(filled > 20); // two feet standing
            w.grid()->cellClicked(3, 5);
            QCOMPARE(w.mask()[3 * 48 + 5], uint8_t(1));
            w.grid()->cellClicked(3, 5);
            QCOMPARE(w.mask()[3 * 48 + 5], uint8_t(0));
            w.show();
            w.okButton()->click();
            QCOMPARE(w.result(), int(QDialog::Accepted));
            QVERIFY(!w.reading());
            QVERIFY(!acq().liveViewRunning());
        }
        QCOMPARE(session().exit(), 1);
        EngineSession::instance().load();

        const Home stub =
            acqtest::makeHome(QStringLiteral("PCI"), QStringLiteral("SL40"), {QStringLiteral("platestub")});
        acqtest::configureStub(stub.dir, QStringLiteral("standing"));
        QCOMPARE(acqtest::startEngine(stub), 1);
        TfmSelSensor w;
        QVERIFY(!w.reading());
        QVERIFY(acqtest::readLog(stub).contains(QStringLiteral("Message : Uniquement pour Pelta")));
        for (int r = 0; r < TfmSelSensor::kSide; ++r)
            for (int c = 0; c < TfmSelSensor::kSide; ++c)
                QVERIFY(w.grid()->item(r, c)->text().isEmpty());
    }

    // The exports refuse to open a view while the plate is taken.
    void exportsRefuseABusyPlate() {
        const Home h = sensorMat();
        QCOMPARE(acqtest::startEngine(h), 1);
        QCOMPARE(acq().startContinuous(), 1);
        QCOMPARE(PBLive(), int(PB_LIVE_BUSY));
        QCOMPARE(PBElectroPosturo(100), int(PB_LIVE_BUSY));
        QCOMPARE(PBSavWizard(), int(PB_LIVE_BUSY));
        QCOMPARE(acq().stopContinuous(), 1);
    }
};

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    TestLiveViews test;
    return QTest::qExec(&test, argc, argv);
}
#include "tst_live_views.moc"
