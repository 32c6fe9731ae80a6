#include "platestub/platestub.h"

#include "simulation/patient.h"

#include <pelta/device_settings_path.h>

#include <SimpleIni.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

namespace {

struct Plate {
    std::mutex mutex;
    std::unique_ptr<pelta::sim::SimulatedPatient> patient;
    bool initialised = false;
    std::int64_t nextFrame = 0;
    std::int64_t framesSinceInit = 0;
    std::int64_t loseInitAfter = 0;
    double frequency = 100.0;
    std::int32_t outputSetting = 0;
};

Plate& plate() {
    static Plate instance;
    return instance;
}

std::string settingsPath() {
    return pelta::devices::settingsPath("PLATESTUB_CONFIG", "platestub.ini");
}

int32_t initialise() {
    CSimpleIniA ini(false, false, false);
    ini.LoadFile(settingsPath().c_str()); // a missing file gives the defaults
    const std::string scene = ini.GetValue("Plate", "Scene", "patient");
    const auto seed = static_cast<std::uint64_t>(ini.GetLongValue("Plate", "Seed", 1));
    const double frequency = ini.GetDoubleValue("Plate", "Frequency", 100.0);
    double pitch = ini.GetDoubleValue("Plate", "PitchMm", 10.0);
    if (!(pitch > 0.0 && pitch < 100.0)) pitch = 10.0;
    const long loseAfter = ini.GetLongValue("Plate", "LoseInitAfter", 0);

    Plate& p = plate();
    std::lock_guard lock(p.mutex);
    auto made = std::make_unique<pelta::sim::SimulatedPatient>(
        pelta::sim::PlateGeometry{PLATESTUB_COLUMNS, PLATESTUB_ROWS, pitch, pitch},
        frequency > 0.0 ? frequency : 100.0, scene, seed);
    if (!made->valid()) {
        p.initialised = false;
        return -1;
    }
    p.patient = std::move(made);
    p.frequency = frequency > 0.0 ? frequency : 0.0;
    p.loseInitAfter = loseAfter > 0 ? loseAfter : 0;
    p.nextFrame = 0;
    p.framesSinceInit = 0;
    p.initialised = true;
    return 0;
}

int32_t acquire(uint8_t* frame) {
    if (!frame) return -1;
    Plate& p = plate();
    std::unique_lock lock(p.mutex);
    if (!p.initialised || !p.patient) return -2;
    if (p.loseInitAfter > 0 && p.framesSinceInit >= p.loseInitAfter) {
        p.initialised = false;
        return -2;
    }
    // A new act of the patient (the engine started a run) begins at its own first frame.
    if (p.patient->refresh()) p.nextFrame = 0;
    std::int64_t index = p.nextFrame;
    if (p.frequency > 0.0) {
        // Frames follow the patient clock. A reader that comes late gets the frame of the next period: the
        // frames it missed are lost, as on a board, instead of arriving in a burst.
        const double t = pelta::sim::patientSeconds();
        index = std::max(
            index, static_cast<std::int64_t>(std::ceil((t - p.patient->origin()) * p.patient->frequency())));
    }
    p.nextFrame = index + 1;
    ++p.framesSinceInit;
    // The frame is drawn before the wait, from the scene as it is now (a run started meanwhile does not
    // pull the scene from under it).
    const pelta::sim::Frame image = p.patient->scene().frame(index);
    if (p.frequency > 0.0) {
        // A board delivers a frame per period: wait for this frame's time.
        const auto due = pelta::sim::patientMoment(p.patient->timeOf(index));
        lock.unlock();
        std::this_thread::sleep_until(due);
        lock.lock();
    }
    std::memcpy(frame, image.data(), PLATESTUB_COLUMNS * PLATESTUB_ROWS);
    return 0;
}

template <typename Body> int32_t guarded(Body body) noexcept {
    try {
        return body();
    } catch (...) {
        return -1;
    }
}

} // namespace

int32_t init_interface_trellis(int32_t) noexcept {
    return guarded([] { return initialise(); });
}

int32_t acquisition_image_trellis4040(int32_t, uint8_t* frame) noexcept {
    return guarded([&] { return acquire(frame); });
}

int32_t acquisition_image_trellis(int32_t, uint8_t* frame) noexcept {
    return guarded([&] { return acquire(frame); });
}

int32_t init_interface_qor38(int32_t) noexcept {
    return guarded([] { return initialise(); });
}

int32_t reglage_tension_sortie_qor38(int32_t setting) noexcept {
    Plate& p = plate();
    std::lock_guard lock(p.mutex);
    p.outputSetting = setting;
    return 0;
}

int32_t acquisition_image_qor38(int32_t, uint8_t* frame) noexcept {
    return guarded([&] { return acquire(frame); });
}
