// Other systems' recordings and the indices, each beside the work it adds to:
// - reading the four sample exports (platform list, in-shoe movie, flat-sensor movie, plate workbook) into
//   recordings, beside reading their bytes alone (the workbook's bytes through QFile as the others);
// - the indices of both feet of a walk of 1000 images (500 per foot, 40 × 40 plate): the pictures as
//   pressures, integrals and contact times of three zones and the foot, loading rate, arch index and CPEI,
//   beside PBLoadData of the same walk stored compressed (two copies loaded in turn).
// The sample folder is PELTA_PEERS_DIR (environment, else the folder configured at build time).
#include <drawing_records.h>
#include <indices/foot_indices.h>
#include <peltabox/peltabox.h>
#include <readers.h>

#include <QApplication>
#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <vector>

using namespace pelta::engine;

namespace {

const QString kAlias = QStringLiteral("PELTABENCHINTERCHANGE");
constexpr int kImages = 1000;
int32_t walks[2] = {-1, -1}; // two copies, loaded in turn so that every call loads
TAcqui walkInMemory;
QStringList samples;

void BM_ReadBytesOfFourFiles(benchmark::State& state) {
    for (auto _ : state)
        for (const QString& path : samples) {
            QFile f(path);
            f.open(QIODevice::ReadOnly);
            benchmark::DoNotOptimize(f.readAll());
        }
}

void BM_ReadFourRecordings(benchmark::State& state) {
    for (auto _ : state)
        for (const QString& path : samples)
            benchmark::DoNotOptimize(pelta::interchange::readRecording(path));
}

void BM_LoadData(benchmark::State& state) {
    std::vector<uint8_t> buffer(static_cast<size_t>(kImages) * 1600);
    int turn = 0;
    for (auto _ : state)
        benchmark::DoNotOptimize(PBLoadData(walks[turn++ & 1], buffer.data()));
}

void BM_IndicesOfBothFeet(benchmark::State& state) {
    using namespace pelta::engine::indices;
    const int columns = walkInMemory.Plate.columns, rows = walkInMemory.Plate.rows;
    std::vector<Zone> zones(3);
    for (int z = 0; z < 3; ++z) {
        zones[static_cast<size_t>(z)].cells.resize(static_cast<size_t>(columns) * rows);
        for (int r = 0; r < rows; ++r)
            for (int c = 0; c < columns; ++c)
                zones[static_cast<size_t>(z)].cells[static_cast<size_t>(r) * columns + c] = r * 3 / rows == z;
    }
    for (auto _ : state)
        for (int foot = 1; foot <= 2; ++foot) {
            const FootFrames f = dynamicFoot(walkInMemory, foot);
            benchmark::DoNotOptimize(zoneIndices(f, zones));
            benchmark::DoNotOptimize(firstPeakLoadingRate(forceCurve(f), f.secondsPerFrame));
            benchmark::DoNotOptimize(archIndex(footprint(f), f.columns, f.rows, f.pitchXmm, f.pitchYmm));
            benchmark::DoNotOptimize(centreOfPressureExcursion(f));
        }
}

BENCHMARK(BM_ReadBytesOfFourFiles)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadFourRecordings)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadData)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_IndicesOfBothFeet)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const QString peers = qEnvironmentVariable("PELTA_PEERS_DIR", QStringLiteral(PELTA_PEERS_DIR));
    for (const char* name : {"emed_test.lst", "fscan_testL.asf", "iscan_test.csv", "footscan_test.xls"})
        samples << peers + QLatin1Char('/') + QLatin1String(name);
    for (const QString& s : samples)
        if (!QFile::exists(s)) {
            std::fprintf(stderr, "missing sample %s\n", qPrintable(s));
            return 1;
        }
    QTemporaryDir home;
    qputenv("PELTA_HOME", home.path().toUtf8());
    drawingtest::createPracticeHome(home.path(), kAlias);
    PBCheckDBVersion(kAlias.toUtf8().constData(), 1);
    const int32_t started = PBInit(nullptr, nullptr, kAlias.toUtf8().constData(), PB_INIT_DYNAMIC);
    if (started != 1 && started != -5) {
        std::fprintf(stderr, "PBInit: %d\n", started);
        return 1;
    }
    // The simulated steps repeated until each foot holds 500 loaded images.
    const int perStep = 25;
    const TAcqui step = drawingtest::makeDynamic(8, perStep, 41);
    walkInMemory = drawingtest::makeBlank(kDynamic, 8, kImages);
    walkInMemory.Rate = step.Rate;
    walkInMemory.updateImageInterval();
    for (int k = 0; k < kImages; ++k) {
        const int foot = k < kImages / 2 ? 0 : 1;
        const int source = foot * perStep + (k % (kImages / 2)) % perStep;
        std::copy_n(step.image(source), step.DimImage, walkInMemory.image(k));
    }
    drawingtest::finish(walkInMemory);
    std::vector<uint8_t> images(walkInMemory.Images.begin(),
                                walkInMemory.Images.begin() +
                                    static_cast<ptrdiff_t>(kImages) * step.DimImage);
    for (int32_t& walk : walks) {
        walk = PBAppendRecord(1, kImages, 30, 8, 70.0, images.data(), static_cast<int32_t>(images.size()));
        if (walk <= 0) {
            std::fprintf(stderr, "record: %d\n", walk);
            return 1;
        }
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    PBExit();
    return 0;
}
