// Pressure result exports.
#include "export_guard.h"

#include <peltabox/peltabox.h>
#include <results/result_queries.h>
#include <session/engine_session.h>

using namespace pelta::engine;

namespace {
// Both factors are read from the session's units on every call, so a unit change applies to the
// next query without reloading anything.
UnitFactors unitFactors() {
    const Units& u = session().units;
    return {u.pressureUnitFactor, u.surfaceUnitFactor};
}
// Loads the measurement when needed; false when it cannot be loaded.
bool load(int32_t id) {
    // ensureLoaded reports failure with a negative value; zero or more counts as loaded.
    return session().ensureLoaded(id) >= 0;
}
int imageArg(int32_t image) {
    // Only the low 16 bits of the image number are kept: 65536 becomes image 0 and -1 becomes
    // 65535.
    return static_cast<uint16_t>(image);
}
int footArg(int32_t foot) {
    // Only the low 8 bits of the foot are kept: 257 becomes 1.
    return static_cast<uint8_t>(foot);
}

void put(PBDistributionRecord* to, const Distribution& d) {
    // A null destination is skipped, so a caller can ask for only one of the two records.
    if (to) *to = {d.surface, d.loadPercent, d.pressureShare};
}
} // namespace

extern "C" {

PB_EXPORT int32_t PBResult(int32_t id, int32_t image, int32_t foot, PBResultValues* values) {
    // The output is cleared before anything runs, so a failed load leaves the caller with zeros.
    if (values) *values = {0, 0, 0};
    return guarded("PBResult", -1, [&] {
        if (!load(id)) return -1;
        ValuesRecord r;
        const int code = resultValues(session().current, imageArg(image), footArg(foot), unitFactors(), r);
        // The values are written whatever code resultValues returned, so the caller must check the
        // code before using them.
        if (values) *values = {r.surface, r.pmax, r.pmoy};
        return code;
    });
}

PB_EXPORT int32_t PBResultDet(int32_t id, int32_t image, int32_t foot, PBDistributionRecord* first,
                              PBDistributionRecord* second) {
    put(first, {});
    put(second, {});
    return guarded("PBResultDet", -1, [&] {
        if (!load(id)) return -1;
        Distribution a, b;
        const int code =
            resultDistribution(session().current, imageArg(image), footArg(foot), -1.0, unitFactors(), a, b);
        put(first, a);
        put(second, b);
        return code;
    });
}

PB_EXPORT int32_t PBResultRepart(int32_t id, int32_t image, int32_t foot, float split,
                                 PBDistributionRecord* first, PBDistributionRecord* second) {
    put(first, {});
    put(second, {});
    return guarded("PBResultRepart", -1, [&] {
        if (!load(id)) return -1;
        if (!(split >= 0.0f)) { // NaN or negative: no row to cut at
            logLine(QStringLiteral("PBResultRepart : invalid split"));
            // -5 keeps a bad split apart from the -1 of a measurement that could not be loaded.
            return -5;
        }
        Distribution a, b;
        const int code =
            resultDistribution(session().current, imageArg(image), footArg(foot), split, unitFactors(), a, b);
        put(first, a);
        put(second, b);
        return code;
    });
}

// The id is not used: the zone is always read from session().current. The result is the number of
// records written, which is 0 for a null out or a capacity of 0 or less.
PB_EXPORT int32_t PBResultZone(int32_t /*id*/, int32_t foot, int32_t firstRow, int32_t firstColumn,
                               int32_t rowCount, int32_t columnCount, PBResultValues* out, int32_t capacity) {
    return guarded("PBResultZone", 0, [&] {
        const auto list = resultZone(session().current, footArg(foot),
                                     {firstRow, firstColumn, rowCount, columnCount}, unitFactors());
        int32_t written = 0;
        for (const ValuesRecord& r : list) {
            // Extra records are dropped silently: 5 zone records with capacity 3 write 3 and
            // return 3.
            if (!out || written >= capacity) break;
            out[written++] = {r.surface, r.pmax, r.pmoy};
        }
        return written;
    });
}

PB_EXPORT float PBGetValue(int32_t id, int32_t image, int32_t foot, int32_t x, int32_t y) {
    return guarded("PBGetValue", -1.0f, [&] {
        EngineSession& s = session();
        // The drawing target is checked before loading, so without a drawing rectangle the
        // measurement is not loaded at all.
        if (!s.drawingInitialised || !load(id)) return -1.0f;
        const DrawingRect& d = s.drawingRect;
        return valueAt(s.current, imageArg(image), footArg(foot), x, y, {d.left, d.top, d.right, d.bottom},
                       unitFactors());
    });
}

} // extern "C"
