/*
 * Paints reports onto a paged device, working in millimetres throughout. paintReport gives the
 * device a zero-margin layout in the report's size and orientation and opens one QPainter on it.
 * For each page it builds a PageFrame, paints the practice header and the footer, shrinks the body
 * rectangle past them, then calls that page's function. PageFrame converts millimetres to device
 * dots with a factor taken from the device's logical DPI, and shrinks text before cutting it.
 * writePdf runs paintReport through a QPdfWriter on a QSaveFile, so the target is replaced only on
 * commit.
 */
#include "report.h"

#include <QCoreApplication>
#include <QDate>
#include <QDir>
#include <QFileInfo>
#include <QFontMetricsF>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QPdfWriter>
#include <QSaveFile>
#include <QTemporaryFile>

#include <algorithm>

namespace pelta::documents {

namespace {

// Uses the same context as the QT_TRANSLATE_NOOP marks below, so each marked string is found under
// it.
QString text(const char* source) {
    return QCoreApplication::translate("pelta::documents::Report", source);
}

// Hinting is turned off so measured widths follow the point size and do not snap to the device's
// pixel grid.
QFont fontOf(double points, bool bold) {
    QFont f(QStringLiteral("DejaVu Sans"));
    f.setStyleHint(QFont::SansSerif);
    f.setPointSizeF(points);
    f.setBold(bold);
    f.setHintingPreference(QFont::PreferNoHinting);
    return f;
}

// Both heights are in mm; the footer's 8 mm includes a 2 mm gap above its text.
constexpr double kHeaderHeight = 28; // mm under the top margin
constexpr double kFooterHeight = 8;

// With a logo, the text starts 44 mm in (a 40 mm logo box plus a 4 mm gap); for a 190 mm area that
// leaves 146 mm, so 87.6 mm for the address and 58.4 mm for the contact column. The rule sits 2 mm
// above the header's bottom.
void paintHeader(PageFrame& page, const PracticeHeader& p, const QRectF& area) {
    double x = area.left();
    if (!p.logo.isNull()) {
        const QRectF logo(area.left(), area.top(), 40, kHeaderHeight - 4);
        page.picture(logo, p.logo);
        x += 44;
    }
    const double width = area.right() - x;
    page.text(QRectF(x, area.top(), width, 6), p.name, 12, Qt::AlignLeft | Qt::AlignVCenter, true);
    page.text(QRectF(x, area.top() + 6, width * 0.6, 12), p.address, 9,
              Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap);
    // Empty contact items are left out so no blank lines appear; if all are empty, the joined text
    // is empty and text() draws nothing.
    QStringList contact;
    if (!p.phone.isEmpty())
        contact << text(QT_TRANSLATE_NOOP("pelta::documents::Report", "Tél. : ")) + p.phone;
    if (!p.mail.isEmpty()) contact << p.mail;
    if (!p.web.isEmpty()) contact << p.web;
    page.text(QRectF(x + width * 0.6, area.top() + 6, width * 0.4, 18), contact.join(QLatin1Char('\n')), 9,
              Qt::AlignRight | Qt::AlignTop | Qt::TextWordWrap);
    page.line(QPointF(area.left(), area.top() + kHeaderHeight - 2),
              QPointF(area.right(), area.top() + kHeaderHeight - 2), 0.3);
}

} // namespace

// The body is the whole page until paintReport calls setBody.
PageFrame::PageFrame(QPainter& painter, QSizeF pageMm, double dotsPerMm)
    : m_painter(painter)
    , m_page(pageMm)
    , m_body(QPointF(0, 0), pageMm)
    , m_dpmm(dotsPerMm) {}

// Scales every edge by dots per mm; at 600 dpi (about 23.62 dots per mm) a 10 mm width becomes
// about 236 dots.
QRectF PageFrame::toDevice(const QRectF& mm) const {
    return QRectF(mm.x() * m_dpmm, mm.y() * m_dpmm, mm.width() * m_dpmm, mm.height() * m_dpmm);
}

void PageFrame::text(const QRectF& box, const QString& s, double points, int flags, bool bold) {
    if (s.isEmpty() || box.isEmpty()) return;
    const QRectF r = toDevice(box);
    QFont f = fontOf(points, bold);
    // A line that is not wrapped is measured by its advance, without laying it out in the box; wrapped or
    // broken text by the box's layout. Smaller until it fits.
    const bool oneLine = !(flags & Qt::TextWordWrap) && !s.contains(QLatin1Char('\n'));
    bool fits = false;
    // Tries half-point steps down to the smallest size not below 6; starting from 10 that is 10,
    // 9.5 … 6, nine sizes. The 0.5-dot slack absorbs rounding. If nothing fits, the last size
    // tried stays set.
    for (double p = points; p >= 6; p -= 0.5) {
        f.setPointSizeF(p);
        m_painter.setFont(f);
        QSizeF needed;
        if (oneLine) {
            // Metrics are taken on the painter's device so they are in the same dots as r.
            const QFontMetricsF metrics(f, m_painter.device());
            needed = QSizeF(metrics.horizontalAdvance(s), metrics.height());
        } else {
            needed = m_painter.boundingRect(r, flags, s).size();
        }
        fits = needed.width() <= r.width() + 0.5 && needed.height() <= r.height() + 0.5;
        if (fits) break;
    }
    // Text is always drawn in black; the caller's pen is put back afterwards.
    const QPen pen = m_painter.pen();
    m_painter.setPen(Qt::black);
    if (fits) {
        m_painter.drawText(r, flags, s);
    } else {
        // Cut at the box: only text that does not fit needs the clip (it costs every page a clip path).
        m_painter.save();
        m_painter.setClipRect(r);
        m_painter.drawText(r, flags, s);
        m_painter.restore();
    }
    m_painter.setPen(pen);
}

// The label's width is its advance converted to mm plus a 1 mm gap, capped at 60% of the box; in a
// 100 mm box the label gets at most 60 mm. The value is drawn bold.
void PageFrame::field(const QRectF& box, const QString& label, const QString& value, double points) {
    m_painter.setFont(fontOf(points, false));
    const double labelWidth =
        std::min(box.width() * 0.6, QFontMetricsF(m_painter.font()).horizontalAdvance(label) / m_dpmm + 1.0);
    text(QRectF(box.left(), box.top(), labelWidth, box.height()), label, points);
    text(QRectF(box.left() + labelWidth, box.top(), box.width() - labelWidth, box.height()), value, points,
         Qt::AlignLeft | Qt::AlignVCenter, true);
}

void PageFrame::frame(const QRectF& box, double widthMm) {
    m_painter.save();
    // The pen width is given in mm and converted to dots; save/restore keeps the caller's pen and
    // brush.
    m_painter.setPen(QPen(Qt::black, widthMm * m_dpmm));
    m_painter.setBrush(Qt::NoBrush);
    m_painter.drawRect(toDevice(box));
    m_painter.restore();
}

void PageFrame::fill(const QRectF& box, const QColor& colour) {
    m_painter.fillRect(toDevice(box), colour);
}

void PageFrame::line(QPointF from, QPointF to, double widthMm) {
    m_painter.save();
    m_painter.setPen(QPen(Qt::black, widthMm * m_dpmm));
    m_painter.drawLine(QPointF(from.x() * m_dpmm, from.y() * m_dpmm),
                       QPointF(to.x() * m_dpmm, to.y() * m_dpmm));
    m_painter.restore();
}

// For example, a 400×200 image in a 40×24 mm box becomes 40×20 mm and is centred with 2 mm above
// and below. Smooth scaling is off.
void PageFrame::picture(const QRectF& box, const QImage& image) {
    if (image.isNull() || box.isEmpty()) return;
    const QRectF r = toDevice(box);
    QSizeF s = QSizeF(image.size()).scaled(r.size(), Qt::KeepAspectRatio);
    const QRectF target(r.left() + (r.width() - s.width()) / 2, r.top() + (r.height() - s.height()) / 2,
                        s.width(), s.height());
    m_painter.save();
    m_painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
    m_painter.drawImage(target, image);
    m_painter.restore();
}

bool paintReport(const Report& report, QPagedPaintDevice& device) {
    // Zero device margins make coordinates start at the paper's corner; report.margins are applied
    // by hand to the body below.
    device.setPageLayout(
        QPageLayout(report.pageSize, report.orientation, QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter));
    QPainter painter;
    if (!painter.begin(&device)) return false;
    const QSizeF page = device.pageLayout().fullRect(QPageLayout::Millimeter).size();
    const double dpmm = device.logicalDpiX() / 25.4;
    const int count = int(report.pages.size());
    // At least one page is painted, so an empty report still gets its header and footer; pages
    // past the count get no function.
    for (int n = 0; n < std::max(1, count); ++n) {
        // The first page exists once begin succeeds, so newPage is called only between pages.
        if (n > 0 && !device.newPage()) return false;
        PageFrame frame(painter, page, dpmm);
        const QMarginsF m = report.margins;
        QRectF body(m.left(), m.top(), page.width() - m.left() - m.right(),
                    page.height() - m.top() - m.bottom());
        if (report.withHeader && !report.practice.isEmpty()) {
            paintHeader(frame, report.practice, QRectF(body.left(), body.top(), body.width(), kHeaderHeight));
            body.setTop(body.top() + kHeaderHeight);
        }
        // On A4 with 10 mm margins the body ends at 287: the footer box spans 281–287, its rule is
        // drawn at 280, and the body then ends at 279.
        if (report.withFooter) {
            const QRectF footer(body.left(), body.bottom() - kFooterHeight + 2, body.width(),
                                kFooterHeight - 2);
            frame.line(QPointF(body.left(), footer.top() - 1), QPointF(body.right(), footer.top() - 1), 0.2);
            // The footer shows the date of painting, not any date of the document.
            frame.text(footer, QLocale().toString(QDate::currentDate(), QLocale::ShortFormat), 8,
                       Qt::AlignLeft | Qt::AlignVCenter);
            frame.text(footer,
                       text(QT_TRANSLATE_NOOP("pelta::documents::Report", "page %1 / %2"))
                           .arg(n + 1)
                           .arg(std::max(1, count)),
                       8, Qt::AlignRight | Qt::AlignVCenter);
            body.setBottom(body.bottom() - kFooterHeight);
        }
        // Set before the page function runs, so the layout sees only the space between header and
        // footer.
        frame.setBody(body);
        if (n < count) {
            // save/restore stops a page function's painter state from leaking into the next page's
            // header.
            painter.save();
            report.pages[size_t(n)](frame);
            painter.restore();
        }
    }
    return painter.end();
}

Status writePdf(const Report& report, const QString& path) {
    const QFileInfo target(path);
    const auto failed = [&] {
        return Failure{
            text(QT_TRANSLATE_NOOP("pelta::documents::Report", "Impossible d'écrire le fichier %1."))
                .arg(QDir::toNativeSeparators(path)),
            0, path};
    };
    // Rejects a path with no file name, or a folder, before anything is opened.
    if (target.fileName().isEmpty() || target.isDir()) return failed();
    // The PDF goes into a temporary file of the same folder first, renamed over the target once complete.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) return failed();
    {
        // The writer lives only in this block, so it is gone before the file is committed.
        QPdfWriter writer(&file);
        // 600 dpi gives paintReport about 23.62 dots per mm.
        writer.setResolution(600);
        writer.setTitle(report.title);
        writer.setCreator(QCoreApplication::applicationName());
        if (!paintReport(report, writer)) {
            // Discards the temporary file, leaving the target as it was.
            file.cancelWriting();
            return failed();
        }
    }
    if (!file.commit()) return failed();
    return {};
}

// Ceiling division with floors: 25 rows at 10 per page give 3 pages, and 0 rows give 1. A negative
// count counts as 0, and fewer than 1 row per page counts as 1.
int pagesFor(int count, int rowsPerPage) {
    if (rowsPerPage < 1) rowsPerPage = 1;
    return std::max(1, (std::max(0, count) + rowsPerPage - 1) / rowsPerPage);
}

} // namespace pelta::documents
