// The force-platform samples of a coupled measurement: reading them, the placement offset and the
// statistics of the trace.
//
// With m samples pₖ = (xₖ, yₖ − OffsetY) and T = m / F: means and extremes; variances and covariance over m;
// the confidence ellipse with the factor 4.6 (semi-axes √(4.6 λ) of the covariance's principal variances);
// the path J = Σ|pₖ − pₖ₋₁|; the mean speed (|p₀| + J) / T, which counts the first sample's distance from
// the origin; the dispersion of the step speeds; VFY against a polynomial of the mean antero-posterior
// position and LFS against a reference length that depends on the ellipse surface.
#include "placement_offset.h"
#include "result_posturo.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <numbers>

namespace pelta::engine {

namespace {
constexpr float kCoordinateLimit = 200.0f;

double readCoordinate(float v) {
    return (std::isfinite(v) && std::fabs(v) <= kCoordinateLimit) ? static_cast<double>(v) : 0.0;
}
} // namespace

void TResultPosturo::placementOffset(int placement) {
    // The exports give 0 for placement 4 themselves; the force-platform view uses the formula.
    OffsetY = engine::placementOffset(placement, m_->Pointure,
                                      static_cast<double>(m_->Plate.columns) * m_->Plate.pitchX);
}

size_t TResultPosturo::coupledSampleCount(const TAcqui& m) {
    const double wanted = std::nearbyint(static_cast<double>(m.NbImages) * static_cast<double>(m.Rate) * 0.2);
    return (std::isfinite(wanted) && wanted > 0) ? static_cast<size_t>(wanted) : 0;
}

size_t TResultPosturo::usableSamples() const {
    if (m_->Kind != kCoupled) return 0;
    return std::min(SampleCount, m_->CoupledData.size());
}

void TResultPosturo::sample(size_t k, double& x, double& y) const {
    const ForceSample& r = m_->CoupledData[k];
    x = readCoordinate(r.forceX);
    y = readCoordinate(r.forceY) - OffsetY;
}

bool TResultPosturo::forceStatistics(ForceStatisticsRecord& out) const {
    const size_t m = usableSamples();
    const double rate = m_->Rate;
    if (m == 0 || !(rate > 0)) return false;
    const double dm = static_cast<double>(m);
    const double duration = dm / rate;

    // 1. Sums, means and extremes.
    double sx = 0, sy = 0, sx2 = 0, sy2 = 0, sxy = 0;
    double x0, y0;
    sample(0, x0, y0);
    double maxX = x0, minX = x0, maxY = y0, minY = y0;
    for (size_t k = 0; k < m; ++k) {
        double x, y;
        sample(k, x, y);
        sx += x;
        sy += y;
        sx2 += x * x;
        sy2 += y * y;
        sxy += x * y;
        maxX = std::max(maxX, x);
        minX = std::min(minX, x);
        maxY = std::max(maxY, y);
        minY = std::min(minY, y);
    }
    const double mx = sx / dm, my = sy / dm;
    // 2. Variances and covariance over m.
    const double varX = sx2 / dm - mx * mx;
    const double varY = sy2 / dm - my * my;
    const double cov = sxy / dm - mx * my;

    // 3, 4. Principal directions: both slopes solve slope² + F·slope − 1 = 0 with F = (varX − varY) / cov;
    // s is the root across the ellipse and t = −1/s the one along it.  Each root is taken from the form that
    // does not cancel (their product is −1), so a trace almost along an axis keeps its direction.  qa is the
    // variance along t, qb the variance across it.  Without covariance the axes are the coordinate axes, the
    // principal one along the larger variance.
    double angle = 0;
    if (cov != 0) {
        const double f = (varX - varY) / cov;
        const double g = std::sqrt(f * f + 4.0) / 2.0;
        const double minus = f >= 0 ? -f / 2.0 - g : -1.0 / (g - f / 2.0);
        const double plus = f >= 0 ? -1.0 / minus : g - f / 2.0;
        const double t = cov >= 0 ? plus : minus; // −1 / s
        angle = std::atan(t) + (cov < 0 ? std::numbers::pi : 0.0);
    } else if (varY > varX) {
        angle = std::numbers::pi / 2.0;
    }
    const double ca = std::cos(angle), sa = std::sin(angle);
    const double qa = varX * ca * ca + 2.0 * cov * ca * sa + varY * sa * sa;
    const double qb = varX * sa * sa - 2.0 * cov * ca * sa + varY * ca * ca;
    const double a = std::sqrt(std::fabs(qa) * 4.6);
    const double b = std::sqrt(std::fabs(qb) * 4.6);
    const double ellipse = std::numbers::pi * a * b;

    // 5, 6. Path, mean speed and the dispersion of the step speeds (the first step from the origin).
    double path = 0;
    std::vector<double> steps(m);
    steps[0] = std::sqrt(x0 * x0 + y0 * y0);
    double px = x0, py = y0;
    for (size_t k = 1; k < m; ++k) {
        double x, y;
        sample(k, x, y);
        steps[k] = std::sqrt((x - px) * (x - px) + (y - py) * (y - py));
        path += steps[k];
        px = x;
        py = y;
    }
    const double meanSpeed = (steps[0] + path) / duration;
    double dispersion = 0;
    for (double s : steps) {
        const double d = s * rate - meanSpeed;
        dispersion += d * d;
    }
    const double sigma = std::sqrt(dispersion / dm);

    // 7, 8. Against the reference values, by situation code and patient type.
    const bool situation = m_->SituationDigit != 0;
    const bool patient = m_->TypePatient != 0;
    const double c0 = situation ? 6.777 : 5.597, c1 = situation ? -0.124 : -0.044,
                 c2 = situation ? 0.0016 : 0.004, c3 = situation ? 0.000006 : 0.00002;
    const double vfy = sigma - (c0 + c1 * my + c2 * my * my + c3 * my * my * my);
    double v, u;
    if (situation && patient) {
        v = 485;
        u = 0.0008;
    } else if (patient) {
        v = 396;
        u = 0.0008;
    } else if (situation) {
        v = 973;
        u = 0.0005;
    } else {
        v = 831;
        u = 0.0006;
    }
    const double lfs = path / (v * std::exp(u * ellipse));

    out.fill(0.0f);
    auto put = [&](int entry, double value) { out[static_cast<size_t>(entry)] = static_cast<float>(value); };
    put(kForcePath, path);
    put(kForceEllipse, ellipse);
    put(kForceMeanSpeed, meanSpeed);
    put(kForceMeanX, mx);
    put(kForceMeanY, my);
    put(kForceMaxX, maxX);
    put(kForceMaxY, maxY);
    put(kForceMinX, minX);
    put(kForceMinY, minY);
    put(kForceDeviationX, std::sqrt(std::fabs(varX)));
    put(kForceDeviationY, std::sqrt(std::fabs(varY)));
    put(kForceSpeedDispersion, vfy);
    put(kForceLengthRatio, lfs);
    put(kForceSpeedDeviation, sigma);
    put(kForceSemiAxisA, a);
    put(kForceSemiAxisB, b);
    put(kForceAngle, angle);
    return true;
}

} // namespace pelta::engine
