// A minimal Excel 97 (BIFF8) workbook writer for the tests: one sheet of numbers and texts in a compound
// file, enough for a BIFF8 reader to open it.  Rows are written as given; an empty row list gives an empty
// sheet.
#pragma once
#include <QByteArray>
#include <QString>
#include <QVariant>
#include <vector>

namespace interchangetest {

using SheetRows =
    std::vector<std::vector<QVariant>>; // a double for a number, a QString for a text, null: empty

QByteArray tinyWorkbook(const QString& sheetName, const SheetRows& rows);

} // namespace interchangetest
