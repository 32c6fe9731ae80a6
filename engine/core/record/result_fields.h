#pragma once
#include <array>
#include <cstdint>

namespace pelta::engine {

// A point in sensor units, 0-based (X along a row, Y down the columns); `Valid` when it was found.
struct TResultPoint {
    bool Valid = false;
    double X = 0;
    double Y = 0;
};

// The numbers of one image (or one rectangle of it).  The computations live with the results class of the
// analysis library; the measurement record keeps one entry per image, summary images included.
struct ResultFields {
    bool Valid = false;       // the region carried a total of at least 2
    TResultPoint CG;          // centre of pressure of the region
    TResultPoint CGLeft;      // of the left half
    TResultPoint CGRight;     // of the right half
    TResultPoint MaxPos;      // highest value
    uint8_t PeakValue = 0;    // highest raw value
    double PMax = 0;          // peak pressure (scaled by MaxTotal until normalised)
    int32_t Total = 0;        // sum of the loaded raw values
    double PMoy = 0;          // mean pressure (same convention as PMax)
    int32_t Surface = 0;      // loaded sensors; whole cm² once there are at least 4
    float PressureFactor = 0; // weight × 100 000 / (pitchX × pitchY)
    std::array<TResultPoint, 16> Landmarks{};
};

} // namespace pelta::engine
