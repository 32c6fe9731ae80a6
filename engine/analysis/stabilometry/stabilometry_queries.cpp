// The stabilometric numbers of the exports.
#include "stabilometry_queries.h"

namespace pelta::engine {

namespace {

// The force computation as the exports set it up.
TResultPosturo forceComputation(const TAcqui& m, int placement) {
    // Placements 1 … 3 keep their number; any other value, 4 included, is passed on as 0.
    TResultPosturo r(m);
    r.placementOffset(placement >= 1 && placement <= 3 ? placement : 0);
    // The statistics, the spectral summary and the graphs all work on the sample count given by
    // coupledSampleCount for the measurement.
    r.SampleCount = TResultPosturo::coupledSampleCount(m);
    return r;
}

} // namespace

int postureResults(const TAcqui& m, PosturoUnits units, PostureParameters& out) {
    TResultPosturo r(m, units);
    r.computeParameters();
    // The parameters are copied out after computeParameters, and the result code is 1 whatever
    // they hold.
    out = r.parameters();
    return 1;
}

int forceResults(const TAcqui& m, int placement, SpectralParams params, ForceStatisticsRecord& statistics,
                 SpectralSummaryRecord& summary) {
    // Both records are zeroed first, so any field the computation does not write stays 0.
    statistics.fill(0.0f);
    summary = {};
    const TResultPosturo r = forceComputation(m, placement);
    r.forceStatistics(statistics);
    r.spectralSummary(summary, params);
    return 1;
}

int graphCurves(const TAcqui& m, int kind, int placement, SpectralParams params, std::vector<float>& first,
                std::vector<float>& second) {
    first.clear();
    second.clear();
    // The kind is checked before anything is computed: any kind outside 0 … kGraphKinds − 1 leaves
    // both curves empty and returns −5.
    if (kind < 0 || kind >= kGraphKinds) return -5;
    forceComputation(m, placement).graph(kind, params, first, second);
    return 1;
}

} // namespace pelta::engine
