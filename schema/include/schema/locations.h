// Where the practice database and its mirror live.
#pragma once

#include <QString>

namespace schema {

// Alias of the practice database, unless the settings name another one.
inline constexpr const char* kMainAlias = "PELTAQOR";
// Alias of the mirror holding the structure copies used to rebuild damaged tables.
inline constexpr const char* kMirrorAlias = "PELTAQOR_SAVE";
// Directory of the embedded database in the practice home, and of its mirror.
inline constexpr const char* kDataDirName = "DATA";
inline constexpr const char* kMirrorDirName = "DATA.BAK";

// True when `location` names a PostgreSQL server rather than a directory.
bool isServerLocation(const QString& location);

// The mirror of a database location: for a directory, the same path followed by ".BAK" (DATA -> DATA.BAK);
// for a server URL, the same server with the schema name followed by "_bak" (the schema "public" when the URL
// names none). Never fails; an empty location gives an empty result.
QString mirrorLocationOf(const QString& location);

} // namespace schema
