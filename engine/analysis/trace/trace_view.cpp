/*
 * Maps sensor coordinates to trace pixels under a zoom and pan, and turns mouse gestures into view
 * changes: a left drag zooms to a rubber rectangle, and other buttons pan. TraceMouse keeps the
 * gesture's state from press through move to release; move and release do nothing unless a press
 * came first. Every pixel coordinate goes through roundPixel.
 */
#include "trace_view.h"

#include <algorithm>
#include <cmath>

namespace pelta::engine::trace {

int roundPixel(double v) {
    // Clamping to ±1e8 keeps the conversion to int in range for very large zooms, and NaN or an
    // infinity gives 0.
    constexpr double kLimit = 1e8;
    if (!std::isfinite(v)) return 0;
    return static_cast<int>(std::nearbyint(std::clamp(v, -kLimit, kLimit)));
}

TraceMapping::TraceMapping(QSize area, int columns, int rows, TraceView view)
    : cw_(columns > 0 ? static_cast<double>(area.width()) / columns : 0.0)
    , ch_(rows > 0 ? static_cast<double>(area.height()) / rows : 0.0)
    , view_(view) {}

QPoint TraceMapping::toPixel(double u, double v) const {
    const double z = view_.zoom;
    return {roundPixel(z * (cw_ * u + cw_ / 2 - view_.panX)),
            roundPixel(z * (ch_ * v + ch_ / 2 - view_.panY))};
}

namespace {
QPoint confine(QPoint p, QSize area) {
    return {std::clamp(p.x(), 0, std::max(0, area.width())),
            std::clamp(p.y(), 0, std::max(0, area.height()))};
}
} // namespace

void TraceMouse::press(QPoint p, bool leftButton, QSize area, TraceView& view) {
    p = confine(p, area);
    active_ = true;
    left_ = leftButton;
    start_ = current_ = p;
    if (left_) {
        savedPanX_ = view.panX;
        savedPanY_ = view.panY;
        // The pan moves at once so that the start point lands at the view's top-left; at zoom 2, a
        // press at x 100 adds 50 to panX.
        view.panX += roundPixel(p.x() / view.zoom);
        view.panY += roundPixel(p.y() / view.zoom);
    }
}

TraceMouse::Outcome TraceMouse::move(QPoint p, QSize area, TraceView& view) {
    if (!active_) return Outcome::None;
    p = confine(p, area);
    const QPoint previous = current_;
    current_ = p;
    // A left drag only updates current_, which the rubber band uses.
    if (left_) return Outcome::None;
    // The view follows the pointer: a movement of d screen pixels is d / zoom unzoomed pixels.
    view.panX += (previous.x() - p.x()) / view.zoom;
    view.panY += (previous.y() - p.y()) / view.zoom;
    // A move that did not change the point asks for no redraw.
    return p == previous ? Outcome::None : Outcome::Redraw;
}

TraceMouse::Outcome TraceMouse::release(QPoint p, QSize area, TraceView& view) {
    if (!active_) return Outcome::None;
    p = confine(p, area);
    active_ = false;
    current_ = p;
    if (!left_) return Outcome::Redraw;
    // A leftward rectangle resets the whole view, zoom included, not only the pan saved at the
    // press.
    if (p.x() < start_.x()) {
        view = TraceView{};
        return Outcome::Redraw;
    }
    // The larger side sets the factor: on a 400-pixel-wide area, a side of 40 multiplies the zoom
    // by 10.
    const int side = std::max(std::abs(p.x() - start_.x()), std::abs(p.y() - start_.y()));
    // kZoomLimit is checked before multiplying, so one rectangle can take the zoom beyond it.
    if (side < kMinimumSide || view.zoom >= kZoomLimit) {
        view.panX = savedPanX_;
        view.panY = savedPanY_;
    } else {
        view.zoom *= static_cast<double>(area.width()) / side;
    }
    return Outcome::Redraw;
}

QRect TraceMouse::rubberBand() const {
    if (!active_ || !left_) return {};
    // normalized() gives a valid rectangle for a drag in any direction.
    return QRect(start_, current_).normalized();
}

} // namespace pelta::engine::trace
