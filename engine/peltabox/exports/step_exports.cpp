// Walking-step exports, and the small exports on the current dynamic measurement.
#include "export_guard.h"

#include <matrix_export.h>
#include <peltabox/peltabox.h>
#include <results/results.h>
#include <session/engine_session.h>
#include <step_drawing.h>
#include <step_service.h>

#include <algorithm>
#include <vector>

using namespace pelta::engine;

extern "C" {

// The result is the new step id (above 0) or an error. The -9 is used when the guard catches a
// failure.
PB_EXPORT int32_t PBCreateStepDyn(uint8_t first, double weight, uint8_t* foot, PBResultValues* values,
                                  int32_t capacity, int32_t* count) {
    if (count) *count = 0;
    return guarded("PBCreateStepDyn", -9, [&] {
        uint8_t side = 0;
        std::vector<StepValues> list;
        const int32_t id = createStep(session(), first != 0, weight, side, list);
        if (id > 0) {
            // The foot and the values are written only when a step was created.
            if (foot) *foot = side;
            const int32_t n =
                values ? std::min<int32_t>(std::max(capacity, 0), static_cast<int32_t>(list.size())) : 0;
            for (int32_t i = 0; i < n; ++i)
                values[i] = {list[static_cast<size_t>(i)].surface, list[static_cast<size_t>(i)].pmax,
                             list[static_cast<size_t>(i)].pmoy};
            if (count) *count = n;
        }
        return id;
    });
}

PB_EXPORT int32_t PBModifyStepDyn(int32_t operation, int32_t step, int32_t secondStep) {
    return guarded("PBModifyStepDyn", -1, [&] {
        EngineSession& s = session();
        const int32_t result = manageStep(s, operation, step, secondStep);
        // Results of the current measurement are recomputed after every operation, whether it
        // succeeded or not.
        calcResults(s.current);
        return result;
    });
}

PB_EXPORT int32_t PBDrawStepDyn(uint8_t kind, int32_t step) {
    return guarded("PBDrawStepDyn", -3, [&] { return drawStep(session(), kind, step); });
}

PB_EXPORT int32_t PBGetLastValidImgDyn(int32_t half) {
    return guarded("PBGetLastValidImgDyn", -1, [&] { return lastValidImage(session(), half); });
}

PB_EXPORT int32_t PBExportMatrixDyn(int32_t /*ignored*/) {
    return guarded("PBExportMatrixDyn", -4, [&] { return exportMatrix(session()); });
}

PB_EXPORT int32_t PBReadKiroCG(double* x, double* y) {
    // Both outputs start at 0, so any failure leaves the caller with (0, 0).
    if (x) *x = 0;
    if (y) *y = 0;
    return guarded("PBReadKiroCG", -1, [&] {
        double cx = 0, cy = 0;
        const int32_t result = readKiroCG(session(), cx, cy);
        if (x) *x = cx;
        if (y) *y = cy;
        return result;
    });
}

} // extern "C"
