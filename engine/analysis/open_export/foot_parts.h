// The parts of a measurement that its exports and indices describe one by one: the left and the right foot
// of a dynamic measurement (the first and the second half of its images), the left and the right half of
// the plate for the other kinds.
#pragma once

#include <indices/foot_indices.h>
#include <record/acqui.h>

#include <QString>
#include <vector>

namespace pelta::engine::open_export {

struct FootPart {
    int foot = 1;           // 1 left, 2 right (the engine's foot selector)
    int firstImage = 0;     // 0-based first recorded image of the part
    int images = 0;         // recorded images of the part
    int summaryImage = 0;   // 0-based image holding the part's maximum picture
    bool plateHalf = false; // a half of the plate (static, posture, coupled) rather than a walking foot
    QString name;           // "Pied gauche", "Moitié gauche" … (translated)
};

// The parts of a loaded measurement with its results (calcResults) that carry a load (a sensor above the
// threshold in one of their images at least); empty when it holds no image.  A part without any load (the
// other foot of an insole's recording, the empty half of the plate) is left out, and added to `unloaded`
// when given.
std::vector<FootPart> footParts(const TAcqui& m, std::vector<FootPart>* unloaded = nullptr);

// The pressures of a part, picture after picture, in g/cm² (values at or below the threshold as 0), on the
// whole plate's grid: the other half of the plate reads 0 for a plate half.  A measurement without a rate
// gets one second per picture for its integrals (a static picture).
indices::FootFrames partFrames(const TAcqui& m, const FootPart& part);

// Pictures per second: the measurement's rate, except for a coupled measurement whose rate is that of its
// force samples and which keeps one picture every rate div 5 samples (five pictures per second); 0 without
// a rate.
double imageRate(const TAcqui& m);

// g/cm² per raw level of the measurement: Weight × 10⁵ / (pitchX × pitchY) / MaxTotal.
double pressurePerLevel(const TAcqui& m);

} // namespace pelta::engine::open_export
