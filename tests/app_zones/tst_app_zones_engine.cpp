// The zone window on the real engine: a stored walking record of the 40 × 40 plate, whose zones the test
// counts with its own code, and a picture of the window.
#include "engine_api.h"
#include "peltabox/peltabox.h"
#include "practice_setup.h"
#include "schema/locations.h"

#include <foot_panel.h>
#include <zone_curves.h>
#include <zone_layout.h>
#include <zone_window.h>

#include <QApplication>
#include <QChart>
#include <QChartView>
#include <QDir>
#include <QFile>
#include <QLineSeries>
#include <QTest>

using namespace pelta;
using namespace pelta::zones;

namespace {
constexpr int kSide = 40;   // plate kind 8: 40 × 40 sensors of 10 mm, 1 cm² each
constexpr int kPerFoot = 6; // images of each foot

// Image k of a foot: a footprint-like block of loaded sensors (well above any threshold) that grows with k.
QByteArray footImage(int foot, int k) {
    QByteArray image(kSide * kSide, '\0');
    const int c0 = foot == 1 ? 10 : 12;
    for (int row = 2; row < 36; ++row)
        for (int col = c0; col < c0 + 14 + (row % 5); ++col)
            if ((row + col + k) % 7 != 0) image[row * kSide + col] = char(80 + (row * 3 + col + k) % 100);
    return image;
}

// Loaded sensors of image k of a foot inside a 1-based rectangle.
int loadedSensors(int foot, int k, const SensorRect& r) {
    const QByteArray image = footImage(foot, k);
    int n = 0;
    for (int row = r.firstRow - 1; row < r.firstRow - 1 + r.rowCount; ++row)
        for (int col = r.firstColumn - 1; col < r.firstColumn - 1 + r.columnCount; ++col)
            if (quint8(image[row * kSide + col]) > 0) ++n;
    return n;
}
} // namespace

class TestAppZonesEngine : public QObject {
    Q_OBJECT

private slots:
    void zonesOfAStoredWalk() {
        const QString home = QDir(qEnvironmentVariable("PELTA_TEST_TMP", QDir::tempPath()))
                                 .filePath(QStringLiteral("app/zones-home"));
        QDir(home).removeRecursively();
        qputenv("PELTA_HOME", QFile::encodeName(home));
        QString error;
        QVERIFY2(ensurePracticeHome(home, &error), qPrintable(error));
        std::unique_ptr<EngineApi> engine = createPeltaboxEngine();
        QVERIFY(engine->checkDbVersion(QString::fromLatin1(schema::kMainAlias), true) >= 0);
        const int started = engine->init(nullptr, QString::fromLatin1(schema::kMainAlias), 0);
        QVERIFY2(started > 0 || started == -5, qPrintable(QString::number(started)));

        QByteArray images;
        for (int foot = 1; foot <= 2; ++foot)
            for (int k = 0; k < kPerFoot; ++k)
                images += footImage(foot, k);
        const int id =
            PBAppendRecord(1, 2 * kPerFoot, 100, 8, 70.0,
                           reinterpret_cast<const uint8_t*>(images.constData()), int32_t(images.size()));
        QVERIFY2(id > 0, qPrintable(QString::number(id)));
        // Another measurement is current when the window opens: the window makes its own current.
        const int other = PBAppendRecord(
            1, 2, 100, 8, 70.0, reinterpret_cast<const uint8_t*>(images.constData()), kSide * kSide * 2);
        QVERIFY(other > 0);
        QVERIFY(engine->loadData(other) > 0);

        TfrmAnalZone window(*engine, id, {});
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        for (Foot foot : {Foot::Left, Foot::Right}) {
            const FootCurves& curves = window.curves(foot);
            QCOMPARE(curves.result, kPerFoot);
            const ZoneLayout& layout = window.layout(foot);
            for (int i = 1; i <= ZoneLayout::kZones; ++i) {
                const ZoneCurve& zone = curves.zones[size_t(i - 1)];
                const SensorRect r = layout.sensorRectangle(i, window.footPanel(foot)->size(), kSide, kSide);
                for (int k = 0; k < kPerFoot; ++k) {
                    const int n = loadedSensors(int(foot), k, r);
                    // Fewer than 4 loaded sensors give a surface but no pressures.
                    QCOMPARE(zone.surface[k], double(n));
                    QCOMPARE(zone.force[k], zoneForce(zone.surface[k], zone.meanPressure[k], 0));
                    if (n >= 4) QVERIFY(zone.meanPressure[k] > 0);
                }
            }
        }
        // The curves are those of the window's charts.
        auto* series = qobject_cast<QLineSeries*>(window.chartView(Foot::Right, 1)->chart()->series().at(2));
        QCOMPARE(series->name(), QStringLiteral("3"));
        QCOMPARE(series->count(), kPerFoot);
        QCOMPARE(series->at(4).y(), window.curves(Foot::Right).zones[2].surface[4]);

        window.setCurrentImage(4);
        const QString dir = QDir(qEnvironmentVariable("PELTA_TEST_TMP", QDir::tempPath()))
                                .filePath(QStringLiteral("screenshots"));
        QDir().mkpath(dir);
        QVERIFY(window.grab().save(QDir(dir).filePath(QStringLiteral("zone_analysis.png"))));

        // The curves of a measurement that is not the current one are its own: the adapter makes it current.
        const FootCurves shown = window.curves(Foot::Left);
        QVERIFY(engine->loadData(other) > 0);
        const FootCurves again = computeFootCurves(*engine, id, window.layout(Foot::Left),
                                                   window.footPanel(Foot::Left)->size(), kSide, kSide, 0);
        QCOMPARE(again.result, kPerFoot);
        for (int i = 0; i < ZoneLayout::kZones; ++i)
            QCOMPARE(again.zones[size_t(i)].surface, shown.zones[size_t(i)].surface);
        engine->exit();
    }
};

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    TestAppZonesEngine test;
    return QTest::qExec(&test, argc, argv);
}
#include "tst_app_zones_engine.moc"
