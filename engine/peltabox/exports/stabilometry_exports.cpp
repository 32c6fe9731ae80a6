// Stabilometry exports: the trace parameters, the force statistics with their spectra, the graph curves and
// the spectral parameters.
#include "export_guard.h"

#include <peltabox/peltabox.h>
#include <session/engine_session.h>
#include <stabilometry/stabilometry_queries.h>

#include <algorithm>
#include <cstring>

using namespace pelta::engine;

namespace {

// Every stabilometry export reloads its measurement; false when it does not load.
bool reload(int32_t id) {
    return session().ensureLoaded(id, true) >= 0;
}

// These come from the current measurement as PBSetParamFFT left them, so they must be set before
// PBCalculPost or PBGraphPost.
SpectralParams spectralParams() {
    const TAcqui& m = session().current;
    return {m.SpectrumOutput, m.SpectralWindow};
}

void putCurve(const std::vector<float>& curve, float* out, int32_t capacity, int32_t* count) {
    // The count is the full curve length even when fewer points are copied: 500 points with
    // capacity 200 copy 200 and report 500.
    if (count) *count = static_cast<int32_t>(std::min<size_t>(curve.size(), INT32_MAX));
    // A null out or a capacity of 0 or less only reports the count.
    if (!out || capacity <= 0) return;
    const size_t n = std::min(curve.size(), static_cast<size_t>(capacity));
    std::copy_n(curve.data(), n, out);
}

} // namespace

// With equal sizes, the whole internal record can be copied byte for byte into the public struct.
static_assert(sizeof(PBPostureParameters) == sizeof(PostureParameters));
static_assert(sizeof(PBForceStatistics) == sizeof(ForceStatisticsRecord));
static_assert(sizeof(PBSpectralSummary) == sizeof(SpectralSummaryRecord));

extern "C" {

PB_EXPORT int32_t PBResultPost(int32_t id, PBPostureParameters* parameters) {
    // The struct is zeroed first, so a failed reload leaves zeros behind.
    if (parameters) std::memset(parameters, 0, sizeof *parameters);
    return guarded("PBResultPost", -1, [&] {
        if (!reload(id)) return -1;
        const Units& u = session().units;
        PostureParameters p{};
        // Posture results are scaled by the length and surface factors only, not by the pressure
        // factor.
        const int code = postureResults(session().current, {u.lengthUnitFactor, u.surfaceUnitFactor}, p);
        if (parameters) std::memcpy(parameters, p.data(), sizeof p);
        return code;
    });
}

PB_EXPORT int32_t PBCalculPost(int32_t id, uint8_t placement, PBForceStatistics* statistics,
                               PBSpectralSummary* summary) {
    if (statistics) std::memset(statistics, 0, sizeof *statistics);
    if (summary) std::memset(summary, 0, sizeof *summary);
    return guarded("PBCalculPost", -1, [&] {
        if (!reload(id)) return -1;
        ForceStatisticsRecord s{};
        SpectralSummaryRecord f{};
        const int code = forceResults(session().current, placement, spectralParams(), s, f);
        if (statistics) std::memcpy(statistics, s.data(), sizeof s);
        if (summary) std::memcpy(summary, &f, sizeof f);
        return code;
    });
}

PB_EXPORT int32_t PBGraphPost(int32_t id, uint8_t kind, uint8_t placement, float* first,
                              int32_t firstCapacity, int32_t* firstCount, float* second,
                              int32_t secondCapacity, int32_t* secondCount) {
    // Counts are cleared up front so that early returns, such as a bad kind, report no points.
    if (firstCount) *firstCount = 0;
    if (secondCount) *secondCount = 0;
    return guarded("PBGraphPost", -1, [&] {
        // The kind is checked before reloading, so an unknown kind returns -5 without touching the
        // measurement.
        if (kind >= kGraphKinds) return -5;
        if (!reload(id)) return -1;
        std::vector<float> a, b;
        const int code = graphCurves(session().current, kind, placement, spectralParams(), a, b);
        putCurve(a, first, firstCapacity, firstCount);
        putCurve(b, second, secondCapacity, secondCount);
        return code;
    });
}

PB_EXPORT void PBSetParamFFT(uint8_t output, int32_t window) {
    guardedVoid("PBSetParamFFT", [&] {
        TAcqui& m = session().current;
        m.SpectrumOutput = output;
        // Only the low byte of window is kept; both values take effect on the next spectral
        // computation.
        m.SpectralWindow = static_cast<uint8_t>(window & 0xFF);
    });
}

} // extern "C"
