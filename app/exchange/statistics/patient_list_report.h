// The printed patient lists (by prescriber, pathology or profession) with the filter as typed.
#pragma once

#include "patient_lists.h"
#include "report.h"
#include "result.h"

namespace pelta {
class DataModule;
}

namespace pelta::statistics {

// Every row of the list (not only those a window has read), dates in the short form of the language.
Result<QList<QStringList>> listRows(DataModule& data, ListKind kind, const QString& filter, int user);
// The list as a document with the practice header; the prescriber list on a landscape page.
Result<documents::Report> patientListReport(DataModule& data, ListKind kind, const QString& filter, int user);
// The window title of a list kind (French source text, context "pelta::statistics::ListWindow").
const char* listTitle(ListKind kind);

} // namespace pelta::statistics
