// The reference curves of the curve windows: rows of the reference table whose Type is a curve kind, in
// table order.
#pragma once

#include <vector>

namespace store {
class Table;
}

namespace pelta::engine::curves {

// One row: the lower and the upper reference value of a point; NaN when the stored value is empty or not
// a number (the point is then a gap).
struct ReferenceRow {
    double minimum = 0, maximum = 0;
};

// Reads the rows of `kind` through a cursor of its own on the database of `table` (the session's reference
// cursor, whose filter is left as it is).  Nothing when `table` is null or the table cannot be read.
std::vector<ReferenceRow> readReferenceRows(::store::Table* table, int kind);

} // namespace pelta::engine::curves
