#pragma once

#include "simulation/scene.h"

namespace pelta::sim {

// Quiet standing on both feet, centred on the plate, with the centre of pressure swaying.
struct StandingParams {
    std::uint64_t seed = 1;
    double frequency = 100.0;     // frames per second
    double bodyMassKg = 70.0;     // spread over both feet
    double footLengthMm = 250.0;  // shrunk to fit small plates
    double stanceWidthMm = 170.0; // between the two foot axes
    double toeOutDeg = 8.0;       // each foot turned outwards
    double leftShare = 0.5;       // part of the weight on the left foot when the sway is centred
    double driftMm = 3.0;     // rms of the slow drift (a few components between 0.03 and 0.4 Hz), per axis
    double breathingMm = 0.8; // forward-backward breathing component
    double breathingHz = 0.25;
    double toneHz = 0.0; // optional pure tone for tests (0 = none)
    double toneAmplitudeMm = 0.0;
    double toneAxisDeg = 0.0; // 0 = side to side (x), 90 = forward (y)
    double noiseUnits = 1.0;  // +/- raw units of sensor noise on loaded cells
};

class StandingScene final : public Scene {
public:
    StandingScene(const PlateGeometry& geometry, const StandingParams& params);

    const StandingParams& params() const { return params_; }
    // The sway the model applies at frame `index`: millimetres to the right and forward of the neutral
    // centre.
    void swayAt(std::int64_t index, double& rightMm, double& forwardMm) const;

protected:
    bool pressure(std::int64_t index, PressureMap& map, double& targetXmm, double& targetYmm) const override;

private:
    StandingParams params_;
    FootPlacement left_;
    FootPlacement right_;
    double driftHz_[2][4] = {};
    double driftPhase_[2][4] = {};
    double driftAmplitude_[2][4] = {};
    double breathingPhase_ = 0.0;
};

} // namespace pelta::sim
