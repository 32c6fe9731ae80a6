// The text of a series export: one line per series that has points, in the caller's order; the first value
// in the shortest exact decimal form (at most 15 significant digits), each further one after ";" with 2
// decimals and at most 5 significant digits (scientific notation when the integer part needs more); the
// given decimal separator; lines end with CR LF.  NaN and infinite values, which a curve should never hold,
// are written as 0 so that the file stays readable.
#pragma once

#include "graph_series.h"

#include <QByteArray>
#include <QChar>

namespace pelta::engine {

// The first value of a line.
QString formatGeneral(double value, QChar decimalSeparator);
// A further value of a line (without its ";").
QString formatFixed2(double value, QChar decimalSeparator);
// One series' line without its line end; empty for a series without points.
QString formatSeriesLine(const QList<double>& values, QChar decimalSeparator);
// The whole file, UTF-8 (the texts are digits, signs and the separator).
QByteArray formatSeriesFile(const QList<GraphSeries>& series, QChar decimalSeparator);

// Writes the file through a temporary file renamed at the end, so that a failed export keeps the old file.
// False with `error` set (a sentence naming the file) when the file cannot be written.
bool writeSeriesFile(const QString& path, const QList<GraphSeries>& series, QChar decimalSeparator,
                     QString* error);

} // namespace pelta::engine
