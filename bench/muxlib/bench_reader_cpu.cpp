// CPU use of a running measurement at 200 frames/s on the simulated device: the reader must wait for the
// device, not spin. Reported as the process's CPU time (user + system, from getrusage) over the wall time.
#include "mux_object.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <sys/resource.h>
#include <thread>

using namespace sensolink;

namespace {

double cpuSeconds() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
           static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

void runAndReport(benchmark::State& state, const char* device) {
    setenv("SENSOLINK_CONFIG", "/nonexistent/sensolink.ini", 1);
    setenv("SENSOLINK_DEVICE", device, 1);
    for (auto _ : state) {
        MuxObject object;
        object.setFrequency(200);
        object.setPictures(0);
        if (!object.open() || !object.measure()) {
            state.SkipWithError("the simulated device did not start");
            return;
        }
        const double cpuBefore = cpuSeconds();
        const auto wallBefore = std::chrono::steady_clock::now();
        std::this_thread::sleep_for(std::chrono::seconds(3));
        const double cpu = cpuSeconds() - cpuBefore;
        const double wall =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - wallBefore).count();
        object.close();
        state.counters["cpu_percent_of_a_core"] = 100.0 * cpu / wall;
        state.counters["wall_s"] = wall;
    }
}

// Frames of the standing patient: the figure includes drawing them (the simulated device's own work).
void BM_ReaderCpuAt200FramesPerSecond(benchmark::State& state) {
    runAndReport(state, "simulated:Scene=standing");
}
BENCHMARK(BM_ReaderCpuAt200FramesPerSecond)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

// An empty plate: almost no drawing, so the figure is the reader's waiting and storing.
void BM_ReaderCpuAt200FramesPerSecondEmptyPlate(benchmark::State& state) {
    runAndReport(state, "simulated:Scene=empty");
}
BENCHMARK(BM_ReaderCpuAt200FramesPerSecondEmptyPlate)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

} // namespace
