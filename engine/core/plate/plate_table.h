#pragma once
#include "plate.h"

namespace store {
class Table;
}

namespace pelta::engine {

// The plates table: one row per plate kind, columns read by position (ID_Pla, Name, Param, NbCol, NbLig,
// PasX, PasY).  These throw store::StoreError when the table cannot be read.

// Reads the current row of the table.
PlateRow readPlateRow(const ::store::Table& plates);
// Positions the table on the row of `name` (compared upper-cased); false when there is none.
bool findPlateByName(::store::Table& plates, const QString& name);
// Positions the table on the row of kind `id`; false when there is none.
bool findPlateById(::store::Table& plates, int id);

// Selects the configured plate by its settings name: reads its row.  Live hardware is bound by the
// acquisition layer; until a driver answers, the plate stays uninitialised and the result is false.  A row
// whose geometry cannot describe frames is not taken (the plate is left as it was): the problem is logged
// and written to *problem (when given) for the user.
bool initPlateByName(TPlate& plate, const QString& name, ::store::Table& plates, QString* problem = nullptr);
// Loads the description of a stored measurement's plate kind.  Kind 9 takes the geometry of the live plate
// when that plate is an initialised kind-9 device.  False for an unknown kind, a missing row, or a row whose
// geometry cannot describe frames (logged).
bool loadPlateById(TPlate& plate, int id, ::store::Table& plates, const TPlate* livePlate);

} // namespace pelta::engine
