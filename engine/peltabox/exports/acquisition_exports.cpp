// Acquisition exports: the speed scan, the acquisition run and the flags the host's buttons set, the
// continuous reading.
#include "export_guard.h"

#include <acquisition.h>
#include <peltabox/peltabox.h>

using namespace pelta::engine;
using pelta::engine::acquisition::Acquisition;

extern "C" {

// Each export hands its call to the single acquisition object. The value in the guard is what the
// host gets if that call throws.
PB_EXPORT uint16_t PBScanSpeed(void) {
    // If the scan throws, the speed reported is 0.
    return guarded("PBScanSpeed", uint16_t{0},
                   [] { return static_cast<uint16_t>(Acquisition::instance().scanSpeed(session())); });
}

PB_EXPORT int32_t PBCreate(uint8_t type, double weight, int16_t* videoFlag) {
    // If creation throws, the result is -5. `videoFlag` is passed to the acquisition as it is,
    // even when it is null.
    return guarded("PBCreate", int32_t{-5},
                   [&] { return Acquisition::instance().create(type, weight, videoFlag); });
}

PB_EXPORT int32_t PBPause(void) {
    return guarded("PBPause", int32_t{0}, [] { return Acquisition::instance().pause(); });
}

// Cancel and validate return nothing, so an exception from them is only logged.
PB_EXPORT void PBCancel(void) {
    guardedVoid("PBCancel", [] { Acquisition::instance().cancel(); });
}

PB_EXPORT void PBValidate(void) {
    guardedVoid("PBValidate", [] { Acquisition::instance().validate(); });
}

PB_EXPORT int32_t PBStartAcqContinue(void) {
    // If starting the continuous reading throws, the result is -6.
    return guarded("PBStartAcqContinue", int32_t{-6},
                   [] { return Acquisition::instance().startContinuous(); });
}

PB_EXPORT int32_t PBStopAcqContinue(void) {
    // If stopping throws, the result is 1, not a negative code.
    return guarded("PBStopAcqContinue", int32_t{1}, [] { return Acquisition::instance().stopContinuous(); });
}

} // extern "C"
