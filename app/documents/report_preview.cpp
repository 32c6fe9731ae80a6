/*
 * Shows a Report in a print-preview dialog that keeps its own copy and repaints it on the dialog's
 * printer on request. It adds a PDF save action to the dialog's toolbar and keeps a process-wide
 * list of live dialogs, so every open preview can be counted or closed at once. Printing without
 * preview goes straight to the default printer.
 */
#include "report_preview.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QMessageBox>
#include <QPointer>
#include <QPrinter>
#include <QPrinterInfo>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QToolBar>

namespace pelta::documents {

namespace {
QList<QPointer<ReportPreview>>& openPreviews() {
    // Guarded pointers turn null when a dialog is deleted, so the list never holds a dangling
    // address.
    static QList<QPointer<ReportPreview>> previews;
    return previews;
}
} // namespace

ReportPreview::ReportPreview(Report report, QWidget* parent)
    : QPrintPreviewDialog(parent)
    , m_report(std::move(report)) {
    setObjectName(QStringLiteral("ReportPreview"));
    setWindowTitle(tr("Aperçu avant impression"));
    printer()->setPageSize(m_report.pageSize);
    printer()->setPageOrientation(m_report.orientation);
    printer()->setDocName(m_report.title);
    // Each paintRequested repaints the whole report onto the printer the dialog supplies.
    connect(this, &QPrintPreviewDialog::paintRequested, this,
            [this](QPrinter* p) { paintReport(m_report, *p); });
    // "Enregistrer en PDF" beside the preview's own tools.
    if (auto* bar = findChild<QToolBar*>()) {
        bar->addSeparator();
        QAction* pdf = bar->addAction(tr("Enregistrer en PDF"));
        pdf->setObjectName(QStringLiteral("actionSavePdf"));
        connect(pdf, &QAction::triggered, this, &ReportPreview::askPdfPath);
    }
    openPreviews().append(this);
}

ReportPreview::~ReportPreview() {
    // During this destructor the guard still points here, so the entry is found; the second call
    // drops entries nulled by dialogs deleted earlier.
    openPreviews().removeAll(QPointer<ReportPreview>(this));
    openPreviews().removeAll(QPointer<ReportPreview>());
}

Status ReportPreview::saveAsPdf(const QString& path) {
    return writePdf(m_report, path);
}

void ReportPreview::askPdfPath() {
    QString folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    QString name = m_report.title;
    // Characters that file names on common systems reject become underscores; for example, a title
    // "A/B: C" gives "A_B_ C".
    name.replace(QRegularExpression(QStringLiteral("[/\\\\:*?\"<>|]")), QStringLiteral("_"));
    const QString path = QFileDialog::getSaveFileName(this, tr("Enregistrer en PDF"),
                                                      QDir(folder).filePath(name + QStringLiteral(".pdf")),
                                                      tr("Documents PDF (*.pdf)"));
    // An empty path means the file dialog was cancelled, so nothing is written.
    if (path.isEmpty()) return;
    const Status written = saveAsPdf(path);
    if (!written) QMessageBox::warning(this, windowTitle(), written.message());
}

void previewReport(const Report& report, QWidget* parent) {
    ReportPreview preview(report, parent);
    preview.exec();
}

Status printReport(const Report& report, QWidget* parent) {
    Q_UNUSED(parent);
    if (QPrinterInfo::defaultPrinter().isNull())
        return Failure{QCoreApplication::translate("pelta::documents::ReportPreview",
                                                   "Aucune imprimante n'est installée.")};
    QPrinter printer(QPrinterInfo::defaultPrinter(), QPrinter::HighResolution);
    printer.setDocName(report.title);
    // A painting failure is reported with the name of the printer it was sent to.
    if (!paintReport(report, printer))
        return Failure{
            QCoreApplication::translate("pelta::documents::ReportPreview", "L'impression a échoué sur %1.")
                .arg(printer.printerName())};
    return {};
}

void closeOpenPreviews() {
    // Iterates over a copy, because rejecting a dialog can end its owner's scope, and its
    // destructor then edits the list.
    const auto previews = openPreviews();
    for (const QPointer<ReportPreview>& p : previews)
        if (p) p->reject();
}

int openPreviewCount() {
    int n = 0;
    for (const QPointer<ReportPreview>& p : openPreviews())
        if (p && p->isVisible()) ++n;
    return n;
}

} // namespace pelta::documents
