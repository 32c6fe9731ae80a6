// The weight-distribution exports: the modal window and the saves of its pictures.
#include "distribution_window.h"

#include "../../peltabox/exports/export_guard.h"
#include <peltabox/peltabox.h>
#include <session/application.h>
#include <session/engine_session.h>
#include <window_numbers.h>
#include <window_registry.h>

#include <QApplication>

using namespace pelta::engine;
using namespace pelta::engine::windows;

namespace {

// Puts back the display options that the window switches off while it is open.
class DistributionOptionsScope {
public:
    // The constructor saves the three flags and then clears them. The destructor writes the saved
    // values back, so the options return to what they were on every way out of PBRepart's lambda,
    // including an exception unwinding the scope.
    explicit DistributionOptionsScope(DisplayOptions& o)
        : o_(o)
        , measures_(o.showMeasures)
        , gauge_(o.showLengthGauge)
        , positioner_(o.showPositioner) {
        o.showMeasures = o.showLengthGauge = o.showPositioner = false;
    }
    // Only the three flags are restored; any other option changed while the window was open stays
    // changed.
    ~DistributionOptionsScope() {
        o_.showMeasures = measures_;
        o_.showLengthGauge = gauge_;
        o_.showPositioner = positioner_;
    }
    DistributionOptionsScope(const DistributionOptionsScope&) = delete;
    DistributionOptionsScope& operator=(const DistributionOptionsScope&) = delete;

private:
    DisplayOptions& o_;
    bool measures_, gauge_, positioner_;
};

// Makes sure an application object exists, then reports whether it is a QApplication. A core-only
// application cannot show widgets, so PBRepart logs and returns PB_REPART_NO_WINDOW instead.
bool widgetsAvailable() {
    ensureApplication();
    return qobject_cast<QApplication*>(QCoreApplication::instance()) != nullptr;
}

} // namespace

extern "C" {

// Returns 1 after the window has closed, and 0 when a distribution window is already registered.
// Otherwise it returns PB_REPART_NO_WINDOW without widgets, or load's negative code (−1 or −5); −1
// is also the fallback value handed to guarded.
PB_EXPORT int32_t PBRepart(const char* caption, int32_t id, uint16_t image, uint8_t foot) {
    return guarded("PBRepart", -1, [&]() -> int32_t {
        if (!widgetsAvailable()) {
            logLine(QStringLiteral("PBRepart : no widgets application, no window shown"));
            return PB_REPART_NO_WINDOW;
        }
        EngineSession& s = session();
        // Created before the registry check, so even a refused second call clears and then
        // restores the flags.
        DistributionOptionsScope options(s.options);
        WindowRegistry& registry = WindowRegistry::instance();
        // The window is modal: a second one (from a handler running while it is open) is refused.
        if (registry.get(kWindowDistribution)) return 0;
        auto* window = new TfmRepart;
        // Registered before load and exec so that PBRepartSaveToFile, called while the dialog
        // runs, can find it. The entry is removed again on each return path below.
        registry.put(kWindowDistribution, window);
        window->setWindowTitle(caption ? QString::fromUtf8(caption) : QString());
        const int loaded = window->load(id, image, foot);
        if (loaded < 0) {
            registry.remove(kWindowDistribution);
            return loaded;
        }
        window->setWindowState(Qt::WindowMaximized);
        // exec runs its own event loop and returns only when the dialog is accepted or closed.
        window->exec();
        registry.remove(kWindowDistribution);
        return 1;
    });
}

// The four rectangle arguments are ignored. The result is 1 when the picture was written, or 0
// when no window is registered, the file name is null or empty, or savePicture fails.
PB_EXPORT int32_t PBRepartSaveToFile(uint8_t kind, int32_t /*left*/, int32_t /*top*/, int32_t /*right*/,
                                     int32_t /*bottom*/, const char* fileName, int32_t metafile) {
    return guarded("PBRepartSaveToFile", 0, [&] {
        auto* window = WindowRegistry::instance().find<TfmRepart>(kWindowDistribution);
        if (!window || !fileName || !*fileName) return 0;
        const bool ok = window->savePicture(kind, QString::fromUtf8(fileName), metafile != 0);
        // Only kinds 1 to 6 are logged on failure; savePicture rejects any other kind without
        // writing, and that case is not logged.
        if (!ok && kind >= 1 && kind <= 6)
            logLine(QStringLiteral("PBRepartSaveToFile : cannot write ") + QString::fromUtf8(fileName));
        return ok ? 1 : 0;
    });
}

} // extern "C"
