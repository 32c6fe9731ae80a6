// The zone window's work after a handle is dropped (the curves of the seven zones of one foot, through the
// program's engine adapter), next to the seven bare PBResultZone calls it rests on, measured in the same run
// on a stored walk of the 40 × 40 plate with 500 images per foot.
#include "engine_api.h"
#include "peltabox/peltabox.h"
#include "practice_setup.h"
#include "schema/locations.h"

#include <zone_curves.h>
#include <zone_layout.h>

#include <QApplication>
#include <QByteArray>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>
#include <vector>

using namespace pelta;
using namespace pelta::zones;

namespace {

constexpr int kSide = 40;
constexpr int kPerFoot = 500;
const QSize kPanel(400, 800);

EngineApi* engine = nullptr;
int walk = -1;

// Image k of a foot: a footprint-like block of loaded sensors whose pressures change with k.
QByteArray footImage(int foot, int k) {
    QByteArray image(kSide * kSide, '\0');
    const int c0 = foot == 1 ? 10 : 12;
    for (int row = 2; row < 36; ++row)
        for (int col = c0; col < c0 + 14 + (row % 5); ++col)
            if ((row + col + k) % 7 != 0) image[row * kSide + col] = char(80 + (row * 3 + col + k) % 100);
    return image;
}

void BM_SevenBareResultZone(benchmark::State& state) {
    const ZoneLayout layout = ZoneLayout::initial(kPanel, Foot::Right);
    std::vector<PBResultValues> values(2 * kPerFoot + 2);
    PBLoadData(walk, nullptr); // the measurement is current, as the window makes it
    int written = 0;
    for (auto _ : state) {
        written = 0;
        for (int i = 1; i <= ZoneLayout::kZones; ++i) {
            const SensorRect r = layout.sensorRectangle(i, kPanel, kSide, kSide);
            written += PBResultZone(0, 2, r.firstRow, r.firstColumn, r.rowCount, r.columnCount, values.data(),
                                    static_cast<int32_t>(values.size()));
        }
        benchmark::DoNotOptimize(written);
    }
    state.counters["results"] = written;
}

void BM_SevenZonesAfterDrop(benchmark::State& state) {
    const ZoneLayout layout = ZoneLayout::initial(kPanel, Foot::Right);
    int images = 0;
    for (auto _ : state) {
        const FootCurves curves = computeFootCurves(*engine, walk, layout, kPanel, kSide, kSide, 0);
        images = curves.result;
        benchmark::DoNotOptimize(curves);
    }
    state.counters["images"] = images;
}

BENCHMARK(BM_SevenBareResultZone)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SevenZonesAfterDrop)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QTemporaryDir home;
    qputenv("PELTA_HOME", QFile::encodeName(home.path()));
    QString error;
    if (!ensurePracticeHome(home.path(), &error)) {
        std::fprintf(stderr, "practice home: %s\n", qPrintable(error));
        return 1;
    }
    std::unique_ptr<EngineApi> adapter = createPeltaboxEngine();
    engine = adapter.get();
    engine->checkDbVersion(QString::fromLatin1(schema::kMainAlias), true);
    const int started = engine->init(nullptr, QString::fromLatin1(schema::kMainAlias), 0);
    if (started <= 0 && started != -5) {
        std::fprintf(stderr, "PBInit: %d\n", started);
        return 1;
    }
    QByteArray images;
    for (int foot = 1; foot <= 2; ++foot)
        for (int k = 0; k < kPerFoot; ++k)
            images += footImage(foot, k);
    walk = PBAppendRecord(1, 2 * kPerFoot, 100, 8, 70.0, reinterpret_cast<const uint8_t*>(images.constData()),
                          static_cast<int32_t>(images.size()));
    if (walk <= 0) {
        std::fprintf(stderr, "PBAppendRecord: %d\n", walk);
        return 1;
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    engine->exit();
    return 0;
}
