// Plate threshold exports.
#include "export_guard.h"

#include <peltabox/peltabox.h>
#include <plate/plate.h>
#include <session/engine_session.h>

using namespace pelta::engine;

extern "C" {

PB_EXPORT int32_t PBSetFilter(uint8_t filter, uint8_t usbFilter) {
    return guarded("PBSetFilter", -3, [&] {
        Thresholds& t = thresholds();
        t.filter = filter;
        t.usbFilter = usbFilter;
        t.active = t.forKind(session().current.Plate.kind);
        return session().reloadCurrent();
    });
}

PB_EXPORT uint8_t PBGetFilter(void) {
    return thresholds().filter;
}
PB_EXPORT uint8_t PBGetUsbFilter(void) {
    return thresholds().usbFilter;
}
PB_EXPORT int32_t PBGetPlateAcq(void) {
    return session().current.Plate.kind;
}

} // extern "C"
