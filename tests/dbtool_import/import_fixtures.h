// Fixtures of the import tests: practice homes as targets, source databases on the store or as Paradox
// directories, and tables shaped like those of the older posture product's Access file.
#pragma once

#include "store/database.h"
#include "testbackend.h"

#include <QDate>
#include <QString>
#include <QVariantMap>
#include <memory>

namespace importtest {

// A practice home created by basetool's own means, its database connected through an alias of its own.
struct TargetHome {
    QString home;
    QString location;
    std::unique_ptr<store::Database> db;
};
TargetHome makeTarget(testsupport::Backend backend);

// A connected empty database at a fresh location of `backend` (a directory DATA inside a scratch folder for
// SQLite, so that its movies folder is that folder's "movies").
struct SourceDb {
    QString location;
    std::unique_ptr<store::Database> db;
};
SourceDb makeSource(testsupport::Backend backend, const QString& prefix);

// Appends a row of `values` (field -> value; QByteArray for BLOBs) to `table`; returns the value of its
// autoincrement field (0 when it has none).
int addRow(store::Database& db, const QString& table, const QVariantMap& values);
qint64 rows(store::Database& db, const QString& table);
// The value of `field` in the row of `table` whose `keyField` is `key`.
QVariant fieldOf(store::Database& db, const QString& table, const QString& keyField, const QVariant& key,
                 const QString& field);

// Writes every table of `db` as a Paradox table into `dir`, as the older programs kept them.
bool writeAsParadox(store::Database& db, const QString& dir);

// The Access tables of the older posture product, on a store database (no writer of .mdb files exists on
// this platform), with no rows.
void createAccessShapedTables(store::Database& db);
// The text of a sequence file of `lines` samples, "x,y" with decimal points.
QByteArray posLines(int lines);

} // namespace importtest
