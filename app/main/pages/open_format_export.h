// "Exporter aux formats ouverts (XLSX, CSV)…" of the detail page's graphs menu: the user names the workbook,
// the engine writes it with its CSV files beside it, and a message tells what was written or why not.
#pragma once

class QMenu;
class QWidget;

namespace pelta {

// Adds the command for measurement `id` (0: none shown, the command is disabled) at the end of `menu`.
void addOpenFormatExport(QMenu* menu, QWidget* parent, int id);
// Asks for the workbook's name, writes the files and tells the outcome.
void exportMeasurementFiles(QWidget* parent, int id);

} // namespace pelta
