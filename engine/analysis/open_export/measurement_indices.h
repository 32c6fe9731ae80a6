// The published indices of a measurement, part by part (foot_parts.h), with the zones of each part's
// footprint, and the sway's indices for a coupled measurement.  What the indices panel shows and the
// workbook's indices sheets hold.
#pragma once

#include "foot_parts.h"

#include <indices/foot_indices.h>
#include <indices/posture_indices.h>

#include <QString>
#include <vector>

namespace pelta::engine::open_export {

// The zones of a footprint: the thirds of its toe-less print along the foot axis (rearfoot, midfoot,
// forefoot, as the arch index cuts it) and the toes; the whole foot comes last in the indices.
enum ZoneId : int { kRearfoot = 0, kMidfoot = 1, kForefoot = 2, kToes = 3, kWholeFoot = 4 };
inline constexpr int kZoneCount = 5;
QString zoneName(int zone);

// The zones of a part's footprint.  The rearfoot is the end third nearer the first centre of pressure of
// the stance for a walking foot; for a plate half, the end third away from the toes, or without toes the
// one carrying the higher peak of the maximum picture (the heel's).  Empty masks for an empty print.
std::vector<indices::Zone> footZones(const indices::FootFrames& f);

struct ZoneFigures {
    indices::ZoneIndices indices; // integrals in g/cm²·s and N·s, times in s
    double contactAreaCm2 = 0;    // cells loaded in at least one picture × cell area
    double peakPressure = 0;      // g/cm², highest over the pictures
    double peakForce = 0;         // N, highest over the pictures
};

struct PartIndices {
    FootPart part;
    std::vector<ZoneFigures> zones; // kZoneCount entries in ZoneId order
    indices::LoadingRate loadingRate;
    indices::ArchIndex arch;
    indices::CentreOfPressureExcursion excursion;
};

struct MeasurementIndices {
    std::vector<PartIndices> parts;
    bool posture = false; // the sway's indices apply (coupled measurement)
    indices::PostureIndices sway;
    double confidenceSemiAxisA = 0, confidenceSemiAxisB = 0,
           confidenceArea = 0; // the seed's ellipse, mm / mm²
};

// Every index of a loaded measurement with its results.  Computations only.
MeasurementIndices measurementIndices(const TAcqui& m);

// The indices as "key=value" lines for the C interface (UTF-8; the pressure–time integral in g/cm² × s times
// `pressureFactor`, the others in N, s, mm):
// "<foot>.<name>=<value>" with foot "left" / "right" and name among PressureTimeIntegral,
// ForceTimeIntegral, ContactTime, LoadingRate, FirstPeakForce, ArchIndex, ExcursionIndex, Excursion,
// ExcursionWidth (whole foot; an index that does not apply is left out), per zone that carries a load
// "<foot>.<zone>.<name>" with zone among Rearfoot, Midfoot, Forefoot, Toes and name among
// PressureTimeIntegral, ForceTimeIntegral, ContactTime, then for a coupled measurement
// "sway.MeanFrequency", "sway.MeanDistance", "sway.PredictionA", "sway.PredictionB", "sway.PredictionArea",
// "sway.ConfidenceA", "sway.ConfidenceB", "sway.ConfidenceArea".
QString indicesText(const MeasurementIndices& i, double pressureFactor = 1.0);

} // namespace pelta::engine::open_export
