#include "simulation/force_platform.h"

#include <cmath>

namespace pelta::sim {

namespace {
constexpr double kCellInsetMm = 11.0;
} // namespace

double forceTriangleHeightMm() {
    return std::sqrt(kForceCellSideMm * kForceCellSideMm - (kForceCellSideMm / 2) * (kForceCellSideMm / 2));
}

double forceOriginForwardOfMatCentreMm(const PlateGeometry& mat) {
    return std::sqrt(160000.0 - 200.0 * 200.0) / 3.0 - kCellInsetMm - mat.rows * mat.pitchYmm / 2.0;
}

void matToForcePlatform(const PlateGeometry& mat, double xmm, double ymm, double& platformXmm,
                        double& platformYmm) {
    platformXmm = xmm;
    platformYmm = ymm - forceOriginForwardOfMatCentreMm(mat);
}

ForceSampler::ForceSampler(const Scene& scene, double bodyMassKg)
    : scene_(scene)
    , bodyMassKg_(bodyMassKg) {}

ForceSample ForceSampler::sample(std::int64_t index) const {
    // The platform weighs the body: its centre of pressure is the model's load centre, without the mat's
    // rounding and cell noise, so that it describes the instant whatever the mat's rate and cells.
    ForceSample s;
    double x = 0.0, y = 0.0;
    if (!scene_.loadCentre(index, x, y)) return s;
    s.loaded = true;
    s.loadKg = bodyMassKg_;
    const PlateGeometry& mat = scene_.geometry();
    matToForcePlatform(mat, plateXmmToForceXmm(mat, x), plateYmmToForceYmm(mat, y), s.xMm, s.yMm);
    return s;
}

} // namespace pelta::sim
