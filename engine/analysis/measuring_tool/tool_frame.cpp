/*
 * Converts host-window pixels into the sensor grid: fractional positions by scaling, and 1-based
 * cells and cell boundaries by rounding. An empty frame returns neutral values instead of dividing
 * by zero.
 */
#include "tool_frame.h"

#include <cmath>

namespace pelta::engine {

namespace {
// Cell size in pixels, as a single as the drawing computes it.
float cell(int extent, int count) {
    return static_cast<float>(extent) / static_cast<float>(count);
}
int roundEven(double v) {
    // Default rounding mode: halves go to even, so 2.5 → 2 and 3.5 → 4.
    return static_cast<int>(std::nearbyint(v));
}
} // namespace

double ToolFrame::sensorX(double x) const {
    if (empty()) return 0;
    return (x - left) * columns / width;
}

double ToolFrame::sensorY(double y) const {
    if (empty()) return 0;
    return (y - top) * rows / height;
}

int ToolFrame::sensorColumn(int x) const {
    if (empty()) return 1;
    return roundEven((x - left) / static_cast<double>(cell(width, columns))) + 1;
}

int ToolFrame::sensorRow(int y) const {
    if (empty()) return 1;
    return roundEven((y - top) / static_cast<double>(cell(height, rows))) + 1;
}

QPoint ToolFrame::alignOnSensor(QPoint p) const {
    if (empty()) return p;
    const double w = cell(width, columns), h = cell(height, rows);
    // Example: left 10, width 200, 40 columns (cell 5): x 62 → 52 / 5 = 10.4 → 10 → 60.
    return {left + roundEven(w * roundEven((p.x() - left) / w)),
            top + roundEven(h * roundEven((p.y() - top) / h))};
}

} // namespace pelta::engine
