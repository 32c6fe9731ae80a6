#pragma once
#include "colour_table.h"
#include "drawing_state.h"

#include <record/acqui.h>
#include <record/mesures.h>
#include <settings/display_options.h>

#include <array>
#include <cstdint>

namespace pelta::engine {

// Display modes of a picture.
enum DisplayMode : int {
    kModePreview = 0,
    kModeNormal = 1,
    kModeIso = 2,
    kModeIsoOutline = 3,
    kModePercentages = 4,
    kModeDurationPressure = 5,
    kModeContact = 6,
};

// Which axes the overlays draw.
enum FrameKind : int {
    kFrameNone = 0,  // dynamic pictures
    kFrameCross = 1, // static, posture, coupled: dotted centre cross
    kFrameLeftEdge = 2,
    kFrameBorder = 3, // mosaic cells
    kFrameVertical = 4,
    kFrameCrossAt = 5, // solid cross at the distribution window's point
};

// Everything a picture reads besides the measurement: the display options, the colours, the engine-wide
// drawing state and the view of the force platform.  The display options are the picture's own copy: a
// picture that draws with other options (the preview, the outline picture, the mosaic) changes its copy,
// never the options of the session it was taken from.  The context does not own the others.
struct PictureContext {
    DisplayOptions options;
    const ColourTable* colours = nullptr;
    DrawingState* state = nullptr;
    ForceViewState* forceView = nullptr;
    const TMesures* items = nullptr; // measuring-tool items (may be null)
    uint8_t threshold = 30;          // the active noise threshold
    int language = 0;
    std::array<int, 3> phaseShares{33, 33, 34};
    bool printMode = false; // file or clipboard output: print icons and white iso texts

    QColor colour(int slot) const { return colours->color(slot); }
};

// True when the measurement's plate and image stream can be drawn: a plate whose frame a record can hold
// (kMaxSensorCount sensors, on any sides: the grids of imported recordings are neither square nor at most 64
// sensors long) and whose images are as large as the plate.
bool drawablePlate(const TAcqui& m);

} // namespace pelta::engine
