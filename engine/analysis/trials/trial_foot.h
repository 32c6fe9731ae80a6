// One foot of one walking trial: its axis, its maximum picture turned onto that axis, its curves over the
// stance and its indices.  Computations only; nothing here reports or throws.
#pragma once
#include <indices/foot_indices.h>

#include <array>
#include <optional>
#include <vector>

namespace pelta::engine::trials {

// Points of a curve over the stance: 0, 1, … 100 % of the time from the first to the last loaded picture.
inline constexpr int kCurvePoints = 101;

// The curves of a foot, one value per picture, then normalised to the stance.
enum Curve : int {
    kForce = 0,    // N
    kSurface,      // cm²
    kPeakPressure, // g/cm²
    kMeanPressure, // g/cm²
    kProgression,  // mm: centre of pressure along the foot axis, from the rearmost loaded cell
    kMediolateral, // mm: centre of pressure across the axis, positive to the right of the turned picture
    kCurveCount
};

// The foot's axis in plate millimetres (x along a row, y down the columns, cell (c, r) centred on
// ((c + ½) pitchX, (r + ½) pitchY)): the principal direction of the loaded cells of the maximum picture
// (their direction of larger spread), through their centroid, pointing from the heel to the toes, that is
// along the way the centre of pressure travels from the first to the last loaded picture.
struct FootAxis {
    bool valid = false;
    double centreX = 0, centreY = 0; // mm
    double dirX = 0, dirY = -1;      // unit vector, heel to toes
    double rear = 0, front = 0;      // mm along the axis from the centre to the rearmost and foremost cell
    double side = 0;                 // mm: the largest distance of a loaded cell from the axis
    // Degrees from the plate's "up" (towards row 0), positive when the toes turn towards larger columns.
    double angleDegrees() const;
};

// The per-cell maxima over the pictures (g/cm²; rows × columns).
std::vector<double> maximumPicture(const indices::FootFrames& f);

// The axis of a foot; not valid when no cell is loaded.
FootAxis footAxis(const indices::FootFrames& f);

// A picture in the foot's own frame: toes up (towards row 0), the axis down the middle column line, the
// axis centre in the middle of the grid; cells of pitchX × pitchY mm.
struct AlignedPicture {
    int columns = 0, rows = 0;
    double pitchX = 0, pitchY = 0; // mm
    std::vector<double> values;    // g/cm², rows × columns
    double at(int row, int column) const { return values[static_cast<size_t>(row) * columns + column]; }
};

// The maximum picture turned onto its axis and resampled (bilinear, nothing outside the plate) on a grid of
// the given size and pitch.
AlignedPicture alignedMaximum(const indices::FootFrames& f, const FootAxis& axis, int columns, int rows,
                              double pitchX, double pitchY);

// The frames from the first to the last in which the foot carries a load; first = −1 when never loaded.
struct Stance {
    int first = -1, last = -1;
};
Stance stanceOf(const indices::FootFrames& f);

// Each curve sampled at kCurvePoints instants evenly spread over the stance (linear between pictures).  A
// picture without load inside the stance keeps the previous centre of pressure.
std::array<std::vector<double>, kCurveCount> stanceCurves(const indices::FootFrames& f, const FootAxis& axis);

// The whole-foot indices compared between the feet.
enum Index : int {
    kPressureTimeIntegral = 0, // g/cm²·s
    kForceTimeIntegral,        // N·s
    kContactTime,              // s
    kLoadingRate,              // N/s
    kArchIndex,                // ratio
    kExcursionIndex,           // %
    kIndexCount
};
// Each index, or nothing where it does not apply (no first peak, no footprint, no trajectory).
std::array<std::optional<double>, kIndexCount> footIndices(const indices::FootFrames& f);

} // namespace pelta::engine::trials
