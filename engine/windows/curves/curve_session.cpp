/*
 * Adapts engine session state for the curve windows: unit factors and formats, colour slots, and
 * the saving of a measurement's time marks.
 */
#include "curve_session.h"

#include <drawing_settings.h>
#include <session/engine_session.h>
#include <store/table.h>

namespace pelta::engine::windows {

curves::CurveUnits sessionCurveUnits() {
    const Units& u = session().units;
    curves::CurveUnits c;
    c.surfaceFactor = u.surfaceUnitFactor;
    c.pressureFactor = u.pressureUnitFactor;
    c.lengthFactor = u.lengthUnitFactor;
    // Formats are copied only when set, so empty session formats keep CurveUnits' defaults, while
    // the factors are always copied.
    if (!u.surfaceFormat.isEmpty()) c.surfaceFormat = u.surfaceFormat;
    if (!u.pressureFormat.isEmpty()) c.pressureFormat = u.pressureFormat;
    if (!u.pathFieldFormat.isEmpty()) c.speedFormat = u.pathFieldFormat;
    return c;
}

QColor sessionColour(int slot) {
    return drawingSettings(session()).colours.color(slot);
}

void storeTimeMarks(TAcqui& m) {
    EngineSession& s = session();
    // Copies the marks into the session's current measurement only when `m` is a separate object
    // holding the same record. Saving still needs a non-negative id, a data-table source and an
    // open table.
    if (&m != &s.current && s.current.holdsRecord(m.Id)) {
        s.current.Times = m.Times;
        s.current.LeftTimes = m.LeftTimes;
        s.current.RightTimes = m.RightTimes;
    }
    if (m.Id < 0 || m.IdSource != IdTable::Data || !s.dataTable() || !s.dataTable()->isOpen()) return;
    m.saveTimes(*s.dataTable());
}

} // namespace pelta::engine::windows
