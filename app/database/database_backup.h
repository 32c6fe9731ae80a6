// The periodic backup of the practice database, taken with the database engine's own means so that a live
// database is copied consistently: the SQLite online backup for an embedded database, pg_dump for a server.
#pragma once

#include <QProcessEnvironment>
#include <QString>
#include <QStringList>
#include <functional>

namespace pelta {

// One run of an outside program (pg_dump): what is started, with which arguments and environment.
struct ProgramRun {
    QString program;
    QStringList arguments;
    QProcessEnvironment environment;
};
// Runs `run` to its end: true when the program exited normally with status 0; otherwise false with `error`
// holding what it reported. The default starts it with QProcess and waits up to ten minutes.
using ProgramRunner = std::function<bool(const ProgramRun& run, QString* error)>;
// The default runner.
bool runProgram(const ProgramRun& run, QString* error);

struct BackupResult {
    bool ok = false;
    QString file;  // the backup written
    QString error; // names the file or server when !ok
};

// Copies the database at `location` (a directory holding the embedded database, or a postgresql:// URL) into
// `targetDirectory` (created when missing). The embedded database is written to a temporary file first and
// renamed over the previous backup only when complete, so a failed backup leaves the previous one intact.
// A server is dumped by pg_dump through `runner` (empty: the default). The server's password never appears
// on pg_dump's command line: pg_dump reads it from a password file readable by this user alone
// (PGPASSFILE in its environment), which exists only while pg_dump runs. Messages name the server without
// its password.
BackupResult backupDatabase(const QString& location, const QString& targetDirectory,
                            const ProgramRunner& runner = {});

} // namespace pelta
