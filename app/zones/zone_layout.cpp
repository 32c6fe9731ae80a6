/*
 * Geometry of a footprint's seven zones. initial places a frame at 20–80 % of the panel's width
 * and 5–95 % of its height, with five handles inside. moveHandle keeps each handle inside its
 * bounds and carries along the handles that share its line. rectangle reads the seven zones off
 * the frame and the handles, zoneNumber and zoneColour label them, and sensorRectangle converts
 * one into the engine's sensor grid.
 */
#include "zone_layout.h"

#include <algorithm>
#include <cmath>

namespace pelta::zones {

ZoneLayout ZoneLayout::initial(QSize panel, Foot foot) {
    ZoneLayout z;
    z.foot_ = foot;
    const int W = panel.width(), H = panel.height();
    z.left_ = W * 2 / 10;
    z.right_ = W * 8 / 10;
    z.top_ = static_cast<int>(std::nearbyint(H * 0.05));
    // With H 400: top is round(20) = 20, bottom is round(400 × 19 × 0.05) = 380.
    z.bottom_ = static_cast<int>(std::nearbyint(H * 19 * 0.05));
    const int w = z.right_ - z.left_, h = z.bottom_ - z.top_;
    const int l = z.left_, t = z.top_;
    if (foot == Foot::Left) {
        // On the left foot, handles 3 and 4 start on the same point.
        z.handles_ = {QPoint(l + w / 4, t + h / 3), QPoint(l + w / 2, t + h / 3),
                      QPoint(l + w / 2, t + 2 * h / 3), QPoint(l + w / 2, t + 2 * h / 3),
                      QPoint(l + 3 * w / 4, t + h / 3)};
    } else {
        z.handles_ = {QPoint(l + w / 3, t + h / 3), QPoint(l + 2 * w / 3, t + h / 3),
                      QPoint(l + 2 * w / 3, t + 2 * h / 3), QPoint(l + w / 2, t + 2 * h / 3),
                      QPoint(l + 3 * w / 4, t + h / 3)};
    }
    return z;
}

int ZoneLayout::handleAt(QPoint p) const {
    for (int k = 1; k <= kHandles; ++k) {
        const QPoint d = p - handle(k);
        if (std::abs(d.x()) <= kGrip && std::abs(d.y()) <= kGrip) return k;
    }
    return 0;
}

bool ZoneLayout::moveHandle(int k, QPoint p) {
    if (k < 1 || k > kHandles) return false;
    // The upper line runs at handle 1's height, the lower line at handle 3's.
    const int upper = handle(1).y(), lower = handle(3).y();
    // Handles 1, 2 and 5 sit on the upper line and stay between the top and the lower line.
    // Handles 3 and 4 stay between the upper line and the bottom. Each stays kMargin inside.
    int minY = 0, maxY = 0;
    if (k == 1 || k == 2 || k == 5) {
        minY = top_ + kMargin;
        maxY = lower - kMargin;
    } else {
        minY = upper + kMargin;
        maxY = bottom_ - kMargin;
    }
    int minX = left_ + kMargin, maxX = right_ - kMargin;
    // Handles 1 and 5 cannot pass each other; they stay at least kMargin apart, so rectangle 6
    // between them keeps a width.
    if (k == 1) maxX = handle(5).x() - kMargin;
    if (k == 5) minX = handle(1).x() + kMargin;
    if (p.x() < minX || p.x() > maxX || p.y() < minY || p.y() > maxY) return false;

    auto& h = handles_;
    h[static_cast<size_t>(k - 1)] = p;
    // Shared lines: handles 1, 2 and 5 keep one height, 3 and 4 another, and 2 and 3 share x. For
    // example, dragging handle 2 to (120, 90) also puts handle 3 at x 120 and handles 1 and 5 at y
    // 90.
    switch (k) {
    case 1:
        h[1].setY(p.y());
        h[4].setY(p.y());
        break;
    case 2:
        h[2].setX(p.x());
        h[0].setY(p.y());
        h[4].setY(p.y());
        break;
    case 3:
        h[1].setX(p.x());
        h[3].setY(p.y());
        break;
    case 4:
        h[2].setY(p.y());
        break;
    case 5:
        h[0].setY(p.y());
        h[1].setY(p.y());
        break;
    default:
        break;
    }
    return true;
}

QRect ZoneLayout::rectangle(int i) const {
    const QPoint h1 = handle(1), h2 = handle(2), h3 = handle(3), h4 = handle(4), h5 = handle(5);
    // The given far corner becomes exclusive: span(0, 0, 10, 10) is a 10 × 10 QRect.
    auto span = [](int x0, int y0, int x1, int y1) { return QRect(QPoint(x0, y0), QPoint(x1 - 1, y1 - 1)); };
    switch (i) {
    case 1:
        return span(left_, h4.y(), h4.x(), bottom_);
    case 2:
        return span(h4.x(), h4.y(), right_, bottom_);
    case 3:
        return span(left_, h1.y(), h3.x(), h3.y());
    case 4:
        return span(h2.x(), h2.y(), right_, h3.y());
    case 5:
        return span(left_, top_, h1.x(), h1.y());
    case 6:
        return span(h1.x(), top_, h5.x(), h5.y());
    case 7:
        return span(h5.x(), top_, right_, h5.y());
    default:
        return {};
    }
}

int ZoneLayout::zoneNumber(int rectangle) const {
    if (foot_ == Foot::Right) return rectangle;
    // The left foot swaps 1↔2, 3↔4 and 5↔7. Entry 0 only pads the table for the 1-based lookup.
    static constexpr int mirrored[] = {0, 2, 1, 4, 3, 7, 6, 5};
    return rectangle >= 1 && rectangle <= kZones ? mirrored[rectangle] : 0;
}

QColor ZoneLayout::zoneColour(int zoneNumber) {
    switch (zoneNumber) {
    case 1:
        return QColor(255, 0, 0);
    case 2:
        return QColor(0, 128, 0);
    case 3:
        return QColor(0, 0, 255);
    case 4:
        return QColor(128, 128, 0);
    case 5:
        return QColor(0, 255, 255);
    case 6:
        return QColor(128, 0, 128);
    case 7:
        return QColor(128, 128, 128);
    default:
        return QColor(Qt::black);
    }
}

SensorRect ZoneLayout::sensorRectangle(int i, QSize panel, int columns, int rows) const {
    if (panel.isEmpty() || columns <= 0 || rows <= 0) return {};
    const QRect r = rectangle(i);
    // One sensor is the panel's width over the image's columns across, its height over the rows down.
    const double sx = static_cast<double>(panel.width()) / columns;
    const double sy = static_cast<double>(panel.height()) / rows;
    // Rounding uses the current rounding mode, and clamp keeps indices on the grid, 0 … columns or
    // rows.
    auto col = [&](int x) { return std::clamp(static_cast<int>(std::nearbyint(x / sx)), 0, columns); };
    auto row = [&](int y) { return std::clamp(static_cast<int>(std::nearbyint(y / sy)), 0, rows); };
    const int l = col(r.left()), t = row(r.top());
    // The far edge is taken as left plus width, which is exclusive. For example, a panel 200 wide
    // with 50 columns gives sx 4; a rectangle over x 40 … 119 then gives columns 10 and 30.
    const int rt = col(r.left() + r.width()), b = row(r.top() + r.height());
    // Converts to 1-based starts; the example above yields firstColumn 11 and 20 columns, and a
    // rectangle that collapses gives a count of 0.
    return {t + 1, l + 1, std::max(0, b - t), std::max(0, rt - l)};
}

} // namespace pelta::zones
