/*
 * Turns a doubled pressure image into the mirrored, thresholded height grid of the 3D relief,
 * leaving out the image's first row and first column.
 */
#include "surface_grid.h"

namespace pelta::engine::surface3d {

SurfaceGrid buildSurfaceGrid(const uint8_t* doubled, int columns, int rows, uint8_t threshold) {
    SurfaceGrid g;
    if (!doubled || columns <= 0 || rows <= 0) return g;
    const int width = 2 * columns;
    g.columns = width - 1;
    g.rows = 2 * rows - 1;
    g.heights.resize(static_cast<size_t>(g.columns) * static_cast<size_t>(g.rows));
    size_t i = 0;
    for (int z = 1; z <= g.rows; ++z) {
        // Row z starts at z × width, so row 0 is never read, and z up to 2R − 1 reaches the last
        // row.
        const uint8_t* row = doubled + static_cast<size_t>(z) * static_cast<size_t>(width);
        for (int x = 1; x <= g.columns; ++x) {
            // x = 1 reads column width − 1 and x = 2C − 1 reads column 1, which mirrors the row
            // and skips column 0.
            const uint8_t v = row[width - x];
            g.heights[i++] = v > threshold ? v : 0;
        }
    }
    return g;
}

} // namespace pelta::engine::surface3d
