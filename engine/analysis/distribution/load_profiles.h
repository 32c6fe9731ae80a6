// The load profiles beside and below the distribution picture.
#pragma once
#include <record/acqui.h>

#include <vector>

namespace pelta::engine {

// The mean of every column of image 0 of `m` over all rows (values above the threshold), left to right.
std::vector<float> columnProfile(const TAcqui& m);
// The mean of every row of image 0 of `m` over the columns of `half` (0 the whole width, 1 the left half,
// 2 the right half), top to bottom.
std::vector<float> rowProfile(const TAcqui& m, int half);

} // namespace pelta::engine
