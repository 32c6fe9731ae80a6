#pragma once
#include <array>

namespace pelta::engine {

// Foot dimensions of one shoe size, as the placements of the force platform use them: L, the foot length
// in centimetres; W, the foot breadth in millimetres; E, the forward shift of placement 3 in millimetres.
struct FootDimensions {
    float lengthCm = 0;
    float breadthMm = 0;
    float shiftMm = 0;
};

constexpr int kSmallestShoeSize = 27;
constexpr int kLargestShoeSize = 47;
using ShoeSizeTable = std::array<FootDimensions, kLargestShoeSize - kSmallestShoeSize + 1>;

// The one table of the French (Paris point) shoe sizes 27 … 47; placement_offset.cpp gives its source.
const ShoeSizeTable& shoeSizeTable();
// The row of a shoe size, clamped to 27 … 47.
const FootDimensions& footDimensions(int shoeSize);

// A third of the height of the platform's equilateral triangle of load cells (sides of 400 mm): the
// distance from their centroid to the side they stand on, √(400² − 200²) / 3 = 115.47 mm.
double loadCellCentroidDistance();

// The antero-posterior position of the reference origin on the force platform, in millimetres, by the way
// the feet are placed (α = 30°, s the shoe size clamped to 27 … 47):
//   0: 0;
//   1: cos(α/2) × L(s) × 10 × 0.4 + 35 − R/3;
//   2: cos(α/2) × L(s) × 10 × 0.23 + 35 − R/3 − sin(α/2) × W(s);
//   3: 35 − sin(α/2) × W(s) + E(s) − R/3;
//   4: plateWidthMm × 0.5 + 11 − R/3 (the pressure plate lying on the platform);
//   any other placement: 0.
double placementOffset(int placement, int shoeSize, double plateWidthMm);

} // namespace pelta::engine
