// The four shares of each foot that the distribution cursor cuts out of the doubled image.
#pragma once
#include <record/acqui.h>

#include <array>
#include <cstdint>

namespace pelta::engine {

// The four shares of one foot in whole percent of that foot's load.
struct FootShares {
    int topLeft = 0, topRight = 0, bottomLeft = 0, bottomRight = 0;

    int front() const { return topLeft + topRight; }      // above the horizontal line
    int rear() const { return bottomLeft + bottomRight; } // below it
    int left() const { return topLeft + bottomLeft; }
    int right() const { return topRight + bottomRight; }
};

// The loads behind one foot's shares (sums of the values above the threshold).
struct FootLoads {
    int64_t foot = 0, topLeft = 0, topRight = 0, bottomLeft = 0, bottomRight = 0;
};

struct DistributionShares {
    bool twoFeet = true; // false for a dynamic measurement: the whole picture is one foot (`left`)
    FootShares left, right;
    FootLoads leftLoads, rightLoads;

    // The eight shares in their stored order: top-right, top-left, bottom-right, bottom-left, each with the
    // left foot first and the right foot second.
    std::array<uint16_t, 8> stored() const;
};

// The shares of the doubled measurement (makeDoubledMeasurement) for a cursor `cursorColumn` doubled columns
// from the left and `cursorRow` doubled rows from the top (both at least 1).  On two feet the vertical line
// divides the foot under it; the other foot is divided after its first column.  A foot whose load is below
// 1 has four shares 0.  Each share is rounded on its own (halves to even).
DistributionShares computeShares(const TAcqui& doubled, int cursorColumn, int cursorRow);

} // namespace pelta::engine
