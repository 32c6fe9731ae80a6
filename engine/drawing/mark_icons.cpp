/*
 * Builds the two mark icons from text pixel patterns: each '#' becomes one opaque pixel on a
 * transparent 32 × 32 image, in white or black. The four images are built once, on the first call
 * to markIcon, and kept as function statics, so the returned reference stays valid after the call.
 */
#include "mark_icons.h"

#include <array>

namespace pelta::engine {

namespace {

// An 11 × 11 circle crossed by a vertical and a horizontal line through its centre pixel (5, 5).
constexpr std::array<const char*, 11> kCircle{
    "...#####...", "..#..#..#..", ".#...#...#.", "#....#....#", "#....#....#", "###########",
    "#....#....#", "#....#....#", ".#...#...#.", "..#..#..#..", "...#####...",
};
// A letter M, 9 pixels wide and 10 high.
constexpr std::array<const char*, 10> kLetterM{
    "##.....##", "###...###", "#.#...#.#", "#..#.#..#", "#..#.#..#",
    "#...#...#", "#...#...#", "#.......#", "#.......#", "#.......#",
};

// Pattern pixel (x, y) lands on image pixel (x, y), so the circle's centre is at (5, 5), the point
// the callers' 5-pixel offset relies on. Each row is read up to its terminating NUL.
template <size_t N> QImage makeIcon(const std::array<const char*, N>& rows, QRgb colour) {
    QImage icon(32, 32, QImage::Format_ARGB32_Premultiplied);
    icon.fill(Qt::transparent);
    for (size_t y = 0; y < N; ++y)
        for (int x = 0; rows[y][x] != '\0'; ++x)
            if (rows[y][x] == '#') icon.setPixel(x, static_cast<int>(y), colour);
    return icon;
}

} // namespace

const QImage& markIcon(MarkIcon icon, bool print) {
    static const QImage screenCircle = makeIcon(kCircle, qRgb(255, 255, 255));
    static const QImage printCircle = makeIcon(kCircle, qRgb(0, 0, 0));
    static const QImage screenM = makeIcon(kLetterM, qRgb(255, 255, 255));
    static const QImage printM = makeIcon(kLetterM, qRgb(0, 0, 0));
    // Every other icon, CG and CGC alike, gets the circle.
    if (icon == MarkIcon::Max) return print ? printM : screenM;
    return print ? printCircle : screenCircle;
}

} // namespace pelta::engine
