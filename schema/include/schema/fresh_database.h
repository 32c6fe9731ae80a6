// Creation of a complete fresh practice database, and of its mirror.
#pragma once

#include "store/fielddef.h"

#include <QList>

namespace store {
class Database;
}

namespace schema {

// Creates every table of practiceTables() on the connected, empty database `db`, with the fixed rows: the
// nine plates, one version row per table at the current version, the user "ADMIN" and the empty practice
// identification row. Everything happens in one transaction: on failure it is rolled back, so nothing is left
// half-made, and the store::StoreError is rethrown (its message names the database and the table).
// Fails with StoreError(SqlError) naming the table when `db` already holds one of the tables.
void createFreshDatabase(store::Database& db);

// Appends the nine plate rows to the existing, empty plate table of `db` (the engine cannot load a record
// without its plate's geometry). Throws store::StoreError naming the table on failure.
void fillPlates(store::Database& db);

// Structure copies held by the mirror: Patient, Examen, Mesure, Prof, Pres, Path, USER (the copy of the users
// table) and Data, with the fields and indexes of the practice tables.
QList<store::TableDef> mirrorTables();

// Creates the structure copies of mirrorTables() on the connected database `mirror`, replacing copies that
// are already there (they hold structure only). One transaction; throws store::StoreError on failure.
void createMirror(store::Database& mirror);

} // namespace schema
