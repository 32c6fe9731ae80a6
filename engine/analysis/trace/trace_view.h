// The view of the posture trace area: its zoom and pan, the mapping of sensor points to its pixels, and the
// mouse gestures that change them (a zoom rectangle with the left button, panning with the others).
#pragma once

#include <QPoint>
#include <QRect>
#include <QSize>

namespace pelta::engine::trace {

// Zoom 1 and pan (0, 0) show the whole plate.  The pan is in unzoomed pixels and signed: the view may be
// moved past the plate's top-left corner.
struct TraceView {
    double zoom = 1.0;
    double panX = 0.0;
    double panY = 0.0;
};

// A trace area of W × H pixels showing a plate of C × R sensors through a view.
class TraceMapping {
public:
    TraceMapping(QSize area, int columns, int rows, TraceView view);

    // The pixel of a point (u, v) in sensor units (0 the first sensor's centre):
    // x = round(z × (cw × u + cw / 2 − panX)), y likewise with ch and panY; halves go to even.
    QPoint toPixel(double u, double v) const;
    double cellWidth() const { return cw_; }
    double cellHeight() const { return ch_; }

private:
    double cw_ = 0, ch_ = 0;
    TraceView view_;
};

// The mouse on the trace area.  Points are confined to the area, far edges included (a pointer outside it
// counts as the nearest point of the area).  A left press starts a zoom rectangle: the pan moves to the
// start point at once (pan += round(point / zoom)) and is restored when the rectangle is refused; other
// buttons drag the view.
class TraceMouse {
public:
    enum class Outcome { None, Redraw };

    // Smallest rectangle side (pixels) that zooms, and the zoom beyond which no rectangle zooms further.
    static constexpr int kMinimumSide = 21;
    static constexpr double kZoomLimit = 100.0;

    void press(QPoint p, bool leftButton, QSize area, TraceView& view);
    // A move with the button held: the rubber rectangle follows (left), or the view pans by the pointer's
    // movement (other buttons; Redraw).
    Outcome move(QPoint p, QSize area, TraceView& view);
    // The release: a rectangle drawn leftwards resets the view (zoom 1, pan 0); one whose larger side is
    // below kMinimumSide, or a zoom already at kZoomLimit, restores the pan; otherwise the zoom is
    // multiplied by area width / side.  Redraw whenever a gesture was in progress.
    Outcome release(QPoint p, QSize area, TraceView& view);

    bool active() const { return active_; }
    bool leftButton() const { return left_; }
    // The rubber rectangle between the start and the current point (empty unless a left gesture runs).
    QRect rubberBand() const;

private:
    bool active_ = false;
    bool left_ = false;
    QPoint start_, current_;
    double savedPanX_ = 0, savedPanY_ = 0;
};

// Pascal's Round on pixels: halves to even, limited to what a pixel coordinate can hold.
int roundPixel(double v);

} // namespace pelta::engine::trace
