// The first step of upgrading a home whose DATA still holds the Paradox tables of the older programs: their
// rows are brought into the home's database, as they are, before the upgrade steps run.
#pragma once

#include "command_result.h"

#include <QString>
#include <QStringList>
#include <functional>

namespace store {
class Database;
}

namespace basetool {

// True when the directory `dataDir` holds Paradox tables (files ending in ".DB", whatever their case).
bool holdsParadoxTables(const QString& dataDir);

// Progress of a conversion: the table being copied (its file name), rows copied so far and its row count;
// after the last table, while the converted tables are written into the database file, an empty file name
// and -1, -1.
using ParadoxProgress = std::function<void(const QString& file, qint64 rowsDone, qint64 rowsTotal)>;

// What a successful conversion did.
struct ParadoxConversionReport {
    QStringList tables; // store tables created, in the order converted
    qint64 rows = 0;    // rows copied in all
    QString keptIn;     // the folder of DATA the Paradox files were moved into
};

// Converts every Paradox table of `dataDir` into `db`: a store table of the same name with the same fields
// (alpha lengths kept, memo as text, BLOB/graphic/OLE/bytes as binary, the autoincrement field as the
// auto-increment key going on after the highest value), the rows in primary order with memo text and binary
// bytes exact, and the primary key. Everything happens in one transaction: when a table cannot be read or
// written the database is left as it was, the Paradox files stay where they are and the failure names the
// file and the field. A table that already exists in `db` is refused the same way. After the commit the
// Paradox files (.DB, .MB, .PX and every file sharing a table's name, and the network control files) are
// moved into the new folder "paradox-<yyyy-MM-dd>" of `dataDir` and kept; a failure to move them is reported
// (the database stays converted). `progress` (may be empty) is called at the start and end of each table and
// at least once a second in between, and while the database file is written. `report` (may be null) receives
// what was done.
CommandResult convertParadoxData(const QString& dataDir, store::Database& db,
                                 const ParadoxProgress& progress = {},
                                 ParadoxConversionReport* report = nullptr);

} // namespace basetool
