// The texts of the trace window's fields: the trace parameters, the current image's centre of pressure,
// its time and number.  No text ever shows "inf" or "nan": a value that is not a finite number is empty.
#pragma once

#include <record/acqui.h>
#include <stabilometry/result_posturo.h>

#include <QString>

namespace pelta::engine::trace {

// The data panel: each parameter with one decimal, at least 3 and at most 10 characters.
struct TraceFieldTexts {
    QString length;            // PathLength
    QString surface;           // SurfaceColumns
    QString lengthPerSurface;  // PathLength / SurfaceColumns, "#" when the surface is 0
    QString meanSpeed;         // MeanSpeed
    QString lateralSpeed;      // MeanSpeedX
    QString anteriorSpeed;     // MeanSpeedY
    QString lateralDeviation;  // DeviationX
    QString anteriorDeviation; // DeviationY
    QString meanX, meanY;      // MeanX, MeanY
    QString firstX, firstY;    // FirstX, FirstY
};

// A parameter as the data panel writes it.
QString parameterText(double value);
TraceFieldTexts traceFieldTexts(const TResultPosturo& r);

// The centre of pressure of image `index` (0-based) in centimetres from the plate centre times the length
// factor, "%2.1f"; empty when the image has no valid centre.
QString centreText(const TAcqui& m, int index, bool xAxis, double lengthFactor);

// The time of image `image` (the number limited to 0 … N) in ms: round(1000 / rate × image), halves to
// even; 0 for a static measurement or without a rate.
int imageTimeMs(const TAcqui& m, int image);

} // namespace pelta::engine::trace
