// The stabilometry exports on a practice database: coupled records stored through PBAppendCoupledRecord,
// the real trials against their published descriptors, the reference tables of VFY and LFS by situation and
// patient type, the placements, the posture parameters of a stored posture record, the graph curves, and
// input that must neither crash nor read out of bounds.
//
// Definitions that differ from the published ones (and are checked as such):
// - the ellipse surface uses the factor 4.6 and the covariance over m; the published area is a 95 %
//   prediction ellipse (covariance over n − 1, F(2, n − 2) quantile): published = ours × 2F(n + 1) / (4.6 (n
//   − 2));
// - the mean speed adds the first sample's distance from the origin to the path (the published velocity is
//   the path alone over n / rate, which is PathLength over T here);
// - the deviations of the force statistics are over m, those of the trace parameters over n − 1;
// - MeanSpeed of the trace parameters combines the two axis speeds (√(vx² + vy²)), not the path over T;
// - the published mean frequency has no counterpart here.
#include "practice_home.h"
#include "real_trials.h"

#include <peltabox/peltabox.h>
#include <stabilometry/placement_offset.h>

#include <simulation/standing_scene.h>

#include <QDir>
#include <QtTest>
#include <cmath>
#include <limits>

using namespace stabtest;

namespace {
const QString kAlias = QStringLiteral("PELTAQOR");
constexpr int32_t kCouplingOption = 1024;

// A standing patient's sway from the model (drift and breathing), mm.
std::vector<std::pair<double, double>> swaySamples(int rate, int count, uint64_t seed = 4) {
    pelta::sim::StandingParams p;
    p.seed = seed;
    p.frequency = rate;
    p.driftMm = 5;
    pelta::sim::StandingScene scene({48, 48, 8, 8}, p);
    std::vector<std::pair<double, double>> xy(static_cast<size_t>(count));
    for (int k = 0; k < count; ++k)
        scene.swayAt(k, xy[static_cast<size_t>(k)].first, xy[static_cast<size_t>(k)].second);
    return xy;
}

bool near(double a, double b, double relative) {
    return std::fabs(a - b) <= relative * std::max(std::fabs(a), std::fabs(b));
}
} // namespace

class TestStabilometryExports : public QObject {
    Q_OBJECT

    QString home_;

private slots:
    void initTestCase() {
        home_ = qEnvironmentVariable("PELTA_HOME");
        QVERIFY2(!home_.isEmpty(), "PELTA_HOME must name the test's practice home");
        QDir(home_).removeRecursively();
        createPracticeHome(home_, kAlias);
        QCOMPARE(PBCheckDBVersion(kAlias.toUtf8().constData(), 1), 1);
        QCOMPARE(PBInit(nullptr, nullptr, kAlias.toUtf8().constData(), kCouplingOption), -6); // no platform
    }

    // Each real trial stored as a coupled record (6000 samples: 300 images at rate 100, x lateral and y
    // antero-posterior in mm as singles) and computed with placement 0.
    void realTrials() {
        const auto trials = readTrials();
        if (trials.empty()) QSKIP("the real trials are not there (PELTA_REAL_DATA/stabilometry)");
        for (const Trial& t : trials) {
            const size_t n = t.x.size();
            QCOMPARE(n, size_t{6000});
            std::vector<std::pair<double, double>> mm;
            for (size_t k = 0; k < n; ++k)
                mm.push_back({t.x[k] * 10.0, t.y[k] * 10.0});
            const int32_t id = storeCoupled(mm, 300, 100, t.eyesClosed ? "1" : "0");
            QVERIFY2(id > 0, qPrintable(QString::number(id)));
            PBForceStatistics s;
            PBSpectralSummary f;
            QCOMPARE(PBCalculPost(id, 0, &s, &f), 1);

            // The samples as stored (singles), every sum in double.
            std::vector<double> x(n), y(n);
            double path = 0, drift = 0, sx = 0, sy = 0, sx2 = 0, sy2 = 0;
            for (size_t k = 0; k < n; ++k) {
                x[k] = float(mm[k].first);
                y[k] = float(mm[k].second);
                sx += x[k];
                sy += y[k];
                sx2 += x[k] * x[k];
                sy2 += y[k] * y[k];
            }
            // What single-precision storage may change in the path: each step moves by at most the rounding
            // of its two ends.
            std::vector<double> rounding(n);
            for (size_t k = 0; k < n; ++k)
                rounding[k] = std::hypot(x[k] - mm[k].first, y[k] - mm[k].second);
            for (size_t k = 1; k < n; ++k) {
                path += std::hypot(x[k] - x[k - 1], y[k] - y[k - 1]);
                drift += rounding[k] + rounding[k - 1];
            }
            const double seconds = double(n) / 100.0;
            const QString who = t.name + QLatin1Char(' ');

            // Velocity: J over n / rate, within 1e-6 of the same samples' path and of the published value
            // (widened by what the single-precision samples allow).
            const double velocity = s.PathLength / seconds; // mm/s
            QVERIFY2(near(velocity, path / seconds, 1e-6), qPrintable(who + QString::number(velocity)));
            QVERIFY2(drift < 1e-3 * path, qPrintable(who + QString::number(drift / path)));
            QVERIFY2(std::fabs(velocity - t.velocity * 10.0) <= drift / seconds + 1e-6 * velocity,
                     qPrintable(who + QStringLiteral("%1 against %2").arg(velocity).arg(t.velocity * 10.0)));

            // Mean speed: the first sample's distance from the origin added to the path.
            const double l = double(s.MeanSpeed) * seconds;
            QVERIFY2(std::fabs((l - s.PathLength) - std::hypot(x[0], y[0])) <= 1e-6 * l,
                     qPrintable(who + QString::number(l - s.PathLength)));

            // Ellipse: 4.6 and the covariance over m, converted to the published prediction ellipse.
            const double nd = double(n);
            const double convert = 2.0 * f95(nd - 2.0) * (nd + 1.0) / (4.6 * (nd - 2.0));
            QVERIFY(std::fabs(convert - 1.304) < 1e-3);
            QVERIFY2(
                near(s.EllipseSurface * convert, t.area * 100.0, 1e-6),
                qPrintable(
                    who + QStringLiteral("%1 against %2").arg(s.EllipseSurface * convert).arg(t.area * 100)));

            // Means, extremes and deviations (over m): no published value, the definitions written here.
            const double mx = sx / nd, my = sy / nd;
            QVERIFY(near(s.MeanX, mx, 1e-6));
            QVERIFY(near(s.MeanY, my, 1e-6));
            QCOMPARE(double(s.MaxX), *std::max_element(x.begin(), x.end()));
            QCOMPARE(double(s.MinY), *std::min_element(y.begin(), y.end()));
            double vx = 0, vy = 0;
            for (size_t k = 0; k < n; ++k) {
                vx += (x[k] - mx) * (x[k] - mx);
                vy += (y[k] - my) * (y[k] - my);
            }
            QVERIFY(near(s.DeviationX, std::sqrt(vx / nd), 1e-6));
            QVERIFY(near(s.DeviationY, std::sqrt(vy / nd), 1e-6));
            QVERIFY(s.Angle >= 0 && s.Angle < float(M_PI));
            QVERIFY(f.PeaksX[0].Frequency >= 0 && f.RatioX >= 0 && f.RatioX <= 100.0001f);
        }
    }

    // VFY and LFS take their reference values by situation code (from the stored situation text) and patient
    // type: VFY + c(ȳ) is the speed dispersion and LFS × V × e^(U × surface) is the path.
    void referenceTables_data() {
        QTest::addColumn<QString>("situation");
        QTest::addColumn<int>("patientType");
        QTest::addColumn<QList<double>>("c");  // c0 … c3
        QTest::addColumn<QList<double>>("vu"); // V, U
        const QList<double> still{5.597, -0.044, 0.004, 0.00002}, moved{6.777, -0.124, 0.0016, 0.000006};
        QTest::newRow("neither") << "0" << 0 << still << QList<double>{831, 0.0006};
        QTest::newRow("patient type only") << "0" << 2 << still << QList<double>{396, 0.0008};
        QTest::newRow("situation only") << "1" << 0 << moved << QList<double>{973, 0.0005};
        QTest::newRow("both") << "3" << 1 << moved << QList<double>{485, 0.0008};
        QTest::newRow("imported text") << "1000000" << 1 << moved << QList<double>{485, 0.0008};
        QTest::newRow("letter then digit") << "S1" << 0 << moved << QList<double>{973, 0.0005};
        QTest::newRow("no digit") << "YO" << 1 << still << QList<double>{396, 0.0008};
        QTest::newRow("empty") << "" << 0 << still << QList<double>{831, 0.0006};
    }
    void referenceTables() {
        QFETCH(QString, situation);
        QFETCH(int, patientType);
        QFETCH(QList<double>, c);
        QFETCH(QList<double>, vu);
        const int32_t id =
            storeCoupled(swaySamples(20, 600), 150, 20, situation.toUtf8().constData(), patientType);
        QVERIFY(id > 0);
        PBForceStatistics s;
        QCOMPARE(PBCalculPost(id, 0, &s, nullptr), 1); // every situation text loads again
        const double y = s.MeanY;
        const double reference = c[0] + c[1] * y + c[2] * y * y + c[3] * y * y * y;
        QVERIFY2(std::fabs(s.SpeedDispersion + reference - s.SpeedDeviation) < 1e-4,
                 qPrintable(QString::number(s.SpeedDispersion + reference - s.SpeedDeviation)));
        QVERIFY(near(double(s.LengthRatio) * vu[0] * std::exp(vu[1] * s.EllipseSurface), s.PathLength, 1e-5));
    }

    // Texts too long for their fields, missing buffers, counts and rates out of range: refused, nothing
    // stored.
    void appendCoupledRefusals() {
        const auto xy = swaySamples(10, 20);
        std::vector<float> samples(40, 1.0f);
        const auto pictures = standingImages(48, 48, 10);
        const auto len = static_cast<int32_t>(pictures.size());
        QCOMPARE(storeCoupled(xy, 10, 10, "ABCDEFGHIJK"), -3); // 11 characters
        QCOMPARE(PBAppendCoupledRecord(10, 10, 7, 70, pictures.data(), len, nullptr, 20, "", "0", 0, 40), -3);
        QCOMPARE(
            PBAppendCoupledRecord(10, 0, 7, 70, pictures.data(), len, samples.data(), 20, "", "0", 0, 40),
            -3);
        QCOMPARE(
            PBAppendCoupledRecord(10, 10, 7, 70, pictures.data(), len, samples.data(), 0, "", "0", 0, 40),
            -3);
        QCOMPARE(PBAppendCoupledRecord(10, 10, 7, 70, pictures.data(), len - 1, samples.data(), 20, "", "0",
                                       0, 40),
                 -3);
        QCOMPARE(
            PBAppendCoupledRecord(10, 10, 42, 70, pictures.data(), len, samples.data(), 20, "", "0", 0, 40),
            -2);
        const int32_t id = PBAppendCoupledRecord(10, 10, 7, 70, pictures.data(), len, samples.data(), 20,
                                                 nullptr, nullptr, 0, 40);
        QVERIFY(id > 0);
        QCOMPARE(PBType(id), 4);
        int32_t forceBytes = 0;
        QCOMPARE(PBGetDataSizes(id, nullptr, &forceBytes), 1);
        QCOMPARE(forceBytes, 20 * 32);
        std::vector<uint8_t> data(static_cast<size_t>(forceBytes));
        QVERIFY(PBLoadDataPost(id, data.data()) >= 0);
        float x;
        std::memcpy(&x, data.data() + 32 * 19 + 24, 4);
        QCOMPARE(x, 1.0f);
    }

    // Placement 4 leaves the origin where it is in these exports; placements 1–3 move it by the shoe-size
    // table (shoe size 40 stored with the record).
    void placements() {
        const int32_t id = storeCoupled(swaySamples(10, 300), 150, 10, "0", 0, 40);
        PBForceStatistics s0, s1, s4, s9;
        QCOMPARE(PBCalculPost(id, 0, &s0, nullptr), 1);
        QCOMPARE(PBCalculPost(id, 1, &s1, nullptr), 1);
        QCOMPARE(PBCalculPost(id, 4, &s4, nullptr), 1);
        QCOMPARE(PBCalculPost(id, 9, &s9, nullptr), 1);
        QCOMPARE(s4.MeanY, s0.MeanY);
        QCOMPARE(s9.MeanY, s0.MeanY);
        QVERIFY(std::fabs(s1.MeanY - (s0.MeanY - pelta::engine::placementOffset(1, 40, 384))) < 1e-3);
        QCOMPARE(s1.MeanX, s0.MeanX);
    }

    // A stored posture record: ten images at 10 Hz, one loaded sensor moving one column per image.
    void postureParameters() {
        const int columns = 40, rows = 40;
        std::vector<uint8_t> images(size_t(columns * rows) * 10, 0);
        for (int k = 0; k < 10; ++k)
            images[size_t(k * columns * rows + 20 * columns + 5 + k)] = 200;
        const int32_t id = PBAppendRecord(2, 10, 10, 8, 70.0, images.data(), int32_t(images.size()));
        QVERIFY(id > 0);
        PBPostureParameters p;
        QCOMPARE(PBResultPost(id, &p), 1);
        QCOMPARE(p.PathLength, 90.0f);
        QCOMPARE(p.MeanSpeedX, 90.0f);
        QCOMPARE(p.MeanSpeed, 90.0f);
        QCOMPARE(p.RangeY, 0.0f);
        QCOMPARE(p.FirstX, float((5 - 19.5) * 1.0));
        // One and two images: defined numbers.
        for (int count : {1, 2}) {
            const int32_t small =
                PBAppendRecord(2, count, 10, 8, 70.0, images.data(), count * columns * rows);
            QCOMPARE(PBResultPost(small, &p), 1);
            QCOMPARE(p.DeviationX, count == 1 ? 0.0f : float(std::sqrt(50.0)));
            QCOMPARE(p.SpeedVarianceX, 0.0f);
        }
        p.PathLength = 7;
        QCOMPARE(PBResultPost(987654, &p), -1);
        QCOMPARE(p.PathLength, 0.0f);
        QCOMPARE(PBResultPost(id, nullptr), 1);
    }

    // Curves into caller buffers: the count is the curve's length, only the capacity is written.
    void graphCurves() {
        const int32_t id = storeCoupled(swaySamples(10, 300), 150, 10);
        std::vector<float> a(400, -1.0f), b(5, -1.0f);
        int32_t na = -1, nb = -1;
        QCOMPARE(PBGraphPost(id, 0, 0, a.data(), 400, &na, b.data(), 4, &nb), 1);
        QCOMPARE(na, 300);
        QCOMPARE(nb, 300);
        QCOMPARE(a[300], -1.0f);
        QCOMPARE(b[4], -1.0f); // past the capacity: untouched
        int32_t forceBytes = 0;
        QCOMPARE(PBGetDataSizes(id, nullptr, &forceBytes), 1);
        std::vector<uint8_t> data(static_cast<size_t>(forceBytes));
        QCOMPARE(data.size(), size_t(300 * 32));
        QVERIFY(PBLoadDataPost(id, data.data()) >= 0);
        float x;
        std::memcpy(&x, data.data() + 32 * 299 + 24, 4);
        QCOMPARE(a[299], x);
        QCOMPARE(PBGraphPost(id, 2, 0, a.data(), 400, &na, b.data(), 5, &nb), 1);
        QCOMPARE(na, 73);
        PBSetParamFFT(1, 0x105); // power, Hann (low byte 5)
        QCOMPARE(PBGraphPost(id, 3, 0, a.data(), 400, &na, nullptr, 0, &nb), 1);
        QCOMPARE(na, 150);
        QCOMPARE(nb, 150);
        QCOMPARE(PBGraphPost(id, 6, 0, a.data(), 400, &na, b.data(), 5, &nb), -5);
        QCOMPARE(na, 0);
        QCOMPARE(PBGraphPost(987654, 0, 0, a.data(), 400, &na, b.data(), 5, &nb), -1);
        PBSetParamFFT(0, 0);
    }

    // Force data shorter than SampleCount (which passes 16 bits here), coordinates that are not numbers or
    // are huge past the records the load checks, undefined spectral kinds: results, no crash.
    void badRecords() {
        auto xy = swaySamples(100, 1000);
        xy[900] = {std::numeric_limits<double>::quiet_NaN(), 1e30};
        xy[950] = {-1e38, std::numeric_limits<double>::infinity()};
        // 4000 images at rate 100 want 80000 samples; 1000 are stored.
        const int32_t id = storeCoupled(xy, 4000, 100);
        QVERIFY(id > 0);
        PBForceStatistics s;
        PBSpectralSummary f;
        QCOMPARE(PBCalculPost(id, 0, &s, &f), 1);
        const float* all = &s.PathLength;
        for (int i = 0; i < 30; ++i)
            QVERIFY(std::isfinite(all[i]));
        QVERIFY(s.MaxX < 100 && s.MinX > -100);
        PBSetParamFFT(9, 300); // output 9 and window 44 are not defined: no spectrum values
        QCOMPARE(PBCalculPost(id, 0, &s, &f), 1);
        QCOMPARE(f.PeaksX[0].Value, 0.0f);
        QCOMPARE(f.RatioY, 0.0f);
        PBSetParamFFT(0, 0);
        std::vector<float> a(10);
        int32_t na = 0;
        QCOMPARE(PBGraphPost(id, 4, 0, a.data(), 10, &na, nullptr, 0, nullptr), 1);
        QCOMPARE(na, 999);
        // A measurement that is not coupled: zeros, no samples.
        std::vector<uint8_t> images(1600 * 3, 0);
        const int32_t posture = PBAppendRecord(2, 3, 10, 8, 70.0, images.data(), int32_t(images.size()));
        QCOMPARE(PBCalculPost(posture, 0, &s, &f), 1);
        QCOMPARE(s.PathLength, 0.0f);
        QCOMPARE(PBCalculPost(987654, 0, &s, &f), -1);
    }

    // Without the coupling option the force records cannot be stored.
    void appendNeedsCoupling() {
        QCOMPARE(PBExit(), 1);
        QCOMPARE(PBInit(nullptr, nullptr, kAlias.toUtf8().constData(), 0), -5);
        QCOMPARE(storeCoupled(swaySamples(10, 20), 10, 10), -1);
    }

    void cleanupTestCase() { PBExit(); }
};

QTEST_GUILESS_MAIN(TestStabilometryExports)
#include "tst_stabilometry_exports.moc"
