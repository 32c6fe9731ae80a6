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
    ForceSample s;
    const GroundTruth t = scene_.truth(index);
    if (!t.loaded) return s;
    s.loaded = true;
    s.loadKg = bodyMassKg_;
    matToForcePlatform(scene_.geometry(), t.forceXmm, t.forceYmm, s.xMm, s.yMm);
    return s;
}

} // namespace pelta::sim
