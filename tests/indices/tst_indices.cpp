// The indices of a foot and of the sway on hand-made data whose answers are worked out in the comments, and
// on simulated walks against the engine's own per-image results.
#include <drawing_records.h>
#include <indices/foot_indices.h>
#include <indices/posture_indices.h>

#include <QTest>

#include <cmath>
#include <numbers>
#include <random>

using namespace pelta::engine;
using namespace pelta::engine::indices;

namespace {

bool near(double a, double b, double tolerance) {
    return std::abs(a - b) <= tolerance;
}

FootFrames blankFrames(int columns, int rows, int frames, double px = 5.0, double py = 5.0,
                       double dt = 0.01) {
    FootFrames f;
    f.columns = columns;
    f.rows = rows;
    f.pitchXmm = px;
    f.pitchYmm = py;
    f.secondsPerFrame = dt;
    f.frames = frames;
    f.pressure.assign(static_cast<size_t>(columns) * rows * frames, 0.0);
    return f;
}
double& at(FootFrames& f, int frame, int row, int column) {
    return f.pressure[(static_cast<size_t>(frame) * f.rows + row) * f.columns + column];
}

// A print of `rows` × `columns` with the given bands: {first row, last row, first column, last column}.
struct Band {
    int r0, r1, c0, c1;
};
std::vector<bool> printOf(int columns, int rows, std::initializer_list<Band> bands) {
    std::vector<bool> p(static_cast<size_t>(columns) * rows, false);
    for (const Band& b : bands)
        for (int r = b.r0; r <= b.r1; ++r)
            for (int c = b.c0; c <= b.c1; ++c)
                p[static_cast<size_t>(r) * columns + c] = true;
    return p;
}

// A coupled measurement whose force samples are the points given (mm), at `rate` samples per second.
TAcqui swayRecord(const std::vector<std::pair<double, double>>& xy, float rate) {
    TAcqui m;
    m.Kind = kCoupled;
    m.Rate = rate;
    m.Loaded = true;
    for (const auto& [x, y] : xy) {
        ForceSample s;
        s.forceX = static_cast<float>(x);
        s.forceY = static_cast<float>(y);
        m.CoupledData.push_back(s);
    }
    return m;
}

} // namespace

class TestIndices : public QObject {
    Q_OBJECT

private slots:
    // Two zones (row 0, row 1) of a 2 × 2 grid, cells of 5 × 5 mm (0.25 cm²), 10 ms per picture:
    //   picture 0: row 0 = 100, 300 g/cm²; row 1 empty
    //   picture 1: row 0 = 200, 0;          row 1 = 400, 400
    //   picture 2: empty;                   row 1 = 0, 100
    // Pressure–time integrals (peak × 0.01 s): row 0 (300 + 200) × 0.01 = 5; row 1 (400 + 100) × 0.01 = 5;
    // foot (300 + 400 + 100) × 0.01 = 8 g/cm²·s.  Force–time integrals (sum × 0.25 cm² × 9.80665e-3 N/g ×
    // 0.01 s): row 0 (400 + 200) → 0.0147100 N·s; row 1 (800 + 100) → 0.0220650; foot 0.0367750.
    // Contact: row 0 pictures 0–1 (0.02 s), row 1 pictures 1–2 (0.02 s, from 0.01 s), foot 0.03 s.
    void zoneIntegralsAndContact() {
        FootFrames f = blankFrames(2, 2, 3);
        at(f, 0, 0, 0) = 100;
        at(f, 0, 0, 1) = 300;
        at(f, 1, 0, 0) = 200;
        at(f, 1, 1, 0) = 400;
        at(f, 1, 1, 1) = 400;
        at(f, 2, 1, 1) = 100;
        const std::vector<Zone> zones{{QStringLiteral("front"), {true, true, false, false}},
                                      {QStringLiteral("back"), {false, false, true, true}}};
        const std::vector<ZoneIndices> z = zoneIndices(f, zones);
        QCOMPARE(z.size(), size_t(3));
        const double pti[3] = {5, 5, 8}, fti[3] = {0.0147100, 0.0220650, 0.0367750};
        const double contact[3] = {0.02, 0.02, 0.03}, first[3] = {0, 0.01, 0};
        for (size_t k = 0; k < 3; ++k) {
            QVERIFY2(near(z[k].pressureTimeIntegral, pti[k], 1e-9), qPrintable(QString::number(k)));
            QVERIFY2(near(z[k].forceTimeIntegral, fti[k], 1e-7),
                     qPrintable(QString::number(z[k].forceTimeIntegral)));
            QVERIFY(near(z[k].contactTime, contact[k], 1e-12));
            QVERIFY(near(z[k].firstContact, first[k], 1e-12));
        }
        // A zone never loaded: no contact and no first contact.
        const std::vector<ZoneIndices> none = zoneIndices(blankFrames(2, 2, 3), zones);
        QCOMPARE(none[0].contactTime, 0.0);
        QCOMPARE(none[0].firstContact, -1.0);
    }

    // Force curves and the average loading rate between 20 % and 80 % of the first peak.
    void loadingRate_data() {
        QTest::addColumn<QVector<double>>("force");
        QTest::addColumn<bool>("valid");
        QTest::addColumn<int>("peak");
        QTest::addColumn<double>("rate");
        // Ramp of 100 N per 10 ms to 500 N: 20 % (100 N) at picture 1, 80 % (400 N) at picture 4 →
        // 300 N / 0.03 s = 10 000 N/s.  The impact peak comes before the higher push-off peak.
        QTest::newRow("impact then push-off")
            << QVector<double>{0, 100, 200, 300, 400, 500, 450, 400, 600, 700, 300, 0} << true << 5
            << 10000.0;
        // A small bump below half of the highest force is not the first peak: the peak is the 800 N at
        // picture 4.  The rising side first reaches 20 % (160 N) at 0.8 pictures (inside the bump), 80 %
        // (640 N) at 3 + 140 / 300 pictures → 480 N / (2.6667 × 0.01 s) = 18 000 N/s.
        QTest::newRow("bump below half")
            << QVector<double>{0, 200, 150, 500, 800, 600, 0} << true << 4 << 18000.0;
        QTest::newRow("flat zero") << QVector<double>{0, 0, 0} << false << 0 << 0.0;
        QTest::newRow("loaded from the first picture") << QVector<double>{900, 500, 0} << false << 0 << 0.0;
    }
    void loadingRate() {
        QFETCH(QVector<double>, force);
        QFETCH(bool, valid);
        QFETCH(int, peak);
        QFETCH(double, rate);
        const LoadingRate r = firstPeakLoadingRate(std::vector<double>(force.begin(), force.end()), 0.01);
        QCOMPARE(r.valid, valid);
        if (!valid) return;
        QCOMPARE(r.peakFrame, peak);
        QVERIFY2(near(r.rate, rate, 1e-6 * rate), qPrintable(QString::number(r.rate)));
    }

    // Arch index: a rectangle has a midfoot share of exactly one third whatever its direction; a footprint of
    // heel (10 rows × 8), midfoot (10 × 4) and forefoot (10 × 10), toes apart, has 40 / 220 = 0.1818.
    void archIndex_data() {
        QTest::addColumn<std::vector<bool>>("print");
        QTest::addColumn<int>("columns");
        QTest::addColumn<int>("rows");
        QTest::addColumn<double>("pitchX");
        QTest::addColumn<double>("pitchY");
        QTest::addColumn<double>("expected");
        QTest::addColumn<int>("toes");
        QTest::newRow("rectangle down the rows")
            << printOf(20, 40, {{5, 34, 6, 13}}) << 20 << 40 << 5.0 << 5.0 << 1.0 / 3 << 0;
        QTest::newRow("rectangle across the columns")
            << printOf(40, 20, {{6, 13, 5, 34}}) << 40 << 20 << 5.0 << 5.0 << 1.0 / 3 << 0;
        const std::vector<bool> foot = printOf(
            20, 40, {{2, 11, 6, 13}, {12, 21, 8, 11}, {22, 31, 5, 14}, {34, 35, 6, 7}, {34, 35, 12, 13}});
        QTest::newRow("footprint with toes") << foot << 20 << 40 << 5.0 << 5.0 << 40.0 / 220 << 8;
        std::vector<bool> across(foot.size());
        for (int r = 0; r < 40; ++r)
            for (int c = 0; c < 20; ++c)
                across[size_t(c) * 40 + r] = foot[size_t(r) * 20 + c];
        QTest::newRow("footprint along the columns") << across << 40 << 20 << 5.0 << 5.0 << 40.0 / 220 << 8;
        QTest::newRow("footprint, oblong sensors") << foot << 20 << 40 << 5.08 << 7.62 << 40.0 / 220 << 8;
        QTest::newRow("empty") << std::vector<bool>(800, false) << 20 << 40 << 5.0 << 5.0 << -1.0 << 0;
    }
    void archIndex() {
        QFETCH(std::vector<bool>, print);
        QFETCH(int, columns);
        QFETCH(int, rows);
        QFETCH(double, pitchX);
        QFETCH(double, pitchY);
        QFETCH(double, expected);
        QFETCH(int, toes);
        const ArchIndex a = indices::archIndex(print, columns, rows, pitchX, pitchY);
        QCOMPARE(a.valid, expected >= 0);
        if (!a.valid) return;
        QVERIFY2(near(a.value, expected, 1e-9), qPrintable(QString::number(a.value)));
        QCOMPARE(a.toeCells, toes);
    }

    // CPEI worked example: a 10 × 30 footprint of 5 × 5 mm cells loaded row after row (picture r loads row r
    // with 1 g/cm² per cell), rows 1 … 28 with 10 more on column 9.  The first and last centres of pressure
    // lie on the middle line (x = 25 mm); the others at (50 × 1 + 9.5 × 10) / 20 = 7.25 cells = 36.25 mm. The
    // distal third lies 20 rows from the heel, where the trajectory is 11.25 mm off the line and the print is
    // 50 mm wide: 22.5 %.  Mirrored (extra load on column 0) the excursion changes sign, not the index.
    void centreOfPressureExcursion_data() {
        QTest::addColumn<int>("extraColumn");
        QTest::addColumn<double>("excursion");
        QTest::newRow("towards larger columns") << 9 << 11.25;
        QTest::newRow("towards column 0") << 0 << -11.25;
    }
    void centreOfPressureExcursion() {
        QFETCH(int, extraColumn);
        QFETCH(double, excursion);
        FootFrames f = blankFrames(10, 30, 30);
        for (int r = 0; r < 30; ++r) {
            for (int c = 0; c < 10; ++c)
                at(f, r, r, c) = 1;
            if (r > 0 && r < 29) at(f, r, r, extraColumn) += 10;
        }
        const CentreOfPressureExcursion e = indices::centreOfPressureExcursion(f);
        QVERIFY(e.valid);
        QVERIFY2(near(e.excursionMm, excursion, 1e-9), qPrintable(QString::number(e.excursionMm)));
        QVERIFY(near(e.widthMm, 50, 1e-9));
        QVERIFY(near(e.index, 22.5, 1e-9));
        QVERIFY(!indices::centreOfPressureExcursion(blankFrames(10, 30, 30)).valid);
    }

    // Simulated walks: the whole foot's force–time integral equals the engine's per-image totals read as
    // pressures; rear and front halves add up to the foot; zone contact times and integrals stay within the
    // foot's; arch index, CPEI and the loading rate come out in their usual ranges.
    void simulatedWalks_data() {
        QTest::addColumn<int>("plateKind");
        QTest::newRow("40 x 40") << 8;
        QTest::newRow("64 x 64") << 9;
    }
    void simulatedWalks() {
        QFETCH(int, plateKind);
        const TAcqui m = drawingtest::makeDynamic(plateKind, 40, 13);
        for (int foot = 1; foot <= 2; ++foot) {
            const FootFrames f = dynamicFoot(m, foot);
            QCOMPARE(f.frames, m.NbImages / 2);
            // The engine's own reading: Total × Weight × 10⁵ / (px py) / MaxTotal g/cm² summed, times the
            // cell.
            const int first = foot == 1 ? 0 : m.NbImages / 2;
            double engineImpulse = 0;
            for (int k = 0; k < f.frames; ++k)
                engineImpulse += m.Results[size_t(first + k)].Total * m.Weight * 1e5 /
                                 (m.Plate.pitchX * m.Plate.pitchY) / m.MaxTotal * f.cellAreaCm2() *
                                 9.80665e-3 / m.Rate;
            std::vector<bool> rear(size_t(f.columns) * f.rows), front(rear.size());
            for (size_t c = 0; c < rear.size(); ++c)
                (c / size_t(f.columns) < size_t(f.rows / 2) ? rear : front)[c] = true;
            const std::vector<ZoneIndices> z =
                zoneIndices(f, {{QStringLiteral("rear"), rear}, {QStringLiteral("front"), front}});
            QVERIFY(engineImpulse > 0);
            QVERIFY2(
                near(z[2].forceTimeIntegral, engineImpulse, 1e-9 * engineImpulse),
                qPrintable(QStringLiteral("%1 against %2").arg(z[2].forceTimeIntegral).arg(engineImpulse)));
            QVERIFY(near(z[0].forceTimeIntegral + z[1].forceTimeIntegral, z[2].forceTimeIntegral,
                         1e-9 * engineImpulse));
            for (int k = 0; k < 2; ++k) {
                QVERIFY(z[size_t(k)].pressureTimeIntegral <= z[2].pressureTimeIntegral);
                QVERIFY(z[size_t(k)].contactTime <= z[2].contactTime);
            }
            QVERIFY(z[2].contactTime > 0 && z[2].contactTime <= f.frames * f.secondsPerFrame + 1e-12);
            const ArchIndex a = indices::archIndex(footprint(f), f.columns, f.rows, f.pitchXmm, f.pitchYmm);
            QVERIFY(a.valid);
            QVERIFY2(a.value > 0.0 && a.value < 0.45, qPrintable(QString::number(a.value)));
            const CentreOfPressureExcursion e = indices::centreOfPressureExcursion(f);
            QVERIFY(e.valid);
            QVERIFY2(e.index >= 0 && e.index < 50, qPrintable(QString::number(e.index)));
            const LoadingRate lr = firstPeakLoadingRate(forceCurve(f), f.secondsPerFrame);
            QVERIFY(lr.valid && lr.rate > 0 && std::isfinite(lr.rate));
            qInfo("plate %d foot %d: FTI %.2f N·s, PTI %.0f g/cm²·s, contact %.3f s, AI %.3f, CPEI %.1f %%, "
                  "LR %.0f N/s",
                  plateKind, foot, z[2].forceTimeIntegral, z[2].pressureTimeIntegral, z[2].contactTime,
                  a.value, e.index, lr.rate);
        }
    }

    // The prediction factor: F₀.₉₅(2, 8) = 4 (0.05^(−1/4) − 1) = 4.459, so for 10 samples
    // k² = 2 × 11 × 9 / (10 × 8) × 4.459 = 11.036; it falls towards χ²₀.₉₅(2) = 5.991 for long traces.
    void predictionFactor() {
        QVERIFY(
            near(indices::predictionFactor(10), 2.0 * 11 * 9 / 80 * 4 * (std::pow(0.05, -0.25) - 1), 1e-12));
        QVERIFY(near(indices::predictionFactor(10), 11.036, 1e-3));
        QVERIFY(near(indices::predictionFactor(100000), 5.991, 1e-3));
        QCOMPARE(indices::predictionFactor(2), 0.0);
    }

    // Sway: a circle of 10 mm at 0.5 Hz sampled at 50 Hz for 20 s has a mean distance of 10 mm and a mean
    // frequency of (n − 1) chords 2R sin(π f / rate) over 2π R T, 0.5 Hz within 0.2 %.  A sway of independent
    // normal x and y (σ 4 and 2 mm): the prediction ellipse built on the stabilometry's covariance holds
    // about 95 % of fresh samples of the same sway; its axes are those of the confidence ellipse scaled by
    // √(k² n / (n − 1) / 4.6).
    void posture() {
        const double R = 10, hz = 0.5, rate = 50;
        const int n = 1000;
        std::vector<std::pair<double, double>> circle;
        for (int k = 0; k < n; ++k)
            circle.emplace_back(R * std::cos(2 * std::numbers::pi * hz * k / rate),
                                R * std::sin(2 * std::numbers::pi * hz * k / rate));
        const TAcqui c = swayRecord(circle, float(rate));
        TResultPosturo pc(c);
        pc.SampleCount = n;
        const PostureIndices ic = postureIndices(pc);
        QVERIFY(ic.valid);
        QVERIFY(near(ic.meanDistanceMm, R, 1e-4));
        const double expected =
            (n - 1) * 2 * R * std::sin(std::numbers::pi * hz / rate) / (2 * std::numbers::pi * R * n / rate);
        QVERIFY2(near(ic.meanFrequencyHz, expected, 1e-4), qPrintable(QString::number(ic.meanFrequencyHz)));
        QVERIFY(near(ic.meanFrequencyHz, hz, 2e-3 * hz));

        std::mt19937 gen(7);
        std::normal_distribution<double> gx(0, 4), gy(0, 2);
        std::vector<std::pair<double, double>> sway;
        for (int k = 0; k < 3000; ++k)
            sway.emplace_back(gx(gen), gy(gen));
        const TAcqui s = swayRecord(sway, 100);
        TResultPosturo ps(s);
        ps.SampleCount = sway.size();
        const PostureIndices is = postureIndices(ps);
        ForceStatisticsRecord stats{};
        QVERIFY(ps.forceStatistics(stats));
        const double scale = std::sqrt(indices::predictionFactor(sway.size()) * 3000.0 / 2999.0 / 4.6);
        QVERIFY(near(is.prediction.semiAxisA, stats[kForceSemiAxisA] * scale, 1e-4));
        QVERIFY(near(is.prediction.semiAxisB, stats[kForceSemiAxisB] * scale, 1e-4));
        const double ca = std::cos(is.prediction.angle), sa = std::sin(is.prediction.angle);
        int inside = 0;
        const int fresh = 20000;
        for (int k = 0; k < fresh; ++k) {
            const double x = gx(gen) - stats[kForceMeanX], y = gy(gen) - stats[kForceMeanY];
            const double u = (x * ca + y * sa) / is.prediction.semiAxisA,
                         v = (-x * sa + y * ca) / is.prediction.semiAxisB;
            inside += u * u + v * v <= 1;
        }
        QVERIFY2(near(double(inside) / fresh, 0.95, 0.01),
                 qPrintable(QString::number(double(inside) / fresh)));
        QVERIFY(near(is.prediction.area, std::numbers::pi * is.prediction.semiAxisA * is.prediction.semiAxisB,
                     1e-9));
    }
};

QTEST_GUILESS_MAIN(TestIndices)
#include "tst_indices.moc"
