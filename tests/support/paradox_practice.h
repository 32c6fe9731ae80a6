// Practice tables as the older programs kept them in Paradox files: the field list a table of the store
// takes in a .DB file, for tests and benchmarks that write practice-shaped Paradox tables.
#pragma once

#include "paradox_writer.h"
#include "store/fielddef.h"

namespace testsupport {

// The Paradox fields of `def`, in its order: autoincrement, long, short, number, date, time, timestamp,
// logical and alpha fields as their store types; memo and BLOB fields keep 10 bytes of their value in the
// record (the rest goes to the .MB file).
QList<ParadoxFieldSpec> paradoxFields(const store::TableDef& def);

// A row of `def` in field order from `values` (field name -> value, names as `def` spells them); fields
// not given are null.
QVariantList paradoxRow(const store::TableDef& def, const QVariantMap& values);

} // namespace testsupport
