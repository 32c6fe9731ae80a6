// The statements of the list window: the patients by prescriber, by pathology or by profession, with the
// filter typed by the user. No widgets.
#pragma once

#include <QString>
#include <QStringList>
#include <QVariantList>

namespace pelta::statistics {

enum class ListKind { ByPrescriber = 0, ByPathology = 1, ByProfession = 2 };

struct ListStatement {
    QString sql;
    QVariantList params;
};

// The rows of `kind`: one per (group, patient) pair, by group name then patient name. The first column is
// the group's name (prescriber, pathology or profession); the prescriber list adds the prescriber's
// identification, address, postcode, city and telephone before the patient's name and birth date; the two
// others add the patient's birth date, address, postcode, city and telephone.
// `filter` keeps the groups whose name begins with it, ignoring case, accents, apostrophes and hyphens
// (the practice's name folding: name_key() of the database); '%' and '_' typed stay plain characters. An
// empty filter keeps every row, groups with an empty name included. `user` > 0 keeps that user's patients.
// The SQL runs as written on both database backends (the database must provide name_key()).
ListStatement listStatement(ListKind kind, const QString& filter, int user);

// The column headings (French source texts, context "pelta::statistics::ListWindow").
QList<const char*> listHeadings(ListKind kind);
// The index of the birth-date column.
int birthDateColumn(ListKind kind);

} // namespace pelta::statistics
