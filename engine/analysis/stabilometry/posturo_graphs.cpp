// The curves of the stabilometric graphs (see the graph kinds in result_posturo.h).
#include "result_posturo.h"

#include <cmath>
#include <numbers>

namespace pelta::engine {

// The curves are always emptied first, so every false return leaves both empty, as graph()
// promises.
bool TResultPosturo::graph(int kind, SpectralParams params, std::vector<float>& first,
                           std::vector<float>& second) const {
    first.clear();
    second.clear();
    // Every kind draws on the first usableSamples() force samples; a rate that is zero, negative
    // or NaN fails the test below, and each kind uses the rate.
    const size_t m = usableSamples();
    const double rate = m_->Rate;
    if (kind < 0 || kind >= kGraphKinds || m == 0 || !(rate > 0)) return false;
    auto f = [](double v) { return static_cast<float>(v); };
    std::vector<double> xs(m), ys(m);
    // Samples are read once into doubles, y already less OffsetY, and every case works on the same
    // arrays.
    for (size_t k = 0; k < m; ++k)
        sample(k, xs[k], ys[k]);
    switch (kind) {
    case 0:
        for (size_t k = 0; k < m; ++k) {
            first.push_back(f(xs[k]));
            second.push_back(f(ys[k]));
        }
        return true;
    case 1:
        // Kinds 1 and 4 start at k = 1: m samples give m − 1 differences, each a step over 1 / F
        // seconds turned into mm/s by multiplying by F.
        for (size_t k = 1; k < m; ++k) {
            first.push_back(f(std::fabs(xs[k] - xs[k - 1]) * rate));
            second.push_back(f(std::fabs(ys[k] - ys[k - 1]) * rate));
        }
        return true;
    case 2: {
        ForceStatisticsRecord s;
        if (!forceStatistics(s)) return false;
        const double cx = s[kForceMeanX], cy = s[kForceMeanY];
        const double a = s[kForceSemiAxisA], b = s[kForceSemiAxisB], angle = s[kForceAngle];
        const double ca = std::cos(angle), sa = std::sin(angle);
        // Step 72 wraps to φ = 0 through the modulo, so the outline closes exactly on its first
        // point.
        for (int step = 0; step <= 72; ++step) {
            const double phi = (step % 72) * 5.0 * std::numbers::pi / 180.0;
            const double u = a * std::cos(phi),
                         v = b * std::sin(phi); // along, across the principal direction
            // The point (u, v) in the ellipse's own axes is rotated by angle and moved to the mean
            // point.
            first.push_back(f(cx + u * ca - v * sa));
            second.push_back(f(cy + u * sa + v * ca));
        }
        return true;
    }
    case 3:
        if (axisSpectrum(first, params.output, params.window, 0) &&
            axisSpectrum(second, params.output, params.window, 1))
            return true;
        // The x spectrum may already be written when the y one fails, so both curves are emptied
        // before returning false.
        first.clear();
        second.clear();
        return false;
    case 4:
        for (size_t k = 1; k < m; ++k) {
            first.push_back(f(static_cast<double>(k) / rate));
            second.push_back(f(std::hypot(xs[k] - xs[k - 1], ys[k] - ys[k - 1]) * rate));
        }
        return true;
    case 5: {
        double mx = 0, my = 0;
        for (size_t k = 0; k < m; ++k) {
            mx += xs[k];
            my += ys[k];
        }
        // m is at least 1 here, so the mean is defined.
        mx /= static_cast<double>(m);
        my /= static_cast<double>(m);
        for (size_t k = 0; k < m; ++k) {
            first.push_back(f(static_cast<double>(k) / rate));
            second.push_back(f(std::hypot(xs[k] - mx, ys[k] - my)));
        }
        return true;
    }
    default:
        return false;
    }
}

} // namespace pelta::engine
