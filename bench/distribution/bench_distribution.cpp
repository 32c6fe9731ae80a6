// Speed of the distribution cursor: one move of the cursor (snapping, the eight shares, the pies and the
// cursor lines), and the same move painted, against one pass over the doubled image of a 64 × 64 plate
// (the baseline, measured in the same run).
#include <distribution_shares.h>
#include <distribution_window.h>
#include <doubled_measurement.h>
#include <results/results.h>

#include <QApplication>
#include <QDir>

#include <benchmark/benchmark.h>

#include <cmath>

using namespace pelta::engine;

namespace {

// A static 64 × 64 measurement with two smooth footprints.
TAcqui makeStatic64() {
    TAcqui m;
    m.Kind = kStatic;
    m.Plate.kind = 9;
    m.Plate.columns = m.Plate.rows = 64;
    m.Plate.pitchX = m.Plate.pitchY = 6;
    m.Plate.recomputeSensorCount();
    m.DimImage = m.Plate.sensorCount;
    m.NbImages = 1;
    m.Images.assign(m.expectedStreamSize(), 0);
    m.Loaded = true;
    m.Threshold = 5;
    m.Weight = 70;
    for (int r = 0; r < 64; ++r)
        for (int c = 0; c < 64; ++c) {
            const double dx = (c % 32 - 16) / 7.0, dy = (r - 32) / 22.0;
            const double v = 255 * std::exp(-(dx * dx + dy * dy)) * (0.6 + 0.4 * std::sin(r * 0.3));
            m.image(0)[r * 64 + c] = static_cast<uint8_t>(std::max(0.0, v));
        }
    calcResults(m);
    return m;
}

// Baseline: one pass over the doubled image (its load above the threshold).
void doubledImagePass(benchmark::State& state) {
    const TAcqui m = makeStatic64();
    TAcqui doubled;
    makeDoubledMeasurement(m, 0, doubled);
    for (auto _ : state) {
        TResults whole(doubled);
        whole.computeRegion(0, {1, 1, 128, 128});
        benchmark::DoNotOptimize(whole.Total);
    }
}
BENCHMARK(doubledImagePass)->Unit(benchmark::kMicrosecond);

// The shares alone for a moving cursor (the computation under the window's move).
void sharesOnly(benchmark::State& state) {
    const TAcqui m = makeStatic64();
    TAcqui doubled;
    makeDoubledMeasurement(m, 0, doubled);
    int k = 0;
    for (auto _ : state) {
        ++k;
        const DistributionShares s = computeShares(doubled, 10 + (k * 7) % 100, 5 + (k * 13) % 110);
        benchmark::DoNotOptimize(s.left.topLeft);
    }
}
BENCHMARK(sharesOnly)->Unit(benchmark::kMicrosecond);

void cursorMove(benchmark::State& state, bool painted) {
    const TAcqui m = makeStatic64();
    windows::TfmRepart w;
    w.resize(792, 573);
    w.loadMeasurement(m, 1, 0);
    if (painted) {
        w.show();
        QCoreApplication::processEvents();
    }
    w.pressAt({100, 100});
    int k = 0;
    for (auto _ : state) {
        ++k;
        w.dragTo({60 + (k * 7) % 300, 40 + (k * 13) % 320});
        if (painted) QCoreApplication::processEvents();
        benchmark::DoNotOptimize(w.shares().left.topLeft);
    }
}
BENCHMARK_CAPTURE(cursorMove, handled, false)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(cursorMove, painted, true)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // The window reads the engine session's colours; its practice home is a scratch folder.
    if (qEnvironmentVariableIsEmpty("PELTA_HOME"))
        qputenv("PELTA_HOME",
                QDir::temp().filePath(QStringLiteral("pelta-bench-distribution")).toLocal8Bit());
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
