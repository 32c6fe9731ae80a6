// The measurement record: whether a new measurement may start, editing its note, saving and deleting it
// (with its engine record). Works on the data module's measurement cursor (tMes). Nothing here throws.
#pragma once

#include "result.h"

namespace pelta {

class DataModule;
class EngineApi;

class MeasurementService {
public:
    explicit MeasurementService(DataModule& data);

    // A measurement is taken in an examination of the same day. The measuring session itself is not part
    // of this version: the answer is then a failure saying so. Without an examination the failure has no
    // message (nothing to show).
    Status beginNew();
    Status beginEdit();
    Status save();
    Status cancel();
    Status remove(EngineApi& engine);

private:
    DataModule& m_data;
};

} // namespace pelta
