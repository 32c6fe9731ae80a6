#pragma once
#include <cstdint>

namespace pelta::engine {

class EngineSession;

// Metadata of stored measurements and the current measurement's phase times.  Each returns its export's
// result code; see the engine's C header.
namespace records {
// remove(): the database refused the deletion; nothing was deleted (the session's rescue.lastError says why).
constexpr int32_t kDeleteFailed = -2;
int32_t loadData(EngineSession& s, int32_t id, uint8_t* buffer);
int32_t loadDataPost(EngineSession& s, int32_t id, uint8_t* buffer);
// The bytes loadData and loadDataPost write for `id` (the current measurement's when it is `id`, else what
// loading the stored record gives), without loading it.  1; −1 no record; −2 a size beyond 32 bits.
int32_t dataSizes(EngineSession& s, int32_t id, int64_t& imageBytes, int64_t& forceBytes);
int32_t saveModif(EngineSession& s);
int32_t remove(EngineSession& s, int32_t id);
int32_t nbImg(EngineSession& s, int32_t id);
int32_t type(EngineSession& s, int32_t id);
int32_t size(EngineSession& s, int32_t id);
int16_t freq(EngineSession& s, int32_t id);
double duration(EngineSession& s, int32_t id);
double imageInterval(EngineSession& s, int32_t id);
int32_t imageTime(EngineSession& s, int32_t id, int32_t image);
bool setTimeDyn(EngineSession& s, int32_t id, int32_t foot, int32_t index, int32_t value);
bool getTimeDyn(EngineSession& s, int32_t id, int32_t foot, int32_t out[4]);
int32_t setPhaseShares(EngineSession& s, int32_t first, int32_t second, int32_t third);
// Stores a measurement given by the caller; the new identifier, −1 engine not started, −2 unknown plate
// kind, −3 images of the wrong length or an unknown measurement kind.
int32_t appendRecord(EngineSession& s, int32_t kind, int32_t nbImages, int32_t rate, int32_t plateKind,
                     double weight, const uint8_t* images, int64_t length);
} // namespace records

} // namespace pelta::engine
