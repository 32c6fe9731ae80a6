#pragma once
#include <cstdint>

namespace pelta::engine {

// Noise thresholds in raw units (0–255).  `active` is the one in force: values at or below it mean no
// contact.  It follows `filter` after initialisation and is re-chosen for each loaded measurement.
struct Thresholds {
    uint8_t filter = 30;         // most plate kinds
    uint8_t usbFilter = 5;       // kinds 7 and 9
    uint8_t vyrHightFilter = 30; // raised live threshold of the sensor mat
    uint8_t calibrateMinVal = 255;
    uint8_t active = 30;

    // The threshold for measurements of plate kind `kind`.
    uint8_t forKind(int kind) const { return (kind == 7 || kind == 9) ? usbFilter : filter; }
};

// The engine-wide thresholds (one engine per process).
Thresholds& thresholds();

} // namespace pelta::engine
