/*
 * Drives the data module's measurement cursor for the current examination. beginNew checks that an
 * examination exists and is dated today, and insertNew appends a row with its examination, time,
 * user and type letter. place reads that row back for the engine's note. complete fills in the
 * engine's record and posts the row appended by insertNew, or undoes both. beginEdit, save, cancel
 * and remove act on the current row.
 */
#include "measurement_service.h"

#include "data_module.h"
#include "engine_api.h"
#include "record_deletion.h"
#include "store_guard.h"

#include <QCoreApplication>
#include <QTime>

namespace pelta {

MeasurementService::MeasurementService(DataModule& data)
    : m_data(data) {}

Status MeasurementService::beginNew() {
    Result<int> exam = attempt([&] {
        // 0 stands for no examination, 1 for one dated today and -1 for one dated another day.
        if (m_data.tExa().isEmpty()) return 0;
        return m_data.tExa().asDate(QStringLiteral("DATE_EXA")) == QDate::currentDate() ? 1 : -1;
    });
    if (!exam) return exam.failure();
    if (exam.value() == 0) return Failure{}; // no examination: nothing to say
    if (exam.value() < 0)
        return Failure{QCoreApplication::translate("pelta::MeasurementService",
                                                   "L'examen et la mesure doivent être créé le même jour !")};
    return {};
}

QString MeasurementService::typeLetter(int type) {
    // Type 0 gives "S", 1 gives "D" and 2 gives "P"; any other type, such as 4, gives an empty
    // letter.
    static const char* const letters[] = {"S", "D", "P"};
    return type >= 0 && type < 3 ? QString::fromLatin1(letters[type]) : QString();
}

Status MeasurementService::insertNew(int type, int user) {
    store::Table& mes = m_data.tMes();
    Status s = attempt([&] {
        const int exam = m_data.tExa().asInteger(QStringLiteral("PK_EXA"));
        mes.append();
        mes.setInteger(QStringLiteral("FK_EXA"), exam);
        mes.setValue(QStringLiteral("HEURE"), QTime::currentTime());
        mes.setInteger(QStringLiteral("FK_USE"), user);
        mes.setValue(QStringLiteral("DIAGONALE"), false);
        mes.setString(QStringLiteral("TYPE"), typeLetter(type));
    });
    // The half-built row is cancelled so the cursor leaves insert mode; s already holds the error.
    if (!s) attempt([&] { mes.cancel(); });
    return s;
}

Result<MeasurementPlace> MeasurementService::place() {
    return attempt([&] {
        const store::Table& mes = m_data.tMes();
        MeasurementPlace p;
        p.exam = mes.asInteger(QStringLiteral("FK_EXA"));
        p.user = mes.asInteger(QStringLiteral("FK_USE"));
        p.typeLetter = mes.asString(QStringLiteral("TYPE")).trimmed();
        p.time = mes.asTime(QStringLiteral("HEURE"));
        return p;
    });
}

Result<double> MeasurementService::examWeight() {
    return attempt([&] {
        QString text = m_data.tExa().asString(QStringLiteral("POIDS")).trimmed();
        // A comma is taken as the decimal point, so "72,5" gives 72.5; text that is not a number,
        // or is not above 0, gives 0.
        text.replace(QLatin1Char(','), QLatin1Char('.'));
        bool ok = false;
        const double w = text.toDouble(&ok);
        return ok && w > 0 ? w : 0.0;
    });
}

Status MeasurementService::complete(EngineApi& engine, int id) {
    store::Table& mes = m_data.tMes();
    // The engine's figures are read before the row is touched and outside attempt.
    const int images = engine.imageCount(id);
    const int duration = engine.time(id, images);
    const int frequency = engine.frequency(id);
    Status s = attempt([&] {
        mes.setInteger(QStringLiteral("FK_DAT"), id);
        mes.setInteger(QStringLiteral("NBIMAGE"), images);
        mes.setFloat(QStringLiteral("DUREE"), duration);
        mes.setFloat(QStringLiteral("FREQUENCE"), frequency);
        mes.post();
        mes.flush();
    });
    // Both sides are undone, the unposted row and the engine's record, so neither is left without
    // the other.
    if (!s) {
        attempt([&] { mes.cancel(); });
        engine.deleteMeasurement(id);
    }
    return s;
}

Status MeasurementService::beginEdit() {
    return attempt([&] { m_data.tMes().edit(); });
}

Status MeasurementService::save() {
    return attempt([&] {
        m_data.tMes().post();
        m_data.tMes().flush();
    });
}

Status MeasurementService::cancel() {
    return attempt([&] { m_data.tMes().cancel(); });
}

Status MeasurementService::remove(EngineApi& engine) {
    return deletionStatus(attempt([&] { return RecordDeletion(m_data, engine).deleteMeasurement(); }));
}

} // namespace pelta
