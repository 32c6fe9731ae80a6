/*
 * Turns the engine's zone results into per-zone series. For each of the seven rectangles, the
 * layout's pixel rectangle becomes sensor rows and columns, and the engine is asked for that
 * block. Each returned image then adds one point to the force, surface, mean and peak curves.
 */
#include "zone_curves.h"

#include "engine_api.h"

namespace pelta::zones {

double zoneForce(double surface, double meanPressure, int unit) {
    // The engine gives pressures in g/cm² times the unit's factor (kPa 0.09807, psi 0.01422).
    constexpr double kNewtonsPerGram = 0.009807;
    double gramsPerCm2 = meanPressure;
    if (unit == 1)
        gramsPerCm2 = meanPressure / 0.09807;
    else if (unit == 2)
        gramsPerCm2 = meanPressure / 0.01422;
    return surface * gramsPerCm2 * kNewtonsPerGram;
}

QString pressureUnitLabel(int unit) {
    switch (unit) {
    case 1:
        return QStringLiteral("KPa");
    case 2:
        return QStringLiteral("psi");
    default:
        return QStringLiteral("g/cm²");
    }
}

FootCurves computeFootCurves(EngineApi& engine, int id, const ZoneLayout& layout, QSize panel, int columns,
                             int rows, int unit) {
    FootCurves out;
    const int foot = static_cast<int>(layout.foot());
    for (int i = 1; i <= ZoneLayout::kZones; ++i) {
        ZoneCurve& c = out.zones[static_cast<size_t>(i - 1)];
        c.rectangle = i;
        c.zoneNumber = layout.zoneNumber(i);
        c.colour = ZoneLayout::zoneColour(c.zoneNumber);
        const SensorRect r = layout.sensorRectangle(i, panel, columns, rows);
        QList<ZoneResult> results;
        const int n =
            engine.resultZone(id, foot, r.firstRow, r.firstColumn, r.rowCount, r.columnCount, &results);
        if (n < 0) {
            // An engine error stops the loop at once: result holds the error and the later zones
            // stay empty.
            out.result = n;
            return out;
        }
        // Overwritten for each zone, so it ends as the last zone's image count.
        out.result = static_cast<int>(results.size());
        for (const ZoneResult& v : results) {
            c.force << zoneForce(v.surface, v.meanPressure, unit);
            c.surface << v.surface;
            c.meanPressure << v.meanPressure;
            c.peakPressure << v.peakPressure;
        }
    }
    return out;
}

} // namespace pelta::zones
