// The grid of heights of the 3D relief, read from an image doubled to 2C × 2R.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace pelta::engine::surface3d {

// (2C − 1) × (2R − 1) heights, row after row: point x = 1 … 2C − 1 of grid row z = 1 … 2R − 1 is the
// doubled value at column 2C − x and row z (0-based; the columns run mirrored), or 0 when that value is
// at or below the threshold.  Column 0 and row 0 of the doubled image are not shown.
struct SurfaceGrid {
    int columns = 0; // 2C − 1
    int rows = 0;    // 2R − 1
    std::vector<uint8_t> heights;
    uint8_t at(int x, int z) const { return heights[static_cast<size_t>((z - 1) * columns + (x - 1))]; }
};

// `doubled` holds 2C × 2R bytes.  An empty grid for a plate without sensors or a null image.
SurfaceGrid buildSurfaceGrid(const uint8_t* doubled, int columns, int rows, uint8_t threshold);

} // namespace pelta::engine::surface3d
