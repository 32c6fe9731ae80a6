// The drawing target: the window and the rectangle that the pictures of the drawing layer go to.
#include "export_guard.h"

#include <peltabox/peltabox.h>
#include <drawing_service.h>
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
        setDrawingCanvas(false);
    });
}

} // extern "C"
