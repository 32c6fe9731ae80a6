#pragma once

#include "simulation/scene.h"

namespace pelta::sim {

// Walking across the plate: one foot at a time (left first unless asked otherwise), each step centred on the
// plate from heel strike to toe off, with empty frames before the first step and between steps.
struct WalkingParams {
    std::uint64_t seed = 1;
    double frequency = 100.0; // frames per second
    double bodyMassKg = 70.0;
    double footLengthMm = 250.0; // shrunk to fit small plates
    double stanceSeconds = 0.7;  // heel strike to toe off
    double gapSeconds = 0.3;     // empty plate between two steps
    double leadInSeconds = 0.2;  // empty plate before the first step
    double angleDeg = 0.0;       // direction of progression: 0 = towards row 0, positive turns to the right
    double stepWidthMm = 60.0;   // lateral distance between the left and right foot axes
    int steps = 2;               // alternating feet, the first one first
    Side firstFoot = Side::Left;
    double noiseUnits = 1.0;
};

class WalkingScene final : public Scene {
public:
    WalkingScene(const PlateGeometry& geometry, const WalkingParams& params);

    const WalkingParams& params() const { return params_; }
    int stanceFrames() const { return stanceFrames_; }
    // Frames of the whole walk (lead-in, steps and gaps); later frames are empty.
    std::int64_t frameCount() const;
    // The step (0-based) a frame belongs to and the stance phase in [0, 1); false when no foot is down.
    bool phaseAt(std::int64_t index, int& step, double& phase) const;
    // Side and placement of step `step`.
    FootPlacement placementOf(int step) const;

protected:
    bool pressure(std::int64_t index, PressureMap& map, double& targetXmm, double& targetYmm) const override;

private:
    WalkingParams params_;
    int stanceFrames_ = 1;
    int gapFrames_ = 0;
    int leadInFrames_ = 0;
    double lengthMm_ = 250.0;
};

} // namespace pelta::sim
