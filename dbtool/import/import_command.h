// The imports run from the command line: progress lines while they work, then the report's summary.
#pragma once

#include <QString>
#include <QTextStream>

namespace store {
class Database;
}

namespace basetool {

struct ImportCommandOptions {
    bool practice = false;     // --with-practice: the practice identification too
    bool protocols = false;    // --with-protocols: the protocols too
    bool patientsOnly = false; // --patients-only (Access): patients alone
    QString user;              // --user NAME (Access): the user the rows are given; none when empty
    QString sequences;         // --sequences DIR (Access over a store database): where the sequence files lie
};

// Imports `source` into `target` (the current database of `home`). Report lines and progress (at the start,
// at least once a second, and at the end) go to `out`, with the summary at the end; it is also written to
// IMPORT.log. Returns 0 when every row was imported or found, 1 when the source could not be opened or some
// row failed (the summary lists each failure with its reason).
int runDatabaseImportCommand(store::Database& target, const QString& home, const QString& source,
                             const ImportCommandOptions& options, QTextStream& out, QTextStream& err);
int runAccessImportCommand(store::Database& target, const QString& home, const QString& source,
                           const ImportCommandOptions& options, QTextStream& out, QTextStream& err);

} // namespace basetool
