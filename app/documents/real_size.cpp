/*
 * Holds the geometry of real-size prints: the paper formats, the panel scale per plate, the
 * conversion of a rectangle drawn on the panel into a crop of a larger rendering, and the one-page
 * report that prints the crop. Panel pixels are divided by the panel scale to give platform
 * millimetres, then multiplied by rendering pixels per millimetre. cropMm converts a crop back to
 * millimetres, so the printed picture keeps the platform's size on paper.
 */
#include "real_size.h"

#include <QCoreApplication>

#include <algorithm>
#include <cmath>

namespace pelta::documents {

const std::array<PaperFormat, 4>& paperFormats() {
    // Built once on first call; the captions are marked for translation and translated where they
    // are shown.
    static const std::array<PaperFormat, 4> formats{{
        {QT_TRANSLATE_NOOP("pelta::documents::RealSize", "210 mm/297 mm - A4 Portrait"), QSizeF(210, 297),
         QSizeF(190, 270), Layout::RealSizeA4P},
        {QT_TRANSLATE_NOOP("pelta::documents::RealSize", "297 mm/210 mm - A4 Paysage"), QSizeF(297, 210),
         QSizeF(270, 190), Layout::RealSizeA4L},
        {QT_TRANSLATE_NOOP("pelta::documents::RealSize", "297 mm/420 mm - A3 Portrait"), QSizeF(297, 420),
         QSizeF(270, 380), Layout::RealSizeA3P},
        {QT_TRANSLATE_NOOP("pelta::documents::RealSize", "340 mm/340 mm - Personnalisé"), QSizeF(340, 340),
         QSizeF(320, 320), Layout::RealSize},
    }};
    return formats;
}

double panelScale(int plateAcq) {
    // Example: a 600 mm platform spans 870 panel pixels at 1.45 (plate type 7) and 1020 at 1.7.
    return plateAcq == 7 ? 1.45 : 1.7;
}

QRect cropOfRendering(const QRectF& panelRect, double scale, QSizeF platformMm, QSize rendering) {
    // Null rectangle for a non-positive scale or an empty platform or rendering, which also keeps
    // the divisions below away from zero.
    if (scale <= 0 || platformMm.isEmpty() || rendering.isEmpty()) return {};
    const double sx = rendering.width() / platformMm.width(), sy = rendering.height() / platformMm.height();
    const QRectF mm(panelRect.left() / scale, panelRect.top() / scale, panelRect.width() / scale,
                    panelRect.height() / scale);
    // Example: scale 1.7, a 600 mm platform rendered over 1500 px (2.5 px per mm): a panel left
    // edge at 170 px is 100 mm, so 250 rendering px.
    const QRect px(int(std::lround(mm.left() * sx)), int(std::lround(mm.top() * sy)),
                   int(std::lround(mm.width() * sx)), int(std::lround(mm.height() * sy)));
    // Clipped so that a rectangle reaching past the panel still gives a crop inside the picture.
    return px.intersected(QRect(QPoint(0, 0), rendering));
}

QSizeF cropMm(const QRect& crop, QSizeF platformMm, QSize rendering) {
    if (rendering.isEmpty()) return {};
    // Example: a 475 px wide crop of a 600 mm platform rendered over 1500 px is 475 × 600 / 1500 =
    // 190 mm.
    return QSizeF(crop.width() * platformMm.width() / rendering.width(),
                  crop.height() * platformMm.height() / rendering.height());
}

Report realSizeReport(const QImage& picture, QSizeF pictureMm, const PaperFormat& format,
                      const QString& title) {
    Report r;
    r.title = title;
    r.withHeader = false;
    r.withFooter = false;
    // ExactMatch keeps the size as given, including the custom 340 × 340 mm format.
    r.pageSize = QPageSize(format.paper, QPageSize::Millimeter, QString(), QPageSize::ExactMatch);
    // Landscape A4 is already given as 297 × 210 mm paper, so the page itself stays portrait.
    r.orientation = QPageLayout::Portrait;
    // Equal margins centre the printable area; A4 portrait: (210 − 190) / 2 = 10 mm across and
    // (297 − 270) / 2 = 13.5 mm down.
    const double mx = (format.paper.width() - format.printable.width()) / 2,
                 my = (format.paper.height() - format.printable.height()) / 2;
    r.margins = QMarginsF(mx, my, mx, my);
    // The page closure holds the picture through this pointer, so it can be painted whenever the
    // page is drawn.
    const auto shared = std::make_shared<const QImage>(picture);
    r.pages.push_back([=](PageFrame& page) {
        const QRectF body = page.body();
        // The title goes in the 6 mm band 8 mm above the body, inside the top margin, and never
        // above the top of the page.
        page.text(QRectF(body.left(), std::max(0.0, body.top() - 8), body.width(), 6), title, 9,
                  Qt::AlignLeft | Qt::AlignVCenter);
        // Exactly `pictureMm`: the picture is drawn without keeping a margin of its own.
        const QRectF box(body.left(), body.top(), std::min(pictureMm.width(), body.width()),
                         std::min(pictureMm.height(), body.height()));
        page.picture(box, *shared);
    });
    return r;
}

} // namespace pelta::documents
