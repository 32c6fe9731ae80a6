/*
 * Stores new measurements, with a rescue file as the fallback when the database refuses, and
 * brings kept files back into the store. tryStore turns the database's exceptions into a message.
 * An empty message therefore means the store rejected the recording itself. storeOrKeep and
 * storeKept record what happened in s.rescue.lastError and s.rescue.lastKept. names, info and
 * discard work on the rescue folder's files by name.
 */
#include "recording_rescue.h"

#include "../log/engine_log.h"
#include "../plate/plate_table.h"
#include "../record/new_record.h"
#include "../record/rescue_file.h"
#include "engine_session.h"

#include <results/results.h>
#include <store/table.h>

#include <QFile>

#include <exception>

namespace pelta::engine::rescue {

namespace {

// Stores `m`; on a refusal of the database, its message in *error and −1.
int32_t tryStore(EngineSession& s, TAcqui& m, QString* error) {
    try {
        // A negative result returned without an exception passes through with `error` left empty.
        return storeNewMeasurement(m, *s.dataTable(), s.posturoTable());
    } catch (const std::bad_alloc&) {
        throw;
    } catch (const std::exception& e) {
        *error = QString::fromLocal8Bit(e.what());
    }
    // Reached only after an exception, so a refusal always carries a non-empty message.
    if (error->isEmpty()) *error = QStringLiteral("unknown error");
    return -1;
}

} // namespace

int32_t storeOrKeep(EngineSession& s, TAcqui& m) {
    QString error;
    if (s.dataTable()) {
        const int32_t id = tryStore(s, m, &error);
        // Success, or a rejection that is not the database's, returns directly without writing a
        // rescue file.
        if (id >= 0 || error.isEmpty()) return id;
    } else {
        error = QStringLiteral("the measurement table is not open");
    }
    s.rescue.lastError = error;
    // Cleared before the write, so a failed write leaves no stale file name.
    s.rescue.lastKept.clear();
    logLine(QStringLiteral("Store : the measurement could not be stored : ") + error);
    QString why;
    const QString name = write(s.home(), m, error, s.rescue.note, &why);
    if (name.isEmpty()) {
        logLine(QStringLiteral("Store : the recording could not be kept either : ") + why);
        // Both messages are combined, for example "store message (write reason)".
        s.rescue.lastError = error + QStringLiteral(" (") + why + QLatin1Char(')');
        return kNotKept;
    }
    s.rescue.lastKept = name;
    logLine(QStringLiteral("Store : the recording is kept in ") + QLatin1String(kFolder) + QLatin1Char('/') +
            name);
    return kNotStored;
}

QStringList names(const EngineSession& s) {
    return rescue::names(s.home());
}

QByteArray info(const EngineSession& s, const QString& name) {
    const QString path = pathOf(s.home(), name);
    return path.isEmpty() ? QByteArray() : headerText(path);
}

int32_t storeKept(EngineSession& s, const QString& name) {
    // The -7 check comes before any path lookup.
    if (!s.initialised() || !s.dataTable() || !s.platesTable()) return -7;
    const QString path = pathOf(s.home(), name);
    if (path.isEmpty() || !QFile::exists(path)) return -1;
    TAcqui m;
    Header header;
    QString why;
    if (!read(path, m, &header, &why)) {
        logLine(QStringLiteral("Store kept ") + name + QStringLiteral(" : ") + why);
        return -3;
    }
    const uint16_t dim = m.DimImage;
    // The plate is found by the kind read from the file, and its sensor count must equal the
    // file's DimImage; DimImage is set back to the file's value afterwards.
    if (!loadPlateById(m.Plate, m.Plate.kind, *s.platesTable(), &s.currentPlate) ||
        m.Plate.sensorCount != dim) {
        logLine(QStringLiteral("Store kept ") + name + QStringLiteral(" : its plate does not match"));
        return -3;
    }
    m.DimImage = dim;
    QString error;
    const int32_t id = tryStore(s, m, &error);
    if (id < 0) {
        // An empty message means the stream did not match, and the file stays.
        if (error.isEmpty()) return -3; // the stream does not match its counts
        s.rescue.lastError = error;
        s.rescue.lastKept = name;
        logLine(QStringLiteral("Store kept ") + name + QStringLiteral(" : refused again : ") + error);
        // Failing to write the message into the file is only logged; the result is still
        // kNotStored.
        if (!setError(path, error, &why))
            logLine(QStringLiteral("Store kept ") + name + QStringLiteral(" : ") + why);
        return kNotStored;
    }
    logLine(QStringLiteral("Store kept ") + name + QStringLiteral(" : stored as ") + QString::number(id));
    // The stored recording becomes current at its first image, with a threshold chosen and results
    // computed before the move.
    m.Loaded = true;
    m.CurrentImage = 0;
    m.chooseThreshold(s.thresholds);
    calcResults(m);
    s.current = std::move(m);
    return id;
}

int32_t discard(EngineSession& s, const QString& name) {
    const QString path = pathOf(s.home(), name);
    // -1 covers an unknown name, a missing file and a failed removal alike.
    if (path.isEmpty() || !QFile::exists(path) || !QFile::remove(path)) return -1;
    logLine(QStringLiteral("Store kept ") + name + QStringLiteral(" : discarded"));
    // lastKept is cleared only when it names the discarded file.
    if (s.rescue.lastKept == name) s.rescue.lastKept.clear();
    return 1;
}

} // namespace pelta::engine::rescue
