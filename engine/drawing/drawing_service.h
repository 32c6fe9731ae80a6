#pragma once
#include "drawing_settings.h"
#include "picture_output.h"
#include "pictures.h"

#include <QString>
#include <cstdint>

namespace pelta::engine {

// The drawing exports' work on the engine session: its current measurement, its drawing target and its
// display options.  Results are the export codes.

// A context over the session's options, colours, language, phase shares, items and view, with the
// threshold of the measurement `m` that is to be drawn.
PictureContext sessionContext(const TAcqui& m, bool printMode);
// The drawing target of the session as an output (window or canvas) over its rectangle.
PictureOutput sessionOutput();

// The 0-based image index and the frame kind that a 1-based image number and a foot choose.
void chooseImage(const TAcqui& m, int number, int foot, int& index, int& frameKind);

// The drawing rectangle filled with the background colour on the drawing target.
void clearDrawingRect();

// One picture to the drawing target (or the file or clipboard chosen by the force-view export): 1, −2 no
// drawing target, −1 the measurement cannot be loaded, −5 invalid image number, −4 nothing can be drawn
// because the host's application object is not a GUI application.
int drawImage(int32_t id, int image, int foot, int mode);
int drawMulti(int32_t id, int first, int last);
// The mosaic of `id` saved to a file (or the clipboard when `file` is null); always 1.  A record other than
// the current measurement is drawn from a private measurement object.
int drawMultiSave(int32_t id, int first, int last, int height, int width, const QString* file);
// File (clipboard false) or clipboard output of one picture; 1 when it was delivered, 0 otherwise.
// Print colours: white background, black texts, axes and outlines, black traces where they are white (all
// traces black with `tracesAlwaysBlack`, as the clipboard copy draws them).
void setPrintColours(ColourTable& t, bool tracesAlwaysBlack);
int drawToOutput(int32_t id, int image, int foot, int mode, QRect rect, const QString& file, bool clipboard);
// Sets a force-platform view for measurement `m`: the placement's offset of the reference origin, pan,
// zoom, placement, and the last sample drawn (sample − 1 as 16 bits: sample 0 draws the whole recording).
void setForceView(ForceViewState& v, const TAcqui& m, int sample, int panX, int panY, float zoom,
                  int placementKind);
// Prepares the force-platform view of a measurement (drawn by the next pictures): 1, −2, −1.
int prepareForceView(int32_t id, int sample, int panX, int panY, float zoom, int placement, int output);

// Canvas mode of the drawing target: the "window" handle is a QPainter* of the caller.
void setDrawingCanvas(bool canvas);

} // namespace pelta::engine
