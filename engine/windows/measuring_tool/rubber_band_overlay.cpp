/*
 * Draws the figure of a measurement being placed over the host's whole area, letting mouse events
 * pass through to the host. Painting uses difference mode with a white pen, so the outline and
 * caption invert the pixels beneath. setBand resizes the overlay to the host when needed, swaps
 * the figure and repaints the union of the old and new bounds, which erases the old figure and
 * draws the new one in one update. bandRect derives those bounds from the figure kind and its
 * caption box.
 */
#include "rubber_band_overlay.h"

#include <QEvent>
#include <QPainter>

namespace pelta::engine::windows {

RubberBandOverlay::RubberBandOverlay(QWidget* host)
    : QWidget(host) {
    setObjectName(QStringLiteral("peltaboxRubberBand"));
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_NoSystemBackground);
    if (host) setGeometry(host->rect());
}

namespace {
// The caption box starts at the pointer and runs right when textRight is set, otherwise it ends at
// the pointer; its width is the text advance plus 4, so a 40-pixel text gives a 44-pixel box.
QRect textBox(const RubberBand& b, const QFontMetrics& fm) {
    const int w = fm.horizontalAdvance(b.text) + 4, h = fm.height();
    return b.textRight ? QRect(b.pointer.x(), b.pointer.y(), w, h)
                       : QRect(b.pointer.x() - w, b.pointer.y(), w, h);
}
} // namespace

QRect RubberBandOverlay::bandRect() const {
    if (!band_) return {};
    const RubberBand& b = *band_;
    QRect r =
        b.kind == kMeasureMarker ? QRect(b.pointer, QSize(32, 32)) : QRect(b.anchor, b.pointer).normalized();
    if (!b.text.isEmpty()) r |= textBox(b, fontMetrics());
    // The 2-pixel margin keeps the outline and caption edges inside the repainted area.
    return r.adjusted(-2, -2, 2, 2);
}

void RubberBandOverlay::setBand(const std::optional<RubberBand>& band) {
    if (parentWidget() && geometry() != parentWidget()->rect()) setGeometry(parentWidget()->rect());
    const QRect old = bandRect();
    band_ = band;
    if (!isVisible()) show();
    // Raising keeps the overlay above host children created after it.
    raise();
    update(old | bandRect());
}

void RubberBandOverlay::paintEvent(QPaintEvent*) {
    if (!band_) return;
    const RubberBand& b = *band_;
    QPainter p(this);
    // White in difference mode inverts the picture under the band.
    p.setCompositionMode(QPainter::CompositionMode_Difference);
    p.setPen(QPen(Qt::white, 1));
    p.setBrush(Qt::NoBrush);
    switch (b.kind) {
    case kMeasureArea:
        p.drawEllipse(QRect(b.anchor, b.pointer).normalized());
        break;
    case kMeasureZone:
        p.drawRect(QRect(b.anchor, b.pointer).normalized());
        break;
    case kMeasureMarker:
        p.drawRect(QRect(b.pointer, QSize(32, 32)));
        break;
    default:
        p.drawLine(b.anchor, b.pointer);
        break;
    }
    if (!b.text.isEmpty()) {
        const QRect box = textBox(b, fontMetrics());
        // Only the first line of a zone's result fits the box of one text line.
        p.drawText(box.adjusted(2, 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter,
                   b.text.section(QLatin1Char('\r'), 0, 0));
    }
}

} // namespace pelta::engine::windows
