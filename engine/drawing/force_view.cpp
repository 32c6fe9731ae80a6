// The force-platform view over coupled pictures: the force platform's centre of pressure, the pressure
// centres of pressure of the same instants, grid, axes, sample boxes, target and labels.
#include "drawing_font.h"
#include "overlay_geometry.h"
#include "pictures.h"

#include <stabilometry/result_posturo.h>

#include <QPainter>

#include <algorithm>
#include <cmath>
#include <functional>

namespace pelta::engine {

namespace {

const ForceSample& sampleAt(const TAcqui& m, int k) {
    return m.CoupledData[static_cast<size_t>(k)];
}

// The outline is drawn with at least this many segments, so that a short recording still shows an ellipse.
constexpr int kLeastEllipseSegments = 72;
// and never more than a picture can show apart.
constexpr int kMostEllipseSegments = 2048;

} // namespace

void drawForceEllipse(QPainter& p, const TAcqui& m, int n,
                      const std::function<QPointF(double x, double y)>& forceScreen) {
    if (n <= 0 || m.NbImages == 0) return;
    // The statistics of the samples drawn, about the platform's own origin: the placement's offset is added
    // by the mapping, as for the trace.
    TResultPosturo statistics(m);
    statistics.OffsetY = 0;
    statistics.SampleCount = static_cast<size_t>(n);
    ForceStatisticsRecord r{};
    if (!statistics.forceStatistics(r)) return;
    const double mx = r[kForceMeanX], my = r[kForceMeanY];
    const double a = r[kForceSemiAxisA], b = r[kForceSemiAxisB], theta = r[kForceAngle];
    if (!std::isfinite(mx) || !std::isfinite(my) || !std::isfinite(a) || !std::isfinite(b) ||
        !std::isfinite(theta))
        return;
    const double c = std::cos(theta), s = std::sin(theta);
    auto at = [&](double phi) {
        const QPointF q = forceScreen(mx + a * c * std::cos(phi) - b * s * std::sin(phi),
                                      my + a * s * std::cos(phi) + b * c * std::sin(phi));
        return QPoint(px(q.x()), px(q.y()));
    };
    p.save();
    p.setPen(QPen(QColor(255, 0, 0), 2));
    p.setBrush(Qt::NoBrush);
    const int segments = std::clamp(n, kLeastEllipseSegments, kMostEllipseSegments);
    QPolygon outline;
    outline.reserve(segments + 1);
    for (int j = 0; j <= segments; ++j)
        outline << at(2.0 * M_PI * j / segments);
    p.drawPolyline(outline);
    // The major axis, fifteen semi-axes long each way.
    const QPointF e1 = forceScreen(mx + 15 * a * c, my + 15 * a * s);
    const QPointF e2 = forceScreen(mx - 15 * a * c, my - 15 * a * s);
    p.drawLine(QPoint(px(e1.x()), px(e1.y())), QPoint(px(e2.x()), px(e2.y())));
    p.restore();
}

void drawForceTrace(QPainter& p, PictureContext& ctx, const TAcqui& m, QSize size) {
    if (!ctx.forceView || m.Plate.columns <= 0 || m.Plate.rows <= 0 || m.Plate.pitchX <= 0) return;
    const ForceViewState& v = *ctx.forceView;
    const DisplayOptions& o = ctx.options;
    const double W = size.width(), H = size.height();
    const double cw = W / m.Plate.columns, ch = H / m.Plate.rows;
    const double wmm = m.Plate.columns * static_cast<double>(m.Plate.pitchX);
    const double r3 = std::sqrt(160000.0 - 200.0 * 200.0) / 3.0;
    const double oy = H - H * (r3 - 11.0) / wmm;
    const double zoom = v.zoom, panX = v.panX, panY = v.panY;
    const bool placement4 = v.placement == 4;

    // Samples recorded: one per fifth of a second of images, never more than the coupled data holds.
    const long wanted = std::lround(m.NbImages * static_cast<double>(m.Rate) * 0.2);
    const long held = static_cast<long>(m.CoupledData.size());
    const int n = static_cast<int>(std::max(0L, std::min(wanted, held)));
    const unsigned s = v.sample;
    const int last = n > 0 ? static_cast<int>(std::min<unsigned>(s, static_cast<unsigned>(n - 1))) : -1;

    auto screenF = [&](double x, double y) { return QPointF((x - panX) * zoom, (y - panY) * zoom); };
    auto screen = [&](double x, double y) {
        const QPointF q = screenF(x, y);
        return QPoint(px(q.x()), px(q.y()));
    };
    auto pressurePoint = [&](double x, double y) {
        double py = y * ch + ch / 2;
        if (placement4) py -= H * v.offsetY / wmm;
        return screen(x * cw + cw / 2, py);
    };
    // A force point on the screen before rounding (the sample boxes round their corners themselves).
    auto forceScreen = [&](double x, double y) {
        const double yy = placement4 ? y + v.offsetY : y;
        return screenF(W * x / wmm + W / 2, oy - H * yy / wmm);
    };
    auto forcePoint = [&](double x, double y) {
        const QPointF q = forceScreen(x, y);
        return QPoint(px(q.x()), px(q.y()));
    };

    p.save();
    p.setRenderHint(QPainter::Antialiasing, false);
    p.setFont(overlayFont());
    p.setBackgroundMode(Qt::TransparentMode);
    const QColor grey(128, 128, 128);
    const QColor startPixel = ctx.colour(kSlotAxes);
    // Grid and graduation step in millimetres, by the zoom rounded to the nearest integer.
    const int f = [&] {
        switch (px(zoom)) {
        case 1:
            return 50;
        case 2:
            return 25;
        case 3:
            return 15;
        default:
            return 10;
        }
    }();
    const double g = f * W / wmm;
    auto gridRange = [&](double a, double b, int& from, int& to) {
        from = px(a / g);
        to = px(b / g);
        if (to - from > 2000) to = from + 2000; // never more lines than a picture can show
    };

    if (v.grid && g > 0) {
        p.setPen(QPen(grey, 0, Qt::DotLine));
        int from, to;
        gridRange(-W / 2 - panX, W / 2 + panX, from, to);
        for (int k = from; k <= to; ++k) {
            const int x = px((k * g + W / 2 - panX) * zoom);
            p.drawLine(x, 0, x, int(H));
            drawTextTopLeft(p, x, int(H) - 15, QString::number(f * k));
        }
        gridRange(-H / 2 - panY, H / 2 + panY, from, to);
        for (int k = from; k <= to; ++k) {
            const int y = px((k * g + H / 2 - panY) * zoom);
            p.drawLine(0, y, int(W), y);
            drawTextTopLeft(p, 1, y, QString::number(-f * k));
        }
    }
    p.setPen(QPen(grey, 0));
    if (o.showAxes) {
        const int x0 = px((size.width() / 2 - panX) * zoom), y0 = px((size.height() / 2 - panY) * zoom);
        p.drawLine(x0, 0, x0, int(H));
        p.drawLine(0, y0, int(W), y0);
    }
    auto pressureTrace = [&](int which) {
        TracePen trace(p, startPixel);
        for (int k = 0; k <= last; ++k) {
            const ForceSample& c = sampleAt(m, k);
            const float x = which == 0 ? c.cgX : which == 1 ? c.leftX : c.rightX;
            const float y = which == 0 ? c.cgY : which == 1 ? c.leftY : c.rightY;
            if (x == 0 && y == 0) continue;
            trace.add(pressurePoint(x, y));
        }
    };
    if (o.showGaitLine) pressureTrace(0);
    // The force trace, the sample boxes and the traces of the halves are drawn two pixels wide.
    const QPen tracePen(ctx.colour(kSlotGaitLine), 2);
    const QPen halvesPen(ctx.colour(kSlotAxes), 2);
    p.setPen(tracePen);
    if (o.showCoupledTrace) {
        TracePen trace(p, startPixel);
        for (int k = 0; k <= last; ++k) {
            const ForceSample& c = sampleAt(m, k);
            if (c.forceX == 0 && c.forceY == 0) continue;
            trace.add(forcePoint(c.forceX, c.forceY));
        }
    }
    if (v.points) {
        p.setBrush(Qt::NoBrush);
        for (int k = 0; k <= last; ++k) {
            const ForceSample& c = sampleAt(m, k);
            const QPointF q = forceScreen(c.forceX, c.forceY);
            p.drawRect(QRect(QPoint(px(q.x() - 1), px(q.y() - 1)), QPoint(px(q.x() + 1), px(q.y() + 1))));
        }
    }
    p.setPen(halvesPen);
    if (o.showTraceLeft) pressureTrace(1);
    if (o.showTraceRight) pressureTrace(2);

    p.setPen(ctx.colour(kSlotText));
    if (o.showImageLabel) {
        QString label, time;
        const double rate = m.Rate;
        if (s < static_cast<unsigned>(n)) {
            label = QString::number(s + 1);
            if (rate != 0) time = formatNumber("%.0f", (s + 1) * 1000.0 / rate) + QStringLiteral(" ms");
        } else {
            label = QStringLiteral("G");
            if (rate != 0) time = formatNumber("%.0f", n * 1000.0 / rate) + QStringLiteral(" ms");
        }
        if (o.showFraction) {
            label += QLatin1Char('/') + QString::number(n);
            if (!time.isEmpty()) drawTextTopLeft(p, int(W) - 6 * int(time.size()), 1, time);
        }
        drawTextTopLeft(p, 2, 1, label);
    }
    if (zoom != 1.0) drawTextTopLeft(p, 2, int(H) - 30, formatNumber("Zoom x %3.2f", zoom));

    if (v.axes && g > 0) {
        // Reference axes through the force platform's origin, graduated in millimetres: lines and ticks
        // with the two-pixel slot-22 pen, numbers in the text colour.
        const QPen axesPen = halvesPen;
        const QColor textColour = ctx.colour(kSlotText);
        auto number = [&](int x, int y, int value) {
            p.setPen(textColour);
            drawTextTopLeft(p, x, y, QString::number(value));
            p.setPen(axesPen);
        };
        p.setPen(axesPen);
        const double xa = (W / 2 - panX) * zoom;
        const double ya = (oy - H * v.offsetY / wmm - panY) * zoom;
        p.drawLine(px(xa), 0, px(xa), int(H));
        p.drawLine(0, px(ya), int(W), px(ya));
        int from, to;
        gridRange(-W / 2 - panX, W / 2 + panX, from, to);
        for (int k = from; k <= to; ++k) {
            const int x = px((k * g + W / 2 - panX) * zoom);
            if (!(x > 20 && x < W - 20)) continue;
            p.drawLine(x, px(ya), x, px(ya) + 5);
            number(x - 10, px(ya) + 10, f * k);
        }
        gridRange(-ya - H / 2 - panY, H / 2 + ya + panY, from, to);
        for (int k = from; k <= to; ++k) {
            const int y = px((oy - H * v.offsetY / wmm + k * g - panY) * zoom);
            if (!(y > 20 && y < H - 20) || k == 0) continue;
            p.drawLine(px(xa) - 5, y, px(xa), y);
            number(px(xa) - 25, y - 5, -f * k);
        }
    }
    if (v.target && zoom == 1.0) {
        const QColor red(255, 0, 0);
        p.setPen(QPen(red, 0));
        p.setBrush(red);
        const double cx = (W / 2 - panX) * zoom, cy = (W * 49 / wmm - panY) * zoom;
        // The disc covers (left, top) up to, not including, (right, bottom); an outlined QRect ellipse
        // reaches one pixel past its width and height.
        const int left = px(cx - 3), top = px(cy - 3), right = px(cx + 6), bottom = px(cy + 6);
        p.drawEllipse(QRect(left, top, right - left - 1, bottom - top - 1));
    }
    if (v.ellipse) drawForceEllipse(p, m, n, forceScreen);
    p.restore();
}

} // namespace pelta::engine
