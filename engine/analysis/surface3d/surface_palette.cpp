/*
 * Maps a raw pressure level to its palette step.
 */
#include "surface_palette.h"

#include <cstddef>

namespace pelta::engine::surface3d {

int paletteStep(int level) {
    int step = 1;
    for (int i = 1; i < static_cast<int>(kPaletteLevels.size()); ++i)
        if (level >= kPaletteLevels[static_cast<std::size_t>(i)]) step = i + 1;
    return step;
}

} // namespace pelta::engine::surface3d
