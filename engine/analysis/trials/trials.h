// Several walking trials of one examination taken together: per foot, the mean and standard deviation of
// each curve over the steps (each step normalised to its stance), the mean maximum picture turned onto the
// foot axis, and the left/right symmetry of each whole-foot index.  Computations only: bad input comes back
// as a check naming the trial, never as an exception.
#pragma once
#include "trial_foot.h"

#include <QString>

namespace pelta::engine::trials {

inline constexpr int kMinTrials = 2;
inline constexpr int kMaxTrials = 10;

// One trial: a dynamic measurement's left foot (its first half of pictures) and right foot (the second).
struct Trial {
    QString label;
    int examination = 0; // the examination the measurement belongs to
    int kind = 1;        // TypeAcq: only 1 (dynamic) is a walking trial
    indices::FootFrames left, right;
};

// The trial of a stored dynamic measurement with its results (pressures as the engine reads them).
Trial trialOf(const TAcqui& m, const QString& label, int examination);

enum class Problem {
    None,
    TooFew,          // fewer than kMinTrials
    TooMany,         // more than kMaxTrials
    TwoExaminations, // `trial` belongs to another examination than the first trial
    NotDynamic,      // `trial` is not a walking measurement
    NoLeftFoot,      // `trial` carries no load in its left-foot pictures
    NoRightFoot,     // the same for the right foot
};
struct Check {
    Problem problem = Problem::None;
    int trial = -1; // 0-based index of the trial at fault, −1 when the whole list is
    bool ok() const { return problem == Problem::None; }
};
Check checkTrials(const std::vector<Trial>& trials);

// Mean and sample standard deviation (over n − 1) point by point.
struct Band {
    std::vector<double> mean, sd;
};

struct FootSummary {
    std::array<Band, kCurveCount> curves;  // kCurvePoints each
    AlignedPicture meanMaximum, sdMaximum; // the turned maximum pictures' mean and SD, cell by cell
    std::vector<double> axisAngles;        // degrees, one per trial
    double stanceMean = 0, stanceSd = 0;   // s: first to last loaded picture, both included
};

// The symmetry of one index: its mean and SD over the trials for each foot (trials where it applies), and
//     SI = (R − L) / (½ (R + L)) × 100 %
// the symmetry index of Robinson R.O., Herzog W., Nigg B.M., "Use of force platform variables to quantify
// the effects of chiropractic manipulation on gait symmetry", J. Manipulative Physiol. Ther. 10 (1987)
// 172–176 (also Herzog W. et al., Med. Sci. Sports Exerc. 21 (1989) 110–114), taken on the feet's means:
// 0 for equal feet, positive when the right foot's value is larger.
struct Symmetry {
    bool valid = false; // both feet have the index in at least one trial and R + L ≠ 0
    double leftMean = 0, leftSd = 0, rightMean = 0, rightSd = 0;
    int leftCount = 0, rightCount = 0;
    double index = 0; // %
};
// The formula alone; NaN when R + L is 0.
double symmetryIndex(double left, double right);

struct Summary {
    Check check;
    int trials = 0;
    FootSummary left, right;
    std::array<Symmetry, kIndexCount> symmetry;
};

// Everything above for trials that pass checkTrials (otherwise only `check` is set).  The turned pictures of
// both feet share one grid, large enough for every trial's foot, with the first trial's sensor pitch.
Summary summarise(const std::vector<Trial>& trials);

} // namespace pelta::engine::trials
