// A measurement's numbers as the open-format writers take them: the workbook's sheets, the frame matrices
// and the coupled record's samples.  Pressures and surfaces in the display units given, lengths in mm,
// forces in N, times in ms unless a heading says otherwise.
#pragma once

#include "measurement_indices.h"

#include <export_tables.h>
#include <settings/units.h>

namespace pelta::engine::open_export {

namespace exports = pelta::interchange::exports;

// The display units of the exported values (unit factors and labels of the engine's unit settings).
struct ExportUnits {
    double pressureFactor = 1, surfaceFactor = 1;
    QString pressureLabel = QStringLiteral("g/cm²"), surfaceLabel = QStringLiteral("cm²");
};
ExportUnits exportUnits(const Units& units);

// The workbook of a loaded measurement with its results: "Mesure" (its description), "Résultats" (per part
// and zone: contact area, peak pressure, peak force, pressure– and force–time integrals, contact time),
// "Indices" (per part), for a coupled measurement "Posture" (the sway's indices), one sheet per curve (force,
// surface, peak pressure, mean pressure, centre of pressure: per image and part, the surface and pressures
// being the engine's per-image results), and one sheet per maximum picture (a matrix of pressures).
exports::Workbook measurementWorkbook(const TAcqui& m, const ExportUnits& units,
                                      const MeasurementIndices& indices);

// Every recorded picture as a pressure matrix (values at or below the threshold as 0), timed from the first
// picture (of its foot, for a walk).
exports::FrameMatrices frameMatrices(const TAcqui& m, const ExportUnits& units);

// The samples of a coupled record: per sample its time, the pressure plate's centres of pressure (whole
// plate, left and right half, in mm from the plate's corner) and the force platform's (mm from its origin).
// Empty rows for other kinds.
exports::Table coupledSamples(const TAcqui& m);

// A single-precision value as the double that prints as its shortest text ("12.3", not 12.300000190…), so
// that exported texts and the engine's single-precision results read back to the same float.
double shortestDouble(float v);

} // namespace pelta::engine::open_export
