// The counts of the statistics window: patients, examinations and measurements, and the patients counted by
// pathology, shoe size, prescriber or profession, for everyone, men and women. Every count keeps to one
// user's rows when the user filter is on. No widgets.
#pragma once

#include "result.h"

#include <QList>
#include <QString>

namespace store {
class Database;
}

namespace pelta::statistics {

enum class Kind { Pathologies = 0, ShoeSizes = 1, Prescribers = 2, Professions = 3 };

struct Totals {
    qint64 patients = 0, exams = 0, measures = 0;
};

// `user` > 0 keeps the rows of that user (FK_USE); 0 counts every row.
Result<Totals> readTotals(store::Database& db, int user);

struct Count {
    QString item;
    qint64 count = 0;
};

// One count per item, in the order shown. The men's and women's lists hold the items of `all` that have
// men (women); `bySex` is false for the prescribers, which are counted for everyone only.
struct Counts {
    QList<Count> all, men, women;
    bool bySex = true;
};

// The counts of `kind`:
//  - pathologies: each patient counts once per pathology, however many examinations carry it;
//  - shoe sizes: the patients by size, sizes that are empty, not a number, or not above 0 left out; sizes
//    written differently ("42", "42.0", "42,0") count together, shown as numbers, smallest first;
//  - prescribers: each patient once per prescriber of their examinations, by name and first name;
//  - professions: the patients by profession.
// Intermediate results live in temporary tables of this connection only (another workstation's counts never
// meet them) and are dropped before the function returns.
Result<Counts> readCounts(store::Database& db, Kind kind, int user);

// The French name of a kind, as source text for tr() ("Pathologies", "Pointures", "Prescripteurs",
// "Professions").
const char* kindName(Kind kind);

} // namespace pelta::statistics
