// The examination record: a new examination of the current patient (with the patient's shoe size, weight
// and height), its rules, saving it with what depends on it, and deleting it with its measurements. Works on
// the data module's examination cursor (tExa). Nothing here throws: failures come back with their message.
#pragma once

#include "result.h"

#include <QString>

namespace pelta {

class DataModule;
class EditLock;
class EngineApi;

class ExamService {
public:
    // Every argument outlives the service.
    ExamService(DataModule& data, EditLock& lock);

    // A new examination of the current patient, dated today, owned by `user`. Nothing when there is no
    // patient (a failure with an empty message).
    Status beginNew(int user);
    Status beginEdit();
    // The typed weight must be a number within the plausible range of `measureSystem` (record_rules.h).
    static Status checkWeight(const QString& weight, int measureSystem = 0);
    // Saves the examination being edited (its fields are in tExa's buffer); on failure it stays in edit
    // mode. Then, in one transaction: a new examination gives the patient its shoe size, weight and height,
    // and the examination's weight reaches the records of its measurements. A failure of that second step
    // is returned with `saved` still true: the examination itself is stored.
    struct Saved {
        int key = 0;
        bool isNew = false;
    };
    Result<Saved> save();
    // The second step of save(), alone: patient measures (when `isNew`) and measurement weights.
    Status propagate(int exam, bool isNew);
    Status cancel();
    Status remove(EngineApi& engine);

private:
    DataModule& m_data;
    EditLock& m_lock;
};

} // namespace pelta
