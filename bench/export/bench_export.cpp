// The open formats of a dynamic measurement of 500 images (250 per foot, 40 × 40 plate), each beside
// PBLoadData of the same measurement stored compressed (two copies loaded in turn, so that every call loads):
// - the indices of both feet with their zones (what PBGetIndices computes once the measurement is loaded),
//   and PBGetIndices itself (load and indices);
// - the XLSX workbook (gathering and writing), and PBExportOpenFormats of the workbook (load included);
// - the CSV of the 500 picture matrices.
#include <drawing_records.h>
#include <open_export/measurement_export.h>
#include <peltabox/open_formats.h>

#include <csv_files.h>
#include <xlsx_workbook.h>

#include <QApplication>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <vector>

using namespace pelta::engine;
namespace exports = pelta::interchange::exports;

namespace {

// Alias of the practice that main creates and PBInit opens.
const QString kAlias = QStringLiteral("PELTABENCHEXPORT");
constexpr int kImages = 500;
// Both ids get the same 500 images; the benchmarks alternate with turn++ & 1, asking for walks[0],
// walks[1], walks[0] and so on.
int32_t walks[2] = {-1, -1};
// The in-memory walk that the benchmarks without PB calls work on, and the units they export with.
TAcqui walk;
Units units;
QString folder;

void BM_LoadData(benchmark::State& state) {
    // Room for 502 images of 40 × 40 = 1 600 bytes, 803 200 bytes.
    std::vector<uint8_t> buffer(static_cast<size_t>(kImages + 2) * 1600);
    int turn = 0;
    for (auto _ : state)
        benchmark::DoNotOptimize(PBLoadData(walks[turn++ & 1], buffer.data()));
}

void BM_IndicesOfBothFeet(benchmark::State& state) {
    for (auto _ : state)
        benchmark::DoNotOptimize(open_export::measurementIndices(walk));
}

void BM_GetIndices(benchmark::State& state) {
    // Its size is passed with the buffer to PBGetIndices.
    std::vector<char> buffer(4096);
    int turn = 0;
    for (auto _ : state)
        benchmark::DoNotOptimize(PBGetIndices(walks[turn++ & 1], buffer.data(), int32_t(buffer.size())));
}

void BM_Workbook(benchmark::State& state) {
    const QString path = folder + QStringLiteral("/walk.xlsx");
    const open_export::ExportUnits u = open_export::exportUnits(units);
    for (auto _ : state) {
        // The indices are computed again in each iteration, so the figure includes them as well as
        // gathering and writing.
        const exports::Workbook book =
            open_export::measurementWorkbook(walk, u, open_export::measurementIndices(walk));
        if (!exports::writeXlsx(book, path).ok) state.SkipWithError("workbook not written");
    }
}

void BM_ExportOpenFormatsWorkbook(benchmark::State& state) {
    const QByteArray path = (folder + QStringLiteral("/engine.xlsx")).toUtf8();
    int turn = 0;
    // Any result but 1 counts as a failed export.
    for (auto _ : state)
        if (PBExportOpenFormats(walks[turn++ & 1], path.constData(), nullptr, nullptr, nullptr, 0) != 1)
            state.SkipWithError("export failed");
}

void BM_FramesCsv(benchmark::State& state) {
    const QString path = folder + QStringLiteral("/frames.csv");
    const open_export::ExportUnits u = open_export::exportUnits(units);
    // The matrices are converted with the same export units as the workbook before the CSV is
    // written.
    for (auto _ : state)
        if (!exports::writeFileAtomically(path, exports::framesCsv(open_export::frameMatrices(walk, u))).ok)
            state.SkipWithError("frames not written");
}

BENCHMARK(BM_LoadData)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_IndicesOfBothFeet)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GetIndices)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Workbook)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ExportOpenFormatsWorkbook)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FramesCsv)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QTemporaryDir home, files;
    // Valid until main returns, since files lives in main.
    folder = files.path();
    qputenv("PELTA_HOME", home.path().toUtf8());
    // The practice home is created under the alias before PBCheckDBVersion and PBInit, which are
    // given that alias.
    drawingtest::createPracticeHome(home.path(), kAlias);
    PBCheckDBVersion(kAlias.toUtf8().constData(), 1);
    const int32_t started = PBInit(nullptr, nullptr, kAlias.toUtf8().constData(), PB_INIT_DYNAMIC);
    // Only 1 or -5 lets the run go on.
    if (started != 1 && started != -5) {
        std::fprintf(stderr, "PBInit: %d\n", started);
        return 1;
    }
    // The pressure unit is set to 1 both in the local units, used by the in-memory exports, and in
    // the engine through PBSetUnitPressure, so both paths convert alike.
    units.unitPressure = 1;
    units.recompute();
    PBSetUnitPressure(1);
    // A simulated walk of 250 images per foot.
    walk = drawingtest::makeDynamic(8, kImages / 2, 41);
    // Only the first 500 images are copied, 500 × DimImage bytes, the byte count given to
    // PBAppendRecord.
    std::vector<uint8_t> images(walk.Images.begin(),
                                walk.Images.begin() + static_cast<ptrdiff_t>(kImages) * walk.DimImage);
    // Appended twice with the same images so each of the two ids holds a full copy.
    for (int32_t& id : walks) {
        id = PBAppendRecord(1, kImages, int32_t(walk.Rate), 8, walk.Weight, images.data(),
                            static_cast<int32_t>(images.size()));
        if (id <= 0) {
            std::fprintf(stderr, "record: %d\n", id);
            return 1;
        }
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    PBExit();
    return 0;
}
