// The preview window "Aperçu avant impression" of a document: page navigation, whole page and page width,
// print, close, and "Enregistrer en PDF". Open previews are counted so that the main window can close them
// all when the outside-software link takes it over.
#pragma once

#include "report.h"

#include <QPrintPreviewDialog>

class QPrinter;

namespace pelta::documents {

class ReportPreview : public QPrintPreviewDialog {
    Q_OBJECT
public:
    // `report` is copied; the preview paints it on its printer whenever it asks.
    ReportPreview(Report report, QWidget* parent = nullptr);
    ~ReportPreview() override;
    const Report& report() const { return m_report; }
    // "Enregistrer en PDF" without the file dialog (tests, the tool): false with the message shown otherwise.
    Status saveAsPdf(const QString& path);

private:
    void askPdfPath();
    Report m_report;
};

// Shows the preview (modal) of `report` and returns once it is closed. The caller says the report's problems
// (pictures the engine could not make) first, through its own message service.
void previewReport(const Report& report, QWidget* parent);
// Prints without preview on the system's default printer; false with a message when there is none.
Status printReport(const Report& report, QWidget* parent);
// Closes every open preview (the outside-software link takes the main window).
void closeOpenPreviews();
int openPreviewCount();

} // namespace pelta::documents
