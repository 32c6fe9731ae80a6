/*
 * Lays a list of text rows out as a paged table report. tableRowsPerPage derives how many rows fit
 * on an A4 page from fixed heights in millimetres. tableReport cuts the rows into that many pages,
 * each page a drawing function for the title, the scaled column headings with a rule under them,
 * and its own slice of rows.
 */
#include "table_report.h"

#include <memory>

namespace pelta::statistics {
namespace {

constexpr double kRow = 5.5;    // mm
constexpr double kTitle = 10;   // mm, the title line and the space under it
constexpr double kHeading = 7;  // mm, the headings and their rule
constexpr double kMargins = 20; // top and bottom margins together
constexpr double kHeader = 28;  // the practice header
constexpr double kFooter = 8;

} // namespace

// Both orientations subtract the same 73 mm from the page height and divide by the row height.
// Portrait gives (297 - 73) / 5.5 = 40.7, so 40 rows; landscape gives (210 - 73) / 5.5 = 24.9, so
// 24.
int tableRowsPerPage(bool landscape) {
    const double page = landscape ? 210.0 : 297.0;
    return std::max(1, int((page - kMargins - kHeader - kFooter - kTitle - kHeading) / kRow));
}

documents::Report tableReport(const documents::PracticeHeader& practice, const QString& title,
                              const QList<TableColumn>& columns, const QList<QStringList>& rows,
                              bool landscape) {
    documents::Report report;
    report.title = title;
    report.practice = practice;
    if (landscape) report.orientation = QPageLayout::Landscape;
    const int perPage = tableRowsPerPage(landscape);
    const int pages = documents::pagesFor(int(rows.size()), perPage);
    // The rows are copied once here; each page's function captures this pointer by value and reads
    // only its own slice.
    auto shared = std::make_shared<const QList<QStringList>>(rows);
    for (int p = 0; p < pages; ++p) {
        report.pages.push_back([=](documents::PageFrame& page) {
            const QRectF body = page.body();
            double y = body.top();
            page.text(QRectF(body.left(), y, body.width(), kTitle - 2), title, 13,
                      Qt::AlignLeft | Qt::AlignVCenter, true);
            y += kTitle;
            // The widths are scaled to the body, whatever the margins.
            double total = 0;
            for (const TableColumn& c : columns)
                total += c.widthMm;
            // Example: columns of 30, 60 and 90 mm on a 170 mm body give a scale of 170 / 180. A
            // total of zero keeps the widths as given.
            const double scale = total > 0 ? body.width() / total : 1;
            double x = body.left();
            for (const TableColumn& c : columns) {
                page.text(QRectF(x, y, c.widthMm * scale - 1, kHeading - 1.5), c.heading, 9,
                          Qt::AlignLeft | Qt::AlignVCenter, true);
                x += c.widthMm * scale;
            }
            y += kHeading - 1;
            page.line(QPointF(body.left(), y), QPointF(body.right(), y), 0.2);
            y += 1;
            // Page p draws rows p * perPage up to the next page's first row, the last page
            // stopping at the end of the list.
            const int first = p * perPage, last = std::min(int(shared->size()), first + perPage);
            for (int r = first; r < last; ++r) {
                const QStringList& cells = shared->at(r);
                x = body.left();
                for (int c = 0; c < columns.size(); ++c) {
                    page.text(QRectF(x, y, columns[c].widthMm * scale - 1, kRow), cells.value(c), 9);
                    x += columns[c].widthMm * scale;
                }
                y += kRow;
            }
        });
    }
    return report;
}

} // namespace pelta::statistics
