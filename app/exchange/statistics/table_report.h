// A list printed as a table: the practice header, the title, the column headings repeated on every page and
// as many rows per page as the page holds. Used by the statistics list and the patient lists.
#pragma once

#include "report.h"

#include <QList>
#include <QStringList>

namespace pelta::statistics {

struct TableColumn {
    QString heading;
    double widthMm = 30;
};

// `rows` hold one text per column (missing cells print empty); a text too long for its cell is drawn smaller,
// then cut at the cell's edge. `landscape` turns the A4 page for wide tables.
documents::Report tableReport(const documents::PracticeHeader& practice, const QString& title,
                              const QList<TableColumn>& columns, const QList<QStringList>& rows,
                              bool landscape = false);

// Rows per page of a table under the practice header on A4 (portrait or landscape).
int tableRowsPerPage(bool landscape);

} // namespace pelta::statistics
