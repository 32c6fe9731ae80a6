/*
 * Summarises several walking trials of one examination. checkTrials screens the list, and
 * summarise stops there on failure. Otherwise work computes each foot's axis, curves, indices and
 * stance duration once. summariseFoot turns those into point-by-point means and SDs of the curves
 * and of the aligned maximum pictures, on one grid sized from every trial's axis extents.
 * Per-index symmetry comes from each foot's mean over the trials where the index exists.
 * summariseFoot relies on feet and works being parallel and non-empty.
 */
#include "trials.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace pelta::engine::trials {

using indices::FootFrames;

namespace {

// A foot is loaded when any picture has a positive cell.
bool loaded(const FootFrames& f) {
    return stanceOf(f).first >= 0;
}

// Mean and sample SD of the values; SD 0 for a single value.
void meanAndSd(const std::vector<double>& v, double& mean, double& sd) {
    mean = sd = 0;
    if (v.empty()) return;
    for (double x : v)
        mean += x;
    mean /= static_cast<double>(v.size());
    if (v.size() < 2) return;
    double ss = 0;
    for (double x : v)
        ss += (x - mean) * (x - mean);
    sd = std::sqrt(ss / static_cast<double>(v.size() - 1));
}

// Point-by-point mean and SD of equally long series.
void pointwise(const std::vector<const std::vector<double>*>& series, std::vector<double>& mean,
               std::vector<double>& sd) {
    // The length comes from the first series, and every other series is indexed up to that length.
    const size_t n = series.empty() ? 0 : series.front()->size();
    mean.assign(n, 0.0);
    sd.assign(n, 0.0);
    std::vector<double> column(series.size());
    for (size_t i = 0; i < n; ++i) {
        for (size_t t = 0; t < series.size(); ++t)
            column[t] = (*series[t])[i];
        meanAndSd(column, mean[i], sd[i]);
    }
}

// The per-foot results of one trial, computed once and shared by the curve, picture and symmetry
// steps.
struct FootWork {
    FootAxis axis;
    std::array<std::vector<double>, kCurveCount> curves;
    std::array<std::optional<double>, kIndexCount> indices;
    double stance = 0;
};

FootWork work(const FootFrames& f) {
    FootWork w;
    w.axis = footAxis(f);
    w.curves = stanceCurves(f, w.axis);
    w.indices = footIndices(f);
    const Stance s = stanceOf(f);
    // The stance counts both end pictures: first 3 and last 12 at 0.01 s per picture give 0.10 s.
    w.stance = s.first < 0 ? 0.0 : (s.last - s.first + 1) * f.secondsPerFrame;
    return w;
}

FootSummary summariseFoot(const std::vector<const FootFrames*>& feet, const std::vector<FootWork>& works,
                          int columns, int rows, double pitchX, double pitchY) {
    FootSummary out;
    for (int c = 0; c < kCurveCount; ++c) {
        std::vector<const std::vector<double>*> series;
        for (const FootWork& w : works)
            series.push_back(&w.curves[static_cast<size_t>(c)]);
        Band& b = out.curves[static_cast<size_t>(c)];
        pointwise(series, b.mean, b.sd);
    }
    std::vector<AlignedPicture> pictures;
    std::vector<const std::vector<double>*> values;
    pictures.reserve(feet.size());
    for (size_t t = 0; t < feet.size(); ++t) {
        pictures.push_back(alignedMaximum(*feet[t], works[t].axis, columns, rows, pitchX, pitchY));
        out.axisAngles.push_back(works[t].axis.angleDegrees());
    }
    // Pointers into pictures are taken only after the vector is filled, so no later growth moves
    // them.
    for (const AlignedPicture& p : pictures)
        values.push_back(&p.values);
    // Copying the first picture carries the grid size and pitch; pointwise then overwrites the
    // values. front() needs at least one trial, which checkTrials guarantees.
    out.meanMaximum = out.sdMaximum = pictures.front();
    pointwise(values, out.meanMaximum.values, out.sdMaximum.values);
    std::vector<double> stances;
    for (const FootWork& w : works)
        stances.push_back(w.stance);
    meanAndSd(stances, out.stanceMean, out.stanceSd);
    return out;
}

} // namespace

Trial trialOf(const TAcqui& m, const QString& label, int examination) {
    Trial t;
    t.label = label;
    t.examination = examination;
    t.kind = m.Kind;
    // A non-dynamic measurement keeps default feet; checkTrials later reports it as NotDynamic.
    if (m.Kind == kDynamic) {
        t.left = indices::dynamicFoot(m, 1);
        t.right = indices::dynamicFoot(m, 2);
    }
    return t;
}

Check checkTrials(const std::vector<Trial>& trials) {
    // The count is checked before any trial. After that, the first failing trial is reported,
    // checked in this order: kind, examination, left foot, right foot.
    if (trials.size() < static_cast<size_t>(kMinTrials)) return {Problem::TooFew, -1};
    if (trials.size() > static_cast<size_t>(kMaxTrials)) return {Problem::TooMany, -1};
    for (size_t i = 0; i < trials.size(); ++i) {
        const Trial& t = trials[i];
        const int at = static_cast<int>(i);
        if (t.kind != kDynamic) return {Problem::NotDynamic, at};
        if (t.examination != trials.front().examination) return {Problem::TwoExaminations, at};
        if (!loaded(t.left)) return {Problem::NoLeftFoot, at};
        if (!loaded(t.right)) return {Problem::NoRightFoot, at};
    }
    return {};
}

double symmetryIndex(double left, double right) {
    const double half = 0.5 * (right + left);
    // Example: left 40, right 60 gives half 50 and (60 − 40)/50 × 100 = 40 %.
    if (half == 0) return std::numeric_limits<double>::quiet_NaN();
    return (right - left) / half * 100.0;
}

Summary summarise(const std::vector<Trial>& trials) {
    Summary s;
    s.check = checkTrials(trials);
    if (!s.check.ok()) return s;
    s.trials = static_cast<int>(trials.size());
    std::vector<const FootFrames*> lefts, rights;
    std::vector<FootWork> leftWork, rightWork;
    for (const Trial& t : trials) {
        lefts.push_back(&t.left);
        rights.push_back(&t.right);
        leftWork.push_back(work(t.left));
        rightWork.push_back(work(t.right));
    }
    // One grid for every turned picture: as long and wide as the largest foot, a cell to spare all round.
    const double pitchX = trials.front().left.pitchXmm, pitchY = trials.front().left.pitchYmm;
    double along = 0, across = 0;
    for (const auto* works : {&leftWork, &rightWork})
        for (const FootWork& w : *works) {
            // −rear is used because rear is ≤ 0; along is the larger reach on either side of the
            // centre.
            along = std::max({along, -w.axis.rear, w.axis.front});
            across = std::max(across, w.axis.side);
        }
    // The grid is symmetric about the axis centre, hence the doubling. Example: along 130 mm at
    // pitch 5 gives ceil 26, plus 1 spare makes 27, so 54 rows.
    const int rows = 2 * (static_cast<int>(std::ceil(along / pitchY)) + 1);
    const int columns = 2 * (static_cast<int>(std::ceil(across / pitchX)) + 1);
    s.left = summariseFoot(lefts, leftWork, columns, rows, pitchX, pitchY);
    s.right = summariseFoot(rights, rightWork, columns, rows, pitchX, pitchY);

    // Only trials where the index exists enter each foot's mean, so the two feet may have
    // different counts.
    for (int i = 0; i < kIndexCount; ++i) {
        std::vector<double> l, r;
        for (const FootWork& w : leftWork)
            if (w.indices[static_cast<size_t>(i)]) l.push_back(*w.indices[static_cast<size_t>(i)]);
        for (const FootWork& w : rightWork)
            if (w.indices[static_cast<size_t>(i)]) r.push_back(*w.indices[static_cast<size_t>(i)]);
        Symmetry& sym = s.symmetry[static_cast<size_t>(i)];
        sym.leftCount = static_cast<int>(l.size());
        sym.rightCount = static_cast<int>(r.size());
        meanAndSd(l, sym.leftMean, sym.leftSd);
        meanAndSd(r, sym.rightMean, sym.rightSd);
        // When either foot lacks the index, index stays 0 and valid stays false; a NaN from R + L
        // = 0 is also stored as 0.
        if (!l.empty() && !r.empty()) {
            sym.index = symmetryIndex(sym.leftMean, sym.rightMean);
            sym.valid = !std::isnan(sym.index);
            if (!sym.valid) sym.index = 0;
        }
    }
    return s;
}

} // namespace pelta::engine::trials
