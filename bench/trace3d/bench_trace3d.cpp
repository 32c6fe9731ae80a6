// Speed of the posture trace and of the 3D relief, each against a baseline measured in the same run:
// opening the trace window on 5000 images and redrawing it against one QPainter polyline of the same
// points; rebuilding the relief of a 64 × 64 image against a flat one, and (with OpenGL) one rotated frame
// at 1024 × 768 against a frame of the flat relief.
#include <opengl_probe.h>
#include <results/results.h>
#include <surface_grid.h>
#include <surface_window.h>
#include <trace_window.h>

#include <record/image_utils.h>

#include <QApplication>
#include <QDir>
#include <QPainter>
#include <QtDataVisualization/Q3DCamera>
#include <QtDataVisualization/Q3DScene>
#include <QtDataVisualization/Q3DSurface>

#include <benchmark/benchmark.h>

#include <cmath>

using namespace pelta::engine;

namespace {

// A posture of `n` images on a 40 × 40 plate: two footprints whose load sways slowly.
TAcqui makePosture(int n) {
    TAcqui m;
    m.Kind = kPosture;
    m.Plate.kind = 8;
    m.Plate.columns = m.Plate.rows = 40;
    m.Plate.pitchX = m.Plate.pitchY = 10;
    m.Plate.recomputeSensorCount();
    m.DimImage = m.Plate.sensorCount;
    m.NbImages = static_cast<uint16_t>(n);
    m.Rate = 25;
    m.updateImageInterval();
    m.Images.assign(m.expectedStreamSize(), 0);
    m.Loaded = true;
    m.Id = 1;
    m.Threshold = 5;
    m.Weight = 70;
    for (int k = 0; k < n; ++k) {
        const double sway = 0.3 * std::sin(k * 0.05) + 0.2 * std::sin(k * 0.31);
        for (int r = 0; r < 40; ++r)
            for (int c = 0; c < 40; ++c) {
                const double dx = (c % 20 - 10) / 4.0, dy = (r - 20 - 3 * sway) / 12.0;
                const double v = 220 * std::exp(-(dx * dx + dy * dy)) * (c < 20 ? 1 + sway : 1 - sway);
                m.image(k)[r * 40 + c] = static_cast<uint8_t>(std::clamp(v, 0.0, 255.0));
            }
    }
    m.calcMaxImages();
    calcResults(m);
    return m;
}

const TAcqui& posture5000() {
    static const TAcqui m = makePosture(5000);
    return m;
}

// Baseline: the trace's centres of pressure as one polyline into a 600 × 600 picture.
void polylineBaseline(benchmark::State& state) {
    const TAcqui& m = posture5000();
    QPolygon points;
    for (int k = 0; k < m.NbImages; ++k)
        points << QPoint(int(15 * m.Results[size_t(k)].CG.X), int(15 * m.Results[size_t(k)].CG.Y));
    for (auto _ : state) {
        QImage image(600, 600, QImage::Format_RGB32);
        image.fill(Qt::black);
        QPainter p(&image);
        p.setPen(Qt::white);
        p.drawPolyline(points);
        p.end();
        benchmark::DoNotOptimize(image.bits());
    }
}
BENCHMARK(polylineBaseline)->Unit(benchmark::kMillisecond);

void traceOpen(benchmark::State& state) {
    const TAcqui& m = posture5000();
    for (auto _ : state) {
        windows::TfmPosturo w;
        w.resize(817, 600);
        w.loadMeasurement(m);
        w.showData(true);
        benchmark::DoNotOptimize(w.tracePanel()->picture().bits());
    }
}
BENCHMARK(traceOpen)->Unit(benchmark::kMillisecond);

void traceRedraw(benchmark::State& state) {
    windows::TfmPosturo w;
    w.resize(817, 600);
    w.loadMeasurement(posture5000());
    for (auto _ : state) {
        w.goLast(); // the whole trace, drawn again
        benchmark::DoNotOptimize(w.tracePanel()->picture().bits());
    }
}
BENCHMARK(traceRedraw)->Unit(benchmark::kMillisecond);

std::vector<uint8_t> reliefImage(bool flat) {
    std::vector<uint8_t> img(64 * 64);
    for (int r = 0; r < 64; ++r)
        for (int c = 0; c < 64; ++c) {
            const double dx = (c % 32 - 16) / 7.0, dy = (r - 32) / 22.0;
            img[size_t(r * 64 + c)] = flat ? 0 : static_cast<uint8_t>(250 * std::exp(-(dx * dx + dy * dy)));
        }
    return img;
}

// The grid of the relief from a 64 × 64 image (doubling and mirrored reading).
void reliefGrid(benchmark::State& state) {
    const std::vector<uint8_t> img = reliefImage(state.range(0) != 0);
    std::vector<uint8_t> doubled(img.size() * 4);
    for (auto _ : state) {
        doubleImage(img.data(), doubled.data(), 64, 64);
        const surface3d::SurfaceGrid g = surface3d::buildSurfaceGrid(doubled.data(), 64, 64, 5);
        benchmark::DoNotOptimize(g.heights.data());
    }
}
BENCHMARK(reliefGrid)->Arg(1)->Arg(0)->ArgNames({"flat"})->Unit(benchmark::kMicrosecond);

TAcqui staticOf(const std::vector<uint8_t>& img) {
    TAcqui m;
    m.Kind = kStatic;
    m.Plate.kind = 9;
    m.Plate.columns = m.Plate.rows = 64;
    m.Plate.pitchX = m.Plate.pitchY = 6;
    m.Plate.recomputeSensorCount();
    m.DimImage = m.Plate.sensorCount;
    m.NbImages = 1;
    m.Images = img;
    m.Loaded = true;
    m.Threshold = 5;
    m.Weight = 70;
    calcResults(m);
    return m;
}

// The window's rebuild of the relief (grid and graph data) after a step, relief against flat.
void reliefRebuild(benchmark::State& state) {
    if (!windows::openGLAvailable()) {
        state.SkipWithError("no OpenGL (run with a display)");
        return;
    }
    windows::Tfm3D w;
    w.prepareMeasurement(staticOf(reliefImage(state.range(0) != 0)), 1, 0);
    for (auto _ : state)
        w.rotateQuarter(state.iterations() % 2 == 0);
}
BENCHMARK(reliefRebuild)->Arg(1)->Arg(0)->ArgNames({"flat"})->Unit(benchmark::kMillisecond);

// One frame at 1024 × 768 while the camera turns, relief against flat.
void rotationFrame(benchmark::State& state) {
    if (!windows::openGLAvailable()) {
        state.SkipWithError("no OpenGL (run with a display)");
        return;
    }
    windows::Tfm3D w;
    w.prepareMeasurement(staticOf(reliefImage(state.range(0) != 0)), 1, 0);
    Q3DCamera* camera = w.graph()->scene()->activeCamera();
    float angle = 0;
    for (auto _ : state) {
        angle += 3;
        camera->setXRotation(angle);
        benchmark::DoNotOptimize(w.renderPicture({1024, 768}).bits());
    }
}
BENCHMARK(rotationFrame)->Arg(1)->Arg(0)->ArgNames({"flat"})->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    // The trace runs anywhere; the 3D view needs a display with OpenGL.
    if (qEnvironmentVariableIsEmpty("DISPLAY")) qputenv("QT_QPA_PLATFORM", "offscreen");
    if (qEnvironmentVariableIsEmpty("PELTA_HOME"))
        qputenv("PELTA_HOME", QDir::temp().filePath(QStringLiteral("pelta-bench-trace3d")).toLocal8Bit());
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
