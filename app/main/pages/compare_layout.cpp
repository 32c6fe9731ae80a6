/*
 * Computes where the comparison page puts the frames of slots 1 to 4 and its two reset buttons. It
 * also gives the selection rectangle around one slot or a pair, and the slot exchange that
 * dropping one frame onto another causes. It only does arithmetic on rectangles and calls on
 * ViewSlots.
 */
#include "compare_layout.h"

#include "analysis_texts.h"
#include "view_slots.h"

#include <algorithm>

namespace pelta {

CompareGeometry compareGeometry(int w, int h, int t, bool four, QSize button) {
    CompareGeometry g;
    if (!four) {
        // Example: width 800, height 600, top 100 gives side min(450, 375) = 375, x = 10, y = 154,
        // and the second frame at x = 395.
        const int side = std::max(0, std::min(h - t - 50, w / 2 - 25));
        const int x = w / 2 - side - 15;
        const int y = t + (h - t - 30) / 2 - side / 2 + 6;
        g.frames[0] = QRect(x, y, side, side);
        g.frames[1] = QRect(x + side + 10, y, side, side);
        g.frames[2] = g.frames[3] = QRect();
        return g;
    }
    // Example: height 600, top 100 and width 800 give side 220 and frames at (165,110), (395,110),
    // (165,340) and (395,340). An 80x30 button puts resetLeft at (75,530) and resetRight at
    // (625,530).
    const int side = std::max(0, (h - t - 30) / 2 - 15);
    const int x = w / 2 - side - 15, y = t + 10;
    g.frames[0] = QRect(x, y, side, side);
    g.frames[1] = QRect(x + side + 10, y, side, side);
    g.frames[2] = QRect(x, y + side + 10, side, side);
    g.frames[3] = QRect(x + side + 10, y + side + 10, side, side);
    const int bottom = g.frames[2].top() + side;
    g.resetLeft = QRect(QPoint(x - 10 - button.width(), bottom - button.height()), button);
    g.resetRight = QRect(QPoint(g.frames[3].left() + side + 10, bottom - button.height()), button);
    return g;
}

QRect selectionRect(const CompareGeometry& g, int n, bool pair, int margin) {
    if (n < 1 || n > 4) return {};
    QRect r = g.frames[size_t(n - 1)];
    if (pair) {
        // For n = 4, first is 3, so the frames of slots 3 and 4 are united; n = 1 or 2 unites
        // slots 1 and 2.
        const int first = n % 2 == 1 ? n : n - 1;
        r = g.frames[size_t(first - 1)].united(g.frames[size_t(first)]);
    }
    return r.adjusted(-margin, -margin, margin, margin);
}

bool dropFrame(ViewSlots& views, int from, int to) {
    if (from < 1 || from > 4 || to < 1 || to > 4 || from == to) return false;
    const auto dynamic = [&](int n) {
        return !views.slot(n).isEmpty() && views.slot(n).type == kDynamicType;
    };
    if (dynamic(from) || dynamic(to)) {
        // Slots 1-2 give pair 0 and slots 3-4 give pair 1. Whichever slots were dropped, the two
        // swaps exchange the whole pairs.
        const int pairFrom = (from - 1) / 2, pairTo = (to - 1) / 2;
        if (pairFrom == pairTo) return false;
        views.swap(1, 3);
        views.swap(2, 4);
        return true;
    }
    views.swap(from, to);
    return true;
}

} // namespace pelta
