// An imported recording laid out as the engine lays out its own measurements.
//
// One picture: a static measurement of that picture.  Several: a walking measurement with the whole
// recording in the half of its foot (left images, then right images, then the maximum of each foot), the
// other foot's half empty.  The values are the recording's on the engine's byte scale (pressure_scale.h),
// cell for cell: no resampling, no rotation (the readers already applied the mirroring the file asks for).
#pragma once
#include "pressure_scale.h"
#include "recording.h"

#include <record/acqui.h>

#include <optional>

namespace pelta::interchange {

enum class Foot { Left = 1, Right = 2 };

// The foot a file name tells: a base name ending in an upper-case "L" or "R" ("…_testL.asf"); none otherwise.
std::optional<Foot> footFromFileName(const QString& path);

// The measurement of `r` on `plate` (its geometry must be the recording's), with `scale` the converted
// values of `r`.  Rate: the nearest whole number of pictures per second (the table keeps a whole number).
engine::TAcqui measurementOf(const Recording& r, const EngineScale& scale, const engine::TPlate& plate,
                             Foot foot);

} // namespace pelta::interchange
