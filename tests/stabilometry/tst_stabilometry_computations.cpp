// Stabilometry on measurements in memory: the trace parameters, the force statistics, the transforms and
// spectra, the placement offset, the patient model's sway and tone, the real trials as pressure traces, and
// input that must neither crash nor read out of bounds.
#include "real_trials.h"

#include <record/image_utils.h>
#include <stabilometry/placement_offset.h>
#include <stabilometry/result_posturo.h>
#include <stabilometry/spectrum.h>

#include <simulation/standing_scene.h>

#include <QtTest>
#include <complex>
#include <cstring>
#include <limits>
#include <numbers>
#include <random>

using namespace pelta::engine;

namespace {

constexpr double kPi = std::numbers::pi;

TPlate plate(int kind, int columns, int rows, float pitch) {
    TPlate p;
    p.kind = static_cast<uint8_t>(kind);
    p.columns = static_cast<uint16_t>(columns);
    p.rows = static_cast<uint16_t>(rows);
    p.pitchX = p.pitchY = pitch;
    p.recomputeSensorCount();
    return p;
}

// A stored posture measurement whose images have the given centres of pressure (sensor units).
TAcqui trace(const std::vector<std::pair<double, double>>& points, float rate) {
    TAcqui m;
    m.Id = 1;
    m.Kind = kPosture;
    m.Plate = plate(8, 40, 40, 10);
    m.NbImages = static_cast<uint16_t>(points.size());
    m.Rate = rate;
    m.updateImageInterval();
    m.Results.resize(points.size() + 1);
    for (size_t i = 0; i < points.size(); ++i)
        m.Results[i].CG = {true, points[i].first, points[i].second};
    return m;
}

void putSample(std::vector<ForceSample>& data, size_t k, double x, double y) {
    data[k].forceX = static_cast<float>(x);
    data[k].forceY = static_cast<float>(y);
}

// A coupled measurement of `images` images at `rate` whose force samples are the given points (mm).
TAcqui coupled(const std::vector<std::pair<double, double>>& xy, int rate, int images) {
    TAcqui m;
    m.Id = 1;
    m.Kind = kCoupled;
    m.Plate = plate(7, 48, 48, 8);
    m.NbImages = static_cast<uint16_t>(images);
    m.Rate = static_cast<float>(rate);
    m.updateImageInterval();
    m.CoupledData.assign(xy.size(), ForceSample{});
    for (size_t k = 0; k < xy.size(); ++k)
        putSample(m.CoupledData, k, xy[k].first, xy[k].second);
    return m;
}

TResultPosturo force(const TAcqui& m) {
    TResultPosturo r(m);
    r.SampleCount = TResultPosturo::coupledSampleCount(m);
    return r;
}

// Samples of the patient model standing still but for a pure tone along an axis (no drift, no breathing).
std::vector<std::pair<double, double>> toneSamples(double hz, double amplitude, double axisDeg, int rate,
                                                   int count) {
    pelta::sim::StandingParams p;
    p.frequency = rate;
    p.driftMm = 0;
    p.breathingMm = 0;
    p.toneHz = hz;
    p.toneAmplitudeMm = amplitude;
    p.toneAxisDeg = axisDeg;
    pelta::sim::StandingScene scene({48, 48, 8, 8}, p);
    std::vector<std::pair<double, double>> xy(static_cast<size_t>(count));
    for (int k = 0; k < count; ++k)
        scene.swayAt(k, xy[static_cast<size_t>(k)].first, xy[static_cast<size_t>(k)].second);
    return xy;
}

std::vector<std::complex<double>> directDft(const std::vector<std::complex<double>>& x, size_t n) {
    std::vector<std::complex<double>> out(n);
    for (size_t k = 0; k < n; ++k)
        for (size_t j = 0; j < n && j < x.size(); ++j)
            out[k] += x[j] * std::polar(1.0, -2.0 * kPi * double(j) * double(k) / double(n));
    return out;
}

} // namespace

class TestStabilometryComputations : public QObject {
    Q_OBJECT

private slots:
    // A centre of pressure that does not move: no deviation, speed, path or surface, one column of width 1.
    void stillTrace() {
        TAcqui m = trace(std::vector<std::pair<double, double>>(12, {17.0, 22.0}), 10);
        TResultPosturo r(m);
        r.computeParameters();
        QVERIFY(r.Computed);
        for (double v : {r.DeviationX, r.DeviationY, r.MeanSpeedX, r.MeanSpeedY, r.MeanSpeed, r.PathLength,
                         r.SpeedVarianceX, r.SpeedVarianceY, r.SurfaceCircle, r.SurfaceRectangle,
                         r.SurfaceEnvelope, r.RangeX, r.RangeY})
            QCOMPARE(v, 0.0);
        QCOMPARE(r.SurfaceColumns, 1.0);
        QCOMPARE(r.Speeds.size(), size_t{12});
        // Mean and first positions in cm from the plate centre (40 sensors of 10 mm: centre at 19.5).
        QCOMPARE(r.MeanX, (17.0 - 19.5) * 1.0);
        QCOMPARE(r.FirstY, -(22.0 - 19.5) * 1.0);

        // The force samples of a still platform: no ellipse, no path; the axes default to x, angle 0.
        TAcqui c = coupled(std::vector<std::pair<double, double>>(200, {3.0, -4.0}), 10, 100);
        ForceStatisticsRecord s;
        QVERIFY(force(c).forceStatistics(s));
        QCOMPARE(s[kForcePath], 0.0f);
        QCOMPARE(s[kForceEllipse], 0.0f);
        QCOMPARE(s[kForceAngle], 0.0f);
        QCOMPARE(s[kForceMeanSpeed], float(5.0 / 20.0)); // only the first sample's 5 mm from the origin
        SpectralSummaryRecord f;
        QVERIFY(force(c).spectralSummary(f, {}));
        QCOMPARE(f.x.ratio, 0.0f);
        QCOMPARE(f.y.peaks[0].value, 0.0f);
    }

    // The envelope's sectors of 3°: a point on each half-axis falls in sector 0, 30, 60 or 90, which a
    // point 1.5° before it (in the preceding sector) proves: only neighbouring sectors form a triangle.
    void envelopeSectorsOnAxes_data() {
        QTest::addColumn<double>("axisDeg");
        QTest::newRow("sector 0") << 0.0;
        QTest::newRow("sector 30") << 90.0;
        QTest::newRow("sector 60") << 180.0;
        QTest::newRow("sector 90") << 270.0;
    }
    void envelopeSectorsOnAxes() {
        QFETCH(double, axisDeg);
        const double a = axisDeg * kPi / 180.0, b = (axisDeg - 1.5) * kPi / 180.0;
        // The axis point exactly on the axis: x or y exactly 0.
        const double ax = axisDeg == 90 || axisDeg == 270 ? 0.0 : 2.0 * std::cos(a);
        const double ay = axisDeg == 0 || axisDeg == 180 ? 0.0 : 2.0 * std::sin(a);
        const double area = envelopeArea({ax, std::cos(b)}, {ay, std::sin(b)});
        QVERIFY2(std::fabs(area - std::sin(1.5 * kPi / 180.0)) < 1e-12, qPrintable(QString::number(area)));
    }

    // Ten images at 10 Hz moving one sensor per image along X: nine steps of 10 mm in one second.
    void tenImagesAtTenHertz_data() {
        QTest::addColumn<double>("lf");
        QTest::newRow("metric") << 1.0;
        QTest::newRow("inches") << 0.03937;
    }
    void tenImagesAtTenHertz() {
        QFETCH(double, lf);
        std::vector<std::pair<double, double>> p;
        for (int k = 0; k < 10; ++k)
            p.push_back({5.0 + k, 20.0});
        TAcqui m = trace(p, 10);
        QCOMPARE(m.ImageInterval, 100.0f);
        TResultPosturo r(m, {lf, 1.0});
        r.computeParameters();
        QCOMPARE(r.PathLength, 90.0 * lf);
        QCOMPARE(r.MeanSpeedX, 90.0 * lf);
        QCOMPARE(r.MeanSpeedY, 0.0);
        QCOMPARE(r.MeanSpeed, 90.0 * lf);
        QCOMPARE(r.SpeedVarianceX, 0.0); // a steady move
        QCOMPARE(r.RangeX, 90.0 * lf);
        // Speeds: 0, then nine steps of 10 mm over T = 1000 ms.
        QCOMPARE(r.Speeds.size(), size_t{10});
        QCOMPARE(r.Speeds[0], 0.0);
        QCOMPARE(r.Speeds[9], 10.0);
    }

    // MeanSpeed combines the two axis speeds; it is neither the path over T nor the mean of the step speeds.
    void meanSpeedCombinesAxisSpeeds() {
        std::vector<std::pair<double, double>> p{{10, 10}};
        for (int k = 1; k < 21; ++k) // a staircase: one sensor right, then one sensor up
            p.push_back({p.back().first + (k % 2), p.back().second + 1 - (k % 2)});
        TAcqui m = trace(p, 10);
        TResultPosturo r(m);
        r.computeParameters();
        const double t = 21 * 0.1; // seconds
        QCOMPARE(r.PathLength, 200.0);
        QCOMPARE(r.MeanSpeedX, 100.0 / t);
        QCOMPARE(r.MeanSpeedY, 100.0 / t);
        QCOMPARE(r.MeanSpeed, std::sqrt(2.0) * 100.0 / t);
        QVERIFY(std::fabs(r.MeanSpeed - r.PathLength / t) > 10);
        // u alternates 100 and 0 mm/s over m = 20 steps: (m Σu² − (Σu)²) / (m (m − 1)).
        QCOMPARE(r.SpeedVarianceX, (20.0 * 10 * 1e4 - 1e6) / (20.0 * 19.0));
    }

    // Records of one or two images and a period of 0: defined numbers, never a division by zero.
    void shortAndTimelessTraces() {
        TAcqui one = trace({{3, 4}}, 10);
        TResultPosturo r1(one);
        r1.computeParameters();
        QCOMPARE(r1.DeviationX, 0.0);
        QCOMPARE(r1.PathLength, 0.0);
        TAcqui two = trace({{3, 4}, {5, 4}}, 10);
        TResultPosturo r2(two);
        r2.computeParameters();
        QCOMPARE(r2.PathLength, 20.0);
        QCOMPARE(r2.SpeedVarianceX, 0.0);
        QVERIFY(std::isfinite(r2.DeviationX));
        TAcqui timeless = trace({{3, 4}, {5, 4}, {9, 9}}, 0);
        TResultPosturo r3(timeless);
        r3.computeParameters();
        QCOMPARE(r3.PathLength, 0.0);
        QVERIFY(r3.Speeds.empty());
        QVERIFY(r3.SurfaceRectangle > 0);
        TAcqui unstored = two;
        unstored.Id = -1;
        TResultPosturo r4(unstored);
        r4.computeParameters();
        QVERIFY(!r4.Computed);
    }

    // Placement offsets: placement 4 is half the plate width + 11 − 115.47; the shoe size is clamped.
    void placements() {
        QCOMPARE(loadCellCentroidDistance(), std::sqrt(160000.0 - 40000.0) / 3.0);
        QVERIFY(std::fabs(placementOffset(4, 42, 384.0) - (192.0 + 11.0 - 115.47)) < 0.001);
        QCOMPARE(placementOffset(0, 42, 384.0), 0.0);
        QCOMPARE(placementOffset(7, 42, 384.0), 0.0);
        QCOMPARE(placementOffset(1, 12, 0), placementOffset(1, 27, 0));
        QCOMPARE(placementOffset(2, 60, 0), placementOffset(2, 47, 0));
        // The table grows with the size: a longer foot moves the origin forward in placement 1.
        QVERIFY(placementOffset(1, 44, 0) > placementOffset(1, 38, 0));
        const FootDimensions& f42 = footDimensions(42);
        QVERIFY(std::fabs(f42.lengthCm - 26.5f) < 1e-4f);
        QVERIFY(f42.breadthMm > 90 && f42.breadthMm < 105);
        const double h = 0.5236 / 2;
        QVERIFY(std::fabs(placementOffset(2, 42, 0) - (std::cos(h) * f42.lengthCm * 10 * 0.23 + 35 -
                                                       115.4700538 - std::sin(h) * f42.breadthMm)) < 1e-4);
        // Through the computation: the measurement's shoe size and plate.
        TAcqui m = coupled({{0, 0}}, 10, 1);
        m.Pointure = 42;
        TResultPosturo r(m);
        r.placementOffset(4);
        QCOMPARE(r.OffsetY, placementOffset(4, 42, 48 * 8.0));
    }

    // The patient model swaying along a chosen axis: the ellipse lies along it.
    void swayAxisGivesEllipseAngle_data() {
        QTest::addColumn<double>("axisDeg");
        for (double a : {0.0, 30.0, 60.0, 90.0, 120.0, 150.0})
            QTest::newRow(qPrintable(QStringLiteral("%1°").arg(a))) << a;
    }
    void swayAxisGivesEllipseAngle() {
        QFETCH(double, axisDeg);
        const double amplitude = 6.0;
        TAcqui m = coupled(toneSamples(0.3, amplitude, axisDeg, 20, 1000), 20, 250);
        ForceStatisticsRecord s;
        QVERIFY(force(m).forceStatistics(s));
        QVERIFY2(std::fabs(s[kForceAngle] - axisDeg * kPi / 180.0) < 1e-3,
                 qPrintable(QString::number(s[kForceAngle] * 180 / kPi)));
        // A line: no breadth, and a length of √(4.6 × amplitude² / 2).
        QVERIFY(s[kForceSemiAxisB] < 1e-2);
        QVERIFY(std::fabs(s[kForceSemiAxisA] - std::sqrt(4.6 * amplitude * amplitude / 2)) < 1e-2);
    }

    // A model tone alone peaks at its frequency, labelled (p − 1) × rate / n: with N = 1200 samples the
    // transform has n = 1024 points, so the tone's position is not where (p − 1) × rate / N would put it.
    void toneSpectrumPeaks_data() {
        QTest::addColumn<int>("window");
        QTest::addColumn<int>("output");
        QTest::newRow("rectangular amplitude") << 0 << 0;
        QTest::newRow("Hann power") << 5 << 1;
        QTest::newRow("Hamming amplitude") << 7 << 0;
    }
    void toneSpectrumPeaks() {
        QFETCH(int, window);
        QFETCH(int, output);
        const int rate = 20;
        TAcqui m = coupled(toneSamples(0.2, 5.0, 0.0, rate, 1200), rate, 300);
        const TResultPosturo r = force(m);
        QCOMPARE(r.usableSamples(), size_t{1200});
        SpectralSummaryRecord f;
        QVERIFY(r.spectralSummary(f, {output, window}));
        const auto best = std::max_element(f.x.peaks.begin(), f.x.peaks.end(),
                                           [](auto a, auto b) { return a.value < b.value; });
        const double step = double(rate) / 1024;
        QVERIFY2(std::fabs(best->frequency - 0.2) <= step / 2, qPrintable(QString::number(best->frequency)));
        QVERIFY(std::fabs(10 * double(rate) / 1200 - 0.2) > step); // the other labelling misses it
        // No sway forward: no peak on Y.
        QCOMPARE(f.y.peaks[0].value, 0.0f);
    }

    // The band ratio of a tone in 0.16–0.24 Hz is near 100.  Powers concentrate the tone in its bins; the
    // amplitudes keep more of the Hamming window's spread; the main lobe spans ±2 / T Hz (±0.033 Hz in 60 s),
    // so a tone nearer than that to a band edge spills over it.
    void toneBandRatio_data() {
        QTest::addColumn<double>("hz");
        QTest::addColumn<int>("rate");
        QTest::addColumn<int>("count");
        QTest::addColumn<int>("output");
        QTest::addColumn<double>("least");
        QTest::newRow("60 s at 100 Hz, 0.19 Hz, power") << 0.19 << 100 << 6000 << 1 << 99.9;
        QTest::newRow("60 s at 100 Hz, 0.20 Hz, power") << 0.20 << 100 << 6000 << 1 << 99.9;
        QTest::newRow("60 s at 100 Hz, 0.21 Hz, power") << 0.21 << 100 << 6000 << 1 << 99.9;
        QTest::newRow("60 s at 100 Hz, 0.20 Hz, amplitude") << 0.20 << 100 << 6000 << 0 << 90.0;
        QTest::newRow("60 s at 20 Hz (n < N), power") << 0.20 << 20 << 1200 << 1 << 99.5;
        QTest::newRow("75 s at 20 Hz (n > N), power") << 0.20 << 20 << 1500 << 1 << 99.5;
    }
    void toneBandRatio() {
        QFETCH(double, hz);
        QFETCH(int, rate);
        QFETCH(int, count);
        QFETCH(int, output);
        QFETCH(double, least);
        TAcqui m = coupled(toneSamples(hz, 5.0, 0.0, rate, count), rate, count * 5 / rate);
        SpectralSummaryRecord f;
        QVERIFY(force(m).spectralSummary(f, {output, 0}));
        QVERIFY2(f.x.ratio >= least && f.x.ratio <= 100.0001f, qPrintable(QString::number(f.x.ratio)));
        QCOMPARE(f.y.ratio, 0.0f); // no sway forward
    }

    void toneOutsideTheBand() {
        TAcqui m = coupled(toneSamples(0.45, 5.0, 90.0, 20, 1200), 20, 300);
        SpectralSummaryRecord f;
        QVERIFY(force(m).spectralSummary(f, {1, 7}));
        QVERIFY2(f.y.ratio < 1, qPrintable(QString::number(f.y.ratio)));
    }

    // N = 1200: a 1024-point transform of the first 1024 windowed samples; N = 1500: 2048 points with zeros.
    // The output has N div 2 values, position 0 is 0, position p holds bin p − 1 × 2 / N, none past n / 2.
    void axisSpectrumSizes_data() {
        QTest::addColumn<int>("count");
        QTest::addColumn<int>("transform");
        QTest::newRow("N = 1200") << 1200 << 1024;
        QTest::newRow("N = 1500") << 1500 << 2048;
    }
    void axisSpectrumSizes() {
        QFETCH(int, count);
        QFETCH(int, transform);
        std::mt19937 rng(5);
        std::normal_distribution<double> g(0, 4);
        std::vector<std::pair<double, double>> xy(static_cast<size_t>(count));
        for (auto& p : xy)
            p = {g(rng), g(rng)};
        TAcqui m = coupled(xy, 10, count / 2);
        const TResultPosturo r = force(m);
        QCOMPARE(transformSize(size_t(count)), size_t(transform));
        std::vector<float> windowed, spectrum;
        QVERIFY(r.windowedAxis(0, windowed, 5));
        QVERIFY(r.axisSpectrum(spectrum, kAmplitude, 5, 0));
        QCOMPARE(spectrum.size(), size_t(count / 2));
        QCOMPARE(spectrum[0], 0.0f);
        std::vector<std::complex<double>> x(windowed.begin(), windowed.begin() + std::min(count, transform));
        const auto dft = directDft(x, size_t(transform));
        double worst = 0, peak = 0;
        for (size_t p = 1; p < spectrum.size(); ++p) {
            const double expected = p <= size_t(transform / 2) ? std::abs(dft[p - 1]) * 2.0 / count : 0.0;
            worst = std::max(worst, std::fabs(spectrum[p] - expected));
            peak = std::max(peak, expected);
        }
        QVERIFY2(worst < 1e-5 * peak, qPrintable(QString::number(worst / peak)));
        QCOMPARE(r.positionFrequency(3), 2.0 * 10 / transform);
    }

    // Window kinds 5 and 8 are the same; kind 0 leaves the centred samples as they are; kinds above 8 and
    // output kinds above 3 give nothing.
    void windowKinds() {
        std::vector<std::pair<double, double>> xy;
        for (int k = 0; k < 600; ++k)
            xy.push_back({std::sin(k * 0.1) * 3 + 10, std::cos(k * 0.05) - 2});
        TAcqui m = coupled(xy, 10, 300);
        const TResultPosturo r = force(m);
        std::vector<float> a, b;
        QVERIFY(r.axisSpectrum(a, kPower, 5, 1));
        QVERIFY(r.axisSpectrum(b, kPower, 8, 1));
        QCOMPARE(a, b);
        std::vector<float> plain;
        QVERIFY(r.windowedAxis(0, plain, 0));
        double mean = 0;
        for (const auto& p : xy)
            mean += double(float(p.first));
        mean /= double(xy.size());
        for (size_t i = 0; i < xy.size(); ++i)
            QCOMPARE(plain[i], float(double(float(xy[i].first)) - mean));
        // Every defined window is finite and bounded; the others are refused.
        for (int kind = 0; kind < kWindowKinds; ++kind) {
            std::vector<float> w;
            QVERIFY(r.windowedAxis(0, w, kind));
            for (float v : w)
                QVERIFY(std::isfinite(v) && std::fabs(v) < 30);
        }
        std::vector<float> untouched{42.0f};
        for (int kind : {9, 200, 255, -1})
            QVERIFY(!r.axisSpectrum(untouched, kAmplitude, kind, 0));
        QVERIFY(!r.axisSpectrum(untouched, 4, 0, 0));
        QCOMPARE(untouched, std::vector<float>{42.0f});
        SpectralSummaryRecord f;
        QVERIFY(r.spectralSummary(f, {4, 9})); // no spectrum, no peaks, no ratio: zeros
        QCOMPARE(f.x.peaks[0].frequency, 0.0f);
        QCOMPARE(f.x.ratio, 0.0f);
    }

    // The in-place transform against a direct DFT, and the power spectrum built on it.
    void complexFftAgainstDft_data() {
        QTest::addColumn<int>("n");
        QTest::newRow("2") << 2;
        QTest::newRow("8") << 8;
        QTest::newRow("1024") << 1024;
    }
    void complexFftAgainstDft() {
        QFETCH(int, n);
        std::mt19937 rng(11);
        std::uniform_real_distribution<float> u(-1, 1);
        const size_t count = static_cast<size_t>(n);
        std::vector<float> re(count), im(count);
        std::vector<std::complex<double>> x(count);
        for (int i = 0; i < n; ++i) {
            re[size_t(i)] = u(rng);
            im[size_t(i)] = u(rng);
            x[size_t(i)] = {re[size_t(i)], im[size_t(i)]};
        }
        const auto dft = directDft(x, size_t(n));
        QVERIFY(complexFFT(re.data(), im.data(), size_t(n)));
        for (int k = 0; k < n; ++k)
            QVERIFY(std::abs(std::complex<double>(re[size_t(k)], im[size_t(k)]) - dft[size_t(k)]) < 1e-4 * n);
        // Power spectrum of the same input: one-sided powers / n², frequencies k / (n × period).
        for (int i = 0; i < n; ++i) {
            re[size_t(i)] = float(x[size_t(i)].real());
            im[size_t(i)] = float(x[size_t(i)].imag());
        }
        QVERIFY(powerSpectrum(re.data(), im.data(), size_t(n), 0.5));
        const double e = 1.0 / (double(n) * n);
        QVERIFY(std::fabs(re[0] - std::norm(dft[0]) * e) < 1e-4);
        if (n > 2) QVERIFY(std::fabs(re[1] - (std::norm(dft[1]) + std::norm(dft[size_t(n - 1)])) * e) < 1e-4);
        QVERIFY(std::fabs(re[size_t(n / 2)] - 2 * std::norm(dft[size_t(n / 2)]) * e) < 1e-4);
        QCOMPARE(im[1], float(1.0 / (n * 0.5)));
        QCOMPARE(spectrumMax(re.data(), size_t(n)), *std::max_element(re.begin(), re.begin() + n / 2 + 1));
    }

    void complexFftRefusesOtherSizes() {
        std::vector<float> re{1, 2, 3}, im{0, 0, 0};
        QVERIFY(!complexFFT(re.data(), im.data(), 3));
        QVERIFY(!complexFFT(re.data(), im.data(), 0));
        QCOMPARE(re, (std::vector<float>{1, 2, 3}));
    }

    // The real trials as a pressure trace (one sensor unit = 1 cm, period 10 ms): PathLength / T is the
    // published velocity.  T = n × period (n images), the published n / rate: the same.
    void realTrialsAsPressureTraces() {
        const auto trials = stabtest::readTrials();
        if (trials.empty()) QSKIP("the real trials are not there (PELTA_REAL_DATA/stabilometry)");
        for (const auto& t : trials) {
            std::vector<std::pair<double, double>> p;
            for (size_t k = 0; k < t.x.size(); ++k)
                p.push_back({t.x[k], t.y[k]});
            TAcqui m = trace(p, 100);
            TResultPosturo r(m);
            r.computeParameters();
            const double seconds = double(t.x.size()) * m.ImageInterval / 1000.0;
            const double velocity = r.PathLength / seconds / 10.0; // cm/s
            QVERIFY2(std::fabs(velocity - t.velocity) <= 1e-6 * t.velocity,
                     qPrintable(t.name + QStringLiteral(": %1 against %2").arg(velocity).arg(t.velocity)));
            // Deviations here are over n − 1 (the force statistics use m); the sample deviation in cm.
            double sx = 0, sx2 = 0;
            for (double x : t.x) {
                sx += x;
                sx2 += x * x;
            }
            const double n = double(t.x.size());
            const double sd = std::sqrt((n * sx2 - sx * sx) / (n * (n - 1)));
            QVERIFY(std::fabs(r.DeviationX / 10.0 - sd) < 1e-9 * std::max(1.0, sd) + 1e-9);
        }
    }

    // Force data shorter than SampleCount, a SampleCount past 16 bits, coordinates that are not numbers or
    // are huge, a rate of 0: nothing is read past the data and every number is defined.
    void badForceData() {
        std::vector<std::pair<double, double>> xy(50, {1.0, 2.0});
        xy[10] = {std::numeric_limits<double>::quiet_NaN(), 1e30};
        xy[11] = {std::numeric_limits<double>::infinity(), -500.0};
        TAcqui m = coupled(xy, 100, 4000); // wants 80000 samples: more than 16 bits and than stored
        TResultPosturo r = force(m);
        QCOMPARE(r.SampleCount, size_t{80000});
        QCOMPARE(r.usableSamples(), size_t{50});
        ForceStatisticsRecord s;
        QVERIFY(r.forceStatistics(s));
        for (float v : s)
            QVERIFY(std::isfinite(v));
        QCOMPARE(s[kForceMaxY], 2.0f); // the huge and invalid coordinates read as 0
        QCOMPARE(s[kForceMinX], 0.0f);
        SpectralSummaryRecord f;
        QVERIFY(r.spectralSummary(f, {0, 3}));
        for (int kind = 0; kind < kGraphKinds; ++kind) {
            std::vector<float> a, b;
            QVERIFY(r.graph(kind, {}, a, b));
            for (float v : a)
                QVERIFY(std::isfinite(v));
        }
        TAcqui still = coupled(xy, 0, 10); // rate 0: no samples, no statistics
        TResultPosturo z = force(still);
        QCOMPARE(z.SampleCount, size_t{0});
        z.SampleCount = 50;
        QVERIFY(!z.forceStatistics(s));
        QVERIFY(!z.spectralSummary(f, {}));
        std::vector<float> a, b;
        QVERIFY(!z.graph(0, {}, a, b));
        TAcqui none = coupled({}, 10, 10);
        QVERIFY(!force(none).forceStatistics(s));
    }

    // Pressure traces with coordinates far off the plate or not numbers: no endless column walk, no crash.
    void badTraces() {
        TAcqui m = trace({{1e300, 3}, {-1e300, 4}, {std::nan(""), 5}, {2, 2}}, 10);
        TResultPosturo r(m);
        r.computeParameters();
        QVERIFY(r.Computed);
        QVERIFY(r.SurfaceColumns > 0);
    }

    // Graph kinds: the stabilogram is the samples, the ellipse outline lies on the ellipse, kind 6 is none.
    void graphCurves() {
        TAcqui m = coupled(toneSamples(0.3, 6.0, 30.0, 20, 400), 20, 100);
        TResultPosturo r = force(m);
        std::vector<float> a, b;
        QVERIFY(r.graph(0, {}, a, b));
        QCOMPARE(a.size(), size_t{400});
        double x, y;
        r.sample(7, x, y);
        QCOMPARE(a[7], float(x));
        QCOMPARE(b[7], float(y));
        QVERIFY(r.graph(1, {}, a, b));
        QCOMPARE(a.size(), size_t{399});
        QVERIFY(r.graph(2, {}, a, b));
        QCOMPARE(a.size(), size_t{73});
        QCOMPARE(a.front(), a.back());
        ForceStatisticsRecord s;
        QVERIFY(r.forceStatistics(s));
        QVERIFY(std::fabs(std::hypot(a[0] - s[kForceMeanX], b[0] - s[kForceMeanY]) - s[kForceSemiAxisA]) <
                1e-4);
        QVERIFY(r.graph(3, {1, 5}, a, b));
        QCOMPARE(a.size(), size_t{200});
        QVERIFY(r.graph(5, {}, a, b));
        QCOMPARE(a[20], 1.0f);
        QVERIFY(!r.graph(6, {}, a, b));
        QVERIFY(a.empty() && b.empty());
    }
};

QTEST_GUILESS_MAIN(TestStabilometryComputations)
#include "tst_stabilometry_computations.moc"
