// The simulated camera filmed for 30 s (640 × 480, 30 pictures per second, MJPEG) while the engine records a
// dynamic measurement of the simulated plate at 100 images per second (two feet of 15 s), next to the same
// acquisition without the camera in the same run. Counters: pictures written and dropped, the plate's mean
// image period (10 ms due) and the share of its intervals within 2 % of it, processor seconds of the whole
// process per second of recording.
#include <acquisition.h>
#include <session/engine_session.h>

#include <schema/fresh_database.h>
#include <store/aliases.h>
#include <store/database.h>
#include <video/capture_source.h>
#include <video/recorder.h>

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QTemporaryDir>
#include <QTimer>
#include <QUuid>
#include <benchmark/benchmark.h>
#include <chrono>
#include <ctime>
#include <memory>

using namespace pelta::engine;
using namespace pelta::engine::acquisition;

namespace {

constexpr int kSecondsPerFoot = 15;

double cpuSeconds() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) / 1e9;
}

// Starts the engine on a new home for the stub board (the simulated plate, read as fast as asked: the
// engine's own timing paces the images). False when it does not start with frames.
bool startEngine(const QString& dir) {
    QFile stub(QDir(dir).filePath(QStringLiteral("platestub.ini")));
    if (!stub.open(QIODevice::WriteOnly)) return false;
    stub.write("[Plate]\nScene=standing\nFrequency=0\n");
    stub.close();
    qputenv("PLATESTUB_CONFIG", QFile::encodeName(stub.fileName()));
    QDir().mkpath(dir + QStringLiteral("/DATA"));
    const QString alias = QStringLiteral("BVACQ_") + QUuid::createUuid().toString(QUuid::Id128).left(8);
    store::aliases::add(alias, dir + QStringLiteral("/DATA"));
    {
        store::Database db(alias, QStringLiteral("maker_") + alias);
        db.connect(store::Database::OpenMode::Create);
        schema::createFreshDatabase(db);
        db.disconnect();
    }
    QFile ini(dir + QStringLiteral("/PELTABOX.INI"));
    if (!ini.open(QIODevice::WriteOnly)) return false;
    ini.write(QStringLiteral("[PLATE]\nInterface=PCI\nNAME=SL40\n[DYNAMIC]\nFreqNorm=100\nDuration=%"
                             "1\nNBImgMax=%2\nNbStart=1\n")
                  .arg(kSecondsPerFoot)
                  .arg(kSecondsPerFoot * 100)
                  .toUtf8());
    ini.close();
    QFile::copy(QStringLiteral(PELTA_PLATESTUB_LIB), dir + QStringLiteral("/libplatestub.so"));
    EngineSession& s = EngineSession::instance();
    s.load(dir);
    if (s.init(nullptr, alias, 0) != 1) return false;
    s.drawingInitialised = true;
    s.drawingRect = {0, 0, 400, 400};
    return true;
}

// Arg 0: the acquisition alone; 1: with the camera filming beside it.
void BM_AcquisitionBesideCamera(benchmark::State& state) {
    const bool filming = state.range(0) == 1;
    QTemporaryDir home;
    if (!startEngine(home.path())) {
        state.SkipWithError("the stub board did not start");
        return;
    }
    for (auto _ : state) {
        std::unique_ptr<pelta::video::Recorder> camera;
        const double cpu0 = cpuSeconds();
        const auto t0 = std::chrono::steady_clock::now();
        if (filming) {
            camera = std::make_unique<pelta::video::Recorder>(pelta::video::makeSimulatedCamera());
            QString error;
            if (!camera->open(QSize(640, 480), 30, &error, home.filePath(QStringLiteral("film.avi")))) {
                state.SkipWithError(qPrintable(error));
                return;
            }
        }
        QTimer::singleShot(0, qApp, [] { Acquisition::instance().validate(); });
        const int id = Acquisition::instance().create(kDynamic, 70, nullptr);
        if (camera) camera->close();
        const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        const double cpu = cpuSeconds() - cpu0;
        if (id <= 0) {
            state.SkipWithError("the recording was not stored");
            return;
        }
        const auto& t = Acquisition::instance().lastImageTimes();
        qint64 within = 0;
        for (size_t k = 1; k < t.size(); ++k)
            within += std::abs(t[k] - t[k - 1] - 10.0) <= 0.2 ? 1 : 0;
        state.counters["plate_images"] = double(t.size());
        state.counters["plate_period_ms"] =
            t.size() > 1 ? (t.back() - t.front()) / double(t.size() - 1) : 0.0;
        state.counters["plate_within_2pct"] = t.size() > 1 ? double(within) / double(t.size() - 1) : 0.0;
        state.counters["cpu_per_s"] = cpu / wall;
        state.counters["seconds"] = wall;
        if (camera) {
            state.counters["camera_written"] = double(camera->written());
            state.counters["camera_dropped"] = double(camera->dropped());
        }
    }
    state.SetLabel(filming ? "with the camera" : "plate alone");
}
BENCHMARK(BM_AcquisitionBesideCamera)->Arg(0)->Arg(1)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv); // the camera's text and the engine's pictures need the font database
    installAcquisition();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    EngineSession::instance().load(); // the engine's tables close while the database driver is there
    return 0;
}
