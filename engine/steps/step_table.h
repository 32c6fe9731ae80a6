#pragma once
#include <QByteArray>
#include <cstdint>
#include <optional>
#include <vector>

namespace store {
class Table;
}

namespace pelta::engine {

// One record of the walking-step table "TmpStep": the step's N, its foot (1 left, 2 right) and its raw
// image stream ((N + 2) images, never compressed).
struct StoredStep {
    int32_t id = -1;
    int nbImages = 0;
    int foot = 0;
    QByteArray data;
};

// The step table's records.  The table is a cursor of the store opened by the session; store errors are
// thrown as the store throws them.

// Appends a step, posts and flushes; returns its new identifier.
int32_t appendStep(::store::Table& steps, int nbImages, int foot, const std::vector<uint8_t>& data);
// The step `id`, or nothing when the table does not hold it.
std::optional<StoredStep> readStep(::store::Table& steps, int32_t id);
// Deletes the step; false when it is not there.
bool removeStep(::store::Table& steps, int32_t id);
// Sets the step's foot; false when it is not there.
bool setStepFoot(::store::Table& steps, int32_t id, int foot);

} // namespace pelta::engine
