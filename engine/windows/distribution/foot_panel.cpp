/*
 * Shows the picture handed to setPicture on black and draws the cursor cross over it. Mouse
 * presses, moves with a button held, and releases go out through the pressed, dragged and released
 * callbacks, each only when set. setCross repaints just the strips around the old and new lines.
 */
#include "foot_panel.h"

#include <QMouseEvent>
#include <QPainter>

namespace pelta::engine::windows {

FootPanel::FootPanel(QWidget* parent)
    : QWidget(parent) {
    setObjectName(QStringLiteral("dpFoot"));
    setCursor(Qt::PointingHandCursor);
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void FootPanel::setPicture(const QImage& picture) {
    picture_ = picture;
    update();
}

void FootPanel::setCross(int x, int y, const QColor& colour) {
    const QPoint old = cross_;
    cross_ = {x, y};
    colour_ = colour;
    // Only the old and new lines change.
    for (const QPoint c : {old, cross_}) {
        // Example: moving the cross from (120, 80) to (130, 90) repaints columns 119–121 and
        // 129–131 and rows 79–81 and 89–91. An x of 0 or less was never drawn, so it gets no
        // strip.
        if (c.x() <= 0) continue;
        update(QRect(c.x() - 1, 0, 3, height()));
        update(QRect(0, c.y() - 1, width(), 3));
    }
}

void FootPanel::paintEvent(QPaintEvent* event) {
    QPainter p(this);
    // Only the damaged rectangle is filled and copied from the picture, because the opaque-paint
    // attribute leaves every pixel to this method.
    p.fillRect(event->rect(), Qt::black);
    if (!picture_.isNull()) p.drawImage(event->rect().topLeft(), picture_, event->rect());
    if (cross_.x() > 0) {
        p.setPen(QPen(colour_, 1));
        p.drawLine(cross_.x(), 0, cross_.x(), height() - 1);
        p.drawLine(0, cross_.y(), width() - 1, cross_.y());
    }
}

void FootPanel::mousePressEvent(QMouseEvent* event) {
    if (pressed) pressed(event->position().toPoint());
}

void FootPanel::mouseMoveEvent(QMouseEvent* event) {
    if (event->buttons() != Qt::NoButton && dragged) dragged(event->position().toPoint());
}

void FootPanel::mouseReleaseEvent(QMouseEvent* event) {
    if (released) released(event->position().toPoint());
}

} // namespace pelta::engine::windows
