// One foot of a dynamic measurement as pressures, for hosts that compute over several measurements.
#include "export_guard.h"

#include <indices/foot_indices.h>
#include <peltabox/peltabox.h>
#include <session/engine_session.h>

#include <algorithm>
#include <limits>

using namespace pelta::engine;

extern "C" {

PB_EXPORT int32_t PBFootPressures(int32_t id, int32_t foot, PBFootGeometry* geometry, float* pressures,
                                  int32_t capacity) {
    if (geometry) *geometry = PBFootGeometry{};
    return guarded("PBFootPressures", -1, [&]() -> int32_t {
        if (foot != 1 && foot != 2) return -5;
        EngineSession& s = session();
        // The current measurement as it is in memory when it is that record, else a private copy: the
        // current one is not changed.
        TAcqui privateCopy;
        const TAcqui* m = &s.current;
        if (!s.current.holdsRecord(id)) {
            if (s.loadPrivate(id, privateCopy) < 0) return -1;
            m = &privateCopy;
        }
        if (m->Kind != kDynamic) return -3;
        const indices::FootFrames f = indices::dynamicFoot(*m, foot);
        if (f.pressure.size() > static_cast<size_t>(std::numeric_limits<int32_t>::max())) return -1;
        if (geometry) {
            geometry->columns = f.columns;
            geometry->rows = f.rows;
            geometry->frames = f.frames;
            geometry->pitchX = f.pitchXmm;
            geometry->pitchY = f.pitchYmm;
            geometry->secondsPerFrame = f.secondsPerFrame;
        }
        const auto count = static_cast<int32_t>(f.pressure.size());
        if (pressures && capacity > 0)
            std::transform(f.pressure.begin(), f.pressure.begin() + std::min(count, capacity), pressures,
                           [](double v) { return static_cast<float>(v); });
        return count;
    });
}

} // extern "C"
