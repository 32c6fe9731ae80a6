/*
 * Finds or adds the plates row that describes an imported recording's grid. importedPlate scans
 * every row of the open table once and skips kinds that are not imported ones. A row that matches
 * the columns, the rows and both pitches is returned as it is. While scanning, it keeps the
 * highest imported kind, so a new row can take the next kind. The new row is appended and posted,
 * and the caller's transaction decides whether it stays.
 */
#include "imported_plate.h"

#include <plate/plate_kinds.h>
#include <plate/plate_table.h>
#include <store/table.h>

#include <algorithm>
#include <cmath>

namespace pelta::interchange {

namespace {
bool samePitch(float stored, double wanted) {
    // Rounds `wanted` to float first, so a double pitch is compared with the value the float
    // column holds; 5.08 as double and as float differ by about 1e-7, well inside 1e-4.
    return std::fabs(static_cast<double>(stored) - static_cast<double>(static_cast<float>(wanted))) < 1e-4;
}
QString pitchText(double mm) {
    return QString::number(mm, 'g', 4);
}
} // namespace

PlateChoice importedPlate(::store::Table& plates, const Recording& r) {
    PlateChoice choice;
    // Starting one below the first imported kind means that, with no imported rows, the new row
    // gets kFirstImportedPlateKind.
    int lastKind = engine::kFirstImportedPlateKind - 1;
    for (plates.first(); !plates.eof(); plates.next()) {
        const engine::PlateRow row = engine::readPlateRow(plates);
        if (!engine::plateKindIsImported(row.kind)) continue;
        lastKind = std::max(lastKind, row.kind);
        if (row.columns == r.columns && row.rows == r.rows && samePitch(row.pitchX, r.pitchXmm) &&
            samePitch(row.pitchY, r.pitchYmm)) {
            choice.row = row;
            return choice;
        }
    }
    engine::PlateRow row;
    row.kind = lastKind + 1;
    row.name = QStringLiteral("IMP %1x%2 %3x%4")
                   .arg(r.columns)
                   .arg(r.rows)
                   .arg(pitchText(r.pitchXmm), pitchText(r.pitchYmm))
                   .left(20);
    row.columns = r.columns;
    row.rows = r.rows;
    row.pitchX = static_cast<float>(r.pitchXmm);
    row.pitchY = static_cast<float>(r.pitchYmm);
    // Fields are addressed by position, so the table definition must list them in the order
    // written below.
    const auto& fields = plates.definition().fields;
    plates.append();
    try {
        plates.setInteger(fields[0].name, row.kind);
        plates.setString(fields[1].name, row.name);
        plates.setInteger(fields[2].name, 0);
        plates.setInteger(fields[3].name, row.columns);
        plates.setInteger(fields[4].name, row.rows);
        plates.setFloat(fields[5].name, row.pitchX);
        plates.setFloat(fields[6].name, row.pitchY);
        plates.post();
    } catch (...) {
        // Drops the half-written insert so the table does not stay in insert state while the
        // exception goes up.
        if (plates.state() == ::store::Table::State::Insert) plates.cancel();
        throw;
    }
    choice.row = row;
    choice.created = true;
    return choice;
}

} // namespace pelta::interchange
