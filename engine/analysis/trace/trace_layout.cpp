/*
 * Computes, without painting, the pixel geometry of a posture-trace picture: the axis positions,
 * the loaded sensor cells of the summary image and the three centre-of-pressure traces, all placed
 * through one TraceMapping. meanCentre supplies the point the axes cross at when the plate axis is
 * off, and zoomNumber formats the zoom for the caption.
 */
#include "trace_layout.h"

#include "translation/number_text.h"
#include <algorithm>
#include <cmath>

namespace pelta::engine::trace {

QPointF meanCentre(const TAcqui& m) {
    // Only images present in both NbImages and Results are counted, so a shorter Results is never
    // read past its end.
    const size_t n = std::min<size_t>(m.NbImages, m.Results.size());
    if (n == 0) return {};
    double sx = 0, sy = 0;
    for (size_t i = 0; i < n; ++i) {
        // Every counted entry's CG enters the sums, whatever its Valid flag.
        sx += m.Results[i].CG.X;
        sy += m.Results[i].CG.Y;
    }
    return {sx / static_cast<double>(n), sy / static_cast<double>(n)};
}

TraceLayout layoutTrace(const TAcqui& m, QSize area, const TraceView& view, const TraceOptions& options,
                        int count, QPointF mean) {
    TraceLayout out;
    const int C = m.Plate.columns, R = m.Plate.rows;
    // Without sensors or with an empty area, the layout keeps its defaults: no axes, no sensors
    // and empty traces.
    if (C <= 0 || R <= 0 || area.isEmpty()) return out;
    const TraceMapping map(area, C, R, view);
    out.joined = options.lines;

    if (options.lines) {
        out.axes = true;
        if (options.plateAxis) {
            // Through the plate centre: the middle of the area.
            out.axisX = roundPixel(view.zoom * (area.width() / 2.0 - view.panX));
            out.axisY = roundPixel(view.zoom * (area.height() / 2.0 - view.panY));
        } else {
            // Through the mean point, wherever the sensors' pitch puts it.
            const QPoint centre = map.toPixel(mean.x(), mean.y());
            out.axisX = centre.x();
            out.axisY = centre.y();
        }
    }

    if (options.sensors) {
        // The summary image is image NbImages, the one after the recorded images.
        const uint8_t* summary = m.image(m.NbImages);
        const size_t sensors = static_cast<size_t>(C) * static_cast<size_t>(R);
        // A missing summary, or a DimImage below C × R, leaves the sensor list empty.
        if (summary && sensors <= m.DimImage) {
            for (int r = 0; r < R; ++r)
                for (int c = 0; c < C; ++c)
                    if (summary[static_cast<size_t>(r) * C + c] > m.Threshold)
                        out.sensors.push_back(map.toPixel(c, r));
        }
    }

    // count is limited to 0 … NbImages and then to the size of Results.
    const size_t last =
        std::min<size_t>(static_cast<size_t>(std::clamp(count, 0, int{m.NbImages})), m.Results.size());
    for (int kind = 0; kind < 3; ++kind) {
        std::vector<QPoint>& trace = out.traces[static_cast<size_t>(kind)];
        for (size_t i = 0; i < last; ++i) {
            const ResultFields& r = m.Results[i];
            const TResultPoint& p = kind == kTraceCG ? r.CG : kind == kTraceLeft ? r.CGLeft : r.CGRight;
            // Invalid and non-finite points are dropped, so the three traces can differ in length,
            // and a point's position in its trace need not match its image number.
            if (p.Valid && std::isfinite(p.X) && std::isfinite(p.Y)) trace.push_back(map.toPixel(p.X, p.Y));
        }
    }
    return out;
}

QString zoomNumber(double zoom) {
    // A non-finite zoom is written as 1.
    if (!std::isfinite(zoom)) zoom = 1.0;
    return shownDecimals(QString::asprintf("%2.2f", zoom));
}

} // namespace pelta::engine::trace
