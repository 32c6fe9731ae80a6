#pragma once

#include "simulation/foot_model.h"
#include "simulation/ground_truth.h"
#include "simulation/plate_geometry.h"

#include <cstdint>
#include <memory>
#include <string_view>

namespace pelta::sim {

// A seeded scene on a plate: frame i is a pure function of (parameters, seed, i), so any device or test can
// draw the same frame again. Scenes are immutable after construction and safe to read from several threads.
class Scene {
public:
    Scene(const PlateGeometry& geometry, double frequency, std::uint64_t seed, double noiseUnits);
    virtual ~Scene() = default;
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    const PlateGeometry& geometry() const { return geometry_; }
    double frequency() const { return frequency_; } // frames per second of the scene's clock
    std::uint64_t seed() const { return seed_; }
    double timeOf(std::int64_t index) const { return static_cast<double>(index) / frequency_; }

    // Frame `index` (0-based; negative indices give an empty frame), values capped at maxValue.
    Frame frame(std::int64_t index, int maxValue = 255) const;
    // The same frame's measured centre of pressure, with the target the model aimed at.
    GroundTruth truth(std::int64_t index, int maxValue = 255) const;
    // The centre of the load the model puts on the plate at frame `index`, in plate millimetres, before the
    // cells round it and add their noise: what a force platform under the mat measures. False when nobody
    // stands on the plate.
    bool loadCentre(std::int64_t index, double& xMm, double& yMm) const;

protected:
    // Fills the pressure map (zeroed, geometry-sized) for frame `index` and the intended centre of pressure
    // in plate millimetres. Returns false for an empty plate.
    virtual bool pressure(std::int64_t index, PressureMap& map, double& targetXmm,
                          double& targetYmm) const = 0;

private:
    PlateGeometry geometry_;
    double frequency_;
    std::uint64_t seed_;
    double noiseUnits_;
};

// A plate nobody stands on.
class EmptyScene final : public Scene {
public:
    EmptyScene(const PlateGeometry& geometry, double frequency)
        : Scene(geometry, frequency, 0, 0.0) {}

protected:
    bool pressure(std::int64_t, PressureMap&, double&, double&) const override { return false; }
};

// Builds a scene by name: "standing", "walking", "left", "right" or "empty" (case-sensitive), with the
// default parameters of each and the given seed; "walking" crosses the plate from side to side (towards
// larger x, as over a plate lying in a walkway), "walking:N" walks N steps (1 … 10000) instead of the
// default; "left" and "right" put that foot alone on the plate once, toes towards row 0, and roll it from
// heel to toe. Returns null for an
// unknown name or an invalid geometry/frequency. The caller owns it.
std::unique_ptr<Scene> makeScene(std::string_view name, const PlateGeometry& geometry, double frequency,
                                 std::uint64_t seed);

// Deterministic 64-bit mix of a seed and a counter (splitmix64); the model's only source of randomness.
std::uint64_t mixSeed(std::uint64_t seed, std::uint64_t counter);
// Uniform double in [0, 1) from mixSeed.
double unitRandom(std::uint64_t seed, std::uint64_t counter);

} // namespace pelta::sim
