// The first step of upgrading a home whose DATA still holds the Paradox tables of the older programs: their
// rows are brought into the home's database, as they are, before the upgrade steps run.
#pragma once

#include "command_result.h"

#include <QString>

namespace store {
class Database;
}

namespace basetool {

// True when the directory `dataDir` holds Paradox tables (files ending in ".DB", whatever their case).
bool holdsParadoxTables(const QString& dataDir);

// Converts the Paradox tables of `dataDir` into `db` (same tables, fields, keys, memo text, BLOB bytes and
// version rows). Not available yet in this version: always fails with a message naming the directory, and
// changes nothing.
CommandResult convertParadoxData(const QString& dataDir, store::Database& db);

} // namespace basetool
