/*
 * Derives one foot's geometry, curves and indices from its sequence of pressure pictures.
 * maximumPicture collapses the pictures to per-cell maxima. footAxis takes the principal direction
 * of that maximum's loaded cells and orients it with the centre-of-pressure travel between the
 * first and last loaded pictures found by stanceOf. alignedMaximum and stanceCurves both read the
 * axis's centre, direction and rear, so footAxis must run first and its result be passed to them.
 * footIndices hands the whole-foot indices to the indices library.
 */
#include "trial_foot.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace pelta::engine::trials {

using indices::FootFrames;

namespace {
// Standard gravity, 9.80665 m/s², divided by 1000: it turns grams-force into newtons.
constexpr double kNewtonsPerGram = 9.80665e-3;

size_t cellCount(const FootFrames& f) {
    // Both factors are widened before multiplying, so the product is formed in size_t rather than
    // int.
    return static_cast<size_t>(f.columns) * static_cast<size_t>(f.rows);
}

// Centre of pressure of a picture in plate mm; false when nothing is loaded.
bool centreOfPressure(const FootFrames& f, int k, double& x, double& y) {
    const double* p = f.frame(k);
    double sum = 0, sx = 0, sy = 0;
    for (int r = 0; r < f.rows; ++r)
        for (int c = 0; c < f.columns; ++c) {
            const double v = p[static_cast<size_t>(r) * f.columns + c];
            // Only strictly positive cells weigh in, so zero or negative readings cannot pull the
            // centre.
            if (v <= 0) continue;
            sum += v;
            // Each cell counts at its centre, (c + ½) pitch. Example with pitch 5 mm: values 1 and
            // 3 in columns 0 and 1 give sx = 1·2.5 + 3·7.5 = 25 and sum = 4, so x = 6.25 mm.
            sx += v * (c + 0.5) * f.pitchXmm;
            sy += v * (r + 0.5) * f.pitchYmm;
        }
    if (sum <= 0) return false;
    x = sx / sum;
    y = sy / sum;
    return true;
}

// The maximum picture's value at a point given in cell units (cell centres on integers), bilinear between the
// four cells around it, 0 beyond the plate.
double sample(const std::vector<double>& picture, int columns, int rows, double cx, double cy) {
    // floor rather than truncation keeps negative coordinates on the lower cell. Example: cx =
    // −0.3 gives c0 = −1 and ax = 0.7, so the result is 0.3·0 + 0.7·cell 0, fading to zero past
    // the edge.
    const double fx = std::floor(cx), fy = std::floor(cy);
    const int c0 = static_cast<int>(fx), r0 = static_cast<int>(fy);
    const double ax = cx - fx, ay = cy - fy;
    auto at = [&](int r, int c) {
        return r < 0 || c < 0 || r >= rows || c >= columns ? 0.0
                                                           : picture[static_cast<size_t>(r) * columns + c];
    };
    return (1 - ay) * ((1 - ax) * at(r0, c0) + ax * at(r0, c0 + 1)) +
           ay * ((1 - ax) * at(r0 + 1, c0) + ax * at(r0 + 1, c0 + 1));
}
} // namespace

// atan2(dirX, −dirY) is 0 for (0, −1), pointing at row 0, and +90 for (1, 0), pointing at larger
// columns.
double FootAxis::angleDegrees() const {
    return std::atan2(dirX, -dirY) * 180.0 / std::numbers::pi;
}

// The result starts at 0, so a cell that is never positive stays 0, and a foot with no pictures
// gives an all-zero picture.
std::vector<double> maximumPicture(const FootFrames& f) {
    const size_t n = cellCount(f);
    std::vector<double> out(n, 0.0);
    for (int k = 0; k < f.frames; ++k) {
        const double* p = f.frame(k);
        for (size_t c = 0; c < n; ++c)
            out[c] = std::max(out[c], p[c]);
    }
    return out;
}

FootAxis footAxis(const FootFrames& f) {
    FootAxis a;
    const std::vector<double> maxima = maximumPicture(f);
    // The centroid is unweighted: each loaded cell counts once, whatever its pressure.
    double n = 0, mx = 0, my = 0;
    for (int r = 0; r < f.rows; ++r)
        for (int c = 0; c < f.columns; ++c)
            if (maxima[static_cast<size_t>(r) * f.columns + c] > 0) {
                n += 1;
                mx += (c + 0.5) * f.pitchXmm;
                my += (r + 0.5) * f.pitchYmm;
            }
    // With no loaded cell, the default axis comes back with valid still false.
    if (n == 0) return a;
    mx /= n;
    my /= n;
    // These are the second moments of the loaded cells' centres about the centroid; theta below is
    // computed from them.
    double sxx = 0, syy = 0, sxy = 0;
    for (int r = 0; r < f.rows; ++r)
        for (int c = 0; c < f.columns; ++c)
            if (maxima[static_cast<size_t>(r) * f.columns + c] > 0) {
                const double dx = (c + 0.5) * f.pitchXmm - mx, dy = (r + 0.5) * f.pitchYmm - my;
                sxx += dx * dx;
                syy += dy * dy;
                sxy += dx * dy;
            }
    // Direction of the larger eigenvalue of the covariance; a round print keeps the rows' direction.
    const double theta = 0.5 * std::atan2(2 * sxy, sxx - syy);
    a.dirX = std::cos(theta);
    a.dirY = std::sin(theta);
    // Heel to toes: the way the centre of pressure goes from the first to the last loaded picture; without a
    // way (a single picture, a still foot) towards row 0.
    const Stance s = stanceOf(f);
    double x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    double along = 0;
    // along stays 0 when the foot is never loaded or when either end picture yields no centre of
    // pressure.
    if (s.first >= 0 && centreOfPressure(f, s.first, x0, y0) && centreOfPressure(f, s.last, x1, y1))
        along = (x1 - x0) * a.dirX + (y1 - y0) * a.dirY;
    // The first test flips the axis against the centre-of-pressure travel; the others break ties,
    // pointing towards row 0 and then towards larger columns. Example: theta 0 gives (1, 0); if
    // the centre moves from x 10 to x 4 mm, along = −6 and the axis becomes (−1, 0).
    if (along < 0 || (along == 0 && a.dirY > 0) || (along == 0 && a.dirY == 0 && a.dirX < 0)) {
        a.dirX = -a.dirX;
        a.dirY = -a.dirY;
    }
    if (a.dirX == 0) a.dirX = 0.0; // no negative zero in the angle
    a.centreX = mx;
    a.centreY = my;
    a.rear = a.front = a.side = 0;
    bool first = true;
    // The projections of the cells onto the axis average to zero about the centroid, so rear ≤ 0 ≤
    // front; side is the largest absolute perpendicular distance.
    for (int r = 0; r < f.rows; ++r)
        for (int c = 0; c < f.columns; ++c)
            if (maxima[static_cast<size_t>(r) * f.columns + c] > 0) {
                const double dx = (c + 0.5) * f.pitchXmm - mx, dy = (r + 0.5) * f.pitchYmm - my;
                const double u = dx * a.dirX + dy * a.dirY, w = std::abs(-dx * a.dirY + dy * a.dirX);
                a.rear = first ? u : std::min(a.rear, u);
                a.front = first ? u : std::max(a.front, u);
                a.side = std::max(a.side, w);
                first = false;
            }
    a.valid = true;
    return a;
}

AlignedPicture alignedMaximum(const FootFrames& f, const FootAxis& axis, int columns, int rows, double pitchX,
                              double pitchY) {
    AlignedPicture out;
    out.columns = std::max(columns, 0);
    out.rows = std::max(rows, 0);
    out.pitchX = pitchX;
    out.pitchY = pitchY;
    out.values.assign(static_cast<size_t>(out.columns) * out.rows, 0.0);
    // With an invalid axis or a non-positive source pitch, the grid is returned with every cell 0.
    if (!axis.valid || f.pitchXmm <= 0 || f.pitchYmm <= 0) return out;
    const std::vector<double> maxima = maximumPicture(f);
    // The turned picture's right-hand direction: the axis turned a quarter clockwise on the plate.
    const double rightX = -axis.dirY, rightY = axis.dirX;
    for (int r = 0; r < out.rows; ++r) {
        // Rows above the middle get positive v, placing them towards the toes; u grows to the
        // right of the middle column line.
        const double v = (out.rows / 2.0 - (r + 0.5)) * pitchY; // towards the toes
        for (int c = 0; c < out.columns; ++c) {
            const double u = (c + 0.5 - out.columns / 2.0) * pitchX;
            const double x = axis.centreX + u * rightX + v * axis.dirX;
            const double y = axis.centreY + u * rightY + v * axis.dirY;
            // The point is converted from millimetres to cell units with cell centres on integers.
            // Example: x = 7.5 mm at pitch 5 gives 1.5 − 0.5 = 1.0, exactly column 1.
            out.values[static_cast<size_t>(r) * out.columns + c] =
                sample(maxima, f.columns, f.rows, x / f.pitchXmm - 0.5, y / f.pitchYmm - 0.5);
        }
    }
    return out;
}

// Any picture with at least one positive cell counts, and unloaded pictures between first and last
// stay inside the stance.
Stance stanceOf(const FootFrames& f) {
    Stance s;
    const size_t n = cellCount(f);
    for (int k = 0; k < f.frames; ++k) {
        const double* p = f.frame(k);
        if (std::any_of(p, p + n, [](double v) { return v > 0; })) {
            if (s.first < 0) s.first = k;
            s.last = k;
        }
    }
    return s;
}

std::array<std::vector<double>, kCurveCount> stanceCurves(const FootFrames& f, const FootAxis& axis) {
    std::array<std::vector<double>, kCurveCount> out;
    const Stance s = stanceOf(f);
    // An unloaded foot or an invalid axis yields kCurvePoints zeros for every curve.
    if (s.first < 0 || !axis.valid) {
        for (auto& c : out)
            c.assign(kCurvePoints, 0.0);
        return out;
    }
    const int count = s.last - s.first + 1;
    std::array<std::vector<double>, kCurveCount> perFrame;
    for (auto& c : perFrame)
        c.resize(static_cast<size_t>(count));
    const size_t n = cellCount(f);
    const double area = f.cellAreaCm2();
    // The stance's first picture is loaded, so it always sets these before any later unloaded
    // picture reuses them.
    double lastAlong = 0, lastAcross = 0;
    for (int i = 0; i < count; ++i) {
        const double* p = f.frame(s.first + i);
        double sum = 0, peak = 0;
        int loaded = 0;
        for (size_t c = 0; c < n; ++c)
            if (p[c] > 0) {
                sum += p[c];
                peak = std::max(peak, p[c]);
                ++loaded;
            }
        const auto k = static_cast<size_t>(i);
        // The pressure sum (g/cm²) times the cell area (cm²) gives grams-force, which is then
        // converted to newtons.
        perFrame[kForce][k] = sum * area * kNewtonsPerGram;
        perFrame[kSurface][k] = loaded * area;
        perFrame[kPeakPressure][k] = peak;
        // The mean is taken over loaded cells only, not over the whole plate.
        perFrame[kMeanPressure][k] = loaded > 0 ? sum / loaded : 0.0;
        double x = 0, y = 0;
        if (centreOfPressure(f, s.first + i, x, y)) {
            const double dx = x - axis.centreX, dy = y - axis.centreY;
            // Subtracting rear, which is ≤ 0, measures progression from the rearmost loaded cell,
            // so a heel strike reads near 0.
            lastAlong = dx * axis.dirX + dy * axis.dirY - axis.rear;
            lastAcross = -dx * axis.dirY + dy * axis.dirX;
        }
        perFrame[kProgression][k] = lastAlong;
        perFrame[kMediolateral][k] = lastAcross;
    }
    for (int curve = 0; curve < kCurveCount; ++curve) {
        const std::vector<double>& src = perFrame[static_cast<size_t>(curve)];
        std::vector<double>& dst = out[static_cast<size_t>(curve)];
        dst.resize(kCurvePoints);
        for (int i = 0; i < kCurvePoints; ++i) {
            // Curve point i lies at fraction i/(kCurvePoints − 1) of the stance. Example with 5
            // pictures: i = 50 gives pos 2, lo 2, hi 3 and t 0, so src[2]. With one picture every
            // point takes src[0].
            const double pos = (count - 1) * static_cast<double>(i) / (kCurvePoints - 1);
            // The clamps keep lo and hi inside the series when pos lands on count − 1.
            const int lo = std::min(static_cast<int>(std::floor(pos)), count - 1);
            const int hi = std::min(lo + 1, count - 1);
            const double t = pos - lo;
            dst[static_cast<size_t>(i)] =
                (1 - t) * src[static_cast<size_t>(lo)] + t * src[static_cast<size_t>(hi)];
        }
    }
    return out;
}

std::array<std::optional<double>, kIndexCount> footIndices(const FootFrames& f) {
    std::array<std::optional<double>, kIndexCount> out;
    // An unloaded foot returns every index empty.
    if (stanceOf(f).first < 0) return out;
    // The three time indices are read from the last entry of zoneIndices called with an empty zone
    // list.
    const std::vector<indices::ZoneIndices> whole = indices::zoneIndices(f, {});
    out[kPressureTimeIntegral] = whole.back().pressureTimeIntegral;
    out[kForceTimeIntegral] = whole.back().forceTimeIntegral;
    out[kContactTime] = whole.back().contactTime;
    const indices::LoadingRate rate =
        indices::firstPeakLoadingRate(indices::forceCurve(f), f.secondsPerFrame);
    // Loading rate, arch index and excursion are each set only when the library marks its result
    // valid.
    if (rate.valid) out[kLoadingRate] = rate.rate;
    const indices::ArchIndex arch =
        indices::archIndex(indices::footprint(f), f.columns, f.rows, f.pitchXmm, f.pitchYmm);
    if (arch.valid) out[kArchIndex] = arch.value;
    const indices::CentreOfPressureExcursion cpei = indices::centreOfPressureExcursion(f);
    if (cpei.valid) out[kExcursionIndex] = cpei.index;
    return out;
}

} // namespace pelta::engine::trials
