#pragma once
#include <QString>

namespace pelta::engine {

// Plate kinds 1–9: the code of a settings name (compared upper-cased), 0 for an unknown name.
int plateKindFromName(const QString& name);
// The name of a kind, empty for a code outside 1–9.
QString plateKindName(int kind);
// Kinds the engine can acquire live frames from.
inline bool plateKindIsLive(int kind) {
    return kind == 7 || kind == 8 || kind == 9;
}
// Geometries of recordings brought in from other systems: one plates row per grid (columns, rows, pitches),
// numbered from this kind up.  They have no hardware, and their values were already cleaned of noise by the
// system that measured them.
inline constexpr int kFirstImportedPlateKind = 100; // PB_FIRST_IMPORTED_PLATE_KIND of the C interface
inline bool plateKindIsImported(int kind) {
    return kind >= kFirstImportedPlateKind;
}

} // namespace pelta::engine
