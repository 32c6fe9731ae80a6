// The posture windows' exports: the spectrum window, the stabilogram window (shown, or hidden for its
// saves) and the comparison of two posture measurements.
#include "posture_comparison_window.h"
#include "spectrum_window.h"
#include "stabilogram_window.h"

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

bool widgetsReady() {
    ensureApplication();
    return qobject_cast<QApplication*>(QCoreApplication::instance()) != nullptr;
}

QString text(const char* s) {
    return s ? QString::fromUtf8(s) : QString();
}

// True while the window under `number` runs its modal loop (shown by an export that has not returned yet): a
// handler running meanwhile (the host's printing) must not replace or delete it.
bool inModalLoop(int number) {
    auto* d = qobject_cast<QDialog*>(WindowRegistry::instance().get(number));
    return d && d->isModal() && d->isVisible();
}

// A window is shown modally only for a host that shows windows itself; for another host it is shown
// without a modal loop and stays open (in the registry) until it is closed.  Returns true when the window
// was released here.
bool present(QDialog* w, int number, bool maximised) {
    w->setAttribute(Qt::WA_DeleteOnClose);
    if (w->isMinimized()) w->showNormal();
    if (maximised) w->setWindowState(w->windowState() | Qt::WindowMaximized);
    if (session().hostWindow()) {
        w->exec();
        WindowRegistry::instance().remove(number);
        return true;
    }
    w->show();
    return false;
}

} // namespace

static_assert(same(PB_WINDOW_STABILOGRAM, kWindowStabilogram));
static_assert(same(PB_WINDOW_SPECTRUM, kWindowSpectrum));

extern "C" {

PB_EXPORT void PBGraphFFT(const char* caption) {
    guardedVoid("PBGraphFFT", [&] {
        if (!widgetsReady()) return;
        const TAcqui& current = session().current;
        if (!current.Loaded || current.Kind != kPosture) return;
        if (inModalLoop(kWindowSpectrum)) {
            logLine(QStringLiteral("PBGraphFFT : the spectrum window is already open"));
            return;
        }
        auto* w = new TfmFFT(text(caption));
        WindowRegistry::instance().put(kWindowSpectrum, w);
        if (!w->setMeasurement(current)) {
            WindowRegistry::instance().remove(kWindowSpectrum);
            return;
        }
        present(w, kWindowSpectrum, true);
    });
}

PB_EXPORT int32_t PBGraphFFTSaveToFile(uint8_t chart, const char* file, int32_t, int32_t, int32_t width,
                                       int32_t height, uint8_t metafile) {
    return guarded("PBGraphFFTSaveToFile", 0, [&] {
        auto* w = WindowRegistry::instance().find<TfmFFT>(kWindowSpectrum);
        if (!w || !file || !*file) return 0;
        return w->saveChart(chart, text(file), width, height, metafile != 0) ? 1 : 0;
    });
}

PB_EXPORT int32_t PBStabilo(const char* caption, int32_t id, uint8_t show) {
    return guarded("PBStabilo", -1, [&] {
        if (!widgetsReady()) return -1;
        if (inModalLoop(kWindowStabilogram)) {
            logLine(QStringLiteral("PBStabilo : the stabilogram window is already open"));
            return -1;
        }
        auto* w = new TfmStabilo;
        if (w->load(id) < 0) {
            delete w;
            return -1;
        }
        w->setWindowTitle(text(caption));
        WindowRegistry::instance().put(kWindowStabilogram, w);
        if (w->curves().anteroPosterior.isEmpty() && w->curves().lateral.isEmpty()) return 1;
        if (show) present(w, kWindowStabilogram, false);
        return 1;
    });
}

PB_EXPORT int32_t PBStabiloSaveToFile(uint8_t chart, const char* file, int32_t, int32_t, int32_t width,
                                      int32_t height, uint8_t metafile) {
    return guarded("PBStabiloSaveToFile", 0, [&] {
        auto* w = WindowRegistry::instance().find<TfmStabilo>(kWindowStabilogram);
        if (!w || !file || !*file) return 0;
        return w->saveChart(chart, text(file), width, height, metafile != 0) ? 1 : 0;
    });
}

PB_EXPORT void PBStabiloClose(void) {
    guardedVoid("PBStabiloClose", [&] {
        // A window in its modal loop is closed: the export that showed it releases it when the loop ends.
        if (inModalLoop(kWindowStabilogram))
            WindowRegistry::instance().get(kWindowStabilogram)->close();
        else
            WindowRegistry::instance().remove(kWindowStabilogram);
    });
}

PB_EXPORT int32_t PBPostComp(const char* caption1, const char* caption2, int32_t id1, int32_t id2) {
    return guarded("PBPostComp", -1, [&] {
        if (!widgetsReady()) return -1;
        if (inModalLoop(kWindowPostureComparison)) {
            logLine(QStringLiteral("PBPostComp : the comparison window is already open"));
            return -1;
        }
        auto* w = new TfmPostComp;
        if (w->load(id1, id2, text(caption1), text(caption2)) < 0) {
            delete w;
            return -1;
        }
        WindowRegistry::instance().put(kWindowPostureComparison, w);
        present(w, kWindowPostureComparison, false);
        return 1;
    });
}

} // extern "C"
