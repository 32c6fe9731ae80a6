// summary: the tables listed in the version table with their version, number of records and of fields, and
// the version of the database.
#pragma once

#include "command_result.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace store {
class Database;
}

namespace basetool {

class UpgradeLog;

struct SummaryRow {
    QString table;      // NomTable
    double version = 0; // Version
    bool found = false; // the table exists
    qint64 records = 0; // when found
    int fields = 0;     // when found
};

struct VersionSummary {
    QList<SummaryRow> rows; // in the order of the version table
    // The smallest version x 100, rounded, at most 230; -1 when the Patient or Examen table is missing.
    int databaseVersion = -1;
};

// The text shown for a table that the version table lists but the database lacks.
inline constexpr const char* kTableNotFound = "Table non trouvée";

class SummaryCommand {
public:
    // `db` is connected and outlives the command; `log` (may be null) receives a line per missing table.
    SummaryCommand(store::Database& db, UpgradeLog* log);

    // Reads the version table and every table it lists. Fails, naming the database, when the version table is
    // missing or cannot be read; a missing listed table is part of the summary, not a failure.
    CommandResult run();
    const VersionSummary& summary() const { return m_summary; }
    // Problems that did not stop the summary (the log could not be written).
    const QStringList& warnings() const { return m_warnings; }

    // The summary as text: a heading line, one tab-separated line per row, then "Version de la base : ...".
    static QString format(const VersionSummary& summary);

private:
    store::Database& m_db;
    UpgradeLog* m_log;
    VersionSummary m_summary;
    QStringList m_warnings;
};

} // namespace basetool
