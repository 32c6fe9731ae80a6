// The distribution cursor on the cell grid of the doubled image.
#pragma once

namespace pelta::engine {

// One axis of the cursor: the number of doubled cells before the line (1 … cells) and the pixel where the
// line is drawn.
struct CursorAxis {
    int cells = 1;
    int pixel = 0;
};

// Snaps a pixel of a panel `extent` pixels long, showing `cells` cells, to the nearest boundary between
// cells (halves to even), never before the first boundary nor after the last: the line lies at least one
// cell from the panel's start.  An empty panel or grid gives cells 1 at pixel 0.
CursorAxis snapCursor(int pixel, int extent, int cells);

} // namespace pelta::engine
