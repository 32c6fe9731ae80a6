// The plates row of an imported recording's grid: found again by its geometry, or appended on first import.
#pragma once
#include "recording.h"

#include <plate/plate.h>

namespace store {
class Table;
}

namespace pelta::interchange {

struct PlateChoice {
    engine::PlateRow row;
    bool created = false; // appended by this call (posted, not committed: the caller's transaction holds it)
};

// The plates row whose columns, rows and pitches are those of `r` (pitches compared at the single precision
// the table keeps them in), among the imported kinds.  None: a row is appended with the next free imported
// kind (kFirstImportedPlateKind upwards) and the name "IMP CxR pitchXxpitchY".  `plates` must be open.
// Throws store::StoreError when the table cannot be read or written.
PlateChoice importedPlate(::store::Table& plates, const Recording& r);

} // namespace pelta::interchange
