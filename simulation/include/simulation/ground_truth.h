#pragma once

#include "simulation/plate_geometry.h"

namespace pelta::sim {

// What a scene put into one frame, measured on the frame itself, so that it is exact for the bytes delivered.
struct GroundTruth {
    bool loaded = false;    // at least one sensor above 0
    double loadUnits = 0.0; // sum of all values
    // Centre of pressure (value-weighted centroid) in sensor units: column and row of the sensor centres.
    double copColumn = 0.0;
    double copRow = 0.0;
    // The same point in millimetres from the plate's left and front edges: (column + 0.5) * pitchX.
    double copXmm = 0.0;
    double copYmm = 0.0;
    // Force-platform coordinates of the same instant: millimetres from the plate centre,
    // x to the right, y forward (towards row 0).
    double forceXmm = 0.0;
    double forceYmm = 0.0;
    // The centre of pressure the model aimed at (plate millimetres, like copXmm/copYmm); equal to the
    // measured one up to sampling and rounding.
    double targetXmm = 0.0;
    double targetYmm = 0.0;
};

// Measures the centre of pressure of a frame. A frame of the wrong size or without load gives loaded = false
// and zeros.
GroundTruth measureFrame(const PlateGeometry& geometry, const Frame& frame);

// Plate millimetres to force-platform millimetres (centre origin, y forward).
double plateXmmToForceXmm(const PlateGeometry& geometry, double xmm);
double plateYmmToForceYmm(const PlateGeometry& geometry, double ymm);

} // namespace pelta::sim
