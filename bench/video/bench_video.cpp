// Video: seeking and decoding one picture anywhere in a minute of 640 × 480 MPEG-4 (a key picture per second)
// next to decoding the following picture in sequence; recording the simulated camera at 640 × 480 and 30
// pictures per second while a simulated plate is read at 100 Hz on another thread; re-encoding a capture
// next to decoding it alone. Figures are compared within one run (the machine is shared).
#include <video/capture_source.h>
#include <video/frame_stamp.h>
#include <video/recorder.h>
#include <video/video_reader.h>
#include <video/video_writer.h>

#include <simulation/scene.h>

#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QTemporaryDir>
#include <atomic>
#include <benchmark/benchmark.h>
#include <chrono>
#include <ctime>
#include <random>
#include <thread>

using namespace pelta::video;

namespace {

QTemporaryDir& scratch() {
    static QTemporaryDir dir;
    return dir;
}

// A film of `seconds` at 30 pictures per second, 640 × 480, made once per run.
QString film(Codec codec, const char* name, int seconds) {
    const QString path = scratch().filePath(QLatin1String(name));
    if (QFile::exists(path)) return path;
    VideoWriter writer;
    WriterOptions options;
    options.codec = codec;
    options.size = QSize(640, 480);
    options.framesPerSecond = 30;
    options.keyInterval = 30;
    options.quality = 75;
    writer.open(path, options);
    QImage image(640, 480, QImage::Format_RGB32);
    for (int i = 0; i < seconds * 30; ++i) {
        image.fill(QColor::fromHsv((i * 3) % 360, 180, 200));
        drawStamp(image, {std::uint32_t(i * 33), std::uint32_t(i)});
        writer.write(image);
    }
    writer.finish();
    return path;
}

double cpuSeconds() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) / 1e9;
}

// Seek anywhere and decode the picture shown there (the page's step or slider).
void BM_SeekAndDecode(benchmark::State& state) {
    VideoReader reader;
    reader.open(film(Codec::Mpeg4, "minute.avi", 60));
    std::mt19937 random(7);
    std::uniform_int_distribution<qint64> at(0, reader.lengthMs() - 1);
    for (auto _ : state)
        benchmark::DoNotOptimize(reader.frameAt(at(random)));
}
BENCHMARK(BM_SeekAndDecode)->Unit(benchmark::kMillisecond);

// The baseline: the next picture in sequence (playing).
void BM_NextPicture(benchmark::State& state) {
    VideoReader reader;
    reader.open(film(Codec::Mpeg4, "minute.avi", 60));
    for (auto _ : state) {
        QImage image = reader.nextFrame();
        if (image.isNull()) {
            state.PauseTiming();
            reader.frameAt(0);
            state.ResumeTiming();
        }
        benchmark::DoNotOptimize(image);
    }
}
BENCHMARK(BM_NextPicture)->Unit(benchmark::kMillisecond);

// Synchronised stepping: 200 pressure images at 50 per second, the film following; each step's seek and
// decode must end within one pressure period (20 ms). Counts the late steps.
void BM_SynchronisedSteps(benchmark::State& state) {
    VideoReader reader;
    reader.open(film(Codec::Mpeg4, "minute.avi", 60));
    qint64 late = 0, steps = 0;
    double worst = 0;
    for (auto _ : state) {
        for (int k = 1; k <= 200; ++k) {
            const auto t0 = std::chrono::steady_clock::now();
            benchmark::DoNotOptimize(reader.frameAt(5000 + (k - 1) * 20));
            const double ms =
                std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
            worst = std::max(worst, ms);
            late += ms > 20.0 ? 1 : 0;
            ++steps;
        }
    }
    state.counters["late_steps"] = double(late);
    state.counters["steps"] = double(steps);
    state.counters["worst_ms"] = worst;
}
BENCHMARK(BM_SynchronisedSteps)->Unit(benchmark::kMillisecond)->Iterations(3);

// Recording the simulated camera (640 × 480, 30 per second, MJPEG) for 10 s while another thread reads a
// simulated plate at 100 Hz: pictures dropped, the plate's mean period against 10 ms, CPU used.
void BM_RecordBesidePlate(benchmark::State& state) {
    for (auto _ : state) {
        std::atomic<bool> stop{false};
        std::atomic<qint64> plateFrames{0};
        double plateSeconds = 0;
        std::thread plate([&] {
            const auto scene = pelta::sim::makeScene("walking", {64, 64, 8.0, 8.0}, 100.0, 1);
            const auto start = std::chrono::steady_clock::now();
            qint64 i = 0;
            while (!stop) {
                benchmark::DoNotOptimize(scene->frame(i));
                ++i;
                std::this_thread::sleep_until(start + std::chrono::microseconds(10000 * i));
            }
            plateSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
            plateFrames = i;
        });
        const double cpu0 = cpuSeconds();
        Recorder recorder(makeSimulatedCamera());
        recorder.open(QSize(640, 480), 30, nullptr, scratch().filePath("record.avi"));
        std::this_thread::sleep_for(std::chrono::seconds(10));
        recorder.close();
        const double cpu = cpuSeconds() - cpu0;
        stop = true;
        plate.join();
        state.counters["written"] = double(recorder.written());
        state.counters["dropped"] = double(recorder.dropped());
        state.counters["plate_period_ms"] = plateSeconds * 1000.0 / double(plateFrames);
        state.counters["cpu_percent"] = cpu * 100.0 / 10.0;
    }
}
BENCHMARK(BM_RecordBesidePlate)->Unit(benchmark::kSecond)->Iterations(1);

// Re-encoding a 20-s MJPEG capture into MPEG-4, against decoding it alone; counter: times real time.
void BM_CompressCapture(benchmark::State& state) {
    const QString source = film(Codec::Mjpeg, "capture.avi", 20);
    WriterOptions options;
    options.codec = Codec(state.range(0));
    options.size = QSize();
    options.framesPerSecond = 0;
    double seconds = 0, cpu = 0;
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        const double c0 = cpuSeconds();
        transcode(source, scratch().filePath("compressed.avi"), options);
        cpu += cpuSeconds() - c0;
        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    }
    // Wall clock on a shared machine, and the processor time of the one thread that encodes.
    state.counters["x_real_time"] = 20.0 * double(state.iterations()) / seconds;
    state.counters["x_real_time_cpu"] = 20.0 * double(state.iterations()) / cpu;
}
BENCHMARK(BM_CompressCapture)
    ->Arg(int(Codec::Mpeg4))
    ->Arg(int(Codec::H264))
    ->Unit(benchmark::kSecond)
    ->Iterations(2);

void BM_DecodeCapture(benchmark::State& state) {
    const QString source = film(Codec::Mjpeg, "capture.avi", 20);
    double seconds = 0, cpu = 0;
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        const double c0 = cpuSeconds();
        VideoReader reader;
        reader.open(source);
        while (!reader.nextFrame().isNull()) {
        }
        cpu += cpuSeconds() - c0;
        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    }
    state.counters["x_real_time"] = 20.0 * double(state.iterations()) / seconds;
    state.counters["x_real_time_cpu"] = 20.0 * double(state.iterations()) / cpu;
}
BENCHMARK(BM_DecodeCapture)->Unit(benchmark::kSecond)->Iterations(2);

} // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv); // text drawn into the camera's pictures needs the font database
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
