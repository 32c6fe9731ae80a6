#include "simulation/walking_scene.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace pelta::sim {

namespace {
constexpr double kPi = std::numbers::pi;

// sin^2 bump that is non-zero on (from, to).
double bump(double t, double from, double to) {
    if (t <= from || t >= to) return 0.0;
    const double s = std::sin(kPi * (t - from) / (to - from));
    return s * s;
}
} // namespace

WalkingScene::WalkingScene(const PlateGeometry& geometry, const WalkingParams& params)
    : Scene(geometry, params.frequency, params.seed, params.noiseUnits)
    , params_(params) {
    stanceFrames_ = std::max(2, static_cast<int>(std::lround(params.stanceSeconds * frequency())));
    gapFrames_ = std::max(0, static_cast<int>(std::lround(params.gapSeconds * frequency())));
    leadInFrames_ = std::max(0, static_cast<int>(std::lround(params.leadInSeconds * frequency())));
    lengthMm_ = std::min(params.footLengthMm, 0.8 * std::min(geometry.heightMm(), geometry.widthMm()));
}

std::int64_t WalkingScene::frameCount() const {
    return leadInFrames_ +
           static_cast<std::int64_t>(std::max(0, params_.steps)) * (stanceFrames_ + gapFrames_);
}

bool WalkingScene::phaseAt(std::int64_t index, int& step, double& phase) const {
    const std::int64_t k = index - leadInFrames_;
    if (k < 0 || index >= frameCount()) return false;
    const std::int64_t period = stanceFrames_ + gapFrames_;
    step = static_cast<int>(k / period);
    const std::int64_t inStep = k % period;
    if (inStep >= stanceFrames_) return false;
    phase = (static_cast<double>(inStep) + 0.5) / stanceFrames_;
    return true;
}

FootPlacement WalkingScene::placementOf(int step) const {
    FootPlacement placement;
    const Side other = params_.firstFoot == Side::Left ? Side::Right : Side::Left;
    placement.side = step % 2 == 0 ? params_.firstFoot : other;
    placement.directionDeg = params_.angleDeg;
    placement.lengthMm = lengthMm_;
    const double angle = params_.angleDeg * kPi / 180.0;
    const double ux = std::sin(angle), uy = -std::cos(angle); // forward
    const double rx = -uy, ry = ux;                           // to the right of the walking direction
    const double side = placement.side == Side::Left ? -0.5 : 0.5;
    const double cx = geometry().widthMm() / 2.0 + side * params_.stepWidthMm * rx;
    const double cy = geometry().heightMm() / 2.0 + side * params_.stepWidthMm * ry;
    placement.heelXmm = cx - ux * lengthMm_ / 2.0;
    placement.heelYmm = cy - uy * lengthMm_ / 2.0;
    return placement;
}

bool WalkingScene::pressure(std::int64_t index, PressureMap& map, double& targetXmm,
                            double& targetYmm) const {
    int step = 0;
    double t = 0.0;
    if (!phaseAt(index, step, t)) return false;
    // Vertical force: two humps (loading, push-off) around body weight, a dip at mid-stance.
    const double bodyForce = std::max(0.0, params_.bodyMassKg) * 1000.0;
    const double force = bodyForce * 1.2 * (std::sin(kPi * t) + 0.25 * std::sin(3.0 * kPi * t));
    // Roll-over: the load passes from the heel through the midfoot to the forefoot and the toes.
    const double heel = bump(t, -0.05, 0.55);
    const double midfoot = 0.35 * bump(t, 0.1, 0.75);
    const double metatarsals = bump(t, 0.2, 1.0);
    const double toes = 0.6 * bump(t, 0.45, 1.02);
    const double sum = heel + midfoot + metatarsals + toes;
    if (force <= 0.0 || sum <= 0.0) return false;
    FootLoads loads;
    loads.heel = force * heel / sum;
    loads.midfoot = force * midfoot / sum;
    loads.metatarsals = force * metatarsals / sum;
    loads.hallux = force * 0.6 * toes / sum;
    loads.toes = force * 0.4 * toes / sum;
    const FootPlacement placement = placementOf(step);
    addFootPressure(geometry(), placement, loads, map);
    return footLoadCentre(placement, loads, targetXmm, targetYmm);
}

} // namespace pelta::sim
