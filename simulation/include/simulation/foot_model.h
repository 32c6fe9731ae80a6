#pragma once

#include "simulation/plate_geometry.h"

#include <vector>

namespace pelta::sim {

enum class Side { Left, Right };

// Where a foot stands: the heel's back edge on the foot axis, the direction the toes point, the foot's
// length.
struct FootPlacement {
    Side side = Side::Left;
    double heelXmm = 0.0;      // plate millimetres (from the left edge)
    double heelYmm = 0.0;      // plate millimetres (from the front edge)
    double directionDeg = 0.0; // 0 = toes towards row 0; positive turns the toes to the right (clockwise)
    double lengthMm = 250.0;
};

// Force carried by each region of the foot, in grams-force. Regions with 0 draw nothing.
struct FootLoads {
    double heel = 0.0;
    double midfoot = 0.0; // the lateral band between heel and forefoot
    double metatarsals = 0.0;
    double hallux = 0.0;
    double toes = 0.0; // the four lesser toes together

    double total() const { return heel + midfoot + metatarsals + hallux + toes; }
};

// Centre of each region along the foot axis, as a fraction of the foot length from the heel's back edge.
struct FootRegionCentres {
    static constexpr double heel = 0.14;
    static constexpr double midfoot = 0.42;
    static constexpr double metatarsals = 0.70;
    static constexpr double hallux = 0.90;
    static constexpr double toes = 0.85; // load-weighted mean of the four lesser toes
};

// A pressure map in grams per square centimetre, same layout as a frame.
using PressureMap = std::vector<double>;

// Adds the pressure of one loaded foot to a map (sized geometry.sensorCount()). Each sensor gets the mean
// pressure over its cell (3 x 3 samples), so small regions such as toes show on coarse plates. A region's
// load integrates to its force over the plate; parts of the foot beyond the plate's edge are lost.
void addFootPressure(const PlateGeometry& geometry, const FootPlacement& placement, const FootLoads& loads,
                     PressureMap& map);

// Plate millimetres of a point of the foot: `along` from the heel's back edge, `lateral` towards the little
// toe, both as fractions of the foot length.
void footPointToPlate(const FootPlacement& placement, double along, double lateral, double& xmm, double& ymm);

// The centre of the loads in plate millimetres (force-weighted mean of the regions' centres), that is the
// centre of pressure the foot puts on an unbounded plate. Returns false when the loads are all 0.
bool footLoadCentre(const FootPlacement& placement, const FootLoads& loads, double& xmm, double& ymm);

// Turns a pressure map into a frame: value = pressure / kGramsPerCm2PerUnit, rounded, capped at maxValue.
Frame quantise(const PressureMap& map, int maxValue = 255);

} // namespace pelta::sim
