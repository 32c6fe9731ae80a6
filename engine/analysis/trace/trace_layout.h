// What a picture of the posture trace holds, in pixels of the trace area: the axis lines, the loaded
// sensors of the summary image and the three centre-of-pressure traces up to the current image.  The
// window paints it; tests recompute it.
#pragma once

#include "trace_view.h"

#include <record/acqui.h>

#include <QPoint>
#include <QPointF>
#include <QSize>
#include <QString>
#include <array>
#include <vector>

namespace pelta::engine::trace {

struct TraceOptions {
    bool lines = true;     // "Lignes": axes drawn and points joined
    bool sensors = true;   // "Capteurs": the loaded sensors of the summary image
    bool plateAxis = true; // "Axe plateforme": axes through the plate centre, else through the mean point
};

enum TraceKind : int { kTraceCG = 0, kTraceLeft = 1, kTraceRight = 2 };

struct TraceLayout {
    bool axes = false;           // the two dotted axis lines (only with "Lignes")
    int axisX = 0;               // the vertical line's x
    int axisY = 0;               // the horizontal line's y
    std::vector<QPoint> sensors; // cell centres of the summary image's loaded sensors
    // The valid points of images 0 … count − 1 of the whole-plate, left and right centres of pressure, in
    // image order.  With `joined` each point after the first is joined to the one before; otherwise each
    // is a single pixel.
    std::array<std::vector<QPoint>, 3> traces;
    bool joined = true;
};

// The mean point of the centre of pressure in sensor units, over the same images (and entries) as the
// trace parameters' MeanX / MeanY; (0, 0) for a measurement without results.
QPointF meanCentre(const TAcqui& m);

// The picture of images 0 … count − 1 (count limited to 0 … N) of `m` in an area of `area` pixels.  The
// axes cross at the plate centre, or at `mean` (sensor units, meanCentre()) without "Axe plateforme".
TraceLayout layoutTrace(const TAcqui& m, QSize area, const TraceView& view, const TraceOptions& options,
                        int count, QPointF mean);

// The zoom as the picture writes it after "Zoom X ": two decimals, at least two characters.
QString zoomNumber(double zoom);

} // namespace pelta::engine::trace
