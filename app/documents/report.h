// A printed document: pages painted with QPainter in millimetres on any paged device (a printer, the
// preview's printer, a PDF file). Every page gets the practice header (when the document has one) and the
// footer "page n / N"; the layouts only fill the space between them.
#pragma once

#include "result.h"

#include <QImage>
#include <QPageLayout>
#include <QPageSize>
#include <QRectF>
#include <QString>

#include <functional>
#include <vector>

class QPagedPaintDevice;
class QPainter;
class QFont;

namespace pelta::documents {

// The practice as the header of every examination report shows it (the single row of Clefs). `logo` is the
// picture the LOGO field names, null when the field is empty or the file cannot be read.
struct PracticeHeader {
    QString name, address, phone, mail, web;
    QImage logo;
    bool isEmpty() const {
        return name.isEmpty() && address.isEmpty() && phone.isEmpty() && mail.isEmpty() && web.isEmpty() &&
               logo.isNull();
    }
};

// The painter of one page, in millimetres from the page's top-left corner. Text never leaves its box: a text
// that does not fit is drawn smaller (down to 6 points), then cut at the box's edge.
class PageFrame {
public:
    PageFrame(QPainter& painter, QSizeF pageMm, double dotsPerMm);

    QPainter& painter() { return m_painter; }
    QSizeF pageSize() const { return m_page; }
    // The area left to the layout between the header and the footer.
    QRectF body() const { return m_body; }
    void setBody(const QRectF& body) { m_body = body; }
    double dotsPerMm() const { return m_dpmm; }
    QRectF toDevice(const QRectF& mm) const;

    // Text in `box` (mm) at `points`, wrapped at word boundaries when `flags` has Qt::TextWordWrap.
    void text(const QRectF& box, const QString& text, double points = 10,
              int flags = Qt::AlignLeft | Qt::AlignVCenter, bool bold = false);
    // "label value" on one line: the label at its own width, the value after it.
    void field(const QRectF& box, const QString& label, const QString& value, double points = 9);
    void frame(const QRectF& box, double widthMm = 0.2);
    void fill(const QRectF& box, const QColor& colour);
    void line(QPointF from, QPointF to, double widthMm = 0.2);
    // The picture scaled into `box` keeping its proportions and centred; nothing for a null picture.
    void picture(const QRectF& box, const QImage& image);

private:
    QPainter& m_painter;
    QSizeF m_page;
    QRectF m_body;
    double m_dpmm;
};

// What a layout produces: the pages of a document, each painted by one function once the page and its
// header and footer are in place. The count of pages is known before painting (for "page n / N").
struct Report {
    QString title;           // the document's title (PDF title, preview caption)
    PracticeHeader practice; // printed on top of every page unless `withHeader` is false
    bool withHeader = true;
    QPageSize pageSize = QPageSize(QPageSize::A4);
    QPageLayout::Orientation orientation = QPageLayout::Portrait;
    // Margins of the pages, in mm; the real-size prints use the printable areas of their formats.
    QMarginsF margins = QMarginsF(10, 10, 10, 10);
    bool withFooter = true;
    std::vector<std::function<void(PageFrame&)>> pages;
    // Set by a layout when a picture could not be made: said by the preview and pbreport, the page still
    // printed with an empty box.
    QStringList problems;
};

// Paints every page of `report` on `device` (which must not be painted on yet). False, with nothing more
// done, when a painter cannot be opened on it (an unwritable PDF file, a printer that is gone).
bool paintReport(const Report& report, QPagedPaintDevice& device);

// Writes the report as a PDF file: into a temporary file beside `path`, renamed over `path` once complete,
// so that a failed write leaves the old file (or none) and never half a file. The fonts are embedded.
Status writePdf(const Report& report, const QString& path);

// Pages of `rows` rows each: how many pages a list of `count` rows takes (at least one page, empty lists
// print their headings).
int pagesFor(int count, int rowsPerPage);

} // namespace pelta::documents
