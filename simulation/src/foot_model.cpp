/*
 * Draws a foot's pressure onto a plate map and finds where its load acts. Each region of the foot
 * is one or more elliptic domes placed in foot coordinates (along from the heel towards the toes,
 * lateral towards the little toe, both as fractions of the foot length), which footPointToPlate
 * turns into plate millimetres through the placement's axes. addFootPressure adds each region's
 * force to the map in g/cm², footLoadCentre averages the dome centres weighted by force, and
 * quantise turns the map into sensor bytes.
 */
#include "simulation/foot_model.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace pelta::sim {

namespace {

// One elliptic dome of the foot: centre and half-axes as fractions of the foot length.
struct Dome {
    double along;
    double lateral;
    double halfLength;
    double halfWidth;
    double share; // part of the region's force
};

constexpr Dome kHeel[] = {{FootRegionCentres::heel, 0.0, 0.125, 0.13, 1.0}};
constexpr Dome kMidfoot[] = {{FootRegionCentres::midfoot, 0.07, 0.23, 0.07, 1.0}};
constexpr Dome kMetatarsals[] = {{FootRegionCentres::metatarsals, 0.0, 0.09, 0.19, 1.0}};
constexpr Dome kHallux[] = {{FootRegionCentres::hallux, -0.11, 0.06, 0.055, 1.0}};
// The toe shares sum to 1 (0.3 + 0.27 + 0.23 + 0.2), as each single dome's share does, so a region
// spreads exactly its own force.
constexpr Dome kToes[] = {{0.875, -0.01, 0.035, 0.03, 0.3},
                          {0.86, 0.055, 0.033, 0.028, 0.27},
                          {0.835, 0.11, 0.03, 0.026, 0.23},
                          {0.80, 0.16, 0.028, 0.024, 0.2}};
// The domes' profile is 1 - r^2; its integral over the unit disc is pi / 2.
constexpr double kProfileIntegral = std::numbers::pi / 2.0;

struct Frame2D {
    double ux, uy; // plate direction of "along" (towards the toes)
    double vx, vy; // plate direction of "lateral" (towards the little toe)
};

// At direction 0, along is (0, -1), towards row 0, and lateral is (1, 0) for the right foot and
// (-1, 0) for the left, so one dome table serves both feet.
Frame2D footAxes(const FootPlacement& placement) {
    const double angle = placement.directionDeg * std::numbers::pi / 180.0;
    Frame2D axes{};
    axes.ux = std::sin(angle);
    axes.uy = -std::cos(angle);
    // Lateral is to the right of the walking direction for the right foot, to the left for the left foot.
    const double sign = placement.side == Side::Right ? 1.0 : -1.0;
    axes.vx = sign * -axes.uy;
    axes.vy = sign * axes.ux;
    return axes;
}

// The peak makes the 1 - r² profile integrate to force·share: a 250 mm foot's heel dome has a =
// 31.25 mm and b = 32.5 mm, about 15.95 cm², so 35000 g gives about 2194 g/cm² at its centre.
void addDome(const PlateGeometry& geometry, const FootPlacement& placement, const Frame2D& axes,
             const Dome& dome, double force, PressureMap& map) {
    if (force <= 0.0) return;
    const double length = placement.lengthMm;
    const double a = dome.halfLength * length; // mm
    const double b = dome.halfWidth * length;  // mm
    const double areaCm2 = kProfileIntegral * a * b / 100.0;
    const double peak = force * dome.share / areaCm2; // g/cm2 at the centre
    double cx = 0.0, cy = 0.0;
    footPointToPlate(placement, dome.along, dome.lateral, cx, cy);
    // max(a, b) bounds the ellipse at any rotation; a dome lying wholly off the plate gives an
    // empty range and adds nothing.
    const double reach = std::max(a, b);
    const int c0 = std::max(0, static_cast<int>(std::floor((cx - reach) / geometry.pitchXmm)));
    const int c1 =
        std::min(geometry.columns - 1, static_cast<int>(std::floor((cx + reach) / geometry.pitchXmm)));
    const int r0 = std::max(0, static_cast<int>(std::floor((cy - reach) / geometry.pitchYmm)));
    const int r1 =
        std::min(geometry.rows - 1, static_cast<int>(std::floor((cy + reach) / geometry.pitchYmm)));
    // Each sensor takes the mean profile at 3 × 3 points of its cell, so a dome narrower than a
    // pitch still loads the cells it covers.
    constexpr int kSamples = 3;
    for (int row = r0; row <= r1; ++row) {
        for (int column = c0; column <= c1; ++column) {
            double sum = 0.0;
            for (int sy = 0; sy < kSamples; ++sy) {
                for (int sx = 0; sx < kSamples; ++sx) {
                    const double x = (column + (sx + 0.5) / kSamples) * geometry.pitchXmm - cx;
                    const double y = (row + (sy + 0.5) / kSamples) * geometry.pitchYmm - cy;
                    const double du = (x * axes.ux + y * axes.uy) / a;
                    const double dv = (x * axes.vx + y * axes.vy) / b;
                    const double r2 = du * du + dv * dv;
                    if (r2 < 1.0) {
                        sum += 1.0 - r2;
                    }
                }
            }
            // Adds rather than sets, so overlapping domes and both feet sum in one map.
            if (sum > 0.0)
                map[static_cast<std::size_t>(row) * geometry.columns + column] +=
                    peak * sum / (kSamples * kSamples);
        }
    }
}

template <std::size_t N>
void addRegion(const PlateGeometry& geometry, const FootPlacement& placement, const Frame2D& axes,
               const Dome (&domes)[N], double force, PressureMap& map) {
    for (const Dome& dome : domes)
        addDome(geometry, placement, axes, dome, force, map);
}

} // namespace

void footPointToPlate(const FootPlacement& placement, double along, double lateral, double& xmm,
                      double& ymm) {
    const Frame2D axes = footAxes(placement);
    const double u = along * placement.lengthMm;
    const double v = lateral * placement.lengthMm;
    xmm = placement.heelXmm + u * axes.ux + v * axes.vx;
    ymm = placement.heelYmm + u * axes.uy + v * axes.vy;
}

// Does nothing for an invalid geometry, a map of another size or a non-positive length; the caller
// zeroes the map, as this only adds.
void addFootPressure(const PlateGeometry& geometry, const FootPlacement& placement, const FootLoads& loads,
                     PressureMap& map) {
    if (!geometry.isValid() || map.size() != geometry.sensorCount() || placement.lengthMm <= 0.0) return;
    const Frame2D axes = footAxes(placement);
    addRegion(geometry, placement, axes, kHeel, loads.heel, map);
    addRegion(geometry, placement, axes, kMidfoot, loads.midfoot, map);
    addRegion(geometry, placement, axes, kMetatarsals, loads.metatarsals, map);
    addRegion(geometry, placement, axes, kHallux, loads.hallux, map);
    addRegion(geometry, placement, axes, kToes, loads.toes, map);
}

// Every dome is symmetric about its centre, so this is the centre of the drawn pressure before
// plate-edge clipping, sampling and rounding; false when the total force is not positive.
bool footLoadCentre(const FootPlacement& placement, const FootLoads& loads, double& xmm, double& ymm) {
    double sum = 0.0, sx = 0.0, sy = 0.0;
    auto add = [&](const auto& domes, double force) {
        for (const Dome& dome : domes) {
            double x = 0.0, y = 0.0;
            footPointToPlate(placement, dome.along, dome.lateral, x, y);
            sum += force * dome.share;
            sx += force * dome.share * x;
            sy += force * dome.share * y;
        }
    };
    add(kHeel, loads.heel);
    add(kMidfoot, loads.midfoot);
    add(kMetatarsals, loads.metatarsals);
    add(kHallux, loads.hallux);
    add(kToes, loads.toes);
    if (sum <= 0.0) return false;
    xmm = sx / sum;
    ymm = sy / sum;
    return true;
}

// 2194 g/cm² divided by 15 rounds to 146 units; with maxValue 100 the sensor reads 100.
Frame quantise(const PressureMap& map, int maxValue) {
    Frame frame(map.size(), 0);
    const double cap = std::clamp(maxValue, 0, 255);
    for (std::size_t i = 0; i < map.size(); ++i)
        frame[i] = static_cast<std::uint8_t>(std::min(cap, std::round(map[i] / kGramsPerCm2PerUnit)));
    return frame;
}

} // namespace pelta::sim
