// Acquisition speed: the preview (read, results, picture of a 48 × 48 mat at 800 × 800) next to the picture
// alone, the spread of the image intervals of a timed dynamic reading of 200 images, and the speed scan
// against the simulated plates' rate (100 frames per second).
#include <acquisition.h>
#include <drawing_service.h>
#include <picture_output.h>
#include <pictures.h>
#include <results/results.h>
#include <session/engine_session.h>

#include <schema/fresh_database.h>
#include <store/aliases.h>
#include <store/database.h>

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QTimer>
#include <QUuid>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <numeric>

using namespace pelta::engine;
using namespace pelta::engine::acquisition;

namespace {

// Starts the engine on a new home for one simulated plate; false when it does not start with frames.
bool startOn(const QString& interfaceName, const QString& plateName, const QStringList& extra = {}) {
    const QString dir =
        QDir::temp().filePath(QStringLiteral("bench-acq-") + QUuid::createUuid().toString(QUuid::Id128));
    QDir().mkpath(dir + QStringLiteral("/DATA"));
    const QString alias = QStringLiteral("BACQ_") + QUuid::createUuid().toString(QUuid::Id128).left(8);
    store::aliases::add(alias, dir + QStringLiteral("/DATA"));
    {
        store::Database db(alias, QStringLiteral("maker_") + alias);
        db.connect(store::Database::OpenMode::Create);
        schema::createFreshDatabase(db);
        db.disconnect();
    }
    QFile ini(dir + QStringLiteral("/PELTABOX.INI"));
    if (!ini.open(QIODevice::WriteOnly)) return false;
    ini.write(QStringLiteral("[PLATE]\nInterface=%1\nNAME=%2\n").arg(interfaceName, plateName).toUtf8());
    for (const QString& line : extra)
        ini.write((line + QStringLiteral("\n")).toUtf8());
    ini.close();
    QFile::copy(QStringLiteral(PELTA_SENSOLINK_LIB), dir + QStringLiteral("/libsensolink.so"));
    QFile::copy(QStringLiteral(PELTA_PLATESTUB_LIB), dir + QStringLiteral("/libplatestub.so"));
    EngineSession& s = EngineSession::instance();
    s.load(dir);
    if (s.init(nullptr, alias, 0) != 1) return false;
    s.drawingInitialised = true;
    s.drawingRect = {0, 0, 800, 800};
    return true;
}

// A static measurement holding one live frame of the plate.
TAcqui liveFrame() {
    EngineSession& s = session();
    TAcqui m;
    m.Kind = kStatic;
    m.Plate.assignGeometry(s.currentPlate);
    m.DimImage = s.currentPlate.sensorCount;
    m.NbImages = 1;
    m.Images.assign(m.DimImage, 0);
    Acquisition::instance().readFrame(m.Images.data(), 1);
    m.Loaded = true;
    return m;
}

void writePlateStub(int frequency) {
    const QString path = QDir::temp().filePath(QStringLiteral("bench-acq-platestub.ini"));
    QFile f(path);
    if (f.open(QIODevice::WriteOnly))
        f.write(QStringLiteral("[Plate]\nScene=standing\nFrequency=%1\n").arg(frequency).toUtf8());
    qputenv("PLATESTUB_CONFIG", path.toUtf8());
}

// The picture alone (what PBDraw does for a loaded measurement).
void BM_DrawAlone(benchmark::State& state) {
    if (!startOn(QStringLiteral("USB"), QStringLiteral("VYR4848S"))) {
        state.SkipWithError("the multiplexer mat did not start");
        return;
    }
    TAcqui m = liveFrame();
    calcResults(m);
    PictureContext ctx = sessionContext(m, false);
    for (auto _ : state) {
        const QImage picture = renderPicture(ctx, m, 0, kFrameCross, kModeNormal, QSize(800, 800));
        benchmark::DoNotOptimize(picture.constBits());
    }
    state.SetItemsProcessed(state.iterations());
}

// One preview frame without the read: the frame's results and its picture.
void BM_PreviewResultsAndDraw(benchmark::State& state) {
    if (!startOn(QStringLiteral("USB"), QStringLiteral("VYR4848S"))) {
        state.SkipWithError("the multiplexer mat did not start");
        return;
    }
    TAcqui m = liveFrame();
    PictureContext ctx = sessionContext(m, false);
    for (auto _ : state) {
        calcResults(m);
        const QImage picture = renderPicture(ctx, m, 0, kFrameCross, kModeNormal, QSize(800, 800));
        benchmark::DoNotOptimize(picture.constBits());
    }
    state.SetItemsProcessed(state.iterations());
}

// One preview frame with the read from the multiplexer's simulated device (its rate bounds this one).
void BM_PreviewWithRead(benchmark::State& state) {
    if (!startOn(QStringLiteral("USB"), QStringLiteral("VYR4848S"))) {
        state.SkipWithError("the multiplexer mat did not start");
        return;
    }
    TAcqui m = liveFrame();
    PictureContext ctx = sessionContext(m, false);
    for (auto _ : state) {
        Acquisition::instance().readFrame(m.Images.data(), 1);
        calcResults(m);
        const QImage picture = renderPicture(ctx, m, 0, kFrameCross, kModeNormal, QSize(800, 800));
        benchmark::DoNotOptimize(picture.constBits());
    }
    state.SetItemsProcessed(state.iterations());
}

// A dynamic recording of 200 images per foot at 100 per second on the stub board, unpaced so that the
// engine's own timing is measured: the spread of the intervals of the second foot.
void BM_DynamicIntervals(benchmark::State& state) {
    writePlateStub(0);
    if (!startOn(QStringLiteral("PCI"), QStringLiteral("SL40"),
                 {QStringLiteral("[DYNAMIC]"), QStringLiteral("FreqNorm=100"), QStringLiteral("Duration=2"),
                  QStringLiteral("NbStart=1")})) {
        state.SkipWithError("the stub board did not start");
        return;
    }
    double maxDeviation = 0, spread = 0;
    for (auto _ : state) {
        QTimer::singleShot(0, qApp, [] { Acquisition::instance().validate(); });
        const int id = Acquisition::instance().create(kDynamic, 70, nullptr);
        if (id <= 0) {
            state.SkipWithError("the recording was not stored");
            return;
        }
        const auto& t = Acquisition::instance().lastImageTimes();
        std::vector<double> intervals;
        for (size_t k = 1; k < t.size(); ++k)
            intervals.push_back(t[k] - t[k - 1]);
        const double period = 10.0;
        for (double d : intervals)
            maxDeviation = std::max(maxDeviation, std::abs(d - period) / period * 100.0);
        // The latest start of an image against its due time.
        double late = 0;
        for (size_t k = 0; k < t.size(); ++k)
            late = std::max(late, t[k] - period * static_cast<double>(k));
        state.counters["max_late_ms"] = late;
        const double mean = std::accumulate(intervals.begin(), intervals.end(), 0.0) / intervals.size();
        double var = 0;
        for (double d : intervals)
            var += (d - mean) * (d - mean);
        spread = std::sqrt(var / intervals.size()) / period * 100.0;
        state.counters["images"] = static_cast<double>(t.size());
        const auto within = std::count_if(intervals.begin(), intervals.end(),
                                          [&](double d) { return std::abs(d - period) <= 0.02 * period; });
        state.counters["within_2pct"] = static_cast<double>(within) / static_cast<double>(intervals.size());
        // Drift of the schedule: the last image against its due time.
        state.counters["last_late_ms"] = t.back() - period * static_cast<double>(t.size() - 1);
    }
    state.counters["max_dev_pct"] = maxDeviation;
    state.counters["stddev_pct"] = spread;
}

// The speed scan against the simulated rate of 100 frames per second.
void BM_ScanSpeed(benchmark::State& state) {
    const bool mux = state.range(0) == 7;
    writePlateStub(100);
    if (!(mux ? startOn(QStringLiteral("USB"), QStringLiteral("VYR4848S"))
              : startOn(QStringLiteral("PCI"), QStringLiteral("SL40")))) {
        state.SkipWithError("the plate did not start");
        return;
    }
    double speed = 0;
    for (auto _ : state)
        speed = Acquisition::instance().scanSpeed(session());
    state.counters["scan_fps"] = speed;
    state.counters["simulated_fps"] = 100;
    state.counters["error_pct"] = std::abs(speed - 100.0);
}

} // namespace

BENCHMARK(BM_DrawAlone)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PreviewResultsAndDraw)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PreviewWithRead)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DynamicIntervals)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ScanSpeed)->Arg(7)->Arg(8)->Iterations(1)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
    qputenv("SENSOLINK_DEVICE", "simulated");
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    installAcquisition();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
