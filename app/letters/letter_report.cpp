/*
 * Lays the produced letter out for print. wrapLetter breaks the text into lines measured on a
 * fixed 10-dots-per-millimetre device, and letterReport splits those lines into pages of equal
 * count, adding one drawing function per page. Each page function draws only its own slice of one
 * shared line list, so the text is wrapped once however many pages there are.
 */
#include "letter_report.h"

#include <QCoreApplication>
#include <QFontMetricsF>
#include <QImage>
#include <QPainter>
#include <memory>

namespace pelta::letters {
namespace {

// Text is measured at 10 dots per millimetre; the fonts keep their size in points on every device.
constexpr double kDotsPerMm = 10;

// A 1×1 image at 10,000 dots per metre, built on first use and kept; measuring against it makes
// the wrapping independent of the screen.
const QImage& measuringDevice() {
    static const QImage device = [] {
        QImage i(1, 1, QImage::Format_RGB32);
        i.setDotsPerMeterX(int(kDotsPerMm * 1000));
        i.setDotsPerMeterY(int(kDotsPerMm * 1000));
        return i;
    }();
    return device;
}

} // namespace

QStringList wrapLetter(const QString& text, const QFont& font, double widthMm) {
    const QFontMetricsF metrics(font, &measuringDevice());
    const double width = widthMm * kDotsPerMm;
    QStringList lines;
    for (const QString& paragraph : text.split(QLatin1Char('\n'))) {
        QString line;
        const auto flush = [&] {
            lines << line;
            line.clear();
        };
        // A paragraph of only spaces becomes one empty line; every other paragraph ends in a
        // flush, so it yields at least one line.
        if (paragraph.trimmed().isEmpty()) {
            lines << QString();
            continue;
        }
        for (QString word : paragraph.split(QLatin1Char(' '))) {
            const QString candidate = line.isEmpty() ? word : line + QLatin1Char(' ') + word;
            if (metrics.horizontalAdvance(candidate) <= width) {
                line = candidate;
                continue;
            }
            if (!line.isEmpty()) flush();
            // A word wider than the line goes over several lines.
            while (metrics.horizontalAdvance(word) > width && word.size() > 1) {
                qsizetype n = word.size() - 1;
                while (n > 1 && metrics.horizontalAdvance(word.left(n)) > width)
                    --n;
                lines << word.left(n);
                word = word.mid(n);
            }
            line = word;
        }
        flush();
    }
    return lines;
}

documents::Report letterReport(const documents::PracticeHeader& practice, const QString& letter,
                               const QFont& font) {
    documents::Report report;
    report.title = QCoreApplication::translate("pelta::letters::LetterPage", "Courrier");
    report.practice = practice;
    // The body of an A4 page: 190 mm wide; under the header and above the footer.
    const double width = 190;
    // The page height less 20 mm of margins, 28 mm for a header when there is one, and 8 mm for
    // the footer: with a header, 297 − 20 − 28 − 8 = 241 mm.
    const double height = 297 - 20 - (practice.isEmpty() ? 0 : 28) - 8;
    const QFontMetricsF metrics(font, &measuringDevice());
    const double lineMm = metrics.lineSpacing() / kDotsPerMm;
    // One line is held back for the half-line offset of the first line: with 5 mm lines, 241 / 5
    // gives 48, so 47 lines per page, and never fewer than one.
    const int perPage = std::max(1, int(height / lineMm) - 1);
    // Wrapped 2 mm narrower than the body; every page function holds the same list through the
    // shared pointer after the report is returned.
    auto lines = std::make_shared<const QStringList>(wrapLetter(letter, font, width - 2));
    const int pages = documents::pagesFor(int(lines->size()), perPage);
    for (int p = 0; p < pages; ++p) {
        report.pages.push_back([=](documents::PageFrame& page) {
            QPainter& painter = page.painter();
            painter.setFont(font);
            painter.setPen(Qt::black);
            const QRectF body = page.body();
            double y = body.top() + lineMm / 2;
            const int first = p * perPage, last = std::min(int(lines->size()), first + perPage);
            for (int i = first; i < last; ++i) {
                painter.drawText(page.toDevice(QRectF(body.left(), y, body.width(), lineMm)),
                                 Qt::AlignLeft | Qt::AlignVCenter | Qt::TextDontClip, lines->at(i));
                y += lineMm;
            }
        });
    }
    return report;
}

} // namespace pelta::letters
