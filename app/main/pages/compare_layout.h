// Where the comparison page puts its frames, and what dropping one frame onto another does to the slots.
// No widgets.
#pragma once

#include <QRect>
#include <QSize>
#include <array>

namespace pelta {

class ViewSlots;

// The frames of slots 1-4 for a page of `width` x `height` whose tool bars take `top` pixels. Two frames:
// side min(H - T - 50, W/2 - 25), side by side and centred, frames 3 and 4 empty rectangles. Four frames:
// side (H - T - 30)/2 - 15 in two rows 10 pixels apart. A page too small for any frame gives sides of 0.
// The reset buttons (size `button`) sit outside the bottom frames, their bottom edges level with the frames'.
struct CompareGeometry {
    std::array<QRect, 4> frames;
    QRect resetLeft, resetRight; // "Reset >>" beside frame 3, "<< Reset" beside frame 4 (four frames only)
};
CompareGeometry compareGeometry(int width, int height, int top, bool fourFrames, QSize button);

// The rectangle of the selection frame around slot n: one frame, or both frames of a dynamic pair, with a
// margin of `margin` pixels.
QRect selectionRect(const CompareGeometry& g, int n, bool pair, int margin = 4);

// Drops the frame of slot `from` onto the frame of slot `to`: when either holds a dynamic measurement the
// pairs 1-2 and 3-4 are exchanged as a whole (nothing when both are in the same pair); otherwise the two
// slots are exchanged. Returns true when anything moved.
bool dropFrame(ViewSlots& views, int from, int to);

} // namespace pelta
