// What the curve windows take from the engine session: unit settings, curve colours and the storing of time
// marks.
#pragma once

#include <curves/dynamic_curves.h>

#include <QColor>

namespace pelta::engine::windows {

curves::CurveUnits sessionCurveUnits();
// Colour slot `slot` of the engine's colour settings.
QColor sessionColour(int slot);
// Stores the time marks of `m` in the measurement table (nothing when the table is closed or the record
// is gone), and copies them into the session's current measurement when it holds the same record.
void storeTimeMarks(TAcqui& m);

} // namespace pelta::engine::windows
