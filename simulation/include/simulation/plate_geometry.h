#pragma once

#include <cstdint>
#include <vector>

namespace pelta::sim {

// A pressure frame: one unsigned byte per sensor (0-255), row after row (index = row * columns + column).
// Row 0 is the front edge of the plate (toes point towards it when standing); column 0 is the left edge.
using Frame = std::vector<std::uint8_t>;

// The sensor matrix a scene draws on.
struct PlateGeometry {
    int columns = 40;
    int rows = 40;
    double pitchXmm = 10.0; // distance between two columns
    double pitchYmm = 10.0; // distance between two rows

    double widthMm() const { return columns * pitchXmm; }
    double heightMm() const { return rows * pitchYmm; }
    std::size_t sensorCount() const {
        return static_cast<std::size_t>(columns) * static_cast<std::size_t>(rows);
    }
    // True for the matrices the model supports: 8 to 256 sensors a side, positive pitches.
    bool isValid() const {
        return columns >= 8 && rows >= 8 && columns <= 256 && rows <= 256 && pitchXmm > 0 && pitchYmm > 0;
    }
};

// Raw level of one sensor unit in grams per square centimetre (the model's calibration).
inline constexpr double kGramsPerCm2PerUnit = 15.0;

} // namespace pelta::sim
