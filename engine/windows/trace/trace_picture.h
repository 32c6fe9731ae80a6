// The picture of a posture trace: the layout of trace_layout.h painted into an image of the trace area.
#pragma once

#include <colour_table.h>
#include <trace_layout.h>

#include <QImage>

namespace pelta::engine::windows {

// Paints `layout` into a new image of `size`: on black for the screen, or with the colours of the print
// (`print`: background slot 0 white, texts and lines slots 21-23 black) for files and the clipboard.
// `colours` is the engine's table; it is read, never changed.  `zoomText` is written at (1, 1).
QImage paintTrace(const trace::TraceLayout& layout, QSize size, const ColourTable& colours, bool print,
                  const QString& zoomText);

} // namespace pelta::engine::windows
