// The parameters of the centre-of-pressure trace of a posture or coupled measurement.
//
// With n images, xᵢ = 10 × CG.Xᵢ and yᵢ = 10 × CG.Yᵢ (millimetres when a sensor is a centimetre):
// deviations over n − 1; SurfaceCircle = π × the mean squared distance to the mean point, in sensor units²;
// SurfaceEnvelope = the envelope of the points around the mean point (120 sectors) × 100; SurfaceRectangle
// from integer extremes that start at 0 (maxima) and 10000 (minima); the path from the steps between
// images, T = n × period; the axis speeds Σ|Δx| / T and Σ|Δy| / T; MeanSpeed = √(MeanSpeedX² + MeanSpeedY²)
// (a combination of the axis speeds, not the path over T); speed variances over m − 1 with m = n − 1.
#include "result_posturo.h"

#include <record/image_utils.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>
#include <numbers>

namespace pelta::engine {

namespace {

// Pascal's Round: halves to even, limited to what an integer column can hold.
long long roundHalfEven(double v) {
    constexpr double kLimit = 1e15;
    if (!std::isfinite(v)) return 0;
    return static_cast<long long>(std::nearbyint(std::clamp(v, -kLimit, kLimit)));
}

} // namespace

TResultPosturo::TResultPosturo(const TAcqui& measurement, PosturoUnits units)
    : m_(&measurement)
    , units_(units) {}

void TResultPosturo::computeParameters() {
    const TAcqui& m = *m_;
    if (m.Id < 0) return;
    const double lf = units_.length;
    const double sf = units_.surfaceFactor();
    const size_t n = std::min<size_t>(m.NbImages, m.Results.size());

    PathLength = SurfaceColumns = MeanSpeedX = SpeedVarianceX = DeviationX = RangeX = 0;
    MeanSpeedY = SpeedVarianceY = DeviationY = RangeY = MeanSpeed = 0;
    MeanX = MeanY = FirstX = FirstY = SurfaceRectangle = SurfaceCircle = SurfaceEnvelope = 0;
    Speeds.clear();
    if (n == 0) {
        Computed = true;
        return;
    }
    auto cg = [&](size_t i) -> const TResultPoint& { return m.Results[i].CG; };

    // 1. Sums and integer extremes.
    double sx = 0, sx2 = 0, sy = 0, sy2 = 0;
    long long maxX = 0, maxY = 0, minX = 10000, minY = 10000;
    for (size_t i = 0; i < n; ++i) {
        const double x = 10.0 * cg(i).X, y = 10.0 * cg(i).Y;
        sx += x;
        sx2 += x * x;
        sy += y;
        sy2 += y * y;
        if (x < static_cast<double>(minX)) minX = roundHalfEven(x);
        if (x > static_cast<double>(maxX)) maxX = roundHalfEven(x);
        if (y < static_cast<double>(minY)) minY = roundHalfEven(y);
        if (y > static_cast<double>(maxY)) maxY = roundHalfEven(y);
    }
    const double dn = static_cast<double>(n);
    // 2. Deviations over n − 1 (a single image has none: 0).
    if (n > 1) {
        DeviationX = std::sqrt(std::max(0.0, (dn * sx2 - sx * sx) / (dn * (dn - 1)))) * lf;
        DeviationY = std::sqrt(std::max(0.0, (dn * sy2 - sy * sy) / (dn * (dn - 1)))) * lf;
    }
    // 3. Mean point in sensor units (Σx / n × 0.1), summed as offsets from the first point so that a trace
    // that does not move has its mean exactly on its points (no rounding left in the distances below).
    double offX = 0, offY = 0;
    for (size_t i = 0; i < n; ++i) {
        offX += cg(i).X - cg(0).X;
        offY += cg(i).Y - cg(0).Y;
    }
    const double meanX = cg(0).X + offX / dn, meanY = cg(0).Y + offY / dn;
    // 4, 5. Circle and envelope around the mean point.
    std::vector<double> dx(n), dy(n);
    double squares = 0;
    for (size_t i = 0; i < n; ++i) {
        dx[i] = cg(i).X - meanX;
        dy[i] = cg(i).Y - meanY;
        squares += dx[i] * dx[i] + dy[i] * dy[i];
    }
    SurfaceCircle = std::numbers::pi * (squares / dn) * sf;
    SurfaceEnvelope = envelopeArea(dx, dy) * 100.0 * sf;
    // 6. First and mean positions in centimetres from the plate centre.
    FirstX = m.Plate.xToCm(cg(0).X) * lf;
    FirstY = m.Plate.yToCm(cg(0).Y) * lf;
    MeanX = m.Plate.xToCm(meanX) * lf;
    MeanY = m.Plate.yToCm(meanY) * lf;
    // 7. Rectangle.
    SurfaceRectangle = static_cast<double>(maxX - minX) * static_cast<double>(maxY - minY) * sf;

    // 8. Path and speeds, only with a period.
    const double p = m.ImageInterval;
    if (p > 0) {
        const double t = dn * p;
        Speeds.push_back(0.0);
        double su = 0, su2 = 0, sv = 0, sv2 = 0, sdx = 0, sdy = 0;
        for (size_t i = 0; i + 1 < n; ++i) {
            const double ddx = std::fabs(cg(i + 1).X - cg(i).X) * 10.0;
            const double ddy = std::fabs(cg(i + 1).Y - cg(i).Y) * 10.0;
            const double d = std::sqrt(ddx * ddx + ddy * ddy);
            const double u = ddx / p * 1000.0, v = ddy / p * 1000.0;
            su += u;
            su2 += u * u;
            sv += v;
            sv2 += v * v;
            sdx += ddx;
            sdy += ddy;
            Speeds.push_back(d / t * 1000.0);
            PathLength += d;
        }
        PathLength *= lf;
        MeanSpeedX = sdx / t * 1000.0 * lf;
        MeanSpeedY = sdy / t * 1000.0 * lf;
        // Variances over m − 1 steps (fewer than two steps have none: 0).
        const double steps = dn - 1;
        if (steps > 1) {
            SpeedVarianceX = (steps * su2 - su * su) / (steps * (steps - 1));
            SpeedVarianceY = (steps * sv2 - sv * sv) / (steps * (steps - 1));
        }
    }

    // 9. Columns: for every integer column from minX to maxX, the extent of the rows of its points; a column
    // without points repeats the previous one (nothing before the first), and an extent of 0 counts 1.
    // Computed over the occupied columns only, so that the span between extremes costs nothing.
    std::map<long long, std::pair<long long, long long>> columns;
    for (size_t i = 0; i < n; ++i) {
        const long long c = roundHalfEven(10.0 * cg(i).X);
        const long long r = roundHalfEven(10.0 * cg(i).Y);
        auto [it, inserted] = columns.try_emplace(c, r, r);
        if (!inserted) {
            it->second.first = std::min(it->second.first, r);
            it->second.second = std::max(it->second.second, r);
        }
    }
    double surface = 0;
    if (maxX >= minX) {
        long long width = 1; // of the previous column (lo = hi = 0 before the first: forced to 1)
        long long next = minX;
        for (auto it = columns.lower_bound(minX); it != columns.end() && it->first <= maxX; ++it) {
            surface += static_cast<double>(width) * static_cast<double>(it->first - next);
            const long long w = it->second.second - it->second.first;
            width = w == 0 ? 1 : w;
            surface += static_cast<double>(width);
            next = it->first + 1;
        }
        surface += static_cast<double>(width) * static_cast<double>(maxX + 1 - next);
    }
    SurfaceColumns = units_.surfaceUnit != 1.0 ? surface * sf : surface;

    // 10, 11.
    RangeX = static_cast<double>(std::llabs(maxX - minX)) * lf;
    RangeY = static_cast<double>(std::llabs(maxY - minY)) * lf;
    MeanSpeed = std::sqrt(MeanSpeedX * MeanSpeedX + MeanSpeedY * MeanSpeedY);
    Computed = true;
}

PostureParameters TResultPosturo::parameters() const {
    auto f = [](double v) { return static_cast<float>(v); };
    return {f(PathLength),       f(SurfaceColumns), f(MeanSpeed),      f(MeanSpeedX),     f(SpeedVarianceX),
            f(DeviationX),       f(RangeX),         f(MeanSpeedY),     f(SpeedVarianceY), f(DeviationY),
            f(RangeY),           f(MeanX),          f(MeanY),          f(FirstX),         f(FirstY),
            f(SurfaceRectangle), f(SurfaceCircle),  f(SurfaceEnvelope)};
}

} // namespace pelta::engine
