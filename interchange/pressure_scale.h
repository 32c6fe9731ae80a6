// From a recording's values to the engine's stored pressure bytes.
//
// The engine keeps one byte per sensor and reads a pressure (g/cm²) as
//     byte × Weight × 100 000 / (pitchX × pitchY) / MaxTotal
// (Weight in kg, pitches in mm, MaxTotal the largest picture total in bytes): the byte scale is relative and
// the weight turns it into an absolute pressure.  An imported recording therefore gets
//   - a step (g/cm² per byte count): every value becomes round(value in g/cm² / step), 255 at most;
//   - the weight that makes the engine read byte × step back: Weight = MaxTotal × step × pitchX × pitchY /
//   10⁵.
// Raw counts have no absolute pressure: their step is in counts and their weight is 0.
#pragma once
#include "recording.h"

#include <cstdint>
#include <vector>

namespace pelta::interchange {

// g/cm² in one unit of `u` (1 kPa = 1000 N/m² over 9.80665 m/s² = 10.197 g/cm²); 0 for Raw.
double gramsPerCm2(PressureUnit u);

struct EngineScale {
    double step = 0;            // g/cm² (counts for Raw) per stored byte count
    std::vector<uint8_t> bytes; // frames × rows × columns; 0 outside the outline
    int64_t clipped = 0;        // values above 255 steps, stored as 255
    int64_t lostToZero = 0;     // loaded values (> 0) that round to 0
    int64_t atOrBelowThreshold =
        0;                // loaded values stored at or below the threshold given (read as no contact)
    int32_t maxTotal = 0; // largest picture total of the bytes
    double weightKg = 0;  // the weight that makes the engine read byte × step (0 for Raw)
};

// The one conversion rule.  `step` ≤ 0 chooses the smallest step that clips nothing (the peak over 255).
// `threshold` is the engine's no-contact threshold of the plate the recording goes to.
EngineScale toEngineScale(const Recording& r, double step = 0, int threshold = 0);

} // namespace pelta::interchange
