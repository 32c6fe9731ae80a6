// Process-wide database aliases: a name standing for a directory (an embedded SQLite database inside it) or a
// PostgreSQL server ("postgresql://user:password@host:port/database?schema=name"). Aliases live only while
// the process runs; the store never writes them anywhere. Names compare without regard to case. Thread-safe.
#pragma once

#include <QString>

namespace store::aliases {

// Adds or replaces an alias. `location` is a directory path or a postgresql:// URL.
void add(const QString& name, const QString& location);
bool exists(const QString& name);
// Removes an alias; removing a missing one does nothing.
void remove(const QString& name);
// The alias's "PATH": its directory or URL. Throws StoreError(AliasNotFound) when there is no such alias.
QString path(const QString& name);
// Removes every alias (tests).
void clear();

} // namespace store::aliases
