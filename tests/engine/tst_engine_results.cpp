// Pressure results: regions, rounding and pressure scaling, image selection, distributions and the
// landmark geometry.
#include <plate/plate.h>
#include <results/result_queries.h>
#include <results/results.h>

#include <QtTest>

#include <cmath>
#include <random>

using namespace pelta::engine;

namespace {

TAcqui makeStatic(int side, float pitch, double weight) {
    TAcqui a;
    a.Kind = kStatic;
    a.NbImages = 1;
    a.Weight = weight;
    a.Plate.readRecord(
        {9, "WIN_SL", 0, static_cast<uint16_t>(side), static_cast<uint16_t>(side), pitch, pitch});
    a.DimImage = a.Plate.sensorCount;
    a.Images.assign(a.DimImage, 0);
    a.Loaded = true;
    return a;
}

void set(TAcqui& a, int k, int row, int col, uint8_t v) {
    a.image(k)[row * a.Plate.columns + col] = v;
}

TResultPoint pt(double x, double y) {
    return {true, x, y};
}

} // namespace

class TestEngineResults : public QObject {
    Q_OBJECT

private slots:
    // Surfaces of four or more sensors are whole cm², halves to even; fewer stay a count without pressures.
    void surfaceRounding_data() {
        QTest::addColumn<int>("sensors");
        QTest::addColumn<float>("pitch");
        QTest::addColumn<int>("surface");
        QTest::addColumn<bool>("pressures");
        QTest::newRow("4 at 6 mm: 1.44") << 4 << 6.0f << 1 << true;
        QTest::newRow("10 at 5 mm: 2.5 to even") << 10 << 5.0f << 2 << true;
        QTest::newRow("14 at 5 mm: 3.5 to even") << 14 << 5.0f << 4 << true;
        QTest::newRow("3 sensors: a count") << 3 << 6.0f << 3 << false;
        QTest::newRow("1 sensor: a count") << 1 << 6.0f << 1 << false;
    }
    void surfaceRounding() {
        QFETCH(int, sensors);
        QFETCH(float, pitch);
        TAcqui a = makeStatic(16, pitch, 70);
        for (int i = 0; i < sensors; ++i)
            set(a, 0, i / 8, i % 8, 100);
        TResults r(a);
        r.computeRegion(0, {1, 1, 16, 16});
        QVERIFY(r.Valid);
        QTEST(int(r.Surface), "surface");
        QFETCH(bool, pressures);
        QCOMPARE(r.PMoy > 0, pressures);
        QCOMPARE(r.PMax > 0, pressures);
        QCOMPARE(r.PressureFactor > 0, pressures); // not refreshed below four sensors
    }

    // The image with the largest total carries the whole weight: a peak of 1 % of that total on 1 cm²
    // sensors of a 70 kg patient is 700 g/cm², and 700 × 0.09807 in kPa.
    void pressureScaling_data() {
        QTest::addColumn<float>("unitFactor");
        QTest::newRow("g/cm2") << 1.0f;
        QTest::newRow("kPa") << 0.09807f;
    }
    void pressureScaling() {
        QFETCH(float, unitFactor);
        TAcqui a = makeStatic(16, 10.0f, 70);
        for (int i = 0; i < 100; ++i)
            set(a, 0, i / 10, i % 10, 100); // total 10 000, peak 100
        calcResults(a);
        QCOMPARE(a.MaxTotal, 10000);
        QCOMPARE(int(a.MaxTotalImage), 1);
        ValuesRecord v;
        QCOMPARE(resultValues(a, 1, 0, {unitFactor, 1.0f}, v), 1);
        QCOMPARE(v.surface, 100.0f);
        QVERIFY(qFuzzyCompare(v.pmax, 700.0f * unitFactor));
        QVERIFY(qFuzzyCompare(v.pmoy, 700.0f * unitFactor));      // uniform load: mean = peak
        QVERIFY(qFuzzyCompare(float(a.Results[0].PMax), 700.0f)); // kept in g/cm², converted when read
    }

    // MaxTotal comes from the recorded images only (not the summaries) and the first of equal totals wins;
    // an empty measurement still divides by 1.
    void maxTotalImage() {
        TAcqui a = makeStatic(8, 8.0f, 60);
        a.Kind = kPosture;
        a.NbImages = 3;
        a.Images.assign(a.expectedStreamSize(), 0);
        set(a, 1, 2, 2, 90);
        set(a, 2, 3, 3, 90);
        set(a, 3, 0, 0, 250); // summary image: larger, but not a recorded one
        calcResults(a);
        QCOMPARE(a.Results.size(), size_t(4));
        QCOMPARE(a.MaxTotal, 90);
        QCOMPARE(int(a.MaxTotalImage), 2);
        std::fill(a.Images.begin(), a.Images.end(), 0);
        calcResults(a);
        QCOMPARE(a.MaxTotal, 1);
        QCOMPARE(int(a.MaxTotalImage), 0);
        ValuesRecord v{1, 1, 1};
        QCOMPARE(resultValues(a, 1, 0, {}, v), -2);
        QCOMPARE(v.surface + v.pmax + v.pmoy, 0.0f);
    }

    // The one-pass image computation gives what the three separate computations give, whatever the plate's
    // shape (an odd last column belongs to no half), the threshold (below and from 128 the pass skips empty
    // runs of sensors differently; values at the threshold are no load) and the load (sparse feet, dense
    // noise, ties for the peak).
    void imagePassMatchesSeparateComputations_data() {
        QTest::addColumn<int>("columns");
        QTest::addColumn<int>("rows");
        QTest::addColumn<int>("threshold");
        QTest::addColumn<int>("density"); // percent of the sensors carrying a random value
        QTest::addColumn<int>("ceiling"); // values drawn from 0 … ceiling
        struct Case {
            const char* name;
            int columns, rows, threshold, density, ceiling;
        };
        const Case cases[] = {
            {"32 x 32, threshold 30, dense", 32, 32, 30, 33, 255},
            {"40 x 40, threshold 30, dense", 40, 40, 30, 33, 255},
            {"48 x 48, threshold 5, sparse", 48, 48, 5, 3, 255},
            {"64 x 64, threshold 30, sparse", 64, 64, 30, 4, 255},
            {"64 x 64, threshold 0", 64, 64, 0, 20, 255},
            {"63 x 20, odd columns", 63, 20, 30, 25, 255},
            {"17 x 9, narrower than two words", 17, 9, 30, 40, 255},
            {"3 x 5, no whole word", 3, 5, 30, 60, 255},
            {"64 x 64, threshold 127", 64, 64, 127, 30, 255},
            {"64 x 64, threshold 128", 64, 64, 128, 30, 255},
            {"61 x 33, threshold 200", 61, 33, 200, 50, 255},
            {"64 x 64, threshold 255: no load", 64, 64, 255, 50, 255},
            {"48 x 48, ties: values 0 … 40", 48, 48, 30, 50, 40},
            {"48 x 48, every value at the threshold or below", 48, 48, 30, 100, 30},
        };
        for (const Case& c : cases)
            QTest::newRow(c.name) << c.columns << c.rows << c.threshold << c.density << c.ceiling;
    }
    void imagePassMatchesSeparateComputations() {
        QFETCH(int, columns);
        QFETCH(int, rows);
        QFETCH(int, threshold);
        QFETCH(int, density);
        QFETCH(int, ceiling);
        std::mt19937 rng(static_cast<unsigned>(columns * 1000 + rows * 7 + threshold));
        TAcqui a = makeStatic(1, 6.0f, 55);
        a.Plate.readRecord(
            {9, "WIN_SL", 0, static_cast<uint16_t>(columns), static_cast<uint16_t>(rows), 6, 6});
        a.DimImage = a.Plate.sensorCount;
        a.Threshold = static_cast<uint8_t>(threshold);
        for (int trial = 0; trial < 4; ++trial) {
            a.Images.assign(a.DimImage, 0);
            for (auto& v : a.Images)
                if (static_cast<int>(rng() % 100) < density)
                    v = static_cast<uint8_t>(rng() % static_cast<unsigned>(ceiling + 1));
            const int h = columns / 2;
            TResults fused(a), left(a), right(a), whole(a);
            fused.computeImage(0);
            left.computeCG(0, 1, {1, 1, rows, h});
            right.computeCG(0, 2, {1, h + 1, rows, h});
            whole.computeRegion(0, {1, 1, rows, columns});
            QCOMPARE(fused.CGLeft.Valid, left.CGLeft.Valid);
            QCOMPARE(fused.CGLeft.X, left.CGLeft.X);
            QCOMPARE(fused.CGLeft.Y, left.CGLeft.Y);
            QCOMPARE(fused.CGRight.Valid, right.CGRight.Valid);
            QCOMPARE(fused.CGRight.X, right.CGRight.X);
            QCOMPARE(fused.CGRight.Y, right.CGRight.Y);
            QCOMPARE(fused.Valid, whole.Valid);
            QCOMPARE(fused.Total, whole.Total);
            QCOMPARE(fused.Surface, whole.Surface);
            QCOMPARE(fused.PMoy, whole.PMoy);
            QCOMPARE(fused.PMax, whole.PMax);
            QCOMPARE(fused.CG.Valid, whole.CG.Valid);
            QCOMPARE(fused.CG.X, whole.CG.X);
            QCOMPARE(fused.CG.Y, whole.CG.Y);
            QCOMPARE(fused.PeakValue, whole.PeakValue);
            QCOMPARE(fused.MaxPos.Valid, whole.MaxPos.Valid);
            QCOMPARE(fused.MaxPos.X, whole.MaxPos.X);
            QCOMPARE(fused.MaxPos.Y, whole.MaxPos.Y);
            if (threshold == 255 || ceiling <= threshold) QVERIFY(!fused.MaxPos.Valid && fused.Total == 0);
        }
    }

    void rectanglesAreCutToThePlate() {
        TAcqui a = makeStatic(8, 8.0f, 60);
        set(a, 0, 7, 7, 200);
        set(a, 0, 7, 6, 200);
        TResults r(a);
        r.computeRegion(0, {5, 5, 100, 100});
        QCOMPARE(r.Total, 400);
        QCOMPARE(r.CG.X, 6.5);
        QCOMPARE(r.CG.Y, 7.0);
        r.computeRegion(0, {-3, -3, 2, 2}); // entirely outside
        QVERIFY(!r.Valid);
        r.computeRegion(5, {1, 1, 8, 8}); // no such image
        QVERIFY(!r.Valid);
    }

    void imageSelection_data() {
        QTest::addColumn<int>("image");
        QTest::addColumn<int>("foot");
        QTest::addColumn<int>("selected");
        QTest::newRow("right foot moment") << 3 << 2 << 13;
        QTest::newRow("left maximum") << 11 << 1 << 21;
        QTest::newRow("right maximum") << 11 << 0 << 22;
        QTest::newRow("left moment") << 5 << 0 << 5;
    }
    void imageSelection() {
        QFETCH(int, image);
        QFETCH(int, foot);
        TAcqui a;
        a.Kind = kDynamic;
        a.NbImages = 20;
        QTEST(pelta::engine::imageSelection(a, image, foot), "selected");
    }

    void resultCodes() {
        TAcqui a = makeStatic(8, 8.0f, 60);
        for (int c = 0; c < 3; ++c)
            for (int r = 0; r < 4; ++r)
                set(a, 0, r, c, 100); // left half only
        calcResults(a);
        ValuesRecord v;
        QCOMPARE(resultValues(a, 1, 1, {}, v), 1);
        QCOMPARE(resultValues(a, 1, 2, {}, v), -2); // nothing on the right half
        QCOMPARE(resultValues(a, 2, 0, {}, v), -5);
        QCOMPARE(resultValues(a, 1, 3, {}, v), -5);
        a.Loaded = false;
        QCOMPARE(resultValues(a, 1, 0, {}, v), -5);
    }

    void distribution() {
        TAcqui a = makeStatic(8, 10.0f, 80);
        for (int r = 4; r < 8; ++r)
            for (int c = 0; c < 4; ++c)
                set(a, 0, r, c, 100); // lower left only
        calcResults(a);
        Distribution first, second;
        // Left half cut at the middle row: an empty upper part against a loaded lower part.
        QCOMPARE(resultDistribution(a, 1, 1, -1, {}, first, second), 1);
        QCOMPARE(first.surface, 0.0f);
        QCOMPARE(first.pressureShare, 0.0f);
        QCOMPARE(second.pressureShare, 100.0f);
        QCOMPARE(second.loadPercent, 100.0f);
        QCOMPARE(second.surface, 16.0f);
        // Left against right.
        QCOMPARE(resultDistribution(a, 1, 0, -1, {1.0f, 0.155f}, first, second), 1);
        QCOMPARE(first.loadPercent, 100.0f);
        QVERIFY(qFuzzyCompare(first.surface, 16 * 0.155f));
        QCOMPARE(first.pressureShare, 100.0f);
        QCOMPARE(second.pressureShare, 0.0f);
        // A split at 0.75 of the rows (6): rows 1 … 6 hold two of the four loaded rows.
        QCOMPARE(resultDistribution(a, 1, 1, 0.75, {}, first, second), 1);
        QCOMPARE(first.loadPercent, 50.0f);
        QCOMPARE(second.loadPercent, 50.0f);
        QCOMPARE(resultDistribution(a, 1, 1, std::nan(""), {}, first, second), -5);
    }

    void valueUnderAPoint() {
        TAcqui a = makeStatic(8, 10.0f, 70);
        for (int i = 0; i < 8; ++i)
            set(a, 0, i / 4, i % 4, 100);
        set(a, 0, 0, 0, 200);
        set(a, 0, 7, 7, 30); // at the threshold
        calcResults(a);
        const DrawArea area{0, 0, 160, 160}; // 20 pixels per sensor
        const float top = valueAt(a, 1, 0, 0, 0, area, {});
        QVERIFY(qFuzzyCompare(top, float(a.Results[0].PressureFactor) * 200 / a.MaxTotal));
        QCOMPARE(valueAt(a, 1, 0, 155, 155, area, {}), 0.0f);
        QCOMPARE(valueAt(a, 1, 0, 500, 10, area, {}), -1.0f); // beyond the plate: nothing read
        QCOMPARE(valueAt(a, 1, 0, 10, 10, {0, 0, 0, 0}, {}), -1.0f);
        QCOMPARE(valueAt(a, 3, 0, 10, 10, area, {}), -5.0f);
    }

    // Quadrant maxima below the threshold are no landmark, and the axis through them fails.
    void landmarksFromAnImage() {
        TAcqui a = makeStatic(32, 8.0f, 60);
        set(a, 0, 5, 4, 120);  // left upper
        set(a, 0, 20, 6, 110); // left lower
        set(a, 0, 6, 25, 25);  // right upper: below the threshold
        set(a, 0, 22, 24, 90); // right lower
        TResults r(a);
        r.computeLandmarks(0);
        QVERIFY(r.Landmarks[4].Valid);
        QCOMPARE(r.Landmarks[4].X, 4.0);
        QCOMPARE(r.Landmarks[4].Y, 5.0);
        QVERIFY(!r.Landmarks[5].Valid);
        Line l;
        QCOMPARE(r.footLine(kMaxAxisLeft, l), 1);
        QCOMPARE(r.footLine(kMaxAxisRight, l), -1);
        // The left foot's medial border in the upper band (rows 9 … 15) is the loaded column nearest the
        // middle; the border search accepts values at the threshold.
        set(a, 0, 10, 9, 30);
        set(a, 0, 12, 9, 40);
        r.computeLandmarks(0);
        QVERIFY(r.Landmarks[8].Valid);
        QCOMPARE(r.Landmarks[8].X, 9.0);
        QCOMPARE(r.Landmarks[8].Y, 12.0); // the last qualifying row of the column
    }

    void verticalLineSlope() {
        TAcqui a = makeStatic(32, 8.0f, 60);
        TResults r(a);
        r.Landmarks[0] = pt(5, 3);
        r.Landmarks[2] = pt(5, 21);
        Line l;
        QCOMPARE(r.footLine(kCGAxisLeft, l), 1);
        QCOMPARE(l.slope, 18 * 10.0 / 3); // as if 0.3 sensor apart
        QCOMPARE(l.intercept, 3 - l.slope * 5);
    }

    // The foot of the perpendicular lies on the line, square to it, also when the line's upper point lies
    // in the first column.
    void perpendicularFoot_data() {
        QTest::addColumn<double>("x1");
        QTest::addColumn<double>("y1");
        QTest::addColumn<double>("x2");
        QTest::addColumn<double>("y2");
        QTest::newRow("slanted") << 1.0 << 1.0 << 3.0 << 5.0;
        QTest::newRow("upper point in column 1") << 0.0 << 2.0 << 4.0 << 20.0;
        QTest::newRow("steep") << 10.0 << 2.0 << 11.0 << 25.0;
    }
    void perpendicularFoot() {
        QFETCH(double, x1);
        QFETCH(double, y1);
        QFETCH(double, x2);
        QFETCH(double, y2);
        TAcqui a = makeStatic(32, 8.0f, 60);
        TResults r(a);
        r.Landmarks[0] = pt(x1, y1);
        r.Landmarks[2] = pt(x2, y2);
        const TResultPoint p = pt(15, 9);
        Perpendicular out;
        QCOMPARE(r.perpendicularFoot(kCGAxisLeft, p, out), 1);
        Line l;
        r.footLine(kCGAxisLeft, l);
        QVERIFY(std::abs(out.foot.Y - (l.slope * out.foot.X + l.intercept)) < 1e-9);
        const double dot = (p.X - out.foot.X) * (x2 - x1) + (p.Y - out.foot.Y) * (y2 - y1);
        QVERIFY2(std::abs(dot) < 1e-9, qPrintable(QString::number(dot)));
        QVERIFY(std::abs(out.distance - std::hypot(p.X - out.foot.X, p.Y - out.foot.Y) * 8) < 1e-9);
        r.Landmarks[2].Valid = false;
        QCOMPARE(r.perpendicularFoot(kCGAxisLeft, p, out), -1);
    }

    void axisWidths() {
        TAcqui a = makeStatic(32, 10.0f, 60);
        TResults r(a);
        // A left foot whose axis runs straight down column 5 (slope from the 0.3 rule), medial border down
        // column 9 and lateral border down column 1, over the same rows.
        r.Landmarks[0] = pt(5, 4);
        r.Landmarks[2] = pt(5, 24);
        r.Landmarks[8] = pt(9, 4);
        r.Landmarks[10] = pt(9, 24);
        r.Landmarks[12] = pt(1, 4);
        r.Landmarks[14] = pt(1, 24);
        AxisWidthsResult w;
        QCOMPARE(r.axisWidths(kCGAxisLeft, r.Landmarks[0], w), 1);
        QVERIFY(std::abs(w.medialDistance - 40) < 0.5); // about four sensors of 10 mm
        QVERIFY(std::abs(w.lateralDistance - 40) < 0.5);
        QCOMPARE(r.axisWidths(kMedialLeft, r.Landmarks[0], w), -1); // not an axis
        r.Landmarks[14].Valid = false;
        QCOMPARE(r.axisWidths(kCGAxisLeft, r.Landmarks[0], w), -1); // medial written, lateral missing
        QVERIFY(std::abs(w.medialDistance - 40) < 0.5);
    }

    void axesAngle_data() {
        QTest::addColumn<double>("rightDx"); // direction of the right line (dx, dy); the left one is (1, 1)
        QTest::addColumn<double>("rightDy");
        QTest::addColumn<double>("expected"); // −1: any angle in 0 … 180, as long as it does not fail
        QTest::newRow("perpendicular") << -1.0 << 1.0 << 90.0;
        QTest::newRow("parallel lines meet at X = 1") << 1.0 << 1.0 << -1.0; // any angle, no failure
    }
    void axesAngle() {
        QFETCH(double, rightDx);
        QFETCH(double, rightDy);
        TAcqui a = makeStatic(32, 8.0f, 60);
        TResults r(a);
        r.Landmarks[0] = pt(2, 2);
        r.Landmarks[2] = pt(12, 12);
        r.Landmarks[1] = pt(26, 2);
        r.Landmarks[3] = pt(26 + 10 * rightDx, 2 + 10 * rightDy);
        double angle = -1;
        QCOMPARE(r.axesAngle(0, angle), 1);
        QFETCH(double, expected);
        if (expected >= 0)
            QCOMPARE(angle, expected);
        else
            QVERIFY(angle >= 0 && angle <= 180);
        QCOMPARE(r.axesAngle(3, angle), -1);
        r.Landmarks[1].Valid = false;
        QCOMPARE(r.axesAngle(0, angle), -1);
    }
};

QTEST_GUILESS_MAIN(TestEngineResults)
#include "tst_engine_results.moc"
