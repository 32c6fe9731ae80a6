// The stabilometry exports next to the loads they start with, measured in the same run:
// - PBCalculPost on a 60 s, 100 Hz coupled record (300 images of the 48 × 48 mat, 6000 force samples), which
//   reloads the record, beside PBLoadDataPost loading the same record (two copies taken in turn, so that
//   every call loads);
// - PBResultPost on a 1024-image posture record beside PBLoadData loading it the same way.
#include "practice_home.h"

#include <peltabox/peltabox.h>

#include <simulation/standing_scene.h>

#include <QCoreApplication>
#include <QDir>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>

namespace {

const QString kAlias = QStringLiteral("PELTABENCH");
int32_t coupled[2] = {-1, -1};
int32_t posture[2] = {-1, -1};

std::vector<std::pair<double, double>> sway(int rate, int count) {
    pelta::sim::StandingParams p;
    p.frequency = rate;
    p.driftMm = 5;
    pelta::sim::StandingScene scene({48, 48, 8, 8}, p);
    std::vector<std::pair<double, double>> xy(static_cast<size_t>(count));
    for (int k = 0; k < count; ++k)
        scene.swayAt(k, xy[static_cast<size_t>(k)].first, xy[static_cast<size_t>(k)].second);
    return xy;
}

// The images of a posture record on the 40 × 40 plate (kind 8): two feet whose load shifts slowly.
std::vector<uint8_t> postureImages(int images) {
    std::vector<uint8_t> all = stabtest::standingImages(40, 40, images);
    for (int k = 0; k < images; ++k)
        for (int i = 0; i < 40 * 40; i += 40 + (k % 5))
            all[static_cast<size_t>(k) * 1600 + static_cast<size_t>(i)] =
                static_cast<uint8_t>(all[static_cast<size_t>(k) * 1600 + static_cast<size_t>(i)] / 2);
    return all;
}

void BM_LoadDataPost(benchmark::State& state) {
    std::vector<uint8_t> buffer(6000 * 32);
    int turn = 0;
    for (auto _ : state)
        benchmark::DoNotOptimize(PBLoadDataPost(coupled[turn++ & 1], buffer.data()));
}

void BM_CalculPost(benchmark::State& state) {
    PBForceStatistics s;
    PBSpectralSummary f;
    int turn = 0;
    for (auto _ : state)
        benchmark::DoNotOptimize(PBCalculPost(coupled[turn++ & 1], 0, &s, &f));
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

BENCHMARK(BM_LoadDataPost)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CalculPost)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadDataPosture)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ResultPost)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QTemporaryDir home;
    qputenv("PELTA_HOME", home.path().toUtf8());
    stabtest::createPracticeHome(home.path(), kAlias);
    PBCheckDBVersion(kAlias.toUtf8().constData(), 1);
    const int32_t started = PBInit(nullptr, nullptr, kAlias.toUtf8().constData(), 1024);
    if (started != -6) {
        std::fprintf(stderr, "PBInit: %d\n", started);
        return 1;
    }
    const auto xy = sway(100, 6000);
    const std::vector<uint8_t> images = postureImages(1024);
    for (int i = 0; i < 2; ++i) {
        coupled[i] = stabtest::storeCoupled(xy, 300, 100);
        posture[i] = PBAppendRecord(2, 1024, 10, 8, 70.0, images.data(), static_cast<int32_t>(images.size()));
        if (coupled[i] <= 0 || posture[i] <= 0) {
            std::fprintf(stderr, "records: %d %d\n", coupled[i], posture[i]);
            return 1;
        }
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    PBExit();
    return 0;
}
