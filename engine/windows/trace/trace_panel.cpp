/*
 * The panel paints its cached picture on black, draws the rubber rectangle over it and passes
 * mouse presses, moves, releases and resizes to the owner's std::function callbacks. An unset
 * callback is simply skipped.
 */
#include "trace_panel.h"

#include <QMouseEvent>
#include <QPainter>

namespace pelta::engine::windows {

TracePanel::TracePanel(QWidget* parent)
    : QWidget(parent) {
    setObjectName(QStringLiteral("PanTrace"));
    // Each paint fills its whole rectangle first, so Qt need not clear the background beforehand.
    setAttribute(Qt::WA_OpaquePaintEvent);
    // Without tracking, move events arrive only while a button is held, which is what a drag
    // needs.
    setMouseTracking(false);
}

void TracePanel::setPicture(const QImage& picture) {
    picture_ = picture;
    update();
}

void TracePanel::setRubberBand(const QRect& band) {
    if (band == band_) return;
    const QRect old = band_;
    band_ = band;
    // Only the old and new rectangles are repainted, each with a margin of one pixel before and
    // two after, so the pen's edge pixels are erased too. The picture itself is not repainted.
    update(old.adjusted(-1, -1, 2, 2));
    update(band_.adjusted(-1, -1, 2, 2));
}

void TracePanel::paintEvent(QPaintEvent* event) {
    QPainter p(this);
    p.fillRect(event->rect(), Qt::black);
    if (!picture_.isNull()) p.drawImage(QPoint(0, 0), picture_);
    if (!band_.isNull()) {
        p.setPen(QPen(Qt::white, 0));
        p.setBrush(Qt::NoBrush);
        p.drawRect(band_);
    }
}

void TracePanel::mousePressEvent(QMouseEvent* event) {
    if (pressed) pressed(event->position().toPoint(), event->button());
}

void TracePanel::mouseMoveEvent(QMouseEvent* event) {
    if (moved) moved(event->position().toPoint());
}

void TracePanel::mouseReleaseEvent(QMouseEvent* event) {
    if (released) released(event->position().toPoint());
}

void TracePanel::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    if (resized) resized();
}

} // namespace pelta::engine::windows
