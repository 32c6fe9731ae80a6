// A missing practice home is made complete: settings files, a fresh database at the current version, its
// mirror, and simulated devices in the engine's settings. The routine is the practice's own
// (practice/practice_home.h), shared with basetool and the recording tools.
#pragma once

#include <QString>

namespace pelta {

// Creates what is missing in `home`: the settings files with their defaults (backup directory, simulated
// plate) and, when there is none, the database. `database` says where a new database goes (a directory or a
// postgresql:// URL, which must not hold one yet); empty: the [Main] Database key, else DATA in the home.
// Returns false with `error` naming the file or server when something cannot be made. An existing database
// is never touched.
bool ensurePracticeHome(const QString& home, QString* error, const QString& database = {});

} // namespace pelta
