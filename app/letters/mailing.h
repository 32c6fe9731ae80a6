// The mailing list ("Publipostage"): the patients chosen by pathology, prescriber or all, optionally by the
// dates of their examinations, written one line per patient "NOM;PRENOM;ADRESSE;CP;VILLE" for a word
// processor's mail merge. No widgets.
#pragma once

#include "result.h"

#include <QDate>
#include <QList>
#include <QString>

namespace store {
class Database;
}

namespace pelta::letters {

struct MailingCriteria {
    enum Kind { AllPatients = 0, ByPathology = 1, ByPrescriber = 2 };
    Kind kind = AllPatients;
    int key = 0;         // PK_PTH or PK_PRE for the two choices by key
    bool byDate = false; // keep the patients with an examination from `from` to `to`, both days included
    QDate from, to;
};

struct MailingRow {
    int patient = 0;
    QString name, firstName, address, postcode, city;
};

// The statement for `criteria`, values bound as '?' in the order of params(); for the tests and the
// benchmark.
QString mailingStatement(const MailingCriteria& criteria);
QVariantList mailingParams(const MailingCriteria& criteria);

// The patients of `criteria`, each once, by name. A choice by date with an invalid date, or `from` after
// `to`, fails with "Format de date incorrect".
Result<QList<MailingRow>> mailingRows(store::Database& db, const MailingCriteria& criteria);

// The entries of the drop-down lists: the pathologies by name, the prescribers by name and first name.
struct Choice {
    int key = 0;
    QString name;
};
Result<QList<Choice>> pathologyChoices(store::Database& db);
Result<QList<Choice>> prescriberChoices(store::Database& db);

// One line of the file, without its end: fields separated by ";"; a field holding ";", a double quote or a
// line break is put in double quotes with its quotes doubled, as CSV files do.
QString mailingLine(const MailingRow& row);

// Writes the lines (UTF-8, "\n" after each, no heading) through a temporary file renamed over `path`; the
// previous file is kept when the write fails.
Status writeMailingFile(const QString& path, const QList<MailingRow>& rows);

} // namespace pelta::letters
