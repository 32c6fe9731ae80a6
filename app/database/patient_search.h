// The search key of a patient: name and first name folded as store/name_key.h says (capitals, every Latin
// letter without its marks, ligatures spelt out, apostrophes removed, hyphens as spaces: "O'Brien-Núñez
// Hélène" is found by "obrien nunez helene"). The database keeps it in an index on the expression
// name_key(NOM || ' ' || PRENOM): on SQLite name_key is the store's function, given to every connection of
// the process; on PostgreSQL it is a function of the schema written in SQL from the same rule. Every program
// that writes patients (basetool, imports, another workstation) thus keeps the key right without knowing of
// it, and no table layout changes.
#pragma once

#include <QSqlDatabase>
#include <QString>

namespace pelta {

// The SQL expression of the key of a row of the patient table (NOM, PRENOM). Queries must use it exactly as
// returned for the database to read the index.
const QString& patientSearchKeySql();
// The key of the first name alone (no index reads it).
const QString& firstNameKeySql();
// The same key for typed text bound as the one parameter of the expression: the database folds it as it
// folds the names.
const QString& typedSearchKeySql();

// Makes the key's function (PostgreSQL) and index current: creates them when missing, and rebuilds them
// when they fold by another rule (a database of an earlier version: the old index is dropped). On
// PostgreSQL, also the statistics of the key when the server has none yet. Returns false with `error` set
// when the database refuses (a role without the right to create functions or indexes): on SQLite the search
// still works, by reading the table.
bool ensurePatientSearchIndex(QSqlDatabase db, QString* error);

} // namespace pelta
