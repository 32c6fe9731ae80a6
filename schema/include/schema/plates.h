// The rows of the plates table: one per plate kind 1-9 with its name and geometry.
#pragma once

#include <QList>

namespace schema {

struct PlateRow {
    int kind = 0;          // ID_Pla, 1-9
    const char* name = ""; // Name, at most 20 characters
    int param = 0;         // Param, carried along, not interpreted
    int columns = 0;       // NbCol
    int rows = 0;          // NbLig
    double pitchX = 0;     // PasX, mm along a row
    double pitchY = 0;     // PasY, mm along a column
};

// The nine rows of a fresh database, kinds in increasing order. Kind 7 is the 48 x 48 mat, kind 8 the 40 x 40
// plate; kind 9 reads its geometry from the device and its row (64 x 64) is only the fallback.
const QList<PlateRow>& plateRows();

} // namespace schema
