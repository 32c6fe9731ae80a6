/*
 * One foot's zone layout is held by reference and painted by a transparent child overlay above
 * whatever is drawn into the panel. A press picks a handle within grip distance. Moves drag it
 * through the layout's bounded moveHandle and repaint only the overlay. The release tries a last
 * move, clears the drag and calls the dropped callback. raiseZones is needed after drawing into
 * the panel, so the overlay covers the panel's whole rectangle and stays on top.
 */
#include "foot_panel.h"

#include <QMouseEvent>
#include <QPainter>

namespace pelta::zones {

namespace {

// The zones over the picture: paints the layout, lets the mouse through to the panel.
class ZonesOverlay final : public QWidget {
public:
    ZonesOverlay(const ZoneLayout& layout, QWidget* parent)
        : QWidget(parent)
        , layout_(layout) {
        // Mouse events fall through to the FootPanel beneath, which does the dragging.
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setAttribute(Qt::WA_NoSystemBackground);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        paintZones(p, layout_);
    }

private:
    // Refers to the panel's layout, so handle moves show on the next repaint.
    const ZoneLayout& layout_;
};

} // namespace

void paintZones(QPainter& p, const ZoneLayout& z) {
    QPen pen(QColor(192, 192, 192));
    pen.setStyle(Qt::DotLine);
    p.setPen(pen);
    p.setBrush(Qt::NoBrush);
    const QPoint h1 = z.handle(1), h2 = z.handle(2), h3 = z.handle(3), h4 = z.handle(4), h5 = z.handle(5);
    p.drawRect(QRect(QPoint(z.left(), z.top()), QPoint(z.right(), z.bottom())));
    p.drawLine(z.left(), h1.y(), z.right(), h1.y()); // upper line
    p.drawLine(z.left(), h3.y(), z.right(), h3.y()); // lower line
    // The dividing line from the top edge through handles 1 to 4 down to the bottom edge.
    const QPoint divide[] = {QPoint(h1.x(), z.top()), h1, h2, h3, h4, QPoint(h4.x(), z.bottom())};
    p.drawPolyline(divide, 6);
    p.drawLine(h5.x(), z.top(), h5.x(), h5.y()); // toe line
    // Handles, and the zone numbers in their colours.
    p.setPen(QPen(QColor(128, 128, 128)));
    for (int k = 1; k <= ZoneLayout::kHandles; ++k)
        p.drawRect(QRect(z.handle(k) - QPoint(2, 2), QSize(4, 4)));
    QFont f = p.font();
    f.setBold(true);
    p.setFont(f);
    for (int i = 1; i <= ZoneLayout::kZones; ++i) {
        // The colour follows the zone number, not the rectangle, so mirrored left-foot rectangles
        // get the colour of the same part of the foot.
        const int number = z.zoneNumber(i);
        p.setPen(ZoneLayout::zoneColour(number));
        const QRect r = z.rectangle(i);
        p.drawText(r.adjusted(3, 2, -3, -2), Qt::AlignLeft | Qt::AlignTop, QString::number(number));
    }
}

FootPanel::FootPanel(ZoneLayout& layout, QWidget* parent)
    : QWidget(parent)
    , layout_(layout)
    , zones_(new ZonesOverlay(layout, this)) {
    setMouseTracking(true);
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Qt::white);
    setPalette(pal);
}

void FootPanel::raiseZones() {
    zones_->setGeometry(rect());
    zones_->raise();
    zones_->show();
    zones_->update();
}

QImage FootPanel::snapshot() {
    // The image is filled white first, so whatever render leaves unpainted comes out white; render
    // also draws the overlay child.
    QImage image(size(), QImage::Format_RGB32);
    image.fill(Qt::white);
    render(&image);
    return image;
}

void FootPanel::mousePressEvent(QMouseEvent* e) {
    // A press away from every handle sets dragged_ to 0, so later moves only change the cursor.
    if (e->button() == Qt::LeftButton) dragged_ = layout_.handleAt(e->position().toPoint());
    QWidget::mousePressEvent(e);
}

void FootPanel::mouseMoveEvent(QMouseEvent* e) {
    const QPoint p = e->position().toPoint();
    if (dragged_ && (e->buttons() & Qt::LeftButton)) {
        // A place outside the handle's bounds is ignored; the handle stays where it was.
        if (layout_.moveHandle(dragged_, p)) zones_->update();
    } else {
        setCursor(layout_.handleAt(p) ? Qt::SizeAllCursor : Qt::ArrowCursor);
    }
    QWidget::mouseMoveEvent(e);
}

void FootPanel::mouseReleaseEvent(QMouseEvent* e) {
    if (e->button() == Qt::LeftButton && dragged_) {
        // The release place is tried once more. If it is out of bounds, the handle keeps its last
        // accepted place, and dropped_ is still called.
        layout_.moveHandle(dragged_, e->position().toPoint());
        dragged_ = 0;
        zones_->update();
        if (dropped_) dropped_();
    }
    QWidget::mouseReleaseEvent(e);
}

} // namespace pelta::zones
