// The periodic backup of the practice database, taken with the database engine's own means so that a live
// database is copied consistently: the SQLite online backup for an embedded database, pg_dump for a server.
#pragma once

#include <QString>

namespace pelta {

struct BackupResult {
    bool ok = false;
    QString file;  // the backup written
    QString error; // names the file or server when !ok
};

// Copies the database at `location` (a directory holding the embedded database, or a postgresql:// URL) into
// `targetDirectory` (created when missing). The embedded database is written to a temporary file first and
// renamed over the previous backup only when complete, so a failed backup leaves the previous one intact.
BackupResult backupDatabase(const QString& location, const QString& targetDirectory);

} // namespace pelta
