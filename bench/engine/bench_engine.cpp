// Loading a compressed dynamic record of 200 images of 64 × 64 and computing its results, next to the
// floor measured in the same run: plain zlib inflate of the same stream plus one pass over the images.
#include <plate/plate.h>
#include <plate/plate_table.h>
#include <record/acqui.h>
#include <record/image_stream.h>
#include <results/results.h>

#include <schema/fresh_database.h>
#include <store/aliases.h>
#include <store/database.h>
#include <store/table.h>

#include <QCoreApplication>
#include <QDir>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>
#include <zlib.h>

#include <cmath>
#include <memory>

using namespace pelta::engine;

namespace {

constexpr int kImages = 200;
constexpr int kSide = 64;

// A walking recording: an oval footprint rolling from heel to toe in each half, with graded values.
TAcqui makeRecording() {
    TAcqui a;
    a.Kind = kDynamic;
    a.NbImages = kImages;
    a.Rate = 100;
    a.Weight = 75;
    a.Plate.readRecord({9, "WIN_SL", 0, kSide, kSide, 6, 6});
    a.DimImage = a.Plate.sensorCount;
    a.Images.assign(a.expectedStreamSize(), 0);
    for (int k = 0; k < kImages; ++k) {
        const int t = k % (kImages / 2);
        const double cy = 50 - t * 0.35, cx = k < kImages / 2 ? 16 : 46;
        for (int r = 0; r < kSide; ++r)
            for (int c = 0; c < kSide; ++c) {
                const double d = std::hypot((c - cx) / 6.0, (r - cy) / 14.0);
                if (d < 1) a.image(k)[r * kSide + c] = static_cast<uint8_t>(40 + 210 * (1 - d));
            }
    }
    a.calcMaxImages();
    return a;
}

const TAcqui& recording() {
    static const TAcqui a = makeRecording();
    return a;
}

const QByteArray& storedStream() {
    static const QByteArray z = recording().zipImages();
    return z;
}

// Floor: inflate the stored stream and touch every byte once.
void BM_InflateAndOnePass(benchmark::State& state) {
    const QByteArray& z = storedStream();
    std::vector<uint8_t> out(recording().Images.size());
    for (auto _ : state) {
        uLongf len = static_cast<uLongf>(out.size());
        uncompress(out.data(), &len, reinterpret_cast<const Bytef*>(z.constData()),
                   static_cast<uLong>(z.size()));
        uint64_t sum = 0;
        for (uint8_t v : out)
            sum += v > 30 ? v : 0;
        benchmark::DoNotOptimize(sum);
    }
}
BENCHMARK(BM_InflateAndOnePass)->Unit(benchmark::kMillisecond);

// The record's own decoding of the stream and CalcResults.
void BM_UnzipAndCalcResults(benchmark::State& state) {
    TAcqui a = recording();
    const QByteArray& z = storedStream();
    for (auto _ : state) {
        if (unzipImageStream(z, a.expectedStreamSize(), a.Images) != UnzipStatus::Ok)
            state.SkipWithError("unzip");
        calcResults(a);
        benchmark::DoNotOptimize(a.MaxTotal);
    }
}
BENCHMARK(BM_UnzipAndCalcResults)->Unit(benchmark::kMillisecond);

// The whole load from the measurement table of a practice database (SQLite), results included.
void BM_LoadFromTable(benchmark::State& state) {
    QTemporaryDir dir;
    store::aliases::add(QStringLiteral("PBBENCH"), dir.path());
    store::Database db(QStringLiteral("PBBENCH"), QStringLiteral("bench"));
    db.connect(store::Database::OpenMode::Create);
    schema::createFreshDatabase(db);
    store::Table data(db, QStringLiteral("Data"));
    store::Table plates(db, QStringLiteral("Plates"));
    data.open();
    plates.open();
    TAcqui a = recording();
    const int32_t id = a.appendToTable(data);
    TAcqui loaded;
    for (auto _ : state) {
        if (loaded.loadFromTable(id, data, plates, nullptr, nullptr, Thresholds{}) != kImages)
            state.SkipWithError("load");
        calcResults(loaded);
        benchmark::DoNotOptimize(loaded.MaxTotal);
    }
}
BENCHMARK(BM_LoadFromTable)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
