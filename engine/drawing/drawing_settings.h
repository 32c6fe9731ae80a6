#pragma once
#include "colour_table.h"
#include "drawing_state.h"

namespace pelta::engine {

class EngineSession;

// What the drawing exports keep between calls for one session: the colour table, the drawing state and
// whether the drawing target is a caller's QPainter (canvas) rather than a window.  The session holds it
// (EngineSession::drawing) and drops it when it is loaded again.
struct DrawingSettings {
    ColourTable colours;
    DrawingState state;
    bool canvas = false;
};

// The session's drawing settings, created with their defaults at the first use.
DrawingSettings& drawingSettings(EngineSession& session);

} // namespace pelta::engine
