// The 3D exports: the modal window, the window shown without waiting for the reports and the save of its
// picture.  The graph needs OpenGL: without it (no display, offscreen platform) they fail with
// PB_3D_NO_OPENGL and show nothing.
#include "opengl_probe.h"
#include "surface_window.h"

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

// A window needs a widget application as well as OpenGL. When either is missing, the reason is
// logged under the export's name.
bool graphAvailable(const char* name) {
    ensureApplication();
    if (qobject_cast<QApplication*>(QCoreApplication::instance()) && openGLAvailable()) return true;
    logLine(QLatin1String(name) + QStringLiteral(" : no OpenGL, no 3D window"));
    return false;
}

Tfm3D* surfaceWindow() {
    return WindowRegistry::instance().find<Tfm3D>(kWindow3D);
}

// A null pointer gives an empty caption.
QString text(const char* s) {
    return s ? QString::fromUtf8(s) : QString();
}

} // namespace

// Compile-time check that the exported 3D window number equals the registry's.
static_assert(same(PB_WINDOW_3D, kWindow3D));

extern "C" {

PB_EXPORT int32_t PBShow3D(const char* caption, int32_t id, uint16_t image, uint8_t foot) {
    return guarded("PBShow3D", -1, [&]() -> int32_t {
        if (!graphAvailable("PBShow3D")) return PB_3D_NO_OPENGL;
        WindowRegistry& registry = WindowRegistry::instance();
        auto* window = new Tfm3D;
        // The window is registered before prepare and stays registered during exec, so
        // PB3DSaveToFile can find it while the modal loop runs.
        registry.put(kWindow3D, window);
        const int prepared = window->prepare(id, image, foot);
        if (prepared < 0) {
            registry.remove(kWindow3D); // nothing to show: no empty window
            return prepared;
        }
        window->setWindowTitle(text(caption));
        window->setWindowState(Qt::WindowMaximized);
        // exec blocks until the window closes. The window then leaves the registry, and prepare's
        // result, 1, is returned.
        window->exec();
        registry.remove(kWindow3D);
        return prepared;
    });
}

PB_EXPORT int32_t PBManage3D(const char* caption, int32_t id, uint16_t image, uint8_t foot, int32_t mode) {
    return guarded("PBManage3D", -1, [&]() -> int32_t {
        WindowRegistry& registry = WindowRegistry::instance();
        // Closing returns 0 when no 3D window exists and 1 when one was removed, without any
        // OpenGL check.
        if (mode == PB_MANAGE_CLOSE) {
            if (!surfaceWindow()) return 0;
            registry.remove(kWindow3D);
            return 1;
        }
        // Any mode other than close or create gives −1.
        if (mode != PB_MANAGE_CREATE) return -1;
        if (!graphAvailable("PBManage3D")) return PB_3D_NO_OPENGL;
        Tfm3D* window = surfaceWindow();
        // An open window is reused and prepared again; a new one is made only when none is
        // registered.
        if (!window) {
            window = new Tfm3D;
            registry.put(kWindow3D, window);
        }
        const int prepared = window->prepare(id, image, foot);
        if (prepared < 0) {
            registry.remove(kWindow3D);
            return prepared;
        }
        window->setWindowTitle(text(caption));
        window->setWindowState(Qt::WindowMaximized);
        // Shown without waiting: the export returns while the window stays open and registered.
        window->show();
        return prepared;
    });
}

// left and top are not used.
PB_EXPORT int32_t PB3DSaveToFile(int32_t /*left*/, int32_t /*top*/, int32_t width, int32_t height,
                                 const char* fileName, int32_t metafile) {
    return guarded("PB3DSaveToFile", 0, [&] {
        Tfm3D* window = surfaceWindow();
        // With no open 3D window, or a null or empty file name, nothing is written and the answer
        // is 0.
        if (!window || !fileName || !*fileName) return 0;
        const bool ok = window->savePicture(QString::fromUtf8(fileName), width, height, metafile != 0);
        if (!ok) logLine(QStringLiteral("PB3DSaveToFile : cannot write ") + QString::fromUtf8(fileName));
        return ok ? 1 : 0;
    });
}

} // extern "C"
