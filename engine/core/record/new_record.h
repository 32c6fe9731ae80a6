#pragma once
#include "acqui.h"

namespace store {
class Table;
}

namespace pelta::engine {

// Stores `m` as a new measurement: for the coupled kind first its force record (posture data and force
// samples) in `posturo`, linked by the measurement's VP, then the measurement record in `data`, in one
// transaction of their database: both are written or neither.  Returns the new identifier (also in m.Id),
// or kLoadCorrupt when the image stream does not match the measurement (nothing written).  Throws the
// store's error when the database refuses; nothing is left written then and `m` keeps no identifier.
// `posturo` may be null for the other kinds.
int32_t storeNewMeasurement(TAcqui& m, ::store::Table& data, ::store::Table* posturo);

} // namespace pelta::engine
