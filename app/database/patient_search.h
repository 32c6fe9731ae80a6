// The search key of a patient: name and first name, upper-cased, accents and apostrophes removed, hyphens as
// spaces ("Hélène O'Brien-Smith" is found by "helene obrien smith"). The database keeps it in an index on an
// expression of NOM and PRENOM, so every program that writes patients (basetool, imports, another
// workstation) keeps it right without knowing of it, and no table layout changes. The same expression is
// written for SQLite and PostgreSQL from built-in functions only.
#pragma once

#include <QSqlDatabase>
#include <QString>

namespace pelta {

// The key of typed text, as the database computes it for a stored name.
QString patientSearchKey(const QString& text);

// The SQL expression of the key of a row of the patient table (NOM, PRENOM). Queries must use it exactly as
// returned for the database to read the index.
const QString& patientSearchKeySql();

// Creates the index of the key when it is missing. Returns false with `error` set when the database refuses
// (a role without the right to create indexes): the search still works, by reading the table.
bool ensurePatientSearchIndex(QSqlDatabase db, QString* error);

} // namespace pelta
