// The curve windows' exports: the comparison window (created by the start with the dynamic flag), the
// left/right window and the single-foot window.
#include "graph_dyn_lr_window.h"
#include "graph_dyn_sp_window.h"
#include "graph_dyn_window.h"

#include <export_guard.h>
#include <log/engine_log.h>
#include <peltabox/peltabox.h>
#include <session/application.h>
#include <session/engine_session.h>
#include <window_numbers.h>
#include <window_registry.h>

#include <QApplication>

using namespace pelta::engine;
using namespace pelta::engine::windows;

namespace {

// Widgets need a QApplication. A plain core application, or none, makes the widget windows refuse
// to open.
bool widgetsReady() {
    ensureApplication();
    return qobject_cast<QApplication*>(QCoreApplication::instance()) != nullptr;
}

// Null when the start-up callback did not create the comparison window.
TfmGraphDyn* comparisonWindow() {
    return WindowRegistry::instance().find<TfmGraphDyn>(kWindowDynamicCurves);
}

// Null pointers become an empty string, and other text is read as UTF-8.
QString text(const char* s) {
    return s ? QString::fromUtf8(s) : QString();
}

// A window is shown modally only for a host that shows windows itself.
void present(QDialog* w, bool modal, bool maximised) {
    // A minimised window is restored first. Maximising adds to the existing window state instead
    // of replacing it.
    if (w->isMinimized()) w->showNormal();
    if (maximised) w->setWindowState(w->windowState() | Qt::WindowMaximized);
    // exec blocks in a local event loop until the window closes. Without a host window, a modal
    // request falls back to a non-blocking show.
    if (modal && session().hostWindow())
        w->exec();
    else
        w->show();
}

// Registers a start-up callback that creates the comparison window, but only when the start flags
// include kFlagDynamic and a QApplication exists.
struct CurveStartUp {
    CurveStartUp() {
        WindowRegistry::instance().addStartUp([](uint32_t flags) {
            if (!(flags & kFlagDynamic) || !qobject_cast<QApplication*>(QCoreApplication::instance())) return;
            logLine(QStringLiteral("create form : GraphDyn"));
            WindowRegistry::instance().put(kWindowDynamicCurves, new TfmGraphDyn(flags));
        });
    }
};
// Building this namespace-scope object performs the registration during static initialisation.
const CurveStartUp curveStartUp;

} // namespace

// Compile-time check that the C-side window number and the internal registry id agree.
static_assert(same(PB_WINDOW_DYNAMIC_CURVES, kWindowDynamicCurves));

extern "C" {

// Any nonzero diagonal means true. The call does nothing when the comparison window does not
// exist.
PB_EXPORT void PBGraphDynInit(const char* title, uint8_t kind, uint8_t diagonal) {
    guardedVoid("PBGraphDynInit", [&] {
        if (TfmGraphDyn* w = comparisonWindow()) w->init(text(title), kind, diagonal != 0);
    });
}

// Returns -1 when there is no window, otherwise the window's own result for the legend.
PB_EXPORT int32_t PBGraphDynAdd(const char* legend, int32_t id) {
    return guarded("PBGraphDynAdd", -1, [&] {
        TfmGraphDyn* w = comparisonWindow();
        return w ? w->add(text(legend), id) : -1;
    });
}

// The count is taken from the first chart's curve count.
PB_EXPORT int32_t PBGraphDynCount(void) {
    return guarded("PBGraphDynCount", 0, [&] {
        TfmGraphDyn* w = comparisonWindow();
        return w ? w->leftChart()->curveCount() : 0;
    });
}

// Only indices 1 to 4 are accepted. When the window is missing, an empty string is copied, so the
// buffer is still written.
PB_EXPORT int32_t PBGraphDynGetLegend(char* buffer, int32_t capacity, int32_t index) {
    return guarded("PBGraphDynGetLegend", -1, [&] {
        if (index < 1 || index > 4) return -1; // the caller's string stays as it was
        TfmGraphDyn* w = comparisonWindow();
        return copyText(w ? w->legend(index) : QString(), buffer, capacity);
    });
}

// The two unnamed positions are ignored. Returns 1 on success, and 0 for a missing window, a null
// file or a failed save.
PB_EXPORT int32_t PBGraphDynSaveToFile(int32_t chart, const char* file, int32_t, int32_t, int32_t width,
                                       int32_t height, uint8_t metafile) {
    return guarded("PBGraphDynSaveToFile", 0, [&] {
        TfmGraphDyn* w = comparisonWindow();
        if (!w || !file) return 0;
        return w->saveChart(chart, text(file), width, height, metafile != 0) ? 1 : 0;
    });
}

// Shown only when the window holds curves, and always requested as modal.
PB_EXPORT void PBGraphDynShow(void) {
    guardedVoid("PBGraphDynShow", [&] {
        TfmGraphDyn* w = comparisonWindow();
        if (w && w->count() > 0) present(w, true, false);
    });
}

PB_EXPORT void PBGraphDynClose(void) {
    guardedVoid("PBGraphDynClose", [&] {
        if (TfmGraphDyn* w = comparisonWindow()) w->close();
    });
}

// Each call builds a new window. A window that fails to initialise is deleted and 0 is returned.
// Otherwise it is registered under the left/right id before being shown maximised.
PB_EXPORT int32_t PBGraphDynLR(int32_t id, int32_t image, uint8_t option, const char* title, uint8_t modal) {
    return guarded("PBGraphDynLR", 0, [&] {
        if (!widgetsReady()) return 0;
        auto* w = new TfmGraphDynLR(text(title), option);
        if (!w->initialise(id, image)) {
            delete w;
            return 0;
        }
        WindowRegistry::instance().put(kWindowCurvesLeftRight, w);
        present(w, modal != 0, true);
        return 1;
    });
}

PB_EXPORT int32_t PBGraphDynLRSaveToFile(int32_t chart, const char* file, int32_t, int32_t, int32_t width,
                                         int32_t height, uint8_t metafile) {
    return guarded("PBGraphDynLRSaveToFile", 0, [&] {
        auto* w = WindowRegistry::instance().find<TfmGraphDynLR>(kWindowCurvesLeftRight);
        if (!w || !file) return 0;
        return w->saveChart(chart, text(file), width, height, metafile != 0) ? 1 : 0;
    });
}

// Takes the left/right window out of the registry under its id.
PB_EXPORT void PBCloseGraphDynLR(void) {
    guardedVoid("PBCloseGraphDynLR", [&] { WindowRegistry::instance().remove(kWindowCurvesLeftRight); });
}

// The curve-select session flag is read when the window is created.
PB_EXPORT int32_t PBGraphDynSP(int32_t id, int32_t foot, const char* title, uint8_t modal) {
    return guarded("PBGraphDynSP", 0, [&] {
        if (!widgetsReady()) return 0;
        auto* w = new TfmGraphDynSP(text(title), session().flag(kFlagCurveSelect));
        if (!w->initialise(id, foot)) {
            delete w;
            return 0;
        }
        WindowRegistry::instance().put(kWindowCurvesSpeed, w);
        present(w, modal != 0, false);
        return 1;
    });
}

// Same contract as the left/right save, but the single-foot window has one chart, so no chart
// number is taken.
PB_EXPORT int32_t PBGraphDynSPSaveToFile(const char* file, int32_t, int32_t, int32_t width, int32_t height,
                                         uint8_t metafile) {
    return guarded("PBGraphDynSPSaveToFile", 0, [&] {
        auto* w = WindowRegistry::instance().find<TfmGraphDynSP>(kWindowCurvesSpeed);
        if (!w || !file) return 0;
        return w->saveChart(text(file), width, height, metafile != 0) ? 1 : 0;
    });
}

PB_EXPORT void PBGraphDynSPClose(void) {
    guardedVoid("PBGraphDynSPClose", [&] { WindowRegistry::instance().remove(kWindowCurvesSpeed); });
}

} // extern "C"
