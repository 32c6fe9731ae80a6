#pragma once
#include <QString>

namespace pelta::engine {

// The practice home: `explicitDir` when given, else $PELTA_HOME, else $XDG_DATA_HOME/pelta
// (~/.local/share/pelta when XDG_DATA_HOME is unset).  Returned without trailing separator.
QString practiceHome(const QString& explicitDir = {});

} // namespace pelta::engine
