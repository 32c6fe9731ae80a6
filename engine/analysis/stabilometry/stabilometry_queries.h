#pragma once
#include "result_posturo.h"

#include <vector>

namespace pelta::engine {

// The stabilometric numbers handed to callers for a measurement already loaded by the caller.  Each
// returns its export's result code.

// The eighteen trace parameters.  1.
int postureResults(const TAcqui& m, PosturoUnits units, PostureParameters& out);

// The force samples with the placement's offset (0 for placement 4 and for any placement outside 1 … 3:
// these exports leave the platform's origin where it is) and SampleCount = round(N × rate × 0.2):
// the statistics and the spectral summary.  Records without samples (or without a rate) are zeros.  1.
int forceResults(const TAcqui& m, int placement, SpectralParams params, ForceStatisticsRecord& statistics,
                 SpectralSummaryRecord& summary);

// The two curves of a graph kind (0 … 5) with the same offset and sample count.  1; −5 for a graph kind
// above 5 (both curves empty).  A record without samples gives 1 and empty curves.
int graphCurves(const TAcqui& m, int kind, int placement, SpectralParams params, std::vector<float>& first,
                std::vector<float>& second);

} // namespace pelta::engine
