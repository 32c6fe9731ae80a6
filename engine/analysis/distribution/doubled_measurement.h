// The enlarged copy of one image of a measurement that the distribution works on.
#pragma once
#include <record/acqui.h>

namespace pelta::engine {

// The image index that a 1-based image number and a foot (0 both, 1 left, 2 right) choose for the
// distribution: on a dynamic measurement a number above N div 2 is that foot's summary image (the right
// foot's unless foot is 1) and a number of at most N div 2 with foot 2 is the same moment of the right foot;
// other kinds keep the number.  −1 when the index names no image of the stream (the caller refuses it).
int distributionImageIndex(const TAcqui& m, int number, int foot);

// Fills `doubled` with a copy of `m` whose plate has twice the columns and rows (sensor count and pitches
// kept) and whose one image is image `index` of `m` enlarged by doubleImage.  Kind, threshold and weight are
// kept, so the enlarged image is read as the original is.  False (and `doubled` left empty) when `m` does not
// hold that image or its plate is not a drawable one (at most 128 × 128 once doubled).
bool makeDoubledMeasurement(const TAcqui& m, int index, TAcqui& doubled);

} // namespace pelta::engine
