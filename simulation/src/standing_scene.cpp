#include "simulation/standing_scene.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace pelta::sim {

namespace {
// Share of a foot's load on each region in the neutral posture; heel and forefoot shift with forward sway.
constexpr double kMidfootShare = 0.08;
constexpr double kMetatarsalPart = 0.30 / 0.42; // of the forefoot group
constexpr double kHalluxPart = 0.07 / 0.42;
constexpr double kToesPart = 0.05 / 0.42;
constexpr double kForefootCentre = kMetatarsalPart * FootRegionCentres::metatarsals +
                                   kHalluxPart * FootRegionCentres::hallux +
                                   kToesPart * FootRegionCentres::toes;
constexpr double kNeutralForefoot = 0.42;
constexpr double kTwoPi = 2.0 * std::numbers::pi;

FootLoads loadsFor(double force, double forefootShare) {
    const double f = std::clamp(forefootShare, 0.05, 1.0 - kMidfootShare - 0.05);
    FootLoads loads;
    loads.midfoot = force * kMidfootShare;
    loads.heel = force * (1.0 - kMidfootShare - f);
    loads.metatarsals = force * f * kMetatarsalPart;
    loads.hallux = force * f * kHalluxPart;
    loads.toes = force * f * kToesPart;
    return loads;
}
} // namespace

StandingScene::StandingScene(const PlateGeometry& geometry, const StandingParams& params)
    : Scene(geometry, params.frequency, params.seed, params.noiseUnits)
    , params_(params) {
    const double length = std::min(params.footLengthMm, 0.8 * geometry.heightMm());
    const double scale = length / std::max(1.0, params.footLengthMm);
    const double width = std::min(params.stanceWidthMm * scale, 0.55 * geometry.widthMm());
    const double cx = geometry.widthMm() / 2.0;
    const double heelY = geometry.heightMm() / 2.0 + length / 2.0;
    left_ = {Side::Left, cx - width / 2.0, heelY, -params.toeOutDeg, length};
    right_ = {Side::Right, cx + width / 2.0, heelY, params.toeOutDeg, length};
    std::uint64_t counter = 0;
    for (int axis = 0; axis < 2; ++axis) {
        double norm = 0.0;
        for (int k = 0; k < 4; ++k) {
            driftHz_[axis][k] = 0.03 + 0.37 * unitRandom(params.seed, counter++);
            driftPhase_[axis][k] = kTwoPi * unitRandom(params.seed, counter++);
            driftAmplitude_[axis][k] = 0.5 + unitRandom(params.seed, counter++);
            norm += driftAmplitude_[axis][k] * driftAmplitude_[axis][k] / 2.0;
        }
        const double factor = norm > 0.0 ? params.driftMm / std::sqrt(norm) : 0.0;
        for (double& amplitude : driftAmplitude_[axis])
            amplitude *= factor;
    }
    breathingPhase_ = kTwoPi * unitRandom(params.seed, counter++);
}

void StandingScene::swayAt(std::int64_t index, double& rightMm, double& forwardMm) const {
    const double t = timeOf(index);
    double sway[2] = {0.0, 0.0};
    for (int axis = 0; axis < 2; ++axis)
        for (int k = 0; k < 4; ++k)
            sway[axis] +=
                driftAmplitude_[axis][k] * std::sin(kTwoPi * driftHz_[axis][k] * t + driftPhase_[axis][k]);
    sway[1] += params_.breathingMm * std::sin(kTwoPi * params_.breathingHz * t + breathingPhase_);
    if (params_.toneHz > 0.0 && params_.toneAmplitudeMm != 0.0) {
        const double tone = params_.toneAmplitudeMm * std::sin(kTwoPi * params_.toneHz * t);
        const double axisAngle = params_.toneAxisDeg * std::numbers::pi / 180.0;
        sway[0] += tone * std::cos(axisAngle);
        sway[1] += tone * std::sin(axisAngle);
    }
    rightMm = sway[0];
    forwardMm = sway[1];
}

bool StandingScene::pressure(std::int64_t index, PressureMap& map, double& targetXmm,
                             double& targetYmm) const {
    double swayX = 0.0, swayY = 0.0;
    swayAt(index, swayX, swayY);
    const double totalForce = std::max(0.0, params_.bodyMassKg) * 1000.0; // grams-force
    if (totalForce <= 0.0) return false;
    // Side to side: the weight moves between the feet in proportion to the sway.
    double lx0 = 0.0, ly0 = 0.0, rx0 = 0.0, ry0 = 0.0;
    footLoadCentre(left_, loadsFor(1.0, kNeutralForefoot), lx0, ly0);
    footLoadCentre(right_, loadsFor(1.0, kNeutralForefoot), rx0, ry0);
    const double width = rx0 - lx0; // between the feet's own centres of pressure
    const double rightShare = std::clamp(1.0 - params_.leftShare + swayX / width, 0.02, 0.98);
    // Forward: each foot moves load from heel to forefoot so that its centre moves by swayY along its axis.
    const double length = left_.lengthMm;
    const double neutralAlong = kMidfootShare * FootRegionCentres::midfoot +
                                (1.0 - kMidfootShare - kNeutralForefoot) * FootRegionCentres::heel +
                                kNeutralForefoot * kForefootCentre;
    const double along = neutralAlong + swayY / length;
    const double forefoot = (along - kMidfootShare * FootRegionCentres::midfoot -
                             (1.0 - kMidfootShare) * FootRegionCentres::heel) /
                            (kForefootCentre - FootRegionCentres::heel);
    const FootLoads leftLoads = loadsFor(totalForce * (1.0 - rightShare), forefoot);
    const FootLoads rightLoads = loadsFor(totalForce * rightShare, forefoot);
    addFootPressure(geometry(), left_, leftLoads, map);
    addFootPressure(geometry(), right_, rightLoads, map);
    double lx = 0.0, ly = 0.0, rx = 0.0, ry = 0.0;
    footLoadCentre(left_, leftLoads, lx, ly);
    footLoadCentre(right_, rightLoads, rx, ry);
    targetXmm = (1.0 - rightShare) * lx + rightShare * rx;
    targetYmm = (1.0 - rightShare) * ly + rightShare * ry;
    return true;
}

} // namespace pelta::sim
