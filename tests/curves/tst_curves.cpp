// The curve computations on small measurements built here (the results list set by hand, where each case
// shows one rule) and on simulated walking records.
#include <curves/curve_text.h>
#include <curves/dynamic_curves.h>
#include <curves/time_marks.h>
#include <drawing_records.h>

#include <QtTest>

#include <cmath>
#include <numbers>

using namespace pelta::engine;
using namespace pelta::engine::curves;

namespace {

// A dynamic measurement of n images whose results are set by the test: `cgs` gives each image's centre of
// pressure, NaN for an image without contact.
TAcqui withCentres(const std::vector<QPointF>& cgs, float rate = 50) {
    TAcqui m;
    m.Kind = kDynamic;
    m.NbImages = static_cast<uint16_t>(cgs.size());
    m.Rate = rate;
    m.MaxTotal = 1;
    m.Results.resize(cgs.size() + 2);
    for (size_t i = 0; i < cgs.size(); ++i) {
        ResultFields& e = m.Results[i];
        e.CG.Valid = !std::isnan(cgs[i].x());
        e.Valid = e.CG.Valid;
        e.CG.X = e.CG.Valid ? cgs[i].x() : 0;
        e.CG.Y = e.CG.Valid ? cgs[i].y() : 0;
    }
    return m;
}

const double kNaN = std::numeric_limits<double>::quiet_NaN();

// "x" an image with contact, "." one without.
std::vector<QPointF> pattern(const QString& p, double step = 1.0) {
    std::vector<QPointF> out;
    for (int i = 0; i < p.size(); ++i)
        out.emplace_back(p[i] == QLatin1Char('x') ? QPointF(10 + i * step, 20) : QPointF(kNaN, kNaN));
    return out;
}

QString emptiness(const Curve& c) {
    QString s;
    for (const CurvePoint& p : c.points)
        s += p.empty ? QLatin1Char('.') : QLatin1Char('x');
    return s;
}

bool allFinite(const Curve& c) {
    for (const CurvePoint& p : c.points)
        if (!std::isfinite(p.value) || p.label.contains(QLatin1String("inf")) ||
            p.label.contains(QLatin1String("nan")))
            return false;
    return true;
}

} // namespace

class TestCurves : public QObject {
    Q_OBJECT

private slots:
    void formats_data() {
        QTest::addColumn<QString>("format");
        QTest::addColumn<double>("value");
        QTest::addColumn<QString>("text");
        QTest::newRow("whole") << "%5.0f" << 12.4 << "   12";
        QTest::newRow("halves to even") << "%3.0f" << 2.5 << "  2";
        QTest::newRow("one decimal") << "%4.1f" << 3.25 << " 3.2";
        QTest::newRow("wider than the width") << "%2.2f" << 123.456 << "123.46";
        QTest::newRow("negative zero") << "%4.1f" << -0.01 << " 0.0";
        QTest::newRow("not a number") << "%4.1f" << kNaN << " 0.0";
        QTest::newRow("infinite") << "%5.0f" << std::numeric_limits<double>::infinity() << "    0";
        QTest::newRow("foreign format") << "%s" << 1.5 << "1.5";
    }
    void formats() {
        QFETCH(QString, format);
        QFETCH(double, value);
        QTEST(formatValue(format, value), "text");
    }

    void integerZeroIsWritten() {
        QCOMPARE(formatInteger(0, 3), QStringLiteral("  0"));
        QCOMPARE(formatInteger(1234, 3), QStringLiteral("1234"));
    }

    // Kinds 0-2: a starting 0, then one rounded value per image (halves to even), labelled with the time.
    void valueCurvesRoundAndLabel() {
        TAcqui m = withCentres(pattern(QStringLiteral("xxxx")), 20);
        const int surfaces[4] = {5, 7, 0, 9};
        for (int i = 0; i < 4; ++i) {
            m.Results[static_cast<size_t>(i)].Surface = surfaces[i];
            m.Results[static_cast<size_t>(i)].PMoy = 10.5 + i;
            m.Results[static_cast<size_t>(i)].PMax = 100.25 * (i + 1);
        }
        CurveUnits u;
        u.surfaceFactor = 0.5f;
        u.pressureFactor = 2.0f;
        const FootCurves s = comparisonCurves(m, kSurface, false, u);
        QCOMPARE(s.left.exportValues(), (QList<double>{0, 2, 4}));  // 2.5 → 2, 3.5 → 4
        QCOMPARE(s.right.exportValues(), (QList<double>{0, 0, 4})); // 0, 4.5 → 4
        QCOMPARE(s.left.points[0].label, QStringLiteral("0"));
        QCOMPARE(s.left.points[2].label, QStringLiteral("  100")); // image 2 of its foot at 20 images/s
        QCOMPARE(s.right.points[1].label, QStringLiteral("   50"));
        QCOMPARE(comparisonCurves(m, kMeanPressure, false, u).left.exportValues(),
                 (QList<double>{0, 21, 23}));
        QCOMPARE(comparisonCurves(m, kPeakPressure, false, u).right.exportValues(),
                 (QList<double>{0, 602, 802}));
        QVERIFY(comparisonCurves(m, 5, false, u).left.points.empty());
    }

    // A foot of three images: the two zero points and one smoothed point |v[2]| / 3.4; a speed between two
    // images of which one has no contact is 0 before smoothing; the diagonal multiplies by √2.
    void speed() {
        const std::vector<QPointF> cgs{{10, 5}, {12, 5}, {15, 5}, {10, 5}, {kNaN, kNaN}, {7, 5}};
        TAcqui m = withCentres(cgs, 50);
        CurveUnits u;
        const double d = 6 / 50.0 * 0.5;
        const double v2 = (12.0 - 15.0) * 10 / d * 20;
        FootCurves c = comparisonCurves(m, kSpeed, false, u);
        QCOMPARE(c.left.points.size(), size_t(3));
        QCOMPARE(c.left.points[0].value, 0.0);
        QCOMPARE(c.left.points[1].value, 0.0);
        QVERIFY(qFuzzyCompare(c.left.points[2].value, std::fabs(v2) / 3.4));
        QCOMPARE(c.left.points[2].label, QStringLiteral("40.0"));
        QCOMPARE(c.right.exportValues(), (QList<double>{0, 0, 0})); // image 4 has no contact
        c = comparisonCurves(m, kSpeed, true, u);
        QVERIFY(qFuzzyCompare(c.left.points[2].value, std::fabs(v2) * std::numbers::sqrt2 / 3.4));
        u.lengthFactor = 0.5f;
        c = comparisonCurves(m, kSpeed, false, u);
        QVERIFY(qFuzzyCompare(c.left.points[2].value, std::fabs(v2) * 0.5 / 3.4));
    }

    // A measurement without a rate: speeds and times are 0, nothing infinite.
    void rateZero() {
        TAcqui m = withCentres(pattern(QStringLiteral("xxxxxxxx"), 1.5), 0);
        m.Results[1].Surface = 30;
        for (int kind = 0; kind < kCurveKinds; ++kind)
            for (bool diagonal : {false, true}) {
                const FootCurves c = comparisonCurves(m, kind, diagonal, CurveUnits{});
                QVERIFY(allFinite(c.left) && allFinite(c.right));
                if (kind == kSpeed) QCOMPARE(c.left.highest(), 0.0);
                for (const CurvePoint& p : c.left.points)
                    if (!p.label.isEmpty()) QCOMPARE(p.label.trimmed().toDouble(), 0.0);
            }
        const std::vector<MarkText> t = markTexts({3, 5}, 4, 0, false);
        QCOMPARE(t.at(1).text, QStringLiteral("T2 /    0 ms"));
        QCOMPARE(phaseTexts({3, 5}, 0, 0, true).at(0).text, QStringLiteral("Ph1 / 0.0 %"));
    }

    // Rotation without the diagonal: an empty leading point, empty points before the first contact, values
    // from the first contact on, and empty points from the first image without contact after it.
    void rotationGaps_data() {
        QTest::addColumn<QString>("foot");
        QTest::addColumn<QString>("points");
        QTest::newRow("contact throughout") << "xxxx"
                                            << ".xxxx";
        QTest::newRow("late first contact") << "..xx"
                                            << "...xx";
        QTest::newRow("stops at the first gap") << "xx.x"
                                                << ".xx..";
        QTest::newRow("no contact") << "...."
                                    << ".....";
        QTest::newRow("single image") << "x"
                                      << ".x";
    }
    void rotationGaps() {
        QFETCH(QString, foot);
        TAcqui m = withCentres(pattern(foot + foot, 2.0));
        const FootCurves c = comparisonCurves(m, kRotation, false, CurveUnits{});
        QTEST(emptiness(c.left), "points");
        QTEST(emptiness(c.right), "points");
        const int first = static_cast<int>(foot.indexOf(QLatin1Char('x')));
        if (first >= 0) {
            QCOMPARE(c.left.points[static_cast<size_t>(first + 1)].value, 0.0); // the origin
            if (emptiness(c.left).mid(first + 2, 1) == QLatin1String("x"))
                QCOMPARE(c.left.points[static_cast<size_t>(first + 2)].value, -20.0); // −10 × ΔX
        }
        // Empty points are gaps in the drawing and zeros in the export.
        QCOMPARE(c.left.exportValues().size(), qsizetype(foot.size() + 1));
    }

    // Rotation with the diagonal, the foot moving towards larger X and Y: (Y − X) × √2/2, shifted so that
    // the first contact reads 0, scaled by −10.  A point that computes to exactly 0 is shifted too.
    void diagonalRotation() {
        const std::vector<QPointF> foot{{kNaN, kNaN}, {2, 5}, {4, 4}, {6, 10}, {kNaN, kNaN}};
        std::vector<QPointF> cgs = foot;
        cgs.insert(cgs.end(), foot.begin(), foot.end());
        TAcqui m = withCentres(cgs, 10);
        const FootCurves c = comparisonCurves(m, kRotation, true, CurveUnits{});
        const double k = std::numbers::sqrt2 / 2;
        const double b = 3 * k;
        QCOMPARE(emptiness(c.left), QStringLiteral(".xxx."));
        QCOMPARE(c.left.points[1].value, 0.0);
        QVERIFY(qFuzzyCompare(c.left.points[2].value, (0 - b) * -10)); // raw value exactly 0
        QVERIFY(std::fabs(c.left.points[3].value - (4 * k - b) * -10) < 1e-9);
        QCOMPARE(c.left.points[1].label, QStringLiteral("100")); // "%3.0f" of the 0-based position's time
        QCOMPARE(c.left.points[0].label, QStringLiteral("0"));
        QCOMPARE(c.left.points.size(), foot.size());

        // The other directions: X − Y, X + Y, −X − Y, labelled in the speed format.
        struct Case {
            QPointF a, z;
            std::function<double(double, double)> f;
        };
        const std::vector<Case> cases{{{6, 6}, {2, 3}, [](double x, double y) { return x - y; }},
                                      {{2, 6}, {5, 3}, [](double x, double y) { return x + y; }},
                                      {{6, 2}, {3, 5}, [](double x, double y) { return -x - y; }}};
        for (const Case& cs : cases) {
            std::vector<QPointF> two{cs.a, cs.z, cs.a, cs.z};
            const Curve r = comparisonCurves(withCentres(two, 10), kRotation, true, CurveUnits{}).left;
            const double expected =
                (cs.f(cs.z.x(), cs.z.y()) - cs.f(cs.a.x(), cs.a.y())) * std::numbers::sqrt2 / 2 * -10;
            QVERIFY2(std::fabs(r.points[1].value - expected) < 1e-9, qPrintable(QString::number(expected)));
            QCOMPARE(r.points[1].label, QStringLiteral("100.0"));
        }
    }

    // Left/right value boxes: the curves' values inside the foot, the maximum images beyond it (surface
    // with the unit factor, an integer, 0 written "0").
    void valueBoxes() {
        TAcqui m = withCentres(pattern(QStringLiteral("xxxx")), 10);
        m.Results[1].Surface = 12;
        m.Results[1].PMoy = 40.4;
        m.Results[4].Surface = 10; // left maximum image
        m.Results[4].PMoy = 50;
        m.Results[4].PMax = 80;
        m.Results[5].Surface = 0; // right maximum image
        CurveUnits u;
        u.surfaceFactor = 0.155f;
        u.pressureFormat = QStringLiteral("%4.1f");
        const PressureCurves l = pressureCurves(m, 1, u, false), r = pressureCurves(m, 2, u, false);
        QCOMPARE(l.surface.points[1].label, QStringLiteral("100"));
        ValueBoxes b = curves::valueBoxes(m, 1, l, r, u);
        QCOMPARE(b.leftSurface, QStringLiteral("  2 ")); // round(12 × 0.155)
        QCOMPARE(b.leftMean, QStringLiteral("40.0"));
        b = curves::valueBoxes(m, 2, l, r, u);
        QCOMPARE(b.leftSurface, QStringLiteral("  2 ")); // round(10 × 0.155) = 1.55 → 2
        QCOMPARE(b.leftPeak, QStringLiteral("80.0"));
        QCOMPARE(b.rightSurface, QStringLiteral("  0 "));
    }

    // Marks: clicks add up to four; with four, a click on a mark starts dragging it within the axis.
    void marks() {
        TAcqui m = withCentres(pattern(QStringLiteral("xxxxxxxxxx")));
        FootMarks right(m, 2);
        QVERIFY(!right.press(0)); // position 0 adds nothing
        for (int p : {2, 4, 6, 8})
            QVERIFY(right.press(p));
        QCOMPARE(right.count(), 4);
        QVERIFY(!right.press(3)); // a fifth click adds nothing
        QVERIFY(!right.dragging());
        QVERIFY(!right.press(6));
        QVERIFY(right.dragging());
        QVERIFY(!right.dragTo(11, 10)); // past the axis
        QVERIFY(right.dragTo(9, 10));
        QCOMPARE(m.Times, (std::array<int32_t, 8>{-1, -1, -1, -1, 2, 4, 9, 8}));
        QCOMPARE(m.LeftTimes, uint16_t(0));
        const std::vector<int> v{2, 4, 9, 8};
        QCOMPARE(markTexts(v, 5, 50, false).at(2).text, QStringLiteral("T3 /  180 ms"));
        QCOMPARE(markTexts(v, 5, 50, true).at(0).text, QStringLiteral("T1 / 40.0 %"));
        const std::vector<MarkText> phases = phaseTexts(v, 5, 50, false);
        QCOMPARE(phases.size(), size_t(3));
        QCOMPARE(phases.at(2).text, QStringLiteral("Ph3 /  -20 ms"));
        QVERIFY(right.clear());
        QCOMPARE(m.Times[4], -1);
        QCOMPARE(right.count(), 0);
    }

    // An odd image count: the left foot takes N div 2 images, the right foot the rest.
    void oddImageCount() {
        const TAcqui m = withCentres(pattern(QStringLiteral("xxxxxxx")), 10);
        for (int kind = 0; kind < kCurveKinds; ++kind)
            for (bool diagonal : {false, true}) {
                const FootCurves c = comparisonCurves(m, kind, diagonal, CurveUnits{});
                const size_t extra = kind == kSpeed || (kind == kRotation && diagonal) ? 0 : 1;
                QCOMPARE(c.left.points.size(), 3 + extra);
                QCOMPARE(c.right.points.size(), 4 + extra);
            }
        QCOMPARE(pressureCurves(m, 2, CurveUnits{}, true).peakPressure.points.size(), size_t(5));
    }

    // Simulated walks on both plate sizes: point counts per kind, gaps only in rotation, nothing infinite.
    void simulatedWalks_data() {
        QTest::addColumn<int>("plateKind");
        QTest::newRow("40 x 40") << 8;
        QTest::newRow("64 x 64") << 9;
    }
    void simulatedWalks() {
        QFETCH(int, plateKind);
        const TAcqui m = drawingtest::makeDynamic(plateKind, 20, 11);
        const size_t h = m.NbImages / 2;
        const std::array<size_t, 5> counts{h + 1, h + 1, h + 1, h, h + 1};
        for (int kind = 0; kind < kCurveKinds; ++kind) {
            const FootCurves c = comparisonCurves(m, kind, false, CurveUnits{});
            QCOMPARE(c.left.points.size(), counts[static_cast<size_t>(kind)]);
            QCOMPARE(c.right.points.size(), counts[static_cast<size_t>(kind)]);
            QVERIFY(allFinite(c.left) && allFinite(c.right));
            if (kind != kRotation) QVERIFY(!emptiness(c.left).contains(QLatin1Char('.')));
        }
        QVERIFY(comparisonCurves(m, kSurface, false, CurveUnits{}).left.highest() > 0);
    }
};

QTEST_GUILESS_MAIN(TestCurves)
#include "tst_curves.moc"
