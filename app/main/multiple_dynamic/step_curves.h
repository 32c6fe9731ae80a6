// The curves of the multiple dynamic window: one per held step, of the kind chosen, in the colour of the
// step's rank within its foot.
#pragma once

#include "engine_api.h"

#include <QColor>
#include <QList>
#include <QPointF>
#include <QString>

namespace pelta {

enum class StepCurveKind { Force, Surface, PeakPressure, MeanPressure };

// The force of one image in newtons: surface (cm²) × mean pressure brought to kPa × 0.1. `unit` is the
// engine's pressure unit (0 g/cm², 1 kPa, 2 psi).
double stepForce(const ZoneResult& value, int unit);
// One point per image (x the image number from 1).
QList<QPointF> stepCurve(const QList<ZoneResult>& values, StepCurveKind kind, int unit);
// The colour of the step of rank `rank` (0-7) of a foot.
QColor stepRankColour(int rank);
// The label of the engine's pressure unit.
QString stepPressureUnitLabel(int unit);

} // namespace pelta
