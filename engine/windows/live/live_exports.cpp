// The live view exports: the trace, the electro-stabilogram and the maintenance grid, each modal.
#include "electro_window.h"
#include "live_trace_window.h"
#include "sensor_grid_window.h"

#include "../../peltabox/exports/export_guard.h"
#include <acquisition.h>
#include <peltabox/peltabox.h>
#include <session/application.h>
#include <session/engine_session.h>
#include <window_registry.h>

#include <QApplication>

using namespace pelta::engine;
using namespace pelta::engine::windows;

namespace {

// Registry numbers of the live views (the engine's own windows; the host never names them).
constexpr int kWindowLiveTrace = 110;
constexpr int kWindowElectro = 111;
constexpr int kWindowSensorGrid = 112;

bool widgetsAvailable() {
    ensureApplication();
    return qobject_cast<QApplication*>(QCoreApplication::instance()) != nullptr;
}

// The plate is taken by a run, the continuous reading or a live view already open.
bool plateBusy() {
    const acquisition::Acquisition& a = acquisition::Acquisition::instance();
    WindowRegistry& r = WindowRegistry::instance();
    return !a.flags.stopRequested || !session().idle() || a.continuousRunning() || a.liveViewRunning() ||
           r.get(kWindowLiveTrace) || r.get(kWindowElectro) || r.get(kWindowSensorGrid);
}

// Shows `window` modally under `number` and returns its result; the window is gone afterwards.
int32_t runModal(int number, QDialog* window) {
    WindowRegistry& registry = WindowRegistry::instance();
    registry.put(number, window);
    const int result = window->exec();
    registry.remove(number);
    return result;
}

} // namespace

extern "C" {

PB_EXPORT int32_t PBLive(void) {
    return guarded("PBLive", -1, []() -> int32_t {
        if (!widgetsAvailable()) return PB_LIVE_NO_WINDOW;
        if (plateBusy()) return PB_LIVE_BUSY;
        return runModal(kWindowLiveTrace, new TfmLive);
    });
}

PB_EXPORT int32_t PBElectroPosturo(int16_t points) {
    return guarded("PBElectroPosturo", -1, [&]() -> int32_t {
        if (!widgetsAvailable()) return PB_LIVE_NO_WINDOW;
        if (plateBusy()) return PB_LIVE_BUSY;
        return runModal(kWindowElectro, new TfmElectro(points));
    });
}

PB_EXPORT int32_t PBSavWizard(void) {
    return guarded("PBSavWizard", -1, []() -> int32_t {
        if (!widgetsAvailable()) return PB_LIVE_NO_WINDOW;
        if (plateBusy()) return PB_LIVE_BUSY;
        return runModal(kWindowSensorGrid, new TfmSelSensor);
    });
}

} // extern "C"
