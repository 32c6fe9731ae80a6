// A missing practice home is made complete: settings files, a fresh database at the current version, its
// mirror, and simulated devices in the engine's settings.
#pragma once

#include <QString>

namespace pelta {

// Creates what is missing in `home`. Returns true when the home was usable or has been completed; false with
// `error` naming the file or server otherwise. An existing database is never touched.
bool ensurePracticeHome(const QString& home, QString* error);

} // namespace pelta
