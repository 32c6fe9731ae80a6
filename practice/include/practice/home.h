// The practice home: the directory holding the settings files, the database (or the settings that name its
// server), its mirror and the logs.
#pragma once

#include <QString>

namespace practice {

// `explicitDir` when given (the --home option), else $PELTA_HOME, else $XDG_DATA_HOME/pelta
// (~/.local/share/pelta without XDG_DATA_HOME). An absolute, cleaned path without trailing separator; the
// directory need not exist. Never fails.
QString resolveHome(const QString& explicitDir = {});

} // namespace practice
