#pragma once
#include "results.h"

#include <vector>

namespace pelta::engine {

// The numbers handed to the main program for one image of a loaded measurement.  Each returns the result
// code of its export; the measurement must already be the loaded one (the caller loads it).  Pressures and
// surfaces come out in the units given here (the ones in force when they are read); the measurement's
// results are kept in g/cm² and cm².

struct ValuesRecord {
    float surface = 0, pmax = 0, pmoy = 0;
};

struct UnitFactors {
    float pressure = 1.0f;
    float surface = 1.0f;
};

// The image a 1-based number and a foot select: on a dynamic measurement a number past the left half
// selects a maximum image, and foot 2 moves a left-half number to the same moment of the right foot.
int imageSelection(const TAcqui& m, int image, int foot);

// 1, −2 no load on the image or half, −5 invalid image number or foot (the values stay zero).
int resultValues(const TAcqui& m, int image, int foot, UnitFactors units, ValuesRecord& out);
// 1, −5 invalid image number or foot.  splitFraction < 0 means the middle row (R div 2).
int resultDistribution(const TAcqui& m, int image, int foot, double splitFraction, UnitFactors units,
                       Distribution& first, Distribution& second);
// One record per image of the foot (foot 1: the left half of the images, else the right half) for the
// rectangle; surfaces in cm² without unit factor.
std::vector<ValuesRecord> resultZone(const TAcqui& m, int foot, SensorRect rect, UnitFactors units);

struct DrawArea {
    int left = 0, top = 0, right = 0, bottom = 0;
};
// Pressure under a point of the drawing area: 0 at or below the threshold, −1 when the point lies outside
// the drawn plate (or the area is empty), −5 for an invalid image number or foot.
float valueAt(const TAcqui& m, int image, int foot, int x, int y, DrawArea area, UnitFactors units);

} // namespace pelta::engine
