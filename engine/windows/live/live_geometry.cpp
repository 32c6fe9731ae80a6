/*
 * Pure helpers with no widget state. Example: a 400-pixel-wide trace of a 40-column plate gives fx
 * = 10, so x = 3 lands at 3 × 10 + 5 = 35.
 */
#include "live_geometry.h"

#include <algorithm>
#include <cmath>

namespace pelta::engine::windows {

QPoint tracePoint(double x, double y, int width, int height, int columns, int rows) {
    // A plate with no columns or rows maps every point to (0, 0).
    if (columns <= 0 || rows <= 0) return {};
    const float fx = static_cast<float>(width) / static_cast<float>(columns);
    const float fy = static_cast<float>(height) / static_cast<float>(rows);
    return {static_cast<int>(std::lround(x * fx + fx / 2.0f)),
            static_cast<int>(std::lround(y * fy + fy / 2.0f))};
}

TraceWarning traceWarning(const QPoint& p, const TargetRect& t) {
    // The checks run in order, so a point both left of and above the target reports Left.
    if (p.x() < t.left) return TraceWarning::Left;
    if (p.x() > t.right) return TraceWarning::Right;
    if (p.y() < t.top) return TraceWarning::Up;
    if (p.y() > t.bottom) return TraceWarning::Down;
    return TraceWarning::None;
}

TargetRect targetFromCorners(const QPoint& a, const QPoint& b) {
    return {std::min(a.x(), b.x()), std::min(a.y(), b.y()), std::max(a.x(), b.x()), std::max(a.y(), b.y())};
}

int electroScans(int speed, int maximum) {
    // The result is clamped into 1 … maximum, so an out-of-range speed still gives a valid count.
    return std::clamp(maximum - speed + 1, 1, maximum);
}

bool deviationAlarm(double value, double upper, double lower) {
    // With limits 1 and 2, a value of 1.5 is in alarm, −1.5 is not, and −2.5 is.
    return (upper != 0 && value > upper) || (lower != 0 && value < -lower);
}

} // namespace pelta::engine::windows
