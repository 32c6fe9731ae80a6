// Hand-made walking steps with known shape, turn, timing and load, for the trials tests.
#pragma once
#include <indices/foot_indices.h>

namespace trialstest {

struct StepShape {
    double angleDegrees = 0;             // the foot's turn from the plate's "up", towards larger columns
    double scale = 1;                    // pressures multiplied by it
    int start = 2;                       // first loaded picture
    int stance = 30;                     // loaded pictures
    int frames = 40;                     // pictures of the foot
    double centreX = 100, centreY = 150; // mm: middle of the foot on the plate
    double secondsPerFrame = 0.01;
    bool mirrored = false;       // the columns reversed (the other foot)
    int columns = 40, rows = 60; // the plate, 5 mm cells
};

// A 240 mm foot (heel 300 g/cm², a narrow midfoot of 80, a forefoot of 250) on a plate of 5 mm cells
// (40 × 60 unless told), rolling from heel to toes: a cell a share s of the way to the toes is loaded around
// the moment 0.15 + 0.7 s of the stance, rising and falling over 0.3 of it.
pelta::engine::indices::FootFrames syntheticStep(const StepShape& shape);

} // namespace trialstest
