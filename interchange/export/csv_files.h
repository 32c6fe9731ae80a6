// CSV files of tables and of frame matrices: comma-separated, '.' as the decimal point, LF line ends, UTF-8.
// Numbers are written in their shortest form that reads back to the same double, so that a file read and
// written again is the same to the byte.  Writers write a temporary file beside the target and rename it.
#pragma once

#include "export_tables.h"

#include <QByteArray>
#include <optional>

namespace pelta::interchange::exports {

// The shortest text that reads back to `v` ("12.5", "0.1", "1e-07"); non-finite values are written empty.
QByteArray numberText(double v);

// A table: the headings line, then one line per row.  Texts holding a comma, a quote or a line end are
// quoted ("" for a quote).
QByteArray tableCsv(const Table& t);
// Reads what tableCsv() writes (every cell that parses as a number becomes a number); nullopt with `error`
// set for a malformed file (an unterminated quote).
std::optional<Table> parseTableCsv(const QByteArray& text, QString* error = nullptr);

// Frame matrices: a header of "key,value" lines (format, columns, rows, pitch_x_mm, pitch_y_mm, rate_hz,
// unit, frames), an empty line, then per frame a line "frame,<n>,time_ms,<t>" (n from 1) followed by its rows
// of values.
QByteArray framesCsv(const FrameMatrices& f);
// Reads what framesCsv() writes; nullopt with `error` (naming the line) for a file that is not one or whose
// header does not match its body.
std::optional<FrameMatrices> parseFramesCsv(const QByteArray& text, QString* error = nullptr);

// Writes `bytes` to `path` through a temporary file in the same folder, renamed over the target once it is
// whole.
WriteOutcome writeFileAtomically(const QString& path, const QByteArray& bytes);

} // namespace pelta::interchange::exports
