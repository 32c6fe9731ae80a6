#pragma once

namespace pelta::engine {

// Installs the delivery of pictures to host windows (QWidget*).  Each window gets a surface child at the
// picture's rectangle that keeps the last picture and repaints it; a new picture replaces it at once,
// whether it arrives from the window's own paint event or from a loop outside it.
void installWindowPresenter();

} // namespace pelta::engine
