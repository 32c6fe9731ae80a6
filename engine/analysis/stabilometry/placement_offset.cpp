// Where the reference origin of the force platform lies for each way of placing the feet.
#include "placement_offset.h"

#include <algorithm>
#include <cmath>

namespace pelta::engine {

namespace {

// Foot length from the French shoe size.  A Paris point is 2/3 cm (6.67 mm) of shoe (last) length, and a
// shoe is made about 15 mm longer than the foot it fits, so the foot length is s × 2/3 − 1.5 cm (size 42:
// 26.5 cm).  Foot breadth: 0.37 of the foot length, the ratio of the median foot breadth to the median foot
// length of British adults aged 19–65 (Pheasant S., Haslegrave C.M., "Bodyspace", 3rd ed., 2006, table of
// foot dimensions: men 95 mm for 265 mm, women 90 mm for 240 mm, ratios 0.36 and 0.375).
// E, the forward shift of placement 3, has no anthropometric counterpart we could establish (the way of
// standing it belongs to is not documented), so it stays 0: placement 3 then depends on the breadth only.
constexpr float kToeAllowanceCm = 1.5f;
constexpr float kBreadthToLength = 0.37f;

ShoeSizeTable buildTable() {
    ShoeSizeTable t{};
    for (int s = kSmallestShoeSize; s <= kLargestShoeSize; ++s) {
        const float length = static_cast<float>(s) * 2.0f / 3.0f - kToeAllowanceCm;
        t[static_cast<size_t>(s - kSmallestShoeSize)] = {length, length * 10.0f * kBreadthToLength, 0.0f};
    }
    return t;
}

} // namespace

const ShoeSizeTable& shoeSizeTable() {
    static const ShoeSizeTable table = buildTable();
    return table;
}

const FootDimensions& footDimensions(int shoeSize) {
    const int s = std::clamp(shoeSize, kSmallestShoeSize, kLargestShoeSize);
    return shoeSizeTable()[static_cast<size_t>(s - kSmallestShoeSize)];
}

double loadCellCentroidDistance() {
    return std::sqrt(160000.0 - 200.0 * 200.0) / 3.0;
}

double placementOffset(int placement, int shoeSize, double plateWidthMm) {
    constexpr double kHalfAlpha = 0.5236 / 2.0;
    const FootDimensions& f = footDimensions(shoeSize);
    const double r3 = loadCellCentroidDistance();
    switch (placement) {
    case 1:
        return std::cos(kHalfAlpha) * f.lengthCm * 10.0 * 0.4 + 35.0 - r3;
    case 2:
        return std::cos(kHalfAlpha) * f.lengthCm * 10.0 * 0.23 + 35.0 - r3 -
               std::sin(kHalfAlpha) * f.breadthMm;
    case 3:
        return 35.0 - std::sin(kHalfAlpha) * f.breadthMm + f.shiftMm - r3;
    case 4:
        return plateWidthMm * 0.5 + 11.0 - r3;
    default:
        return 0.0;
    }
}

} // namespace pelta::engine
