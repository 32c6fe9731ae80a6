// The result texts of the measuring tool's kinds, from points in host-window pixels.
#pragma once
#include "tool_frame.h"

#include <record/acqui.h>
#include <results/results.h>
#include <settings/units.h>

#include <QPoint>
#include <QString>
#include <optional>

namespace pelta::engine {

// Length between two points in centimetres (times the length unit factor): each axis's sensor distance
// times that axis's pitch.
double measuredLength(const ToolFrame& f, QPoint p1, QPoint p2, const Units& u);
// "%6.1f " and the distance label.
QString lengthText(const ToolFrame& f, QPoint p1, QPoint p2, const Units& u);

// Angle at the vertex p2 between the arms to p1 and p3, in degrees 0 … 180; none when an arm has no length.
// The cosine is kept within −1 … 1, so collinear points give 0 or 180.
std::optional<double> measuredAngle(QPoint p1, QPoint p2, QPoint p3);
// "%2.1f" and "°"; empty when an arm has no length.
QString angleText(QPoint p1, QPoint p2, QPoint p3);

// Area of the ellipse inscribed in the box of two points, in cm² (sensor cells times the pitches) times the
// surface unit factor.
double measuredArea(const ToolFrame& f, QPoint p1, QPoint p2, const Units& u);
// "%6.2f " and the surface label.
QString areaText(const ToolFrame& f, QPoint p1, QPoint p2, const Units& u);

// The 1-based sensor rectangle between two corner points (snapped to the grid beforehand).
SensorRect zoneRect(const ToolFrame& f, QPoint p1, QPoint p2);

struct ZoneResult {
    SensorRect rect;
    bool valid = false;   // the rectangle carries a load
    double surface = 0;   // surface unit
    double peak = 0;      // pressure unit
    double mean = 0;      // pressure unit
    double contactMs = 0; // images of the recording in which the rectangle is loaded, in ms
    QString text;         // four lines (CR LF, CR, CR)
};
// The zone of image `m.CurrentImage` of `m`: its surface, peak and mean pressure and contact time (0 for a
// static measurement; a dynamic one counts the images of the foot `m.Foot` selects), with the texts in the
// units given.  A rectangle without load gives the labels without values.
ZoneResult zoneResult(const TAcqui& m, const ToolFrame& f, QPoint p1, QPoint p2, const Units& u);
// "Zone/(c2/r2),(c1/r1)" with the rounded sensor positions of points 2 and 1.
QString zoneListText(const ToolFrame& f, QPoint p1, QPoint p2);

} // namespace pelta::engine
