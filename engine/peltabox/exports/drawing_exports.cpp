// The drawing target.  Only the window and the rectangle are kept here; painting belongs to the drawing
// layer, which reads the same session state.
#include "export_guard.h"

#include <peltabox/peltabox.h>
#include <session/engine_session.h>

#include <QCoreApplication>

using namespace pelta::engine;

extern "C" {

PB_EXPORT void PBInitDraw(PBWindow window, int16_t top, int16_t left, int16_t bottom, int16_t right) {
    guardedVoid("PBInitDraw", [&] {
        if (QCoreApplication::closingDown()) return;
        EngineSession& s = session();
        s.drawingWindow = window;
        s.drawingRect = {left, top, right, bottom};
        s.drawingInitialised = true;
    });
}

} // extern "C"
