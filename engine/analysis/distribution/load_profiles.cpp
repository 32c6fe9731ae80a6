/*
 * Builds each profile by asking the measurement for the mean of every column or row of image 0;
 * the vector length follows the plate.
 */
#include "load_profiles.h"

namespace pelta::engine {

std::vector<float> columnProfile(const TAcqui& m) {
    std::vector<float> out(m.Plate.columns);
    for (int j = 0; j < m.Plate.columns; ++j)
        out[static_cast<size_t>(j)] = m.columnMean(0, j);
    return out;
}

std::vector<float> rowProfile(const TAcqui& m, int half) {
    std::vector<float> out(m.Plate.rows);
    for (int i = 0; i < m.Plate.rows; ++i)
        out[static_cast<size_t>(i)] = m.rowMean(0, half, i);
    return out;
}

} // namespace pelta::engine
