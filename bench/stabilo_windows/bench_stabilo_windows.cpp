// The posture windows on a 1024-image posture record, from the export call to the window shown and painted,
// next to the load of the same record (PBLoadData, two copies taken in turn so that every call loads) and
// PBResultPost, measured in the same run.
#include "practice_home.h"

#include <peltabox/peltabox.h>

#include <QApplication>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cstdio>

namespace {

const QString kAlias = QStringLiteral("PELTABENCH");
int32_t posture[2] = {-1, -1};

// The images of a posture record on the 40 × 40 plate (kind 8): two feet whose load shifts slowly.
std::vector<uint8_t> postureImages(int images) {
    std::vector<uint8_t> all = stabtest::standingImages(40, 40, images);
    for (int k = 0; k < images; ++k)
        for (int i = 0; i < 40 * 40; i += 40 + (k % 5))
            all[static_cast<size_t>(k) * 1600 + static_cast<size_t>(i)] =
                static_cast<uint8_t>(all[static_cast<size_t>(k) * 1600 + static_cast<size_t>(i)] / 2);
    return all;
}

void BM_LoadDataPosture(benchmark::State& state) {
    std::vector<uint8_t> buffer(1024 * 1600);
    int turn = 0;
    for (auto _ : state)
        benchmark::DoNotOptimize(PBLoadData(posture[turn++ & 1], buffer.data()));
}

void BM_ResultPost(benchmark::State& state) {
    PBPostureParameters p;
    int turn = 0;
    for (auto _ : state)
        benchmark::DoNotOptimize(PBResultPost(posture[turn++ & 1], &p));
}

// Shown without a modal loop (the bench gives PBInit no window), painted, then closed.
void BM_Stabilogram(benchmark::State& state) {
    int turn = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(PBStabilo("Stabilogramme", posture[turn++ & 1], 1));
        QCoreApplication::processEvents();
        PBStabiloClose();
    }
}

void BM_Spectrum(benchmark::State& state) {
    int turn = 0;
    for (auto _ : state) {
        PBLoadData(posture[turn++ & 1], nullptr);
        PBGraphFFT("Spectre");
        QCoreApplication::processEvents();
        PBShowDlgbox(PB_WINDOW_SPECTRUM, 0);
    }
}

void BM_Comparison(benchmark::State& state) {
    int turn = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(PBPostComp("Fermés", "Ouverts", posture[turn & 1], posture[(turn + 1) & 1]));
        ++turn;
        QCoreApplication::processEvents();
    }
}

BENCHMARK(BM_LoadDataPosture)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ResultPost)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Stabilogram)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Spectrum)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Comparison)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("DISPLAY")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QTemporaryDir home;
    qputenv("PELTA_HOME", home.path().toUtf8());
    stabtest::createPracticeHome(home.path(), kAlias);
    PBCheckDBVersion(kAlias.toUtf8().constData(), 1);
    const int32_t started = PBInit(nullptr, nullptr, kAlias.toUtf8().constData(), PB_INIT_POPUP_MENUS);
    if (started != 1 && started != -5) {
        std::fprintf(stderr, "PBInit: %d\n", started);
        return 1;
    }
    const std::vector<uint8_t> images = postureImages(1024);
    for (int i = 0; i < 2; ++i) {
        posture[i] = PBAppendRecord(2, 1024, 10, 8, 70.0, images.data(), static_cast<int32_t>(images.size()));
        if (posture[i] <= 0) {
            std::fprintf(stderr, "record: %d\n", posture[i]);
            return 1;
        }
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    PBExit();
    return 0;
}
