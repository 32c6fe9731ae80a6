// Where the measured picture lies in the host window, and the conversions between host-window pixels and
// the plate's sensor grid.
#pragma once
#include <QPoint>

namespace pelta::engine {

struct ToolFrame {
    int left = 0, top = 0, width = 0, height = 0; // the drawing rectangle, host-window pixels
    int columns = 0, rows = 0;                    // the plate's sensor grid
    double pitchX = 0, pitchY = 0;                // mm between sensors along a row / a column

    bool empty() const { return width <= 0 || height <= 0 || columns <= 0 || rows <= 0; }

    // Fractional sensor position of a pixel, from the rectangle's top-left corner (0 on an empty frame).
    double sensorX(double x) const;
    double sensorY(double y) const;
    // 1-based sensor column / row whose nearest boundary the pixel lies on: round(offset / cell) + 1, the
    // offset taken from the rectangle's corner (1 on an empty frame).
    int sensorColumn(int x) const;
    int sensorRow(int y) const;
    // The nearest boundary between sensor cells (halves to even), in host-window pixels.
    QPoint alignOnSensor(QPoint p) const;
};

} // namespace pelta::engine
