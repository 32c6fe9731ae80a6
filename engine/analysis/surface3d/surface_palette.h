// The ten-step palette of the 3D relief, tied to raw pressure levels: step i (1 … 10) starts at level
// L[i] and takes colour slot 2i − 1 of the engine's colour table (slots 1, 3, … 19).
#pragma once

#include <array>

namespace pelta::engine::surface3d {

inline constexpr std::array<int, 10> kPaletteLevels{45, 73, 93, 112, 131, 151, 171, 191, 213, 240};

// The step (1 … 10) of a raw level; levels below the first step take the first.
int paletteStep(int level);
// The colour slot of a step (1 … 10).
inline int paletteSlot(int step) {
    return 2 * step - 1;
}

} // namespace pelta::engine::surface3d
