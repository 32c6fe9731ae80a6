// The documents next to the engine renderings they rest on, measured in the same run: the static report
// written to PDF against its two pictures alone, and a 20-page mosaic report against its 20 mosaic bands.
#include "practice_setup.h"
#include "schema/locations.h"

#include <exam_reports.h>
#include <picture_folder.h>
#include <record_reports.h>
#include <report_engine.h>

#include <peltabox/peltabox.h>

#include <QApplication>
#include <QByteArray>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <vector>

using namespace pelta::documents;

namespace {

// Side of each square image in cells, one byte per cell, so an image is 40 × 40 = 1 600 bytes
// stored row by row.
constexpr int kSide = 40;
// The walk record holds foot 1's 120 images and then foot 2's, and each mosaic band below takes 12
// of them.
constexpr int kPerFoot = 120; // 240 images: 20 pages of 12
// Set by main from PBAppendRecord before any benchmark runs; main stops with status 1 unless both
// are positive.
int staticId = -1, walkId = -1;
// Points at main's temporary folder, which lives until main returns, so every benchmark can write
// its PDF there.
QTemporaryDir* out = nullptr;

// Image k of a foot is a block 11 columns wide from row 4 + k % 3 down to row 33, with values 60 +
// (row·5 + col·3 + k·7) % 150, so always 60 to 209; for foot 1, image 0, the cell at row 4, column
// 6 gets 60 + 38 = 98.
QByteArray footImage(int foot, int k) {
    QByteArray image(kSide * kSide, '\0');
    // Foot 1 covers columns 6 to 16 and foot 2 columns 22 to 32, so the two blocks never overlap.
    const int c0 = foot == 1 ? 6 : 22;
    for (int row = 4 + k % 3; row < 34; ++row)
        for (int col = c0; col < c0 + 11; ++col)
            image[row * kSide + col] = char(60 + (row * 5 + col * 3 + k * 7) % 150);
    return image;
}

// Only the id, the type and the two names are filled; every other field keeps its default.
MeasureView view(int id, int type) {
    MeasureView v;
    v.id = id;
    v.type = type;
    v.context.patient.name = QStringLiteral("BENCH");
    v.context.practice.name = QStringLiteral("Cabinet");
    return v;
}

// The static report's engine work alone: the foot picture at 300 dpi for its box and the colour scale.
void BM_StaticRenderingsAlone(benchmark::State& state) {
    ReportEngine e;
    for (auto _ : state) {
        PictureFolder folder;
        // take gives the lambda a file name and yields a QImage; each picture's pixel size comes
        // from pixelsFor of its box, 110 × 135 for the foot.
        const QImage foot = folder.take([&](const QString& f) {
            return e.savePicture(staticId, 1, 0, PB_MODE_NORMAL, pixelsFor(QSizeF(110, 135)), f);
        });
        const QImage scale =
            folder.take([&](const QString& f) { return e.saveColorScale(pixelsFor(QSizeF(100, 8)), f); });
        benchmark::DoNotOptimize(foot);
        benchmark::DoNotOptimize(scale);
    }
}

// Building and writing in one iteration, the whole path that the Build and Paint benchmarks below
// split in two.
void BM_StaticReportToPdf(benchmark::State& state) {
    ReportEngine e;
    const QString pdf = out->filePath(QStringLiteral("static.pdf"));
    for (auto _ : state) {
        const Report r = staticReport(e, view(staticId, PB_TYPE_STATIC), {});
        // A failed write marks the benchmark as errored instead of reporting a time.
        if (!writePdf(r, pdf).ok()) state.SkipWithError("not written");
    }
}

// The two halves of the static report: its engine work (values and pictures), then its painting into PDF.
void BM_StaticReportBuild(benchmark::State& state) {
    ReportEngine e;
    for (auto _ : state) {
        const Report r = staticReport(e, view(staticId, PB_TYPE_STATIC), {});
        benchmark::DoNotOptimize(r.pages.size());
    }
}

void BM_StaticReportPaint(benchmark::State& state) {
    ReportEngine e;
    // Built once outside the loop so that only writePdf is timed.
    const Report r = staticReport(e, view(staticId, PB_TYPE_STATIC), {});
    const QString pdf = out->filePath(QStringLiteral("static-paint.pdf"));
    for (auto _ : state)
        if (!writePdf(r, pdf).ok()) state.SkipWithError("not written");
}

// A list of 10 000 patients (the rows already read) laid out and written to PDF.
void BM_PatientList10000ToPdf(benchmark::State& state) {
    // Rows are built before timing: names PATIENT00000 to PATIENT09999, and birth dates cycling
    // through 70 years, 12 months and days 1 to 28, so every date is valid.
    QList<PatientListRow> rows;
    for (int i = 0; i < 10000; ++i)
        rows.append({QStringLiteral("PATIENT%1").arg(i, 5, 10, QLatin1Char('0')), QStringLiteral("Prénom"),
                     QStringLiteral("Lyon"), QStringLiteral("01 23 45 67 89"),
                     QDate(1940 + i % 70, 1 + i % 12, 1 + i % 28)});
    const QString pdf = out->filePath(QStringLiteral("list.pdf"));
    int pages = 0;
    for (auto _ : state) {
        const Report r = patientListReport({}, rows, QDate(2024, 6, 1));
        pages = int(r.pages.size());
        if (!writePdf(r, pdf).ok()) state.SkipWithError("not written");
    }
    // The page count of the last iteration, reported beside the time.
    state.counters["pages"] = pages;
}

// Band p covers images 1 + 12p to 12 + 12p, so p = 0 gives 1 to 12 and p = 19 gives 229 to 240;
// each band is dropped at once, so only one lives at a time.
void BM_MosaicBandsAlone(benchmark::State& state) {
    ReportEngine e;
    for (auto _ : state) {
        PictureFolder folder;
        for (int p = 0; p < 20; ++p) {
            const QImage band = folder.take([&](const QString& f) {
                return e.saveMosaic(walkId, 1 + 12 * p, 12 + 12 * p, pixelsFor(QSizeF(190, 170), 200), f);
            });
            benchmark::DoNotOptimize(band);
        }
    }
}

// The same 20 bands kept together, as a report keeps its pictures until it is painted.
void BM_MosaicBandsKept(benchmark::State& state) {
    ReportEngine e;
    for (auto _ : state) {
        PictureFolder folder;
        // Holding all 20 bands until the iteration ends is what this benchmark adds to the one
        // above.
        std::vector<QImage> bands;
        for (int p = 0; p < 20; ++p)
            bands.push_back(folder.take([&](const QString& f) {
                return e.saveMosaic(walkId, 1 + 12 * p, 12 + 12 * p, pixelsFor(QSizeF(190, 170), 200), f);
            }));
        benchmark::DoNotOptimize(bands.data());
    }
}

void BM_Mosaic20PagesToPdf(benchmark::State& state) {
    ReportEngine e;
    const QString pdf = out->filePath(QStringLiteral("mosaic.pdf"));
    int pages = 0;
    for (auto _ : state) {
        // The report spans images 1 to 240, both feet.
        const Report r = mosaicReport(e, view(walkId, PB_TYPE_DYNAMIC), 1, 2 * kPerFoot, {});
        pages = int(r.pages.size());
        if (!writePdf(r, pdf).ok()) state.SkipWithError("not written");
    }
    state.counters["pages"] = pages;
}

BENCHMARK(BM_StaticRenderingsAlone)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StaticReportToPdf)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StaticReportBuild)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StaticReportPaint)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PatientList10000ToPdf)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MosaicBandsAlone)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MosaicBandsKept)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Mosaic20PagesToPdf)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    // Set before QApplication is built so that no display is needed.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // Both folders outlive the benchmarks and PBExit, since they are removed only when main
    // returns.
    QTemporaryDir home, pdfs;
    out = &pdfs;
    // PELTA_HOME must name the scratch home before ensurePracticeHome and PBInit run.
    qputenv("PELTA_HOME", QFile::encodeName(home.path()));
    QString error;
    if (!pelta::ensurePracticeHome(home.path(), &error)) {
        std::fprintf(stderr, "practice home: %s\n", qPrintable(error));
        return 1;
    }
    // PBCheckDBVersion is called before PBInit, and its result is not checked.
    PBCheckDBVersion(schema::kMainAlias, 1);
    const int started = PBInit(nullptr, nullptr, schema::kMainAlias, 0);
    // A result above zero or exactly -5 lets the run go on; any other ends it with status 1.
    if (started <= 0 && started != -5) {
        std::fprintf(stderr, "PBInit: %d\n", started);
        return 1;
    }
    // The static image holds both feet: image 0 of each, merged by the larger byte of each cell.
    QByteArray still = footImage(1, 0);
    const QByteArray right = footImage(2, 0);
    // The casts compare the bytes unsigned; where char is signed, values above 127 would compare
    // as negative and the smaller value would win.
    for (int i = 0; i < still.size(); ++i)
        still[i] = char(std::max(uint8_t(still[i]), uint8_t(right[i])));
    staticId = PBAppendRecord(0, 1, 1, 8, 70.0, reinterpret_cast<const uint8_t*>(still.constData()),
                              int32_t(still.size()));
    // Foot 1's 120 images come first, then foot 2's, 240 × 1 600 = 384 000 bytes in all.
    QByteArray images;
    for (int foot = 1; foot <= 2; ++foot)
        for (int k = 0; k < kPerFoot; ++k)
            images += footImage(foot, k);
    walkId = PBAppendRecord(1, 2 * kPerFoot, 100, 8, 70.0,
                            reinterpret_cast<const uint8_t*>(images.constData()), int32_t(images.size()));
    if (staticId <= 0 || walkId <= 0) {
        std::fprintf(stderr, "PBAppendRecord: %d %d\n", staticId, walkId);
        return 1;
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    // PBExit runs after the last benchmark and before the folders are removed.
    PBExit();
    return 0;
}
