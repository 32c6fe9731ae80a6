/*
 * Offers again the recordings the engine kept, and stores or discards them. rescueNoteOf writes a
 * MeasurementPlace as "key=value" items separated by semicolons, and placeOfNote reads it back.
 * list reads each kept recording's info from the engine, decodes its note, and then looks up the
 * examination's date and patient in the database. store writes the engine's record first and then
 * a Mesure row pointing at it. The kept file is discarded only once both exist.
 */
#include "kept_recordings.h"

#include "data_module.h"
#include "engine_api.h"
#include "store_guard.h"

#include "store/query.h"
#include "store/table.h"

#include <QCoreApplication>

namespace pelta {

namespace {

QString text(const char* source) {
    return QCoreApplication::translate("pelta::KeptRecordings", source);
}

} // namespace

QString rescueNoteOf(const MeasurementPlace& place) {
    // For exam 12, user 3, type "S" and 14:05:09 this gives "exam=12;user=3;type=S;time=14:05:09";
    // the two-string arg fills %3 and %4 in one call.
    return QStringLiteral("exam=%1;user=%2;type=%3;time=%4")
        .arg(place.exam)
        .arg(place.user)
        .arg(place.typeLetter, place.time.toString(QStringLiteral("HH:mm:ss")));
}

MeasurementPlace placeOfNote(const QString& note) {
    MeasurementPlace p;
    for (const QString& item : note.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        const qsizetype eq = item.indexOf(QLatin1Char('='));
        // Items without '=' or with an empty key are skipped. Unknown keys are ignored, a repeated
        // key keeps its last value, and a non-numeric exam or user reads as 0.
        if (eq <= 0) continue;
        const QString key = item.left(eq).trimmed();
        const QString value = item.mid(eq + 1).trimmed();
        if (key == QLatin1String("exam"))
            p.exam = value.toInt();
        else if (key == QLatin1String("user"))
            p.user = value.toInt();
        else if (key == QLatin1String("type"))
            p.typeLetter = value;
        else if (key == QLatin1String("time"))
            p.time = QTime::fromString(value, QStringLiteral("HH:mm:ss"));
    }
    return p;
}

KeptRecordings::KeptRecordings(DataModule& data, EngineApi& engine)
    : m_data(data)
    , m_engine(engine) {}

Result<QList<KeptRecording>> KeptRecordings::list() {
    QList<KeptRecording> list;
    for (const QString& name : m_engine.keptRecordings()) {
        const QHash<QString, QString> info = m_engine.keptInfo(name);
        // The engine is asked again for each name, so a recording removed between the two calls is
        // simply left out.
        if (info.isEmpty()) continue; // gone meanwhile, or not readable: nothing to offer
        KeptRecording r;
        r.name = name;
        bool ok = false;
        r.type = info.value(QStringLiteral("TypeAcq")).toInt(&ok);
        // A missing or non-numeric TypeAcq gives -1, the same value as the field's default.
        if (!ok) r.type = -1;
        r.created = QDateTime::fromString(info.value(QStringLiteral("Created")), Qt::ISODateWithMs);
        r.error = info.value(QStringLiteral("Error"));
        r.place = placeOfNote(info.value(QStringLiteral("Note")));
        list << r;
    }
    Status found = attempt([&] {
        for (KeptRecording& r : list) {
            // Recordings whose note names no examination are not looked up, so their examDate
            // stays invalid and store refuses them.
            if (r.place.exam <= 0) continue;
            store::Query q = m_data.db().query(
                QStringLiteral("SELECT e.DATE_EXA, p.NOM, p.PRENOM FROM Examen e, Patient p "
                               "WHERE e.PK_EXA = ? AND p.PK_PAT = e.FK_PAT"),
                {r.place.exam});
            // No row when the examination or its patient is gone: examDate and patient stay empty.
            if (!q.next()) continue;
            r.examDate = q.value(0).toDate();
            // Each part is trimmed and then the whole, so a patient with only a last name gives
            // "DUPONT" with no trailing space.
            r.patient = (q.value(1).toString().trimmed() + QLatin1Char(' ') + q.value(2).toString().trimmed())
                            .trimmed();
        }
    });
    // A single failing lookup fails the whole list.
    if (!found) return found.failure();
    return list;
}

Result<int> KeptRecordings::store(const KeptRecording& recording) {
    // The check relies on examDate having been filled by list(); an invalid date means the
    // examination was not found then.
    if (recording.place.exam <= 0 || !recording.examDate.isValid())
        return Failure{text(QT_TRANSLATE_NOOP(
            "pelta::KeptRecordings", "L'examen de cette mesure n'existe plus : elle ne peut pas être "
                                     "enregistrée."))};
    const int id = m_engine.storeKept(recording.name);
    if (id < 1) {
        // Only kEngineNotStored carries the engine's own message; any other code below 1 is shown
        // as a number.
        const QString why = id == kEngineNotStored ? m_engine.storeError() : QString();
        return Failure{
            why.isEmpty()
                ? text(QT_TRANSLATE_NOOP("pelta::KeptRecordings",
                                         "La mesure conservée n'a pas pu être relue (code %1)."))
                      .arg(id)
                : text(QT_TRANSLATE_NOOP("pelta::KeptRecordings", "La mesure n'a pas pu être stockée : %1"))
                      .arg(why)};
    }
    const int images = m_engine.imageCount(id);
    const int duration = m_engine.time(id, images);
    const int frequency = m_engine.frequency(id);
    const MeasurementPlace& p = recording.place;
    Status row = attempt([&] {
        // A separate table object on Mesure is used, so the data module's measurement cursor is
        // not moved.
        store::Table mes(m_data.db(), QStringLiteral("Mesure"));
        mes.open();
        mes.append();
        try {
            mes.setInteger(QStringLiteral("FK_EXA"), p.exam);
            mes.setValue(QStringLiteral("HEURE"), p.time.isValid() ? p.time : recording.created.time());
            if (p.user > 0) mes.setInteger(QStringLiteral("FK_USE"), p.user);
            mes.setValue(QStringLiteral("DIAGONALE"), false);
            mes.setString(QStringLiteral("TYPE"), p.typeLetter);
            mes.setInteger(QStringLiteral("FK_DAT"), id);
            mes.setInteger(QStringLiteral("NBIMAGE"), images);
            mes.setFloat(QStringLiteral("DUREE"), duration);
            mes.setFloat(QStringLiteral("FREQUENCE"), frequency);
            mes.post();
        } catch (...) {
            if (mes.state() == store::Table::State::Insert) mes.cancel();
            throw;
        }
        mes.flush();
    });
    if (!row) {
        // No record without its row: the recording stays kept for another try.
        m_engine.deleteMeasurement(id);
        return row.failure();
    }
    m_engine.discardKept(recording.name);
    return id;
}

Status KeptRecordings::discard(const KeptRecording& recording) {
    // A result below 1 means the engine had no kept recording by that name.
    if (m_engine.discardKept(recording.name) < 1)
        return Failure{
            text(QT_TRANSLATE_NOOP("pelta::KeptRecordings", "La mesure conservée est introuvable."))};
    return {};
}

} // namespace pelta
