/*
 * Measures a frame's value-weighted centre of pressure and converts plate millimetres to the force
 * frame, whose origin is the plate centre and whose y points towards row 0.
 */
#include "simulation/ground_truth.h"

namespace pelta::sim {

double plateXmmToForceXmm(const PlateGeometry& geometry, double xmm) {
    return xmm - geometry.widthMm() / 2.0;
}

double plateYmmToForceYmm(const PlateGeometry& geometry, double ymm) {
    // Flips y, as rows grow backwards: on a 400 mm plate, ymm 100 gives 100 mm forward.
    return geometry.heightMm() / 2.0 - ymm;
}

GroundTruth measureFrame(const PlateGeometry& geometry, const Frame& frame) {
    GroundTruth truth;
    if (!geometry.isValid() || frame.size() != geometry.sensorCount()) return truth;
    double sum = 0.0, sumColumn = 0.0, sumRow = 0.0;
    for (int row = 0; row < geometry.rows; ++row) {
        const std::uint8_t* line = frame.data() + static_cast<std::size_t>(row) * geometry.columns;
        for (int column = 0; column < geometry.columns; ++column) {
            const double value = line[column];
            sum += value;
            sumColumn += value * column;
            sumRow += value * row;
        }
    }
    if (sum <= 0.0) return truth;
    truth.loaded = true;
    truth.loadUnits = sum;
    truth.copColumn = sumColumn / sum;
    truth.copRow = sumRow / sum;
    // Adding 0.5 moves from a sensor index to its centre: column 3.2 at a 10 mm pitch is 37 mm.
    truth.copXmm = (truth.copColumn + 0.5) * geometry.pitchXmm;
    truth.copYmm = (truth.copRow + 0.5) * geometry.pitchYmm;
    truth.forceXmm = plateXmmToForceXmm(geometry, truth.copXmm);
    truth.forceYmm = plateYmmToForceYmm(geometry, truth.copYmm);
    return truth;
}

} // namespace pelta::sim
