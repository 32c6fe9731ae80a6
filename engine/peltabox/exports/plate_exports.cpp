// Plate threshold exports.
#include "export_guard.h"

#include <peltabox/peltabox.h>
#include <plate/plate.h>
#include <session/engine_session.h>

using namespace pelta::engine;

extern "C" {

PB_EXPORT int32_t PBSetFilter(uint8_t filter, uint8_t usbFilter) {
    return guarded("PBSetFilter", -3, [&] {
        EngineSession& s = session();
        s.thresholds.filter = filter;
        s.thresholds.usbFilter = usbFilter;
        // The current measurement picks its threshold from the new settings before the reload, so
        // the reload works with that threshold. An exception gives -3.
        s.current.chooseThreshold(s.thresholds);
        return s.reloadCurrent(); // the results follow the new threshold
    });
}

PB_EXPORT uint8_t PBGetFilter(void) {
    // Both filter getters return the stored byte, or 0 if the call throws.
    return guarded("PBGetFilter", uint8_t{0}, [] { return session().thresholds.filter; });
}
PB_EXPORT uint8_t PBGetUsbFilter(void) {
    return guarded("PBGetUsbFilter", uint8_t{0}, [] { return session().thresholds.usbFilter; });
}
PB_EXPORT int32_t PBGetPlateAcq(void) {
    // Returns the plate kind of the current measurement, or 0 on an exception.
    return guarded("PBGetPlateAcq", 0, [] { return session().current.Plate.kind; });
}

} // extern "C"
