#include "schema/plates.h"

namespace schema {

const QList<PlateRow>& plateRows() {
    // The boards of kinds 1-6 carry 32 x 32 sensors; the names of the QOR boards give the plate width in cm.
    static const QList<PlateRow> rows{
        {1, "QOR38", 0, 32, 32, 12.0, 12.0},    {2, "QOR19", 0, 32, 32, 6.0, 6.0},
        {3, "KIRO", 0, 32, 32, 10.0, 10.0},     {4, "KIROPCI", 0, 32, 32, 10.0, 10.0},
        {5, "QOR38PCI", 0, 32, 32, 12.0, 12.0}, {6, "QOR19PCI", 0, 32, 32, 6.0, 6.0},
        {7, "VYR4848S", 0, 48, 48, 8.0, 8.0},   {8, "SL40", 0, 40, 40, 10.0, 10.0},
        {9, "WIN_SL", 0, 64, 64, 6.0, 6.0},
    };
    return rows;
}

} // namespace schema
