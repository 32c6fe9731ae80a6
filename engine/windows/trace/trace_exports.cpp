// The posture trace exports: the modal window, the hidden window of the reports and the save of its picture.
#include "trace_window.h"

#include "../../peltabox/exports/export_guard.h"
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

// The application is created first if needed, then it must be a QApplication. A core-only
// application cannot show the widget windows.
bool widgetsAvailable() {
    ensureApplication();
    return qobject_cast<QApplication*>(QCoreApplication::instance()) != nullptr;
}

// Returns the posture window registered under kWindowPostureTrace, or null when none is
// registered.
TfmPosturo* traceWindow() {
    return WindowRegistry::instance().find<TfmPosturo>(kWindowPostureTrace);
}

// A null caption becomes an empty title.
QString text(const char* s) {
    return s ? QString::fromUtf8(s) : QString();
}

} // namespace

// The exported window number and the engine's internal number must stay equal.
static_assert(same(PB_WINDOW_POSTURE_TRACE, kWindowPostureTrace));

extern "C" {

// Returns −1 when the measurement cannot be loaded, is not a posture, or the window refuses it.
// Returns PB_TRACE_NO_WINDOW without a widgets application, and 1 once the modal window is closed.
// The measurement is loaded before widgets are checked.
PB_EXPORT int32_t PBTracePost(const char* caption, int32_t id, uint8_t showData) {
    return guarded("PBTracePost", -1, [&]() -> int32_t {
        // The window loads its own copy: the engine's current measurement stays as it is.
        TAcqui m;
        if (session().loadPrivate(id, m) < 0 || m.Kind != kPosture) return -1;
        if (!widgetsAvailable()) {
            logLine(QStringLiteral("PBTracePost : no widgets application, no window shown"));
            return PB_TRACE_NO_WINDOW;
        }
        WindowRegistry& registry = WindowRegistry::instance();
        auto* window = new TfmPosturo;
        registry.put(kWindowPostureTrace, window); // replaces a hidden window of a report
        if (window->loadMeasurement(m) < 0) {
            registry.remove(kWindowPostureTrace);
            return -1;
        }
        window->showData(showData != 0);
        window->setWindowTitle(text(caption));
        window->setWindowState(Qt::WindowMaximized);
        // Blocks until the window is closed, then the registry drops it.
        window->exec();
        registry.remove(kWindowPostureTrace);
        return 1;
    });
}

// CLOSE returns 0 when no window is registered and 1 after removing it. CREATE leaves a hidden,
// registered window for the later picture save and returns −2 when loading fails. Any other mode
// returns −1.
PB_EXPORT int32_t PBManagePosturo(const char* caption, int32_t id, int32_t mode) {
    return guarded("PBManagePosturo", -1, [&]() -> int32_t {
        WindowRegistry& registry = WindowRegistry::instance();
        if (mode == PB_MANAGE_CLOSE) {
            if (!traceWindow()) return 0;
            registry.remove(kWindowPostureTrace);
            return 1;
        }
        if (mode != PB_MANAGE_CREATE) return -1;
        if (!widgetsAvailable()) {
            logLine(QStringLiteral("PBManagePosturo : no widgets application, no window created"));
            return PB_TRACE_NO_WINDOW;
        }
        auto* window = new TfmPosturo;
        registry.put(kWindowPostureTrace, window);
        if (window->load(id) < 0) {
            registry.remove(kWindowPostureTrace);
            return -2;
        }
        window->setWindowTitle(text(caption));
        window->showData(true);
        return 1;
    });
}

// The rectangle is ignored; the picture has the trace area's size and print colours. Returns 0
// when there is no window, no file name, or the file cannot be written.
PB_EXPORT int32_t PBTracePostSaveToFile(int32_t /*left*/, int32_t /*top*/, int32_t /*right*/,
                                        int32_t /*bottom*/, const char* fileName) {
    return guarded("PBTracePostSaveToFile", 0, [&] {
        TfmPosturo* window = traceWindow();
        if (!window || !fileName || !*fileName) return 0;
        const bool ok = window->saveTrace(QString::fromUtf8(fileName));
        if (!ok)
            logLine(QStringLiteral("PBTracePostSaveToFile : cannot write ") + QString::fromUtf8(fileName));
        return ok ? 1 : 0;
    });
}

} // extern "C"
