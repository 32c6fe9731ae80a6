// The measuring-tool exports, and the creation of its window at every engine start.
#include "tool_window.h"

#include "../../peltabox/exports/export_guard.h"
#include <drawing_settings.h>
#include <peltabox/peltabox.h>
#include <session/application.h>
#include <session/engine_session.h>
#include <window_numbers.h>
#include <window_registry.h>

#include <QApplication>

using namespace pelta::engine;
using namespace pelta::engine::windows;

namespace {

TfmToolMes* toolWindow() {
    return WindowRegistry::instance().find<TfmToolMes>(kWindowMeasuringTool);
}

// Marker items of the pictures take their icon from the tool window of the session.
void installMarkerIcons() {
    drawingSettings(session()).state.markerIcons = [](int icon) {
        const TfmToolMes* w = toolWindow();
        return w ? w->markerImage(icon) : QImage();
    };
}

// Host coordinates arrive as 16-bit values; they are signed, so a pointer left of or above the window
// stays a small negative number.
QPoint hostPoint(int32_t x, int32_t y) {
    return {static_cast<int16_t>(x), static_cast<int16_t>(y)};
}

// Every start creates the tool window (hidden) when the host runs a widgets application.
struct ToolStartUp {
    ToolStartUp() {
        WindowRegistry::instance().addStartUp([](uint32_t) {
            if (!qobject_cast<QApplication*>(QCoreApplication::instance())) return;
            WindowRegistry::instance().put(kWindowMeasuringTool, new TfmToolMes);
            installMarkerIcons();
        });
    }
};
const ToolStartUp toolStartUp;

} // namespace

extern "C" {

PB_EXPORT void PBMesureInit(PBWindow host, uint32_t /*colour*/) {
    guardedVoid("PBMesureInit", [&] {
        if (TfmToolMes* w = toolWindow()) {
            w->init(static_cast<QWidget*>(host));
            installMarkerIcons();
        }
    });
}

PB_EXPORT void PBMesureShow(int32_t fresh) {
    guardedVoid("PBMesureShow", [&] {
        if (TfmToolMes* w = toolWindow()) w->showTool(fresh != 0);
    });
}

PB_EXPORT void PBMesureHide(void) {
    guardedVoid("PBMesureHide", [&] {
        if (TfmToolMes* w = toolWindow()) w->hideTool();
    });
}

PB_EXPORT void PBMesureClear(void) {
    guardedVoid("PBMesureClear", [&] {
        if (TfmToolMes* w = toolWindow()) w->clearAll(true);
    });
}

PB_EXPORT uint16_t PBMesureSet(int32_t x, int32_t y) {
    return guarded("PBMesureSet", uint16_t{0}, [&] {
        TfmToolMes* w = toolWindow();
        return static_cast<uint16_t>(w ? w->setPoint(hostPoint(x, y)) : 0);
    });
}

PB_EXPORT void PBMesureMove(int32_t x, int32_t y) {
    guardedVoid("PBMesureMove", [&] {
        if (TfmToolMes* w = toolWindow()) w->movePointer(hostPoint(x, y));
    });
}

} // extern "C"
