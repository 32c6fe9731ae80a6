// The measurement record: whether a new measurement may start, editing its note, saving and deleting it
// (with its engine record). Works on the data module's measurement cursor (tMes). Nothing here throws.
#pragma once

#include "kept_recordings.h"
#include "result.h"

#include <QString>

namespace pelta {

class DataModule;
class EngineApi;

class MeasurementService {
public:
    explicit MeasurementService(DataModule& data);

    // A measurement is taken in an examination of the same day: success when a new one may start. Without an
    // examination the failure has no message (nothing to show).
    Status beginNew();
    // The type letters written to TYPE for the acquisition types 0 static, 1 dynamic, 2 posture.
    static QString typeLetter(int type);
    // Inserts the new measurement row of the current examination (in the cursor's edit buffer, not posted):
    // the current time, `user`, not diagonal, the type letter of `type`.
    Status insertNew(int type, int user);
    // Where the inserted row belongs (its examination, user, type letter and time), for the engine's note.
    Result<MeasurementPlace> place();
    // The current examination's weight in kg (0 when empty or not a number).
    Result<double> examWeight();
    // Completes the inserted row from the engine's measurement `id` (record, image count, duration of the
    // last image in ms, frequency) and stores it. When the row cannot be stored it is cancelled and the
    // engine's record deleted, so that no measurement is left half-made.
    Status complete(EngineApi& engine, int id);
    Status beginEdit();
    Status save();
    Status cancel();
    Status remove(EngineApi& engine);

private:
    DataModule& m_data;
};

} // namespace pelta
