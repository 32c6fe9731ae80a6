/*
 * Answers once per process whether an OpenGL context can be created and made current on an
 * offscreen surface of this application's platform.
 */
#include "opengl_probe.h"

#include <QGuiApplication>
#include <QOffscreenSurface>
#include <QOpenGLContext>

namespace pelta::engine::windows {

bool openGLAvailable() {
    // The lambda runs on the first call only, and its answer stays in a function-local static for
    // every later call.
    static const bool available = [] {
        if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance())) return false;
        const QString platform = QGuiApplication::platformName();
        // These two platforms are answered false without trying a context.
        if (platform == QLatin1String("offscreen") || platform == QLatin1String("minimal")) return false;
        QOpenGLContext context;
        if (!context.create()) return false;
        QOffscreenSurface surface;
        surface.setFormat(context.format());
        surface.create();
        if (!surface.isValid() || !context.makeCurrent(&surface)) return false;
        context.doneCurrent();
        return true;
    }();
    return available;
}

} // namespace pelta::engine::windows
