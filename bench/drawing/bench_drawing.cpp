// Speed of the pictures: the normal picture of a 64 × 64 image into 800 × 800 with stamped cells against one
// QPainter shape per cell (measured in the same run), and the contact picture over 200 images.
#include <pictures.h>
#include <plate/thresholds.h>
#include <results/results.h>

#include <QGuiApplication>

#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>

using namespace pelta::engine;

namespace {

// A 64 × 64 measurement with two smooth footprints, `images` recorded images (dynamic: two feet).
TAcqui makeRecord(uint8_t kind, int images) {
    // Each image k moves the footprints down by k % 20 rows and shifts the sine's phase by k, so
    // neighbouring images differ.
    TAcqui m;
    m.Kind = kind;
    m.Plate.kind = 9;
    m.Plate.columns = m.Plate.rows = 64;
    m.Plate.pitchX = m.Plate.pitchY = 6;
    m.Plate.recomputeSensorCount();
    m.DimImage = m.Plate.sensorCount;
    m.NbImages = static_cast<uint16_t>(images);
    m.Images.assign(m.expectedStreamSize(), 0);
    m.Loaded = true;
    m.Threshold = 5; // the threshold of plate kind 9
    for (int k = 0; k < images; ++k)
        for (int r = 0; r < 64; ++r)
            for (int c = 0; c < 64; ++c) {
                // c % 32 repeats the pattern in each half, centring one footprint on column 16 and
                // one on column 48; at r = 32, k = 0 and c = 16, dx = dy = 0 and v = 255 × (0.6 +
                // 0.4 sin 9.6) ≈ 135.
                const double dx = (c % 32 - 16) / 7.0, dy = (r - 32 - (k % 20)) / 22.0;
                const double v = 255 * std::exp(-(dx * dx + dy * dy)) * (0.6 + 0.4 * std::sin(r * 0.3 + k));
                m.image(k)[r * 64 + c] = static_cast<uint8_t>(std::max(0.0, v));
            }
    // Called only once every image is filled, so the maxima cover all of them.
    m.calcMaxImages();
    return m;
}

struct Context {
    ColourTable colours;
    DrawingState state;
    ForceViewState view;
    PictureContext ctx;
    // Writes through options land in ctx.options, the options every render reads.
    DisplayOptions& options = ctx.options; // the pictures' own options
    Context(int smoothing) {
        options.smoothing = static_cast<uint8_t>(smoothing);
        options.showOverlays = false;
        // ctx keeps the addresses of this object's own members, so a Context must stay where it is
        // built while pictures are drawn.
        ctx.colours = &colours;
        ctx.state = &state;
        ctx.forceView = &view;
        // The same threshold as the records built by makeRecord.
        ctx.threshold = 5;
    }
};

void normalPicture(benchmark::State& state, CellDrawing cells) {
    // state.range(0) is the smoothing, one of the Arg values registered below.
    Context c(static_cast<int>(state.range(0)));
    const TAcqui m = makeRecord(kStatic, 1);
    for (auto _ : state) {
        QImage img = renderNormal(c.ctx, m, 0, kFrameCross, QSize(800, 800), cells);
        benchmark::DoNotOptimize(img.constBits());
    }
}

void BM_NormalStamped(benchmark::State& s) {
    normalPicture(s, CellDrawing::Stamped);
}
void BM_NormalPlain(benchmark::State& s) {
    normalPicture(s, CellDrawing::Plain);
}

// The plain drawing's time over the stamped drawing's, both measured in this run (the goal at smoothing 8 is
// at least 10).
void BM_StampedSpeedup(benchmark::State& state) {
    // Each iteration times the plain and the stamped drawing of the same image back to back; the
    // counter is the sum of plain times over the sum of stamped times, so 40 ms against 4 ms gives
    // 10, and 0 if nothing stamped was measured.
    Context c(static_cast<int>(state.range(0)));
    const TAcqui m = makeRecord(kStatic, 1);
    using Clock = std::chrono::steady_clock;
    double plain = 0, stamped = 0;
    for (auto _ : state) {
        auto t0 = Clock::now();
        QImage a = renderNormal(c.ctx, m, 0, kFrameCross, QSize(800, 800), CellDrawing::Plain);
        auto t1 = Clock::now();
        QImage b = renderNormal(c.ctx, m, 0, kFrameCross, QSize(800, 800), CellDrawing::Stamped);
        auto t2 = Clock::now();
        benchmark::DoNotOptimize(a.constBits());
        benchmark::DoNotOptimize(b.constBits());
        plain += std::chrono::duration<double>(t1 - t0).count();
        stamped += std::chrono::duration<double>(t2 - t1).count();
    }
    state.counters["plain_over_stamped"] = stamped > 0 ? plain / stamped : 0;
}

void BM_ContactPicture(benchmark::State& state) {
    Context c(0);
    // Foot is set to 1 on the 200-image dynamic record before the contact picture is drawn.
    TAcqui m = makeRecord(kDynamic, 200);
    m.Foot = 1;
    for (auto _ : state) {
        QImage img = renderPicture(c.ctx, m, 0, kFrameNone, kModeContact, QSize(800, 800));
        benchmark::DoNotOptimize(img.constBits());
    }
}

} // namespace

BENCHMARK(BM_NormalStamped)->Arg(0)->Arg(2)->Arg(4)->Arg(8)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_NormalPlain)->Arg(0)->Arg(2)->Arg(4)->Arg(8)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StampedSpeedup)->Arg(0)->Arg(8)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ContactPicture)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
