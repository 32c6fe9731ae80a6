// A practice home with a fresh database for the stabilometry exports, and coupled records stored through
// the engine's own export.
#pragma once
#include <QString>
#include <cstdint>
#include <utility>
#include <vector>

namespace stabtest {

// Creates DIR/DATA with a fresh practice database and points the alias at it.  Throws on failure.
void createPracticeHome(const QString& dir, const QString& alias);

// Images of a standing patient (two oval footprints) for `images` images of a plate kind's matrix.
std::vector<uint8_t> standingImages(int columns, int rows, int images);

// Stores a coupled record through PBAppendCoupledRecord: `images` images of plate kind 7 at `rate` samples
// per second, the force samples (x, y in mm) as singles.  Returns the export's result.
int32_t storeCoupled(const std::vector<std::pair<double, double>>& xy, int images, int rate,
                     const char* situation = "0", int patientType = 0, int shoeSize = 42);

} // namespace stabtest
