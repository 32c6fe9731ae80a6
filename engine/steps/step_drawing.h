#pragma once
#include <cstdint>

namespace pelta::engine {

class EngineSession;

// Draws the summary image of a stored step (it becomes the current measurement) into the drawing
// rectangle: kind 1 as a preview, kind 2 into "_system.bmp" in the process's current directory on a white
// background, any other kind as a normal picture with its overlays.  1; −2 no drawing target; −1 the step
// cannot be read (the picture is cleared); −4 not a dynamic measurement; −3 drawing failed (with the
// "Draw Error" message).
int32_t drawStep(EngineSession& s, int kind, int32_t step);

} // namespace pelta::engine
