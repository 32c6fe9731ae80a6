// The arithmetic of the live views, apart from their windows: where a centre of pressure lands in the
// trace, which warning a point raises against the target rectangle, the reads averaged for a speed, and
// when a deviation is in alarm.
#pragma once

#include <QPoint>

namespace pelta::engine::windows {

// The target rectangle of the live trace, in trace pixels (edges included in the target).
struct TargetRect {
    int left = 0, top = 0, right = 0, bottom = 0;
};

// The trace pixel of a centre of pressure at (x, y) sensor units on a plate of `columns` × `rows` drawn in
// a `width` × `height` trace: fx = width / columns in single precision, x = round(x × fx + fx / 2); y alike.
QPoint tracePoint(double x, double y, int width, int height, int columns, int rows);

enum class TraceWarning { None, Left, Right, Up, Down };
// Left or right of the rectangle first, then above or below it; a point on an edge raises nothing.
TraceWarning traceWarning(const QPoint& point, const TargetRect& target);
// The rectangle spanned by two corners in any order.
TargetRect targetFromCorners(const QPoint& a, const QPoint& b);

// Reads averaged into one frame of the electro-stabilogram at speed `speed` (1 … `maximum`): the faster,
// the fewer (maximum − speed + 1).
int electroScans(int speed, int maximum = 40);
// A deviation is in alarm when the upper limit is non-zero and the value exceeds it, or the lower limit is
// non-zero and the value is below minus it.
bool deviationAlarm(double value, double upper, double lower);

} // namespace pelta::engine::windows
