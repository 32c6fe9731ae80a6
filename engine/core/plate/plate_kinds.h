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

} // namespace pelta::engine
