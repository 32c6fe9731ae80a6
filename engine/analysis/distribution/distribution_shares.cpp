/*
 * Sums region loads with TResults on image 0 of the doubled measurement and divides each by the
 * whole foot's load. computeShares clamps the cursor, then either treats the picture as one foot
 * (dynamic) or splits the width into two halves, and footShares cuts each foot into four
 * rectangles.
 */
#include "distribution_shares.h"

#include <results/results.h>

#include <algorithm>
#include <cmath>

namespace pelta::engine {

namespace {

int64_t regionLoad(const TAcqui& m, int firstRow, int lastRow, int firstColumn, int lastColumn) {
    // An empty rectangle contributes 0: for example, a row cut at the last row leaves no bottom
    // rows.
    if (lastRow < firstRow || lastColumn < firstColumn) return 0;
    TResults region(m);
    region.computeRegion(0, {firstRow, firstColumn, lastRow - firstRow + 1, lastColumn - firstColumn + 1});
    return region.Total;
}

int share(int64_t load, int64_t foot) {
    return static_cast<int>(std::nearbyint(static_cast<double>(load) * 100.0 / static_cast<double>(foot)));
}

// One foot over columns first … last, cut after column `split` (absolute) and after row `row`.
void footShares(const TAcqui& m, int rows, int first, int last, int split, int row, FootShares& s,
                FootLoads& l) {
    l.foot = regionLoad(m, 1, rows, first, last);
    // Below 1 the function stops here, so share never divides by zero and the shares stay 0.
    if (l.foot < 1) return;
    l.topLeft = regionLoad(m, 1, row, first, split);
    l.bottomLeft = regionLoad(m, row + 1, rows, first, split);
    l.topRight = regionLoad(m, 1, row, split + 1, last);
    l.bottomRight = regionLoad(m, row + 1, rows, split + 1, last);
    s.topLeft = share(l.topLeft, l.foot);
    s.bottomLeft = share(l.bottomLeft, l.foot);
    s.topRight = share(l.topRight, l.foot);
    s.bottomRight = share(l.bottomRight, l.foot);
}

} // namespace

std::array<uint16_t, 8> DistributionShares::stored() const {
    auto u = [](int v) { return static_cast<uint16_t>(v); };
    return {u(left.topRight),    u(right.topRight),    u(left.topLeft),    u(right.topLeft),
            u(left.bottomRight), u(right.bottomRight), u(left.bottomLeft), u(right.bottomLeft)};
}

DistributionShares computeShares(const TAcqui& doubled, int cursorColumn, int cursorRow) {
    DistributionShares out;
    const int W = doubled.Plate.columns, R2 = doubled.Plate.rows;
    const int r = std::clamp(cursorRow, 1, std::max(1, R2));
    const int col = std::clamp(cursorColumn, 1, std::max(1, W));
    if (doubled.Kind == kDynamic) {
        out.twoFeet = false;
        footShares(doubled, R2, 1, W, col, r, out.left, out.leftLoads);
        return out;
    }
    const int H = W / 2;
    int a = 1, b = 1;
    // With W = 40 (H = 20), cursor column 12 cuts the left foot after column 12 and the right foot
    // after column 21. Cursor column 25 gives a = 5, which cuts the left foot after column 1 and
    // the right foot after column 25.
    if (col < H)
        b = col;
    else
        a = col - H;
    footShares(doubled, R2, 1, H, b, r, out.left, out.leftLoads);
    footShares(doubled, R2, H + 1, 2 * H, H + a, r, out.right, out.rightLoads);
    return out;
}

} // namespace pelta::engine
