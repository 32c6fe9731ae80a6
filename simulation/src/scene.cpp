#include "simulation/scene.h"

#include "simulation/standing_scene.h"
#include "simulation/walking_scene.h"

#include <algorithm>
#include <cmath>

namespace pelta::sim {

std::uint64_t mixSeed(std::uint64_t seed, std::uint64_t counter) {
    std::uint64_t z = seed + 0x9E3779B97F4A7C15ULL * (counter + 1);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
    return z ^ (z >> 31);
}

double unitRandom(std::uint64_t seed, std::uint64_t counter) {
    return static_cast<double>(mixSeed(seed, counter) >> 11) * (1.0 / 9007199254740992.0);
}

Scene::Scene(const PlateGeometry& geometry, double frequency, std::uint64_t seed, double noiseUnits)
    : geometry_(geometry)
    , frequency_(frequency > 0.0 ? frequency : 100.0)
    , seed_(seed)
    , noiseUnits_(std::max(0.0, noiseUnits)) {}

Frame Scene::frame(std::int64_t index, int maxValue) const {
    if (!geometry_.isValid()) return {};
    if (index < 0) return Frame(geometry_.sensorCount(), 0);
    PressureMap map(geometry_.sensorCount(), 0.0);
    double tx = 0.0, ty = 0.0;
    if (!pressure(index, map, tx, ty)) return Frame(geometry_.sensorCount(), 0);
    Frame frame = quantise(map, maxValue);
    if (noiseUnits_ > 0.0) {
        // Sensor noise on loaded cells only, so that the contact area stays what the feet cover.
        const std::uint64_t frameSeed = mixSeed(seed_ ^ 0x6E6F697365ULL, static_cast<std::uint64_t>(index));
        const int cap = std::clamp(maxValue, 0, 255);
        for (std::size_t i = 0; i < frame.size(); ++i) {
            if (frame[i] < 2) continue;
            const double delta = (unitRandom(frameSeed, i) * 2.0 - 1.0) * noiseUnits_;
            const int value = static_cast<int>(frame[i]) + static_cast<int>(std::lround(delta));
            frame[i] = static_cast<std::uint8_t>(std::clamp(value, 1, cap));
        }
    }
    return frame;
}

bool Scene::loadCentre(std::int64_t index, double& xMm, double& yMm) const {
    if (!geometry_.isValid() || index < 0) return false;
    PressureMap map(geometry_.sensorCount(), 0.0);
    double tx = 0.0, ty = 0.0;
    if (!pressure(index, map, tx, ty)) return false;
    double sum = 0.0, sumColumn = 0.0, sumRow = 0.0;
    for (int row = 0; row < geometry_.rows; ++row)
        for (int column = 0; column < geometry_.columns; ++column) {
            const double value = map[static_cast<std::size_t>(row) * geometry_.columns + column];
            sum += value;
            sumColumn += value * column;
            sumRow += value * row;
        }
    if (!(sum > 0.0)) return false;
    xMm = (sumColumn / sum + 0.5) * geometry_.pitchXmm;
    yMm = (sumRow / sum + 0.5) * geometry_.pitchYmm;
    return true;
}

GroundTruth Scene::truth(std::int64_t index, int maxValue) const {
    GroundTruth truth = measureFrame(geometry_, frame(index, maxValue));
    if (index >= 0 && geometry_.isValid()) {
        PressureMap map(geometry_.sensorCount(), 0.0);
        double tx = 0.0, ty = 0.0;
        if (pressure(index, map, tx, ty)) {
            truth.targetXmm = tx;
            truth.targetYmm = ty;
        }
    }
    return truth;
}

std::unique_ptr<Scene> makeScene(std::string_view name, const PlateGeometry& geometry, double frequency,
                                 std::uint64_t seed) {
    if (!geometry.isValid() || !(frequency > 0.0)) return nullptr;
    if (name == "standing") {
        StandingParams params;
        params.seed = seed;
        params.frequency = frequency;
        return std::make_unique<StandingScene>(geometry, params);
    }
    if (name == "walking" || name.substr(0, 8) == "walking:") {
        WalkingParams params;
        params.seed = seed;
        params.frequency = frequency;
        // The simulated plates lie in a walkway: the patient crosses them from side to side, towards larger
        // x.
        params.angleDeg = 90.0;
        if (name != "walking") {
            int steps = 0;
            for (char c : name.substr(8)) {
                if (c < '0' || c > '9' || steps > 10000) return nullptr;
                steps = steps * 10 + (c - '0');
            }
            if (steps < 1 || steps > 10000) return nullptr;
            params.steps = steps;
        }
        return std::make_unique<WalkingScene>(geometry, params);
    }
    if (name == "left" || name == "right") {
        // One foot put on the plate where it stands (half the stance on its own side of the middle) and
        // rolled from heel to toe, toes towards row 0, as a patient steps on a plate for a dynamic
        // measurement of that foot.
        WalkingParams params;
        params.seed = seed;
        params.frequency = frequency;
        params.steps = 1;
        params.stepWidthMm = std::min(StandingParams{}.stanceWidthMm, 0.55 * geometry.widthMm());
        params.firstFoot = name == "left" ? Side::Left : Side::Right;
        return std::make_unique<WalkingScene>(geometry, params);
    }
    if (name == "empty") return std::make_unique<EmptyScene>(geometry, frequency);
    return nullptr;
}

} // namespace pelta::sim
