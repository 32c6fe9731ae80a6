// The version table: one row per table of the database with that table's schema version.
#pragma once

#include <QStringList>

namespace schema {

// Schema version of a fresh database and the target of the upgrade, as stored and as a whole number.
inline constexpr double kCurrentVersion = 2.3;
inline constexpr int kCurrentVersionNumber = 230;

// Names of the version rows of a fresh database: every table created by createFreshDatabase(), spelled as the
// upgrade and the engine's version check look them up ("Users", "Data", ...).
QStringList versionRowNames();

// A stored version as a whole number: the value taken in single precision, times 100, rounded.
int versionNumber(double storedVersion);

} // namespace schema
