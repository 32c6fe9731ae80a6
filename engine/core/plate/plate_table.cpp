/*
 * Reads the plates table by field position and selects a plate description from it. The find
 * functions move the table's cursor onto a row, and readPlateRow then reads whichever row is
 * current, so a find must come first. The init and load functions chain these steps: find the row,
 * read it, reject a geometry that cannot describe frames, and only then overwrite the TPlate.
 */
#include "plate_table.h"

#include "../log/engine_log.h"
#include "plate_kinds.h"

#include <store/table.h>

namespace pelta::engine {

PlateRow readPlateRow(const ::store::Table& plates) {
    const auto& fields = plates.definition().fields;
    // Fields are taken by position; a position beyond the table definition gives an empty name.
    auto name = [&](int i) { return i < fields.size() ? fields[i].name : QString(); };
    PlateRow row;
    row.kind = plates.asInteger(name(0));
    row.name = plates.asString(name(1)).left(20);
    // Only the low byte of the stored value is kept; for example, 300 becomes 44.
    row.param = static_cast<uint8_t>(plates.asInteger(name(2)) & 0xFF);
    row.columns = plates.asInteger(name(3));
    row.rows = plates.asInteger(name(4));
    row.pitchX = static_cast<float>(plates.asFloat(name(5)));
    row.pitchY = static_cast<float>(plates.asFloat(name(6)));
    return row;
}

bool findPlateByName(::store::Table& plates, const QString& name) {
    // The wanted name is cut to 20 characters, as readPlateRow cuts stored names, and is then
    // trimmed and upper-cased.
    const QString wanted = name.left(20).trimmed().toUpper();
    const QString nameField = plates.definition().fields.value(1).name;
    // An exact locate is tried first. If it fails, every row is scanned with the stored name
    // trimmed and upper-cased, so "Kiro " still matches KIRO. A failed scan leaves the cursor at
    // the end.
    if (plates.locate({nameField}, {wanted})) return true;
    for (plates.first(); !plates.eof(); plates.next())
        if (plates.asString(nameField).trimmed().toUpper() == wanted) return true;
    return false;
}

bool findPlateById(::store::Table& plates, int id) {
    const QString idField = plates.definition().fields.value(0).name;
    return plates.locate({idField}, {id});
}

namespace {
// The current row, when its geometry can describe frames; otherwise the problem is logged and given back.
bool readUsableRow(const ::store::Table& plates, PlateRow& row, QString* problem) {
    row = readPlateRow(plates);
    const QString why = plateGeometryProblem(row);
    if (why.isEmpty()) return true;
    logLine(QStringLiteral("Plates : ") + why);
    if (problem) *problem = why;
    return false;
}
} // namespace

bool initPlateByName(TPlate& plate, const QString& name, ::store::Table& plates, QString* problem) {
    if (!findPlateByName(plates, name)) return false;
    PlateRow row;
    if (!readUsableRow(plates, row, problem)) return false;
    plate.readRecord(row);
    // Kinds 1–6 have no live acquisition; 7, 8 and 9 need their driver, which answers nothing yet.
    return plate.initialised;
}

bool loadPlateById(TPlate& plate, int id, ::store::Table& plates, const TPlate* livePlate) {
    // Codes 0, negative codes and 10–99 are rejected before the table is touched.
    if ((id < 1 || id > 9) && !plateKindIsImported(id)) return false;
    if (!findPlateById(plates, id)) return false;
    PlateRow row;
    if (!readUsableRow(plates, row, nullptr)) return false;
    plate.readRecord(row);
    // assignGeometry also copies the live device handle and the initialised flag into this
    // description.
    if (id == 9 && livePlate && livePlate->kind == 9 && livePlate->initialised)
        plate.assignGeometry(*livePlate);
    return true;
}

} // namespace pelta::engine
