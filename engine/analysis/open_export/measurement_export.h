// A measurement written in open formats: the XLSX workbook, the CSV of its frame matrices and, for a coupled
// measurement, the CSV of its force samples.
#pragma once

#include "measurement_tables.h"

namespace pelta::engine::open_export {

// Results of exportMeasurement (the C interface's PB_EXPORT_* codes).
enum ExportCode : int {
    kExported = 1,
    kNotLoaded = -1,       // the measurement cannot be loaded (no such record, damaged record)
    kNothingToExport = -2, // no recorded image carries a load: no curve, no result
    kNotWritten = -3,      // a file cannot be written (the others may have been)
};

// Where the files go; an empty path is not written.  The samples file is written for a coupled
// measurement only.
struct ExportPaths {
    QString workbook, frames, samples;
};

struct ExportOutcome {
    int code = kExported;
    QString message;     // translated, naming the measurement or the file; empty when all was written
    QStringList written; // the files written, in order
};

// Writes the files of a loaded measurement with its results.  Each file is written whole or not at all (a
// former file of that name stays as it was); the first file that cannot be written stops the export.
ExportOutcome exportMeasurement(const TAcqui& m, const Units& units, const ExportPaths& paths);

// The message of a measurement that cannot be loaded (the load error of TAcqui::loadFromTable).
QString notLoadedMessage(int32_t id, int loadError);

} // namespace pelta::engine::open_export
