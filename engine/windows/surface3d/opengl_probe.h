// Whether the application can draw with OpenGL (the 3D graph needs a context: a host without a display,
// or on the offscreen platform, has none).
#pragma once

namespace pelta::engine::windows {

// True when an OpenGL context can be created and made current on this application's platform.  The
// answer is found once per process.  Needs a GUI application.
bool openGLAvailable();

} // namespace pelta::engine::windows
