#pragma once
#include <cstdint>

namespace pelta::engine {

// The configured noise thresholds in raw units (0–255).  Each measurement takes its own threshold from
// these when it is loaded or created (TAcqui::Threshold); values at or below it mean no contact.  The
// session holds the configuration; nothing process-wide does.
struct Thresholds {
    uint8_t filter = 30;         // most plate kinds
    uint8_t usbFilter = 5;       // kinds 7 and 9
    uint8_t vyrHightFilter = 30; // raised live threshold of the sensor mat
    uint8_t calibrateMinVal = 255;

    // The threshold for measurements of plate kind `kind`.
    uint8_t forKind(int kind) const { return (kind == 7 || kind == 9) ? usbFilter : filter; }
};

} // namespace pelta::engine
