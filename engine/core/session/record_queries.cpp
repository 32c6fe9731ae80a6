/*
 * Answers the host's queries about measurements. The column queries read the stored row that find
 * positions in the measurement table. The time queries go through ensureLoaded and use the
 * session's current measurement. The file also copies images and force samples into caller buffers
 * and sizes those copies beforehand. It deletes a record together with its force record in one
 * transaction, edits and stores dynamic phase times, and appends recordings that the caller
 * supplies.
 */
#include "record_queries.h"

#include "../log/engine_log.h"
#include "../plate/plate_table.h"
#include "../record/record_threshold.h"
#include "engine_session.h"

#include <store/database.h>
#include <store/table.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

namespace pelta::engine::records {

namespace {
// The key column of every locate, in both the measurement table and the force table.
const QString kId = QStringLiteral("ID_Acq");

// Positions the measurement table on `id`; nullptr when the table is closed or the record is absent.
::store::Table* find(EngineSession& s, int32_t id, bool refresh = false) {
    ::store::Table* t = s.dataTable();
    if (!t || !t->isOpen()) return nullptr;
    // Only nbImg and dataSizes ask for a refresh; the other column queries locate on the table as
    // it is.
    if (refresh) t->refresh();
    return t->locate({kId}, {id}) ? t : nullptr;
}

// Loads when needed; true when the current measurement is `id` afterwards.
bool loaded(EngineSession& s, int32_t id) {
    // Any non-negative ensureLoaded result counts as loaded.
    return s.ensureLoaded(id) >= 0;
}
} // namespace

// Passes ensureLoaded's result through; a null buffer only loads.
int32_t loadData(EngineSession& s, int32_t id, uint8_t* buffer) {
    const int32_t result = s.ensureLoaded(id);
    if (result >= 0 && buffer) {
        // The copy is capped by what Images holds, so a buffer of NbImages × DimImage bytes is
        // always enough; for example, 100 images of 2048 sensors take 204800 bytes.
        const size_t n = static_cast<size_t>(s.current.NbImages) * s.current.DimImage;
        std::memcpy(buffer, s.current.Images.data(), std::min(n, s.current.Images.size()));
    }
    return result;
}

int32_t loadDataPost(EngineSession& s, int32_t id, uint8_t* buffer) {
    TAcqui& m = s.current;
    int32_t result;
    // When `id` is already current, nothing is reloaded; the force samples are checked instead.
    if (m.holdsRecord(id)) {
        result = 0;
        // The samples checked are round(NbImages × Rate × 0.2), capped by the samples held; for
        // example, 500 images at 100 Hz check 10000 samples.
        const double wanted = std::nearbyint(m.NbImages * static_cast<double>(m.Rate) * 0.2);
        const size_t records = std::min(static_cast<size_t>(std::max(wanted, 0.0)), m.CoupledData.size());
        // Checking stops at the first out-of-range sample, and the -2 it leaves then prevents the
        // copy below.
        for (size_t r = 0; r < records && result == 0; ++r) {
            const ForceSample& f = m.CoupledData[r];
            if (!(std::fabs(f.forceX) <= 1000.0f && std::fabs(f.forceY) <= 1000.0f)) { // NaN: out of range
                logLine(QStringLiteral("PBLoadDataPost : force coordinate out of range in record %1").arg(r));
                result = -2;
            }
        }
    } else {
        result = s.ensureLoaded(id, true);
    }
    // The whole force record is copied, not only the samples checked, so the buffer must hold
    // CoupledData.size() × sizeof(ForceSample) bytes.
    if (result >= 0 && buffer && !m.CoupledData.empty())
        std::memcpy(buffer, m.CoupledData.data(), m.CoupledData.size() * sizeof(ForceSample));
    return result;
}

int32_t dataSizes(EngineSession& s, int32_t id, int64_t& imageBytes, int64_t& forceBytes) {
    imageBytes = forceBytes = 0;
    const TAcqui& m = s.current;
    // For the current measurement, the sizes are exactly what loadData and loadDataPost would
    // copy.
    if (m.holdsRecord(id)) {
        // What the copies take from memory.
        imageBytes =
            std::min<int64_t>(int64_t{m.NbImages} * m.DimImage, static_cast<int64_t>(m.Images.size()));
        forceBytes = static_cast<int64_t>(m.CoupledData.size() * sizeof(ForceSample));
    } else {
        ::store::Table* t = find(s, id, true);
        if (!t) return -1;
        imageBytes =
            int64_t{t->asInteger(QStringLiteral("NbImages"))} * t->asInteger(QStringLiteral("DimImage"));
        // A load keeps the whole 32-byte samples of the force record of a coupled measurement.
        ::store::Table* posturo = s.posturoTable();
        if (t->asInteger(QStringLiteral("TypeAcq")) == kCoupled && posturo && posturo->isOpen() &&
            posturo->locate({kId}, {t->asInteger(QStringLiteral("VP"))})) {
            const auto stored = static_cast<int64_t>(posturo->asBlob(QStringLiteral("Data")).size());
            // Rounds the stored blob down to whole samples; for example, 100 bytes of 32-byte
            // samples count as 96.
            forceBytes = stored / int64_t{sizeof(ForceSample)} * int64_t{sizeof(ForceSample)};
        }
    }
    // A negative product of the stored columns counts as no images.
    if (imageBytes < 0) imageBytes = 0;
    constexpr int64_t kLargest = std::numeric_limits<int32_t>::max();
    // Both sizes are still filled in when the result is -2.
    return imageBytes <= kLargest && forceBytes <= kLargest ? 1 : -2;
}

// Returns -1 when there is no current measurement, when it did not come from the measurement
// table, or when that table is closed; otherwise it returns updateInTable's result.
int32_t saveModif(EngineSession& s) {
    // A walking step is never written over the stored measurement that has its number.
    if (s.current.Id < 0 || s.current.IdSource != IdTable::Data || !s.dataTable()) return -1;
    return s.current.updateInTable(*s.dataTable());
}

int32_t remove(EngineSession& s, int32_t id) {
    try {
        ::store::Table* t = find(s, id);
        if (!t) return -1;
        const int32_t vp = t->asInteger(QStringLiteral("VP"));
        ::store::Table* posturo = s.flag(kFlagCoupling) && s.posturoTable() && s.posturoTable()->isOpen()
                                      ? s.posturoTable()
                                      : nullptr;
        // The force record and the measurement go together, or neither does.
        ::store::Database& db = t->database();
        db.transaction();
        try {
            if (posturo && posturo->locate({kId}, {vp})) posturo->remove();
            // The measurement is located again after the force record is removed. If it is gone,
            // the rollback also restores the force record.
            if (!t->locate({kId}, {id})) {
                db.rollback();
                return -1;
            }
            t->remove();
            db.commit();
        } catch (...) {
            // A failing rollback is swallowed, so the original exception is the one that reaches
            // the outer handlers.
            try {
                db.rollback();
            } catch (...) {
            }
            throw;
        }
    } catch (const std::bad_alloc&) {
        // Running out of memory propagates; every other std::exception becomes kDeleteFailed.
        throw;
    } catch (const std::exception& e) {
        s.rescue.lastError = QString::fromLocal8Bit(e.what());
        logLine(QStringLiteral("PBDelete : record %1 not deleted : ").arg(id) + s.rescue.lastError);
        return kDeleteFailed;
    }
    // The current measurement is forgotten only after a successful delete, and only when it was
    // this stored record.
    if (s.current.Id == id && s.current.IdSource == IdTable::Data) s.current.forget();
    return 1;
}

int32_t nbImg(EngineSession& s, int32_t id) {
    ::store::Table* t = find(s, id, true);
    if (!t) return -1;
    const int n = t->asInteger(QStringLiteral("NbImages"));
    // Dynamic records are halved by integer division; for example, 401 stored images give 200.
    return t->asInteger(QStringLiteral("TypeAcq")) == kDynamic ? n / 2 : n;
}

int32_t type(EngineSession& s, int32_t id) {
    ::store::Table* t = find(s, id);
    return t ? t->asInteger(QStringLiteral("TypeAcq")) : -1;
}

int32_t size(EngineSession& s, int32_t id) {
    ::store::Table* t = find(s, id);
    return t ? t->asInteger(QStringLiteral("DimImage")) : -1;
}

int16_t freq(EngineSession& s, int32_t id) {
    ::store::Table* t = find(s, id);
    // An absent record gives 0 here, not -1.
    return t ? static_cast<int16_t>(t->asInteger(QStringLiteral("Frequence"))) : int16_t{0};
}

double duration(EngineSession& s, int32_t id) {
    ::store::Table* t = find(s, id);
    if (!t) return -1;
    // An absent record gives -1 and a static one gives 0; otherwise, for example, 300 images at
    // 100 Hz last 3.0 s.
    if (t->asInteger(QStringLiteral("TypeAcq")) == kStatic) return 0;
    const int rate = t->asInteger(QStringLiteral("Frequence"));
    // A record without a rate has no duration rather than an infinite one.
    return rate > 0 ? static_cast<double>(t->asInteger(QStringLiteral("NbImages"))) / rate : 0.0;
}

double imageInterval(EngineSession& s, int32_t id) {
    if (!loaded(s, id)) return -1;
    return s.current.ImageInterval;
}

int32_t imageTime(EngineSession& s, int32_t id, int32_t image) {
    if (!loaded(s, id)) return -1;
    const TAcqui& m = s.current;
    if (m.Kind == kStatic || m.Rate <= 0) return 0;
    const int limit = m.Kind == kDynamic ? m.NbImages / 2 : m.NbImages;
    // The image index is clamped to 0 … limit, so the result stays within the recording; the
    // result is in milliseconds.
    const int n = std::clamp(image, 0, limit);
    // For example, image 3 at 80 Hz gives 37.5, which rounds to 38.
    return static_cast<int32_t>(std::nearbyint(1000.0 / static_cast<double>(m.Rate) * n)); // halves to even
}

bool setTimeDyn(EngineSession& s, int32_t id, int32_t foot, int32_t index, int32_t value) {
    if (index < 1 || index > 4) return false; // only I1 … I8 exist
    if (!loaded(s, id) || !s.dataTable()) return false;
    TAcqui& m = s.current;
    // Foot 1 maps index 1 … 4 to Times[0 … 3], and any other foot value maps it to Times[4 … 7];
    // for example, foot 2, index 1 gives Times[4].
    m.Times[static_cast<size_t>(foot == 1 ? index - 1 : 3 + index)] = value;
    m.updateTimeCounts();
    // The counts are updated before the times are written, and each change is stored immediately.
    m.saveTimes(*s.dataTable());
    return true;
}

bool getTimeDyn(EngineSession& s, int32_t id, int32_t foot, int32_t out[4]) {
    if (!loaded(s, id)) return false;
    // Uses the same foot split as setTimeDyn; `out` must hold four values.
    const size_t base = foot == 1 ? 0 : 4;
    for (size_t i = 0; i < 4; ++i)
        out[i] = s.current.Times[base + i];
    return true;
}

int32_t setPhaseShares(EngineSession& s, int32_t first, int32_t second, int32_t third) {
    // When the three shares do not add up to 100, the third becomes the remainder; for example,
    // 30, 40, 20 become 30, 40, 30.
    s.phaseShares = {first, second, first + second + third == 100 ? third : 100 - first - second};
    return 1;
}

int32_t appendRecord(EngineSession& s, int32_t kind, int32_t nbImages, int32_t rate, int32_t plateKind,
                     double weight, const uint8_t* images, int64_t length) {
    if (!s.dataTable() || !s.platesTable()) return -1;
    // The image count must fit the stored SMALLINT count, and a static record has exactly one
    // image.
    if (!isKnownAcqKind(kind) || nbImages < 1 || nbImages > 32767 || (kind == kStatic && nbImages != 1) ||
        !images)
        return -3;
    TAcqui a;
    if (!loadPlateById(a.Plate, plateKind, *s.platesTable(), &s.currentPlate)) return -2;
    // The threshold is chosen by plate kind, from the session's thresholds.
    a.Threshold = recordThreshold(s.thresholds, plateKind);
    a.Kind = static_cast<uint8_t>(kind);
    a.NbImages = static_cast<uint16_t>(nbImages);
    a.DimImage = a.Plate.sensorCount;
    a.Rate = static_cast<float>(rate);
    a.Weight = weight;
    const int64_t recorded = int64_t{nbImages} * a.DimImage;
    // Accepts either the bare nbImages × DimImage bytes or the full stream size.
    if (length != recorded && length != static_cast<int64_t>(a.expectedStreamSize())) return -3;
    // Only the recorded bytes are copied; the rest of the stream is zero-filled, so both accepted
    // lengths give the same stream.
    a.Images.assign(images, images + recorded);
    a.Images.resize(a.expectedStreamSize(), 0);
    // The maximum images are computed before the append.
    a.calcMaxImages();
    return a.appendToTable(*s.dataTable());
}

} // namespace pelta::engine::records
