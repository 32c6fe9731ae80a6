/*
 * Computes the 95 % prediction ellipse and the mean frequency of postural sway. postureIndices
 * takes the path, means, principal semi-axes and angle from the stabilometry's force statistics,
 * and adds the mean distance of the samples from their mean.
 */
#include "posture_indices.h"

#include <cmath>
#include <numbers>

namespace pelta::engine::indices {

double predictionFactor(size_t n) {
    if (n < 3) return 0;
    const double dn = static_cast<double>(n), nu = dn - 2;
    // Closed form of the F quantile with 2 numerator degrees of freedom. For n = 10 (ν = 8): F = 4
    // × (0.05^(−0.25) − 1) ≈ 4.459, and k² = 198 / 80 × 4.459 ≈ 11.04.
    const double f = nu / 2.0 * (std::pow(0.05, -2.0 / nu) - 1.0);
    return 2.0 * (dn + 1) * (dn - 1) / (dn * nu) * f;
}

Ellipse predictionEllipse(double varianceA, double varianceB, double angle, size_t n) {
    Ellipse e;
    if (n < 3) return e;
    const double dn = static_cast<double>(n), k2 = predictionFactor(n);
    const double unbiased = dn / (dn - 1); // from the variance over n to the one over n − 1
    // Semi-axis = √(k² λ n / (n − 1)). abs() keeps a slightly negative variance from giving NaN.
    e.semiAxisA = std::sqrt(k2 * std::abs(varianceA) * unbiased);
    e.semiAxisB = std::sqrt(k2 * std::abs(varianceB) * unbiased);
    e.angle = angle;
    e.area = std::numbers::pi * e.semiAxisA * e.semiAxisB;
    e.valid = true;
    return e;
}

double meanFrequency(double path, double meanDistance, double duration) {
    // A non-positive or NaN distance or duration gives 0 instead of a division by zero.
    if (!(meanDistance > 0) || !(duration > 0)) return 0;
    return path / (2 * std::numbers::pi * meanDistance * duration);
}

PostureIndices postureIndices(const TResultPosturo& p) {
    PostureIndices out;
    ForceStatisticsRecord stats{};
    const size_t m = p.usableSamples();
    const double rate = p.measurement().Rate;
    if (m < 3 || !p.forceStatistics(stats)) return out;
    const double mx = stats[kForceMeanX], my = stats[kForceMeanY];
    double distance = 0;
    for (size_t k = 0; k < m; ++k) {
        double x, y;
        p.sample(k, x, y);
        distance += std::hypot(x - mx, y - my);
    }
    out.meanDistanceMm = distance / static_cast<double>(m);
    out.meanFrequencyHz = meanFrequency(stats[kForcePath], out.meanDistanceMm, static_cast<double>(m) / rate);
    const double a = stats[kForceSemiAxisA], b = stats[kForceSemiAxisB];
    // The confidence semi-axes are √(4.6 λ), so λ = a² / 4.6.
    out.prediction = predictionEllipse(a * a / 4.6, b * b / 4.6, stats[kForceAngle], m);
    out.valid = true;
    return out;
}

} // namespace pelta::engine::indices
