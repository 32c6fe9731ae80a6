// The indexes that let the lists of patients by prescriber, pathology and profession (the list window and
// its printed lists) reach a group's patients without reading the whole patient or examination table:
//  - Examen (FK_PRE, FK_PAT): the patients of one prescriber;
//  - Examen (FK_PTH, FK_PAT): the patients of one pathology, and whether a patient has it;
//  - Patient (FK_PRO, NOM, PRENOM, BIRTHDT): the patients of one profession in the order of the list.
// Like the search key's index they are the program's own and not part of the declared table layouts: they
// are made when the program opens the database (a new home at its first start, an existing one at its next
// start, of whichever version), so no upgrade is needed and the structure check never sees them. A table
// rebuilt by the maintenance tool loses them until the next start.
#pragma once

#include <QSqlDatabase>
#include <QString>

namespace pelta {

// Creates the indexes that are missing (one statement each, nothing when they all exist). Returns false
// with `error` set when the database refuses one (a role without the right to create indexes): the lists
// still work, by reading the tables.
bool ensureGroupListIndexes(QSqlDatabase db, QString* error);

} // namespace pelta
