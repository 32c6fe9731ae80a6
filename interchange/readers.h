// Readers of other systems' export files.  Each returns one whole recording or throws ReadError naming the
// file and the line (or sheet row) at fault; a reader never returns a part of a file.
#pragma once
#include "recording.h"

namespace pelta::interchange {

// A pressure platform's ASCII list: one page per picture with its column numbers, its row numbers, the
// values of the printed window of the matrix and a "Force" row and column; Latin-1.
Recording readPlatformList(const QString& path);
// An in-shoe or flat sensor's ASCII movie (.asf or .csv): "KEY value" header lines up to ASCII_DATA, then
// per frame a "Frame" line and ROWS lines of COLS comma-separated cells, "B" outside the outline.
Recording readSensorMovie(const QString& path);
// A pressure plate's Excel (BIFF8) export: the first foot's rectangle of every frame.
Recording readPlateWorkbook(const QString& path);
// Chooses the reader by the file's suffix (lst, asf, csv, xls); throws ReadError for any other.
Recording readRecording(const QString& path);

} // namespace pelta::interchange
