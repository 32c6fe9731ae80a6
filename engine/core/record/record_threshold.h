// The noise threshold of a stored measurement.
#pragma once
#include "../plate/thresholds.h"

#include <cstdint>

namespace pelta::engine {

// The configured threshold of the plate kind, or 0 for the grid of a recording imported from another system:
// that recording was cleaned of noise where it was measured, so every stored value above 0 is a contact.
uint8_t recordThreshold(const Thresholds& configured, int plateKind);

} // namespace pelta::engine
