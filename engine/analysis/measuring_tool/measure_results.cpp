/*
 * Turns points picked on a ToolFrame into a length, an angle, an ellipse area or a zone's results,
 * each with a text in the settings' units and formats. zoneResult computes the zone's region on
 * the current image, and counts the images of the foot's half in which the zone is loaded to give
 * a contact time.
 */
#include "measure_results.h"

#include "fixed_format.h"

#include <QCoreApplication>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace pelta::engine {

namespace {
// std::nearbyint rounds halves to even under the default rounding mode: 2.5 gives 2 and 3.5 gives
// 4.
int roundEven(double v) {
    return static_cast<int>(std::nearbyint(v));
}
} // namespace

double measuredLength(const ToolFrame& f, QPoint p1, QPoint p2, const Units& u) {
    const double dx = (f.sensorX(p1.x()) - f.sensorX(p2.x())) * f.pitchX;
    const double dy = (f.sensorY(p1.y()) - f.sensorY(p2.y())) * f.pitchY;
    // Sensor distances scaled by the pitches. Spans of 3 and 4 sensors at pitch 5 give 25, then
    // 2.5 after ×0.1, before the unit factor.
    return std::sqrt(dx * dx + dy * dy) * u.lengthUnitFactor * 0.1;
}

QString lengthText(const ToolFrame& f, QPoint p1, QPoint p2, const Units& u) {
    return formatFixed(QStringLiteral("%6.1f "), measuredLength(f, p1, p2, u)) + u.distanceLabel;
}

// The angle at p2 between the arms towards p1 and p3, in screen points. It has no value when
// either arm has zero length.
std::optional<double> measuredAngle(QPoint p1, QPoint p2, QPoint p3) {
    const double ux = p1.x() - p2.x(), uy = p1.y() - p2.y();
    const double vx = p3.x() - p2.x(), vy = p3.y() - p2.y();
    const double norms = std::hypot(ux, uy) * std::hypot(vx, vy);
    if (norms == 0) return std::nullopt;
    const double c = std::clamp((ux * vx + uy * vy) / norms, -1.0, 1.0);
    // A cosine within 1e-5 of 0 is reported as exactly 90°.
    if (std::abs(c) <= 1e-5) return 90.0;
    // arccos equals the arc tangent of sin / cos moved into 0 … 180, without its sign trouble at −1.
    return std::acos(c) * 180.0 / std::numbers::pi;
}

QString angleText(QPoint p1, QPoint p2, QPoint p3) {
    const auto a = measuredAngle(p1, p2, p3);
    if (!a) return {};
    return formatFixed(QStringLiteral("%2.1f"), *a) + QChar(0x00B0);
}

// The ellipse inscribed in the rectangle of the two points. Sensor spans of 8 and 4 give semi-axes
// 4 and 2, so 8π ≈ 25.1 cells before the pitch and unit scaling.
double measuredArea(const ToolFrame& f, QPoint p1, QPoint p2, const Units& u) {
    const double a = std::abs(f.sensorX(p1.x()) - f.sensorX(p2.x())) / 2;
    const double b = std::abs(f.sensorY(p1.y()) - f.sensorY(p2.y())) / 2;
    const double cells = std::numbers::pi * a * b;
    return cells * f.pitchX * f.pitchY * 0.01 * u.surfaceUnitFactor;
}

QString areaText(const ToolFrame& f, QPoint p1, QPoint p2, const Units& u) {
    return formatFixed(QStringLiteral("%6.2f "), measuredArea(f, p1, p2, u)) + u.surfaceLabel;
}

// The corner is taken from the smaller screen coordinates; the sizes are differences of sensor
// indices, so a drag within one column gives 0 columns.
SensorRect zoneRect(const ToolFrame& f, QPoint p1, QPoint p2) {
    SensorRect r;
    r.column = f.sensorColumn(std::min(p1.x(), p2.x()));
    r.row = f.sensorRow(std::min(p1.y(), p2.y()));
    r.columns = std::abs(f.sensorColumn(p2.x()) - f.sensorColumn(p1.x()));
    r.rows = std::abs(f.sensorRow(p2.y()) - f.sensorRow(p1.y()));
    return r;
}

namespace {

// Images of the recording whose rectangle holds at least one loaded sensor.
int loadedImages(const TAcqui& m, SensorRect rect) {
    // Static recordings count no images. A dynamic recording counts only its foot's half, split as
    // in dynamicFoot, and other kinds count every image.
    if (m.Kind == kStatic) return 0;
    int first = 0, last = m.NbImages - 1;
    if (m.Kind == kDynamic) {
        const int h = m.NbImages / 2;
        if (m.Foot == 1)
            last = h - 1;
        else
            first = h;
    }
    TResults region(m);
    int count = 0;
    for (int k = first; k <= last; ++k) {
        region.computeRegion(k, rect);
        // An image counts as loaded when the region's surface is above 0.
        if (region.Surface > 0) ++count;
    }
    return count;
}

} // namespace

ZoneResult zoneResult(const TAcqui& m, const ToolFrame& f, QPoint p1, QPoint p2, const Units& u) {
    ZoneResult z;
    z.rect = zoneRect(f, p1, p2);
    const QString surf = QCoreApplication::translate("MeasureTool", "Surf."),
                  pmax = QCoreApplication::translate("MeasureTool", "P.Max."),
                  pmoy = QCoreApplication::translate("MeasureTool", "P.Moy."),
                  time = QCoreApplication::translate("MeasureTool", "Temps");
    const QString ms = QStringLiteral("ms"), cr = QStringLiteral("\r"), crlf = QStringLiteral("\r\n");
    TResults region(m);
    const int k = m.CurrentImage;
    region.computeRegion(k, z.rect);
    if (region.Valid) {
        // MaxTotal is raised to at least 1 to avoid a division by zero. When the current image has
        // no result entry, the factor is 0 and the peak becomes 0.
        const double maxTotal = std::max<int32_t>(m.MaxTotal, 1);
        const float factor = static_cast<size_t>(k) < m.Results.size()
                                 ? m.Results[static_cast<size_t>(k)].PressureFactor
                                 : 0.0f;
        z.valid = true;
        z.surface = region.Surface * static_cast<double>(u.surfaceUnitFactor);
        z.peak = region.PeakValue * static_cast<double>(factor) / maxTotal * u.pressureUnitFactor;
        z.mean = region.PMoy / maxTotal * u.pressureUnitFactor;
        // Example: 30 loaded images at 100 Hz give 300 ms.
        z.contactMs = m.Rate > 0 ? loadedImages(m, z.rect) * 1000.0 / m.Rate : 0.0;
        z.text = surf + QLatin1Char(' ') + formatFixed(u.surfaceFormat, z.surface) + QLatin1Char(' ') +
                 u.surfaceLabel + crlf + pmax + QLatin1Char(' ') + formatFixed(u.pressureFormat, z.peak) +
                 QLatin1Char(' ') + u.pressureLabel + cr + pmoy + QLatin1Char(' ') +
                 formatFixed(u.pressureFormat, z.mean) + QLatin1Char(' ') + u.pressureLabel + cr + time +
                 formatFixed(QStringLiteral(" %5.0f "), z.contactMs) + ms;
    } else {
        // An invalid region keeps the labels and units with blanks in place of the values.
        const QString gap = QStringLiteral("  ");
        z.text = surf + gap + u.surfaceLabel + cr + pmax + gap + u.pressureLabel + cr + pmoy + gap +
                 u.pressureLabel + cr + time + gap + ms;
    }
    return z;
}

QString zoneListText(const ToolFrame& f, QPoint p1, QPoint p2) {
    // Sensor coordinates rounded half to even; p2's pair is written before p1's.
    auto n = [](double v) { return QString::number(roundEven(v)); };
    return QStringLiteral("Zone/(") + n(f.sensorX(p2.x())) + QLatin1Char('/') + n(f.sensorY(p2.y())) +
           QStringLiteral("),(") + n(f.sensorX(p1.x())) + QLatin1Char('/') + n(f.sensorY(p1.y())) +
           QLatin1Char(')');
}

} // namespace pelta::engine
