#pragma once

#include "simulation/plate_geometry.h"
#include "simulation/scene.h"

#include <chrono>
#include <cstdint>
#include <memory>
#include <string>

namespace pelta::sim {

// The simulated patient's clock: seconds of the machine's monotonic clock, whose origin (the machine's start)
// is the same in every process. Every simulated device reads this one clock, so two devices asked at the same
// instant describe the same instant of the patient, whoever started first.
double patientSeconds();
// The moment of the steady clock at patient time `seconds` (to sleep until a frame is due).
std::chrono::steady_clock::time_point patientMoment(double seconds);

// What the patient does. Standing (quiet standing with its sway) and an empty plate go on for ever; the
// others begin at a moment of the patient clock: a walk across the plate, or one foot put on the plate and
// rolled from heel to toe.
enum class Act { Standing, Walking, LeftFoot, RightFoot, Empty };

// The scene name of an act ("standing", "walking", "left", "right", "empty").
const char* sceneNameOf(Act act);
// True for the acts that begin at a moment (walking and the single feet).
bool actHasBeginning(Act act);

// What the engine asks of the simulated patient, in a small settings file of the practice home that every
// simulated device reads (in the engine's process or another one, as the force-platform emulator):
//   [Patient]  Act = standing | walking | left | right | empty   Since = patient seconds the act began
//   PlateColumns, PlateRows, PlatePitchX, PlatePitchY = the pressure plate in use (mm)
struct PatientScript {
    Act act = Act::Standing;
    double since = 0.0;  // patient time the act began (acts with a beginning only)
    PlateGeometry plate; // the pressure plate the engine uses, when plateKnown
    bool plateKnown = false;
};

// The script's file: $PELTA_PATIENT when set, else "simulated-patient.ini" in `home` when given, else in the
// practice home that the environment names ($PELTA_HOME, else $XDG_DATA_HOME/pelta, else
// $HOME/.local/share/pelta).
std::string patientScriptPath(const std::string& home = {});
// Reads a script; false (and `script` left as it was) when the file is missing or holds no valid act.
bool readPatientScript(const std::string& path, PatientScript& script);
// The same from the file's text.
bool parsePatientScript(const std::string& text, PatientScript& script);
// Writes a script whole (a temporary file renamed over the old one, so that a reader never sees half of it).
// False when the file cannot be written.
bool writePatientScript(const std::string& path, const PatientScript& script);

// The patient as one simulated device sees it: the scene of the act under way on the device's matrix, and
// which of its frames stands for a moment of the patient clock. The device's settings may pin a scene
// ("standing", "walking:20", …), which then replaces the act's scene; a pinned scene that has a beginning
// begins when the device (re)starts or when the engine starts an act that has a beginning, whichever is
// later. Not thread-safe: each device calls it under its own lock.
class SimulatedPatient {
public:
    // `pinnedScene` empty or "patient": follow the script. `followPlate`: draw on the plate the script names
    // (for a device that lies under the pressure plate) instead of `geometry`.
    SimulatedPatient(const PlateGeometry& geometry, double frequency, std::string pinnedScene,
                     std::uint64_t seed, std::string scriptPath = patientScriptPath(),
                     bool followPlate = false);

    // False when the pinned scene is unknown or the geometry or frequency invalid.
    bool valid() const { return scene_ != nullptr; }
    // The device (re)starts at patient time `now`: pinned scenes with a beginning begin again. The scene is
    // rebuilt only when it changes (a scene borrowed by the caller stays valid otherwise).
    // Returns true when the scene or its origin changed.
    bool restart(double now);
    // Reads the script again when its file changed, and rebuilds the scene when the act or the plate changed.
    // Returns true when the scene or its origin changed since the last call (the device then counts its
    // frames from the current moment again, and drops what it borrowed from the old scene).
    bool refresh();

    // Scene frame of patient time t (frames are due at origin + index / frequency), and the reverse.
    std::int64_t indexAt(double t) const;
    double timeOf(std::int64_t index) const { return origin_ + static_cast<double>(index) / frequency_; }
    const Scene& scene() const { return *scene_; }
    double frequency() const { return frequency_; }
    double origin() const { return origin_; }
    const PatientScript& script() const { return script_; }

private:
    bool rebuild(); // true when the scene or its origin changed

    PlateGeometry geometry_;
    double frequency_;
    std::string pinned_;
    std::uint64_t seed_;
    std::string path_;
    bool followPlate_;
    PatientScript script_;
    std::string fileText_; // the script's file as read last
    double deviceStart_ = 0.0;
    double origin_ = 0.0;
    std::string sceneName_;
    PlateGeometry sceneGeometry_;
    std::unique_ptr<Scene> scene_;
};

} // namespace pelta::sim
