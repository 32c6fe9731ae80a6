#pragma once
#include <record/acqui.h>

#include <cstddef>
#include <cstdint>
#include <vector>

namespace pelta::engine {

class EngineSession;

// Surface, peak and mean pressure of one image of a step, as its results entry holds them.
struct StepValues {
    float surface = 0;
    float pmax = 0;
    float pmoy = 0;
};

// Results of createStep besides a step identifier.
enum StepCode : int32_t {
    kStepCancelled = -1,   // the parameter window was cancelled (or its values cannot be used)
    kStepUnavailable = -6, // platform not of kind 7 or 9, no continuous acquisition, no step table
    kStepNoContact = -9,   // the acquisition delivered no contact
};

// Records one walking step on the session's continuous acquisition and stores it in the step table: waits
// for a contact, scales it by the session's step scale (set by the first step), turns it so that the walk
// points up, decides the foot.  The current measurement then holds the step under the step's identifier.
// `values` receives one entry per image of the contact (appended).  Returns the step's identifier (> 0)
// or a StepCode; the display options and the idle state are put back on every path.
int32_t createStep(EngineSession& s, bool first, double weight, uint8_t& foot,
                   std::vector<StepValues>& values);

// Multiplies the first `count` bytes of `images` by `scale`, rounding to the nearest (halves to even) and
// capping at 255.
void scaleStep(uint8_t* images, size_t count, float scale);

// Turns the contact in the left half of a step so that the walk points up and centres it; returns the foot
// (1 left, 2 right).  1 and nothing changed when the results list is shorter than the stream.
int orientStep(TAcqui& m);

// Operations on a stored step: 0 delete, 1 make it right, 2 make it left, 3 load it into the current
// measurement, 4 combine it (left) with `second` (right) into a measurement of the measurement table.
// 1 for operations 0 … 3, the new measurement's identifier for 4; −1 when the step table is closed, the
// step is missing or unreadable, the second step is missing (with the user message) or for any other
// operation; for 4 also rescue::kNotStored / kNotKept when the database refused the combined measurement
// (kept in a rescue file / not even that; the steps stay in either case).
int32_t manageStep(EngineSession& s, int operation, int32_t step, int32_t second);

// The length of the active part of a half (1 left, 2 right) of the current measurement; −1 when nothing is
// loaded or it is not dynamic.
int32_t lastValidImage(const EngineSession& s, int half);

// Results of readKiroCG besides 1.
enum ReadCGCode : int32_t {
    kReadCGNoFrame = -1, // the plate gave no frame (not initialised, no driver, silent)
    kReadCGBusy = -3,    // a run, a live view or the recording of a step holds the plate
    kReadCGNoLoad = -4,  // nothing above the threshold: no centre of pressure
};

// Reads one frame of the configured platform (the continuous reading's next one while it runs, else one
// read of the plate started for it) and gives its centre of pressure over the whole plate in sensor units,
// with the threshold of the plate's kind.  The current measurement is not touched.  1, or a ReadCGCode
// (logged); x and y are 0 unless the result is 1.
int32_t readKiroCG(EngineSession& s, double& x, double& y);

} // namespace pelta::engine
