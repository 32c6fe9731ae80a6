/*
 * Formats the trace window's numbers: the trace parameters of a computed result, one image's
 * centre of pressure in centimetres, and an image's time in milliseconds. Any value that is not
 * finite becomes an empty text.
 */
#include "trace_fields.h"

#include "translation/number_text.h"

#include <algorithm>
#include <cmath>

namespace pelta::engine::trace {

QString parameterText(double value) {
    if (!std::isfinite(value)) return {};
    // The printf text is cut to its first 10 characters before shownDecimals gets it.
    return shownDecimals(QString::asprintf("%3.1f", value).left(10));
}

TraceFieldTexts traceFieldTexts(const TResultPosturo& r) {
    TraceFieldTexts t;
    t.length = parameterText(r.PathLength);
    t.surface = parameterText(r.SurfaceColumns);
    t.lengthPerSurface =
        r.SurfaceColumns == 0 ? QStringLiteral("#") : parameterText(r.PathLength / r.SurfaceColumns);
    t.meanSpeed = parameterText(r.MeanSpeed);
    t.lateralSpeed = parameterText(r.MeanSpeedX);
    t.anteriorSpeed = parameterText(r.MeanSpeedY);
    t.lateralDeviation = parameterText(r.DeviationX);
    t.anteriorDeviation = parameterText(r.DeviationY);
    t.meanX = parameterText(r.MeanX);
    t.meanY = parameterText(r.MeanY);
    t.firstX = parameterText(r.FirstX);
    t.firstY = parameterText(r.FirstY);
    return t;
}

QString centreText(const TAcqui& m, int index, bool xAxis, double lengthFactor) {
    // An index outside Results gives an empty text, and so does an invalid centre.
    if (index < 0 || static_cast<size_t>(index) >= m.Results.size()) return {};
    const TResultPoint& cg = m.Results[static_cast<size_t>(index)].CG;
    if (!cg.Valid) return {};
    // The plate converts the chosen axis's sensor coordinate to centimetres, and the length factor
    // is applied after that.
    const double cm = xAxis ? m.Plate.xToCm(cg.X) : m.Plate.yToCm(cg.Y);
    const double v = cm * lengthFactor;
    if (!std::isfinite(v)) return {};
    return shownDecimals(QString::asprintf("%2.1f", v));
}

int imageTimeMs(const TAcqui& m, int image) {
    if (m.Kind == kStatic || !(m.Rate > 0)) return 0;
    // Dynamic measurements limit the image to N/2 and the others to N; at rate 50, image 7 gives
    // 20 × 7 = 140 ms.
    const int limit = m.Kind == kDynamic ? m.NbImages / 2 : m.NbImages;
    const int n = std::clamp(image, 0, limit);
    return static_cast<int>(std::nearbyint(1000.0 / static_cast<double>(m.Rate) * n));
}

} // namespace pelta::engine::trace
