// What the curve windows take from the engine session: unit settings, curve colours, the print request and
// the storing of time marks.
#pragma once

#include <curves/dynamic_curves.h>

#include <QColor>

namespace pelta::engine::windows {

curves::CurveUnits sessionCurveUnits();
// Colour slot `slot` of the engine's colour settings.
QColor sessionColour(int slot);
// Sends the host the print request of a curve window (kind in the low byte, `detail` in bits 8-15) and
// returns once it was handled; false without a host window.
bool sendCurvePrintRequest(int kind, int detail, qint64 argument);
// Stores the time marks of `m` in the measurement table (nothing when the table is closed or the record
// is gone), and copies them into the session's current measurement when it holds the same record.
void storeTimeMarks(TAcqui& m);

} // namespace pelta::engine::windows
