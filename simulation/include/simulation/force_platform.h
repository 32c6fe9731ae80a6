#pragma once

#include "simulation/plate_geometry.h"
#include "simulation/scene.h"

#include <cstdint>

namespace pelta::sim {

// The force platform under the sensor mat: a triangular plate on three load cells, cell 0 at the back left,
// cell 1 at the back right and cell 2 at the front, 400 mm from each other.  Its frame has its origin at
// the centroid of the three cells, x to the right and y forward, in millimetres.
inline constexpr double kForceCellSideMm = 400.0;
// Height of the triangle of cells: sqrt(400² - 200²).
double forceTriangleHeightMm();

// Where the mat lies on the platform.  The mat is centred side to side on the platform and its back edge
// lies on the platform's back edge; the platform's origin then lies on the mat's middle line, h/3 - 11 mm
// in front of the back edge (the cells sit 11 mm in from the edge).  Returns how far the origin lies in
// front of the mat's centre (negative: behind it).
double forceOriginForwardOfMatCentreMm(const PlateGeometry& mat);

// A point of the mat in the model's force coordinates (millimetres from the mat centre, y forward, as
// GroundTruth::forceXmm/forceYmm give it) in the force platform's frame.
void matToForcePlatform(const PlateGeometry& mat, double xmm, double ymm, double& platformXmm,
                        double& platformYmm);

// What the force platform feels at one instant of a scene.
struct ForceSample {
    bool loaded = false; // somebody stands on the mat
    double loadKg = 0.0; // vertical load (the body mass while loaded)
    double xMm = 0.0;    // centre of pressure in the platform's frame
    double yMm = 0.0;
};

// Force samples of a scene standing on the mat: the centre of pressure is the one measured on the scene's
// own frame (GroundTruth), so that the pressure mat and the force platform agree on every instant.  The
// scene is borrowed and must outlive the sampler; sampling is safe from several threads.
class ForceSampler {
public:
    ForceSampler(const Scene& scene, double bodyMassKg);
    // The sample at scene frame `index` (the scene's own clock: time index / frequency).
    ForceSample sample(std::int64_t index) const;
    const Scene& scene() const { return scene_; }

private:
    const Scene& scene_;
    double bodyMassKg_;
};

} // namespace pelta::sim
