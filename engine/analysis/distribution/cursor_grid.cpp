/*
 * Snaps a cursor pixel to a cell boundary by dividing it by the float cell width and rounding.
 */
#include "cursor_grid.h"

#include <algorithm>
#include <cmath>

namespace pelta::engine {

CursorAxis snapCursor(int pixel, int extent, int cells) {
    if (extent <= 0 || cells <= 0) return {1, 0};
    const float w = static_cast<float>(extent) / static_cast<float>(cells);
    // With extent 300 and 20 cells, w = 15; pixel 40 gives n = 3 (2.67 rounded), and the line is
    // drawn at pixel 45.
    const double n = std::nearbyint(static_cast<double>(pixel) / static_cast<double>(w));
    const int count = static_cast<int>(std::clamp(n, 1.0, static_cast<double>(cells)));
    return {count, static_cast<int>(std::nearbyint(static_cast<double>(w) * count))};
}

} // namespace pelta::engine
