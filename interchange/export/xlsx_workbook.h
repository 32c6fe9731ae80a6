// Workbooks in the Office Open XML format (.xlsx) through libxlsxwriter: one worksheet per table, the
// headings in bold on the first row (frozen), numbers as numbers, texts as texts.
#pragma once

#include "export_tables.h"

namespace pelta::interchange::exports {

// Writes the workbook to `path`: into a temporary file of the same folder, renamed over the target once
// libxlsxwriter has closed it whole.  Sheet names are cut to the 31 characters the format allows and made
// unique; characters the format forbids in them ([]:*?/\) become '_'.  A workbook without sheets gets one
// empty sheet.
WriteOutcome writeXlsx(const Workbook& book, const QString& path);

} // namespace pelta::interchange::exports
