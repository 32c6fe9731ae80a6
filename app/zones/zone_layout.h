// The seven zones of one footprint: a frame and five handles in panel pixels, the rules that keep them in
// place while the user drags them, and the rectangles they cut the footprint into.
#pragma once

#include <QColor>
#include <QPoint>
#include <QRect>
#include <QSize>

#include <array>

namespace pelta::zones {

enum class Foot { Left = 1, Right = 2 };

// A rectangle of the engine's sensor grid: 1-based first row and column, and its size.
struct SensorRect {
    int firstRow = 1, firstColumn = 1, rowCount = 0, columnCount = 0;
    bool operator==(const SensorRect&) const = default;
};

class ZoneLayout {
public:
    static constexpr int kZones = 7;
    static constexpr int kHandles = 5;
    static constexpr int kGrip = 3;   // a handle is caught within this many pixels
    static constexpr int kMargin = 5; // handles stay this far inside their bounds

    // The layout a window opens with, for a panel of `panel` pixels.
    static ZoneLayout initial(QSize panel, Foot foot);

    Foot foot() const { return foot_; }
    int left() const { return left_; }
    int top() const { return top_; }
    int right() const { return right_; }
    int bottom() const { return bottom_; }
    // Handle k = 1 … 5.
    QPoint handle(int k) const { return handles_.at(static_cast<size_t>(k - 1)); }

    // The handle within kGrip pixels of `p` (1 … 5), or 0.
    int handleAt(QPoint p) const;
    // Moves handle k to `p` with the handles it drags along.  A position outside the handle's bounds is
    // refused: nothing moves and the result is false.
    bool moveHandle(int k, QPoint p);

    // Rectangle i = 1 … 7 in panel pixels (right and bottom edges are the coordinates given, not minus one).
    QRect rectangle(int i) const;
    // The zone number that rectangle i carries: the rectangle's own number on the right foot, mirrored on
    // the left so that a number always names the same part of the foot.
    int zoneNumber(int rectangle) const;
    static QColor zoneColour(int zoneNumber);

    // Rectangle i in sensors of a `columns` × `rows` image drawn over a `panel` (each pixel coordinate
    // divided by the sensor's width or height, halves to even; the result clipped to the grid).
    SensorRect sensorRectangle(int i, QSize panel, int columns, int rows) const;

private:
    Foot foot_ = Foot::Left;
    int left_ = 0, top_ = 0, right_ = 0, bottom_ = 0;
    std::array<QPoint, kHandles> handles_{};
};

} // namespace pelta::zones
