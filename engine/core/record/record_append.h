// Appending a measurement record inside a caller's transaction (an import that stores several records and
// the rows that refer to them together).
#pragma once
#include "acqui.h"

namespace pelta::engine {

// What TAcqui::appendToTable does, with `commit` false leaving the posted row in the caller's open
// transaction (the caller commits or rolls back).  Returns the new identifier, or kLoadCorrupt when the image
// stream does not match the record (nothing written).  Throws store::StoreError when the post fails.
int32_t appendRecord(TAcqui& m, ::store::Table& data, bool commit);

} // namespace pelta::engine
