#pragma once

namespace pelta::engine {

// Installs the step windows of the widgets build: the parameter window of the first walking step and the
// engine's save dialog.  They show only on a real display; elsewhere the callers use the settings and the
// save-file variable.
void installStepWindows();

} // namespace pelta::engine
