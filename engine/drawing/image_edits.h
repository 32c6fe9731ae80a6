#pragma once
#include <record/acqui.h>

namespace pelta::engine {

// Edits of the recorded images of a measurement in memory.  A range is 0 for all recorded images, 1 for
// the first half and 2 for the second half of a dynamic measurement; a direction is 0 left, 1 up, 2 right,
// 3 down.  After a change the summary images and the results are computed again.

// Moves every image of the range by one sensor.  −1 (nothing changes) when an image of the range has a
// loaded sensor on the edge that the move would push out, or for an unknown range or direction; else 1.
int shiftImages(TAcqui& m, int range, int direction);
// Quarter turn of every image of the range (meaningful on square plates).  −1 for an unknown range; else 1.
int rotateImages(TAcqui& m, int range, bool left);
// Moves the images so that the footprint of the reference image is centred vertically, respectively
// horizontally.
void centerVertical(TAcqui& m, int range);
void centerHorizontal(TAcqui& m, int range);

} // namespace pelta::engine
