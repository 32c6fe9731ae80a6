// Number texts of the curve windows: printf-like formats of the unit settings ("%5.0f", "%4.1f" …) applied
// to one value, never producing "inf" or "nan".
#pragma once

#include <QString>

namespace pelta::engine::curves {

// `value` with a format of the form "%[width][.precision]f"; a value that is not finite is written as 0.  A
// format of another shape falls back to the shortest representation ("%g"), padded to nothing.
QString formatValue(const QString& format, double value);
// An integer right-aligned in `width` characters; 0 is written "0" (never an empty field).
QString formatInteger(long long value, int width);

} // namespace pelta::engine::curves
