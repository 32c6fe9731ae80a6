// The search key of a patient: name and first name, upper-cased, the accents of French names and apostrophes
// removed, hyphens as spaces ("O'Brien-Smith Hélène" is found by "obrien smith helene"). Letters outside that
// list are compared as stored. The database keeps it in an index on an
// expression of NOM and PRENOM, so every program that writes patients (basetool, imports, another
// workstation) keeps it right without knowing of it, and no table layout changes. The same expression is
// written for SQLite and PostgreSQL from built-in functions only.
#pragma once

#include <QSqlDatabase>
#include <QString>

namespace pelta {

// The SQL expression of the key of a row of the patient table (NOM, PRENOM). Queries must use it exactly as
// returned for the database to read the index.
const QString& patientSearchKeySql();
// The same key for typed text bound as the one parameter of the expression: the database folds it as it
// folds the names, whatever its locale does to letters outside the list.
const QString& typedSearchKeySql();

// Creates the index of the key when it is missing (on PostgreSQL, also the statistics of the key when the
// server has none yet). Returns false with `error` set when the database refuses
// (a role without the right to create indexes): the search still works, by reading the table.
bool ensurePatientSearchIndex(QSqlDatabase db, QString* error);

} // namespace pelta
