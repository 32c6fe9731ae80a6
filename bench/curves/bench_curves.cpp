// The curve windows next to the loads and drawings they start with, measured in the same run, on walks of
// 1000 images (500 per foot) of the 40 × 40 plate, stored compressed:
// - PBGraphDynAdd of one walk (the window prepared again each time) beside PBLoadData of the same walk
//   (two copies taken in turn, so that every call loads);
// - a kind switch of the comparison window holding four walks beside four PBLoadData;
// - opening (and closing) the left/right window beside PBLoadData;
// - a cursor move of the left/right window, painted, beside two PBDraw of the plate pictures.
#include <drawing_records.h>
#include <graph_dyn_lr_window.h>
#include <graph_dyn_window.h>
#include <peltabox/peltabox.h>
#include <window_numbers.h>
#include <window_registry.h>

#include <QApplication>
#include <QTemporaryDir>
#include <QWidget>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <vector>

using namespace pelta::engine;
using namespace pelta::engine::windows;

namespace {

const QString kAlias = QStringLiteral("PELTABENCHCURVES");
int32_t walks[2] = {-1, -1};
constexpr int kImages = 1000;

void BM_LoadData(benchmark::State& state) {
    std::vector<uint8_t> buffer(kImages * 1600);
    int turn = 0;
    for (auto _ : state)
        benchmark::DoNotOptimize(PBLoadData(walks[turn++ & 1], buffer.data()));
}

void BM_GraphDynAdd(benchmark::State& state) {
    int turn = 0;
    for (auto _ : state) {
        state.PauseTiming();
        PBGraphDynInit("Courbes", 0, 0);
        state.ResumeTiming();
        benchmark::DoNotOptimize(PBGraphDynAdd("marche", walks[turn++ & 1]));
    }
}

void BM_LoadDataFour(benchmark::State& state) {
    std::vector<uint8_t> buffer(kImages * 1600);
    int turn = 0;
    for (auto _ : state)
        for (int k = 0; k < 4; ++k)
            benchmark::DoNotOptimize(PBLoadData(walks[turn++ & 1], buffer.data()));
}

void BM_KindSwitchFour(benchmark::State& state) {
    PBGraphDynInit("Courbes", 0, 0);
    for (int k = 0; k < 4; ++k)
        PBGraphDynAdd("marche", walks[k & 1]);
    TfmGraphDyn* w = WindowRegistry::instance().find<TfmGraphDyn>(kWindowDynamicCurves);
    int kind = 0;
    for (auto _ : state) {
        kind = (kind + 1) % 5;
        w->setKind(kind);
    }
}

void BM_LeftRightOpen(benchmark::State& state) {
    int turn = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(PBGraphDynLR(walks[turn++ & 1], 1, 1, "LR", 0));
        state.PauseTiming();
        PBCloseGraphDynLR();
        state.ResumeTiming();
    }
}

void BM_TwoDraws(benchmark::State& state) {
    int image = 1;
    for (auto _ : state) {
        image = image % (kImages / 2) + 1;
        benchmark::DoNotOptimize(PBDraw(walks[0], image, 1, PB_MODE_NORMAL));
        benchmark::DoNotOptimize(PBDraw(walks[0], image, 2, PB_MODE_NORMAL));
    }
}

void BM_LeftRightCursor(benchmark::State& state) {
    PBGraphDynLR(walks[0], 1, 1, "LR", 0);
    auto* w = WindowRegistry::instance().find<TfmGraphDynLR>(kWindowCurvesLeftRight);
    w->setWindowState(Qt::WindowNoState);
    w->resize(1280, 1024);
    QApplication::processEvents();
    int p = 1;
    for (auto _ : state) {
        p = p % (kImages / 2) + 1;
        w->moveCursor(p);
        QApplication::processEvents(); // the panels and the charts paint
    }
    PBCloseGraphDynLR();
}

BENCHMARK(BM_LoadData)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GraphDynAdd)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadDataFour)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_KindSwitchFour)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LeftRightOpen)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TwoDraws)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LeftRightCursor)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QTemporaryDir home;
    qputenv("PELTA_HOME", home.path().toUtf8());
    drawingtest::createPracticeHome(home.path(), kAlias);
    PBCheckDBVersion(kAlias.toUtf8().constData(), 1);
    const int32_t started = PBInit(nullptr, nullptr, kAlias.toUtf8().constData(), PB_INIT_DYNAMIC);
    if (started != 1 && started != -5) {
        std::fprintf(stderr, "PBInit: %d\n", started);
        return 1;
    }
    for (int i = 0; i < 2; ++i) {
        // The simulated steps repeated until each foot holds 500 loaded images.
        const int perStep = 25;
        const TAcqui step = drawingtest::makeDynamic(8, perStep, 41 + static_cast<uint64_t>(i));
        std::vector<uint8_t> images(static_cast<size_t>(kImages) * step.DimImage);
        for (int k = 0; k < kImages; ++k) {
            const int foot = k < kImages / 2 ? 0 : 1;
            const int source = foot * perStep + (k % (kImages / 2)) % perStep;
            std::copy_n(step.image(source), step.DimImage,
                        images.data() + static_cast<size_t>(k) * step.DimImage);
        }
        walks[i] =
            PBAppendRecord(1, kImages, 30, 8, 70.0, images.data(), static_cast<int32_t>(images.size()));
        if (walks[i] <= 0) {
            std::fprintf(stderr, "record: %d\n", walks[i]);
            return 1;
        }
    }
    QWidget target;
    target.resize(400, 400);
    PBInitDraw(&target, 0, 0, 400, 400);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    PBExit();
    return 0;
}
