// The four curves of each zone of one foot over the images of a step: force, surface, mean and peak
// pressure, read from the engine's results over the zone's sensors.
#pragma once

#include "zone_layout.h"

#include <QColor>
#include <QList>
#include <QSize>
#include <QString>

#include <array>

namespace pelta {
class EngineApi;
}

namespace pelta::zones {

// Pressure units of the engine: 0 g/cm², 1 kPa, 2 psi.
// The force in newtons on `surface` cm² at a mean pressure in `unit`: the pressure is first taken back to
// g/cm² (grams of body weight per cm²), so that 10 cm² at 1000 g/cm² give 98.07 N in every unit.
double zoneForce(double surface, double meanPressure, int unit);
// The label of a pressure unit as the charts' titles show it.
QString pressureUnitLabel(int unit);

struct ZoneCurve {
    int rectangle = 0;  // 1 … 7
    int zoneNumber = 0; // the number written on the footprint (mirrored on the left foot)
    QColor colour;
    QList<double> force, surface, meanPressure, peakPressure; // one point per image of the foot
};

struct FootCurves {
    int result = 0; // images of the foot, or the engine's load error (< 0)
    std::array<ZoneCurve, ZoneLayout::kZones> zones;
};

// The curves of the seven zones of `layout`, drawn over a `panel` showing a `columns` × `rows` image of
// measurement `id`.  `unit` is the engine's pressure unit.
FootCurves computeFootCurves(EngineApi& engine, int id, const ZoneLayout& layout, QSize panel, int columns,
                             int rows, int unit);

} // namespace pelta::zones
