// Reading and writing measurement records in the measurement table, and the force record of a coupled
// measurement in the posture table.
#include "acqui.h"

#include "../log/engine_log.h"
#include "../plate/plate_kinds.h"
#include "../plate/plate_table.h"
#include "image_stream.h"
#include "record_append.h"
#include "record_threshold.h"
#include "situation_digit.h"

#include <store/table.h>

#include <cstring>
#include <stdexcept>

namespace pelta::engine {

namespace {

// The key field, looked up in both the measurement table and the posture table.
const QString kId = QStringLiteral("ID_Acq");

// Optional columns such as zipped and VP are read only when the table defines them.
bool hasField(const ::store::Table& t, const QString& name) {
    return t.definition().field(name) != nullptr;
}

// Index 0 gives I1 and index 7 gives I8.
QString timeField(int i) {
    return QStringLiteral("I%1").arg(i + 1);
}

// A kind-9 record may come from a larger or smaller matrix than the plates row describes (the device
// reports its size).  A square frame of 48 × 48 or 64 × 64 sensors at 6 mm is the only geometry the device
// has, so the stored frame size tells which one it was.
void adaptKind9Geometry(TPlate& plate, uint16_t dimImage) {
    // Other kinds and matching sizes pass unchanged. A kind-9 size that is neither 2304 nor 4096
    // also stays unchanged, and the size check after loadPlateById then fails the load.
    if (plate.kind != 9 || plate.sensorCount == dimImage) return;
    if (dimImage == 48 * 48 || dimImage == 64 * 64) {
        plate.columns = plate.rows = (dimImage == 48 * 48) ? 48 : 64;
        plate.pitchX = plate.pitchY = 6.0f;
        plate.recomputeSensorCount();
    }
}

} // namespace

int TAcqui::loadFromTable(int32_t id, ::store::Table& data, ::store::Table& plates, ::store::Table* posturo,
                          const TPlate* livePlate, const Thresholds& configured) {
    // Only Loaded, Id and Results are reset on failure; fields read before the failure keep their
    // new values.
    auto fail = [this](int code, const QString& why) {
        Loaded = false;
        Id = -1;
        Results.clear();
        logLine(QStringLiteral("LoadFromTable : ") + why);
        return code;
    };
    try {
        data.refresh();
        if (!data.locate({kId}, {id}))
            return fail(kLoadNotFound, QStringLiteral("record %1 not found").arg(id));
        // The identity is dropped before any field is overwritten, so a later failure never leaves
        // the old Id marked as loaded.
        Id = -1;
        Loaded = false;
        const int kind = data.asInteger(QStringLiteral("TypeAcq"));
        const int dim = data.asInteger(QStringLiteral("DimImage"));
        const int n = data.asInteger(QStringLiteral("NbImages"));
        // These bounds keep the values within the 8- and 16-bit members they are stored in.
        if (!isKnownAcqKind(kind) || dim <= 0 || dim > 65535 || n < 0 || n > 65535)
            return fail(kLoadCorrupt, QStringLiteral("record %1 has an invalid kind or size").arg(id));
        Kind = static_cast<uint8_t>(kind);
        DimImage = static_cast<uint16_t>(dim);
        NbImages = static_cast<uint16_t>(n);
        Weight = data.asFloat(QStringLiteral("Poids"));
        // The rate is stored as a whole number; 50 images per second gives a 20 ms interval.
        Rate = static_cast<float>(data.asInteger(QStringLiteral("Frequence")));
        updateImageInterval();

        const int plateKind = data.asInteger(QStringLiteral("ID_Pla"));
        if (!loadPlateById(Plate, plateKind, plates, livePlate))
            return fail(kLoadBadPlate,
                        QStringLiteral("record %1: unknown plate kind %2").arg(id).arg(plateKind));
        adaptKind9Geometry(Plate, DimImage);
        // A geometry rejected by loadPlateById's checks never reaches this point. Otherwise the
        // frame size must equal the plate's sensor count exactly.
        if (Plate.sensorCount == 0 || Plate.sensorCount != DimImage)
            return fail(kLoadCorrupt, QStringLiteral("record %1: image size %2 does not match the plate (%3)")
                                          .arg(id)
                                          .arg(dim)
                                          .arg(Plate.sensorCount));

        const QByteArray stored = data.asBlob(QStringLiteral("Data"));
        if (stored.isEmpty()) return fail(kLoadEmpty, QStringLiteral("record %1: empty Data").arg(id));
        const bool zipped =
            hasField(data, QStringLiteral("zipped")) && data.asInteger(QStringLiteral("zipped")) == 1;
        // The expected size includes the summary images. A dynamic record with N = 100 and 2304
        // sensors expects 102 × 2304 = 235008 bytes.
        const size_t expected = expectedStreamSize();
        if (zipped) {
            switch (unzipImageStream(stored, expected, Images)) {
            case UnzipStatus::Ok:
                break;
            case UnzipStatus::Empty:
                return fail(kLoadEmpty, QStringLiteral("record %1: Data inflates to nothing").arg(id));
            case UnzipStatus::Corrupt:
                return fail(kLoadCorrupt, QStringLiteral("record %1: corrupt compressed Data").arg(id));
            }
        } else {
            // An uncompressed blob must match the expected size byte for byte.
            if (static_cast<size_t>(stored.size()) != expected)
                return fail(kLoadCorrupt, QStringLiteral("record %1: Data holds %2 bytes, %3 expected")
                                              .arg(id)
                                              .arg(stored.size())
                                              .arg(expected));
            Images.assign(stored.begin(), stored.end());
        }
        Foot = 0;
        CurrentImage = 0;

        VP = hasField(data, QStringLiteral("VP")) ? data.asInteger(QStringLiteral("VP")) : 0;
        // loadPosturo clears and refills CoupledData for a coupled record.
        if (Kind != kCoupled) CoupledData.clear(); // never the force samples of a measurement loaded before
        // loadPosturo's −2, −3 and −4 all map to kLoadNoPosture. If the posture table is not open
        // it throws instead, and the catch below turns that into kLoadCorrupt.
        if (Kind == kCoupled && loadPosturo(VP, posturo) < 0)
            return fail(kLoadNoPosture,
                        QStringLiteral("record %1: force record %2 missing or empty").arg(id).arg(VP));

        // Imported kinds get threshold 0, so every non-zero value counts as contact.
        Threshold = recordThreshold(configured, Plate.kind);
        for (int i = 0; i < 8; ++i)
            Times[static_cast<size_t>(i)] = data.asInteger(timeField(i));
        updateTimeCounts();
        Results.clear();
        // MaxTotal starts at 1 and MaxTotalImage at 0 until calcResults computes them.
        MaxTotal = 1;
        MaxTotalImage = 0;
        Loaded = true;
        Id = id;
        IdSource = IdTable::Data;
        return NbImages;
    } catch (const std::exception& e) {
        return fail(kLoadCorrupt,
                    QStringLiteral("record %1: %2").arg(id).arg(QString::fromLocal8Bit(e.what())));
    }
}

uint8_t recordThreshold(const Thresholds& configured, int plateKind) {
    return plateKindIsImported(plateKind) ? uint8_t{0} : configured.forKind(plateKind);
}

int32_t TAcqui::appendToTable(::store::Table& data) {
    return appendRecord(*this, data, true);
}

int32_t appendRecord(TAcqui& m, ::store::Table& data, bool commit) {
    // The frame size always comes from the plate, not from the current DimImage.
    m.DimImage = m.Plate.sensorCount;
    const size_t recorded = static_cast<size_t>(m.NbImages) * m.DimImage;
    // A record that could not be read back is never written: the stream must hold the recorded images and,
    // when the acquisition left them out, gets its summary images here.
    if (m.Images.size() == recorded && recorded != m.expectedStreamSize()) {
        m.Images.resize(m.expectedStreamSize(), 0);
        m.calcMaxImages();
    }
    if (m.DimImage == 0 || m.Images.size() != m.expectedStreamSize()) {
        logLine(QStringLiteral("AppendToTable : image stream does not match the record"));
        return kLoadCorrupt;
    }
    // Both counts are stored in SMALLINT columns.
    if (m.NbImages > kMaxRecordImages || m.DimImage > kMaxSensorCount) {
        logLine(QStringLiteral("AppendToTable : %1 images of %2 sensors exceed what a record holds")
                    .arg(m.NbImages)
                    .arg(m.DimImage));
        return kLoadCorrupt;
    }
    // The choice depends on the recorded bytes alone, without the summary images.
    const bool zip = static_cast<long long>(recorded) > kRawStorageLimit;
    const QByteArray stored = zip ? m.zipImages()
                                  : QByteArray(reinterpret_cast<const char*>(m.Images.data()),
                                               static_cast<qsizetype>(m.Images.size()));
    // If any write or the post throws, an insert still pending is cancelled and the exception
    // passes on to the caller.
    data.append();
    try {
        data.setInteger(QStringLiteral("TypeAcq"), m.Kind);
        data.setInteger(QStringLiteral("NbImages"), m.NbImages);
        data.setInteger(QStringLiteral("DimImage"), m.DimImage);
        data.setFloat(QStringLiteral("Poids"), m.Weight);
        data.setInteger(QStringLiteral("ID_Pla"), m.Plate.kind);
        data.setBlob(QStringLiteral("Data"), stored);
        data.setInteger(QStringLiteral("zipped"), zip ? 1 : 0);
        data.setInteger(QStringLiteral("Frequence"), static_cast<int>(m.Rate));
        data.setInteger(QStringLiteral("VP"), m.VP);
        for (int i = 0; i < 8; ++i)
            data.setInteger(timeField(i), 0);
        data.post();
    } catch (...) {
        if (data.state() == ::store::Table::State::Insert) data.cancel();
        throw;
    }
    if (commit) data.flush();
    // The identifier is read back from the posted row, so it is the one the store assigned.
    // IdSource marks it as a measurement-table identifier.
    m.Id = data.asInteger(kId);
    m.IdSource = IdTable::Data;
    if (commit) data.flush();
    return m.Id;
}

int TAcqui::updateInTable(::store::Table& data) {
    // Returns −1 when no row carries this Id, including when Id is still −1.
    if (!data.locate({kId}, {Id})) return -1;
    DimImage = Plate.sensorCount;
    // Unlike appendRecord, no summary images are added here; the stream must already hold them.
    if (DimImage == 0 || Images.size() != expectedStreamSize() || NbImages > kMaxRecordImages ||
        DimImage > kMaxSensorCount) {
        logLine(QStringLiteral("UpdateInTable : image stream does not match the record"));
        return kLoadCorrupt;
    }
    // A record keeps the form it has: a compressed one is rewritten compressed, whatever its size now.
    const bool zipped = hasField(data, QStringLiteral("zipped")) &&
                        data.asString(QStringLiteral("zipped")).trimmed() == QLatin1String("1");
    const QByteArray stored = zipped ? zipImages()
                                     : QByteArray(reinterpret_cast<const char*>(Images.data()),
                                                  static_cast<qsizetype>(Images.size()));
    // Times, VP and zipped are not rewritten, so a record keeps its stored times and its
    // compression flag.
    data.edit();
    try {
        data.setInteger(QStringLiteral("TypeAcq"), Kind);
        data.setInteger(QStringLiteral("NbImages"), NbImages);
        data.setInteger(QStringLiteral("DimImage"), DimImage);
        data.setFloat(QStringLiteral("Poids"), Weight);
        data.setInteger(QStringLiteral("ID_Pla"), Plate.kind);
        data.setBlob(QStringLiteral("Data"), stored);
        data.setInteger(QStringLiteral("Frequence"), static_cast<int>(Rate));
        data.post();
    } catch (...) {
        if (data.state() == ::store::Table::State::Edit) data.cancel();
        throw;
    }
    data.flush();
    return 1;
}

void TAcqui::saveTimes(::store::Table& data) {
    // Nothing is written when the record is absent.
    if (!data.locate({kId}, {Id})) return;
    data.edit();
    try {
        for (int i = 0; i < 8; ++i)
            data.setInteger(timeField(i), Times[static_cast<size_t>(i)]);
        data.post();
    } catch (...) {
        if (data.state() == ::store::Table::State::Edit) data.cancel();
        throw;
    }
    data.flush();
}

int TAcqui::loadPosturo(int32_t vp, ::store::Table* posturo) {
    if (!posturo || !posturo->isOpen()) throw std::runtime_error("Posturo.db not open");
    // The results are −2 when no row matches, −3 when the blob cannot be read, and −4 when it is
    // empty. Fields read before the blob keep their new values on each of these.
    if (!posturo->locate({kId}, {vp})) return -2;
    PostureFrequency = posturo->asInteger(QStringLiteral("Frequence"));
    PostureDuration = posturo->asInteger(QStringLiteral("Duree"));
    TypePatient = static_cast<uint8_t>(posturo->asInteger(QStringLiteral("TypePatient")));
    CodeType = posturo->asString(QStringLiteral("CodeType"));
    Situation = posturo->asString(QStringLiteral("Situation"));
    // Any situation text loads: a digit first, else a digit second (as typed at the acquisition), else 0.
    SituationDigit = situationDigit(Situation);
    // Text that is not a number gives 0.
    Pointure = static_cast<int16_t>(posturo->asString(QStringLiteral("Pointure")).trimmed().toInt());
    CoupledData.clear();
    QByteArray blob;
    try {
        blob = posturo->asBlob(QStringLiteral("Data"));
    } catch (const std::exception&) {
        return -3;
    }
    if (blob.isEmpty()) return -4;
    // Whole samples only: a trailing partial record carries no sample.
    CoupledData.assign(static_cast<size_t>(blob.size()) / sizeof(ForceSample), ForceSample{});
    if (!CoupledData.empty())
        std::memcpy(CoupledData.data(), blob.constData(), CoupledData.size() * sizeof(ForceSample));
    checkPosturoData();
    // The result is the byte count of the whole samples. It is 0 when the blob holds none, and
    // only a negative result fails loadFromTable.
    return static_cast<int>(CoupledData.size() * sizeof(ForceSample));
}

} // namespace pelta::engine
