/*
 * Fills a FootFrames with one step: each cell centre of each loaded picture is projected onto the
 * turned foot's axis, takes its zone's pressure, and is weighted by a time window moving from heel
 * to toes.
 */
#include "synthetic_steps.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace trialstest {

using pelta::engine::indices::FootFrames;

namespace {
constexpr double kLength = 240;

// Pressure of the foot at `s` mm from the heel and `u` mm across its axis.
double footPressure(double s, double u) {
    if (s < 0 || s > kLength) return 0;
    const double a = std::abs(u);
    if (s < 70) return a <= 30 ? 300 : 0;
    if (s < 150) return a <= 18 ? 80 : 0;
    return a <= 45 ? 250 : 0;
}
} // namespace

FootFrames syntheticStep(const StepShape& shape) {
    FootFrames f;
    f.columns = shape.columns;
    f.rows = shape.rows;
    f.pitchXmm = f.pitchYmm = 5;
    f.secondsPerFrame = shape.secondsPerFrame;
    f.frames = shape.frames;
    f.pressure.assign(static_cast<size_t>(f.columns) * f.rows * f.frames, 0.0);
    const double theta = shape.angleDegrees * std::numbers::pi / 180;
    const double dirX = std::sin(theta), dirY = -std::cos(theta); // heel to toes
    const double rightX = -dirY, rightY = dirX;
    for (int k = shape.start; k < std::min(shape.start + shape.stance, shape.frames); ++k) {
        const double t = shape.stance > 1 ? double(k - shape.start) / (shape.stance - 1) : 0.5;
        for (int r = 0; r < f.rows; ++r)
            for (int c = 0; c < f.columns; ++c) {
                const double dx = (c + 0.5) * f.pitchXmm - shape.centreX;
                const double dy = (r + 0.5) * f.pitchYmm - shape.centreY;
                const double s = dx * dirX + dy * dirY + kLength / 2, u = dx * rightX + dy * rightY;
                const double p = footPressure(s, u);
                if (p <= 0) continue;
                const double envelope = 1 - std::abs(t - (0.15 + 0.7 * s / kLength)) / 0.3;
                if (envelope <= 0) continue;
                const int column = shape.mirrored ? f.columns - 1 - c : c;
                f.pressure[(static_cast<size_t>(k) * f.rows + r) * f.columns + column] =
                    p * envelope * shape.scale;
            }
    }
    return f;
}

} // namespace trialstest
