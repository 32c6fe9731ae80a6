/*
 * Holds the default colours of the 37-slot table and maps raw sensor values to the 20 colour
 * levels. ColourTable copies the defaults into its slots on reset, and set, get and defaultColour
 * reject any slot outside 0 … 36. colourLevel builds two 256-entry lookup tables from the two
 * bound lists once, on its first call, and picks one of them by plate kind.
 */
#include "colour_table.h"

namespace pelta::engine {

namespace {

// Entries follow the ColourSlot numbering: slot 0 is the background, slots 1 … 20 are the levels,
// and the named slots follow. Values use the 0x00BBGGRR layout, so the low byte is red.
constexpr std::array<uint32_t, ColourTable::kSlots> kDefaults{
    0x000000, // background
    0xFF0000, 0xFF6000, 0xCC9000, 0xFF6060, 0xFFAAAA, 0xAAC555, 0x10C000, 0x20D000, 0x55E755, 0x00FF00,
    0xAAFFAA, 0x55FFD4, 0x00FFFF, 0x00FFFF, 0x00D4FF, 0x00AAFF, 0x0090FF, 0x0065FF, 0x0040DD, 0x0000FF,
    0xFFFFFF,                               // texts
    0xFFFFFF,                               // axes
    0xFFFFFF,                               // outlines
    0x0000FF, 0x008000, 0xFF0000,           // iso zones 1, 2, 3
    0x0000FF, 0xFF0000, 0x008000, 0xFF00FF, // curves 1 … 4
    0xFFFFFF,                               // gait line
    0x800080,                               // line of maxima
    0x800080,                               // background footprint
    0x000000,                               // cell outline pen
    0xFFFFFF,                               // edit and list controls
    0x808080,                               // positioner
};

// Highest raw value of each level (level k covers the values after level k − 1's bound up to bound k).
constexpr std::array<uint8_t, 20> kBoundsA{45,  63,  73,  83,  93,  102, 112, 122, 131, 141,
                                           151, 161, 171, 180, 191, 201, 213, 224, 240, 255};
// Both bound lists rise and end at 255, so every byte value finds a level and the lookup index in
// buildLevels never passes 19.
constexpr std::array<uint8_t, 20> kBoundsB{8,  18,  27,  37,  46,  56,  65,  75,  84,  89,
                                           93, 111, 129, 147, 165, 183, 201, 219, 237, 255};

// Walks the values upward with a single level cursor that only moves forward. With kBoundsA, value
// 45 stays on index 0 (level 1), and value 46 passes bound 45 to index 1 (level 2).
std::array<uint8_t, 256> buildLevels(const std::array<uint8_t, 20>& bounds) {
    std::array<uint8_t, 256> levels{};
    int level = 0;
    for (int v = 0; v < 256; ++v) {
        while (v > bounds[static_cast<size_t>(level)])
            ++level;
        levels[static_cast<size_t>(v)] = static_cast<uint8_t>(level + 1);
    }
    return levels;
}

} // namespace

void ColourTable::reset() {
    slots_ = kDefaults;
}

int ColourTable::set(int slot, uint32_t colour) {
    // The table is left untouched for an out-of-range slot, and the caller gets −1.
    if (slot < 0 || slot >= kSlots) return -1;
    slots_[static_cast<size_t>(slot)] = colour;
    return slot;
}

uint32_t ColourTable::get(int slot) const {
    if (slot < 0 || slot >= kSlots) return 0;
    return slots_[static_cast<size_t>(slot)];
}

uint32_t ColourTable::defaultColour(int slot) {
    if (slot < 0 || slot >= kSlots) return 0;
    return kDefaults[static_cast<size_t>(slot)];
}

bool usesFirstLevelTable(int plateKind) {
    return plateKind == 1 || plateKind == 4 || plateKind == 5 || plateKind == 8;
}

// Example: value 100 on a kind 1 plate uses table A, where 93 < 100 ≤ 102 gives level 6; on a kind
// 2 plate table B gives 93 < 100 ≤ 111, level 12. The static tables are built once, on the first
// call.
int colourLevel(uint8_t value, int plateKind) {
    static const std::array<uint8_t, 256> a = buildLevels(kBoundsA);
    static const std::array<uint8_t, 256> b = buildLevels(kBoundsB);
    return usesFirstLevelTable(plateKind) ? a[value] : b[value];
}

} // namespace pelta::engine
