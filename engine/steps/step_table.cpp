/*
 * Reads and writes the step table's records through a store cursor. Each lookup first places the
 * cursor on the record whose ID_Acq matches, then reads, deletes or edits that record. Writes go
 * through append or edit, set the fields, post, then flush. A failure while the record is still
 * being inserted or edited cancels it and rethrows the store's error, so the cursor is not left
 * mid-edit.
 */
#include "step_table.h"

#include <store/table.h>

#include <QString>

namespace pelta::engine {

namespace {
const QString kId = QStringLiteral("ID_Acq");
const QString kNbImages = QStringLiteral("NbImages");
const QString kFoot = QStringLiteral("Pied");
const QString kData = QStringLiteral("Data");

// Negative identifiers are refused before any lookup, and a closed table counts as not holding the
// step; on success the cursor stays on the found record, which the callers then act on.
bool find(::store::Table& steps, int32_t id) {
    return id >= 0 && steps.isOpen() && steps.locate({kId}, {id});
}
} // namespace

int32_t appendStep(::store::Table& steps, int nbImages, int foot, const std::vector<uint8_t>& data) {
    steps.append();
    try {
        steps.setInteger(kNbImages, nbImages);
        steps.setInteger(kFoot, foot);
        steps.setBlob(kData, QByteArray(reinterpret_cast<const char*>(data.data()),
                                        static_cast<qsizetype>(data.size())));
        steps.post();
    } catch (...) {
        if (steps.state() == ::store::Table::State::Insert) steps.cancel();
        throw;
    }
    steps.flush();
    // Read from the cursor after the flush, so it is the identifier of the record just posted.
    return steps.asInteger(kId);
}

std::optional<StoredStep> readStep(::store::Table& steps, int32_t id) {
    if (!find(steps, id)) return std::nullopt;
    StoredStep s;
    s.id = id;
    s.nbImages = steps.asInteger(kNbImages);
    s.foot = steps.asInteger(kFoot);
    s.data = steps.asBlob(kData);
    return s;
}

bool removeStep(::store::Table& steps, int32_t id) {
    if (!find(steps, id)) return false;
    steps.remove();
    steps.flush();
    return true;
}

bool setStepFoot(::store::Table& steps, int32_t id, int foot) {
    if (!find(steps, id)) return false;
    steps.edit();
    try {
        steps.setInteger(kFoot, foot);
        steps.post();
    } catch (...) {
        if (steps.state() == ::store::Table::State::Edit) steps.cancel();
        throw;
    }
    steps.flush();
    return true;
}

} // namespace pelta::engine
