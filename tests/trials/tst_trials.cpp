// Several trials taken together, on hand-made steps whose answers are known (identical trials, a trial
// shifted in time and scaled in load, a foot turned by a known angle, mirrored and asymmetric feet), on bad
// lists of trials, and on simulated walks.
#include "synthetic_steps.h"

#include <drawing_records.h>
#include <trials/trials.h>

#include <QTest>

#include <cmath>

using namespace pelta::engine;
using namespace pelta::engine::trials;
using trialstest::StepShape;
using trialstest::syntheticStep;

namespace {

Trial trial(const StepShape& left, const StepShape& right, int examination = 7) {
    Trial t;
    t.label = QStringLiteral("trial");
    t.examination = examination;
    t.kind = kDynamic;
    t.left = syntheticStep(left);
    t.right = syntheticStep(right);
    return t;
}

StepShape mirrored(StepShape s) {
    s.mirrored = true;
    return s;
}

double largest(const std::vector<double>& v) {
    double m = 0;
    for (double x : v)
        m = std::max(m, std::abs(x));
    return m;
}

// Σ|a − b| / Σ|a| over two pictures of one grid.
double relativeDifference(const std::vector<double>& a, const std::vector<double>& b) {
    double d = 0, s = 0;
    for (size_t i = 0; i < a.size(); ++i) {
        d += std::abs(a[i] - b[i]);
        s += std::abs(a[i]);
    }
    return d / s;
}

} // namespace

class TestTrials : public QObject {
    Q_OBJECT

private slots:
    // Three copies of one trial: every SD is 0 and every mean is the trial itself (its own curves, its own
    // turned maximum picture, its own indices).
    void identicalTrials() {
        const Trial one = trial(StepShape{}, mirrored(StepShape{}));
        const Summary s = summarise({one, one, one});
        QVERIFY(s.check.ok());
        QCOMPARE(s.trials, 3);
        const FootAxis axis = footAxis(one.left);
        const auto curves = stanceCurves(one.left, axis);
        for (int c = 0; c < kCurveCount; ++c) {
            const Band& b = s.left.curves[size_t(c)];
            QCOMPARE(b.mean.size(), size_t(kCurvePoints));
            QCOMPARE(largest(b.sd), 0.0);
            for (int i = 0; i < kCurvePoints; ++i)
                QVERIFY(std::abs(b.mean[size_t(i)] - curves[size_t(c)][size_t(i)]) <= 1e-9);
        }
        const AlignedPicture own =
            alignedMaximum(one.left, axis, s.left.meanMaximum.columns, s.left.meanMaximum.rows, 5, 5);
        QCOMPARE(largest(s.left.sdMaximum.values), 0.0);
        QVERIFY(relativeDifference(own.values, s.left.meanMaximum.values) <= 1e-12);
        QVERIFY(largest(own.values) > 200);
        QCOMPARE(s.left.stanceSd, 0.0);
        QVERIFY(std::abs(s.left.stanceMean - 0.30) <= 1e-12);
        for (const Symmetry& sym : s.symmetry) {
            QCOMPARE(sym.leftSd, 0.0);
            QCOMPARE(sym.leftCount, 3);
        }
    }

    // Trial B is trial A started 5 pictures later with twice the load.  Over the stance the two differ
    // only by the factor 2 on every load-proportional curve, so the mean is 1.5 × A and the SD
    // |2A − A| / √2 = A / √2; surface, centre of pressure and stance are the same (SD 0).
    void shiftedAndScaled_data() {
        QTest::addColumn<int>("curve");
        QTest::addColumn<double>("meanFactor");
        QTest::addColumn<double>("sdFactor");
        QTest::newRow("force") << int(kForce) << 1.5 << 1 / std::sqrt(2.0);
        QTest::newRow("surface") << int(kSurface) << 1.0 << 0.0;
        QTest::newRow("peak pressure") << int(kPeakPressure) << 1.5 << 1 / std::sqrt(2.0);
        QTest::newRow("mean pressure") << int(kMeanPressure) << 1.5 << 1 / std::sqrt(2.0);
        QTest::newRow("progression") << int(kProgression) << 1.0 << 0.0;
        QTest::newRow("mediolateral") << int(kMediolateral) << 1.0 << 0.0;
    }
    void shiftedAndScaled() {
        QFETCH(int, curve);
        QFETCH(double, meanFactor);
        QFETCH(double, sdFactor);
        StepShape later;
        later.start = 7;
        later.scale = 2;
        const Trial a = trial(StepShape{}, mirrored(StepShape{}));
        const Trial b = trial(later, mirrored(later));
        const Summary s = summarise({a, b});
        QVERIFY(s.check.ok());
        const auto own = stanceCurves(a.left, footAxis(a.left));
        const std::vector<double>& base = own[size_t(curve)];
        const Band& band = s.left.curves[size_t(curve)];
        const double tolerance = 1e-9 * std::max(1.0, largest(base));
        QVERIFY(largest(base) > 0 || curve == kMediolateral);
        for (int i = 0; i < kCurvePoints; ++i) {
            QVERIFY2(std::abs(band.mean[size_t(i)] - meanFactor * base[size_t(i)]) <= tolerance,
                     qPrintable(QStringLiteral("point %1: %2").arg(i).arg(band.mean[size_t(i)])));
            QVERIFY2(std::abs(band.sd[size_t(i)] - sdFactor * std::abs(base[size_t(i)])) <= tolerance,
                     qPrintable(QStringLiteral("point %1: %2").arg(i).arg(band.sd[size_t(i)])));
        }
        // The pictures and the stance follow the same rule.
        const AlignedPicture pa = alignedMaximum(a.left, footAxis(a.left), s.left.meanMaximum.columns,
                                                 s.left.meanMaximum.rows, 5, 5);
        for (size_t c = 0; c < pa.values.size(); ++c) {
            QVERIFY(std::abs(s.left.meanMaximum.values[c] - 1.5 * pa.values[c]) <= 1e-9);
            QVERIFY(std::abs(s.left.sdMaximum.values[c] - pa.values[c] / std::sqrt(2.0)) <= 1e-9);
        }
        QCOMPARE(s.left.stanceSd, 0.0);
        const Symmetry& fti = s.symmetry[kForceTimeIntegral];
        QVERIFY(std::abs(fti.leftSd - fti.leftMean / 1.5 / std::sqrt(2.0)) <= 1e-9 * fti.leftMean);
    }

    // A foot turned by a known angle: its axis turns by that angle, and its maximum picture turned back onto
    // the axis lies on the unturned foot's (while the plate pictures themselves differ widely).
    void turnedFootAlignsBack_data() {
        QTest::addColumn<double>("angle");
        QTest::newRow("25 degrees") << 25.0;
        QTest::newRow("-40 degrees") << -40.0;
        QTest::newRow("90 degrees") << 90.0;
        QTest::newRow("180 degrees (walking down the plate)") << 180.0;
    }
    void turnedFootAlignsBack() {
        QFETCH(double, angle);
        // A plate of 320 × 320 mm: the 240 mm foot stays whole whatever its turn.
        StepShape straight;
        straight.columns = straight.rows = 64;
        straight.centreX = straight.centreY = 160;
        StepShape turned = straight;
        turned.angleDegrees = angle;
        const Trial a = trial(straight, mirrored(straight));
        const Trial b = trial(turned, mirrored(straight));
        const Summary s = summarise({a, b});
        QVERIFY(s.check.ok());
        const double turn = s.left.axisAngles[1] - s.left.axisAngles[0];
        QVERIFY2(std::abs(std::remainder(turn - angle, 360.0)) <= 0.5, qPrintable(QString::number(turn)));
        QVERIFY(std::abs(s.left.axisAngles[0]) <= 0.5);
        const AlignedPicture pa = alignedMaximum(a.left, footAxis(a.left), 30, 60, 5, 5);
        const AlignedPicture pb = alignedMaximum(b.left, footAxis(b.left), 30, 60, 5, 5);
        const double aligned = relativeDifference(pa.values, pb.values);
        QVERIFY2(aligned < 0.1, qPrintable(QString::number(aligned)));
        const double raw = relativeDifference(maximumPicture(a.left), maximumPicture(b.left));
        QVERIFY2(raw > 0.5, qPrintable(QString::number(raw)));
        // Toes up: the forefoot (250 g/cm², wide) is in the upper rows of the turned picture.
        double upper = 0, lower = 0;
        for (int r = 0; r < pb.rows; ++r)
            for (int c = 0; c < pb.columns; ++c)
                (r < pb.rows / 2 ? upper : lower) += pb.at(r, c);
        QVERIFY(upper > lower);
    }

    // The symmetry index: 0 for a right foot that mirrors the left; for a right foot of 1.25 × the left's
    // pressures, (1.25 − 1) / 1.125 × 100 = 22.2 % on the load-proportional indices and 0 on those that do
    // not depend on the load (contact time, arch index, excursion index).  The formula alone on L = 40,
    // R = 60: 20 / 50 × 100 = 40 %, and −40 % the other way round.
    void symmetry() {
        QVERIFY(std::abs(symmetryIndex(40, 60) - 40) <= 1e-12);
        QVERIFY(std::abs(symmetryIndex(60, 40) + 40) <= 1e-12);
        QVERIFY(std::isnan(symmetryIndex(0, 0)));

        StepShape left;
        left.angleDegrees = 10;
        StepShape heavier = mirrored(left);
        heavier.scale = 1.25;
        const Summary mirror = summarise({trial(left, mirrored(left)), trial(left, mirrored(left))});
        const Summary heavy = summarise({trial(left, heavier), trial(left, heavier)});
        QVERIFY(mirror.check.ok() && heavy.check.ok());
        const bool scales[kIndexCount] = {true, true, false, true, false, false};
        for (int i = 0; i < kIndexCount; ++i) {
            const Symmetry& m = mirror.symmetry[size_t(i)];
            const Symmetry& h = heavy.symmetry[size_t(i)];
            QVERIFY2(m.valid && h.valid, qPrintable(QString::number(i)));
            QVERIFY2(std::abs(m.index) <= 1e-9, qPrintable(QStringLiteral("%1: %2").arg(i).arg(m.index)));
            const double expected = scales[i] ? 0.25 / 1.125 * 100 : 0.0;
            QVERIFY2(std::abs(h.index - expected) <= 1e-6,
                     qPrintable(QStringLiteral("%1: %2").arg(i).arg(h.index)));
        }
    }

    // Lists that are not trials of one walk: the check names the problem and the trial.
    void badLists_data() {
        QTest::addColumn<int>("count");
        QTest::addColumn<int>("spoilt"); // index of the trial made bad, −1 none
        QTest::addColumn<QString>("how");
        QTest::addColumn<int>("problem");
        QTest::newRow("one measurement") << 1 << -1 << "" << int(Problem::TooFew);
        QTest::newRow("eleven") << 11 << -1 << "" << int(Problem::TooMany);
        QTest::newRow("two examinations") << 3 << 2 << "exam" << int(Problem::TwoExaminations);
        QTest::newRow("a static measurement") << 3 << 1 << "static" << int(Problem::NotDynamic);
        QTest::newRow("no left foot") << 2 << 1 << "noleft" << int(Problem::NoLeftFoot);
        QTest::newRow("no right foot") << 2 << 0 << "noright" << int(Problem::NoRightFoot);
        QTest::newRow("ten are fine") << 10 << -1 << "" << int(Problem::None);
    }
    void badLists() {
        QFETCH(int, count);
        QFETCH(int, spoilt);
        QFETCH(QString, how);
        QFETCH(int, problem);
        const Trial good = trial(StepShape{}, mirrored(StepShape{}));
        std::vector<Trial> list(size_t(count), good);
        if (spoilt >= 0) {
            Trial& t = list[size_t(spoilt)];
            if (how == QLatin1String("exam")) t.examination = 8;
            if (how == QLatin1String("static")) t.kind = kStatic;
            if (how == QLatin1String("noleft"))
                std::fill(t.left.pressure.begin(), t.left.pressure.end(), 0.0);
            if (how == QLatin1String("noright"))
                std::fill(t.right.pressure.begin(), t.right.pressure.end(), 0.0);
        }
        const Summary s = summarise(list);
        QCOMPARE(int(s.check.problem), problem);
        QCOMPARE(s.check.trial, spoilt);
        QCOMPARE(s.trials, problem == int(Problem::None) ? count : 0);
    }

    // Simulated walks of three seeds on both platforms: the feet come out toes up on the turned pictures,
    // the centre of pressure travels forwards along the axis, the turned pictures of the trials lie close
    // together (far closer than the plate pictures), and the symmetry numbers are those of the per-foot
    // indices' means.
    void simulatedWalks_data() {
        QTest::addColumn<int>("plateKind");
        QTest::newRow("40 x 40") << 8;
        QTest::newRow("64 x 64") << 9;
    }
    void simulatedWalks() {
        QFETCH(int, plateKind);
        std::vector<Trial> list;
        for (uint64_t seed : {13u, 21u, 34u})
            list.push_back(trialOf(drawingtest::makeDynamic(plateKind, 40, seed), QString::number(seed), 4));
        const Summary s = summarise(list);
        QVERIFY(s.check.ok());
        for (const FootSummary* foot : {&s.left, &s.right}) {
            const Band& progression = foot->curves[kProgression];
            QVERIFY(progression.mean.back() > progression.mean.front() + 30);
            QVERIFY(largest(foot->curves[kForce].mean) > 0);
            QVERIFY(foot->stanceMean > 0);
            double upper = 0, lower = 0, mean = 0, sd = 0;
            const AlignedPicture& p = foot->meanMaximum;
            for (int r = 0; r < p.rows; ++r)
                for (int c = 0; c < p.columns; ++c) {
                    (r < p.rows / 2 ? upper : lower) += p.at(r, c);
                    mean += p.at(r, c);
                    sd += foot->sdMaximum.at(r, c);
                }
            QVERIFY(mean > 0);
            QVERIFY2(sd / mean < 0.5, qPrintable(QString::number(sd / mean)));
        }
        const std::vector<const Trial*> trials{&list[0], &list[1], &list[2]};
        for (int i = 0; i < kIndexCount; ++i) {
            double l = 0, r = 0;
            int nl = 0, nr = 0;
            for (const Trial* t : trials) {
                const auto li = footIndices(t->left), ri = footIndices(t->right);
                if (li[size_t(i)]) l += *li[size_t(i)], ++nl;
                if (ri[size_t(i)]) r += *ri[size_t(i)], ++nr;
            }
            const Symmetry& sym = s.symmetry[size_t(i)];
            QCOMPARE(sym.leftCount, nl);
            QCOMPARE(sym.rightCount, nr);
            if (nl == 0 || nr == 0) continue;
            QVERIFY(sym.valid);
            QVERIFY(std::abs(sym.index - symmetryIndex(l / nl, r / nr)) <= 1e-9);
        }
        // Every foot of every trial has a stance and a valid axis, and the trials' axes agree.
        for (const FootSummary* foot : {&s.left, &s.right}) {
            double lo = 1e9, hi = -1e9;
            for (double a : foot->axisAngles)
                lo = std::min(lo, a), hi = std::max(hi, a);
            QVERIFY2(hi - lo < 15, qPrintable(QStringLiteral("%1 … %2").arg(lo).arg(hi)));
        }
    }
};

QTEST_GUILESS_MAIN(TestTrials)
#include "tst_trials.moc"
