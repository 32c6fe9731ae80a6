/*
 * Answers the key-based reads of patients, examinations and measurements with direct SQL on a
 * store::Database, separate from the data module's cursors. The list readers collect rows in query
 * order inside attempt. The single-row readers use attemptResult, so both a missing row and a
 * store error come back through the same Result. kMeasureColumns and measureRow share one column
 * order, and examRow relies on the SELECT lists in examsOf and exam. Any query built on these
 * helpers must keep those column lists as they are.
 */
#include "record_lists.h"

#include "store/database.h"
#include "store/query.h"
#include "store_guard.h"

#include <QCoreApplication>

namespace pelta {
namespace {

// The context matches the one given to each QT_TRANSLATE_NOOP in this namespace, so the marked
// texts are found in the translation.
QString tr(const char* text) {
    return QCoreApplication::translate("pelta::RecordLists", text);
}

// The key replaces %1 in the translated text.
Failure missing(const char* what, int key) {
    return {tr(what).arg(key)};
}

// measureRow reads these columns by position, so adding or reordering a column means changing both
// places together.
constexpr const char* kMeasureColumns = "SELECT PK_MES, HEURE, TYPE, NBIMAGE, DUREE, FREQUENCE, NOTE, "
                                        "Video_left, Video_right, FK_DAT FROM Mesure";

MeasureRow measureRow(const store::Query& q) {
    MeasureRow m;
    m.key = q.value(0).toInt();
    m.time = q.value(1).toTime();
    m.type = q.value(2).toString().trimmed();
    m.images = q.value(3).toInt();
    m.duration = q.value(4).toDouble();
    m.frequency = q.value(5).toDouble();
    m.note = q.value(6).toString();
    // A measurement has video when either video column holds non-blank text.
    m.hasVideo = !q.value(7).toString().trimmed().isEmpty() || !q.value(8).toString().trimmed().isEmpty();
    m.record = q.value(9).toInt();
    return m;
}

// The fields are read by position as PK_EXA, DATE_EXA, INTITULE, NOTE; the title is trimmed but
// the note is not.
ExamRow examRow(const store::Query& q) {
    return {q.value(0).toInt(), q.value(1).toDate(), q.value(2).toString().trimmed(), q.value(3).toString()};
}

} // namespace

RecordLists::RecordLists(store::Database& db)
    : m_db(db) {}

Result<QList<ExamRow>> RecordLists::examsOf(int patient) const {
    return attempt([&] {
        QList<ExamRow> rows;
        // The patient key is bound to the placeholder. Examinations on the same date are ordered
        // by their key.
        store::Query q =
            m_db.query(QStringLiteral("SELECT PK_EXA, DATE_EXA, INTITULE, NOTE FROM Examen WHERE "
                                      "FK_PAT=? ORDER BY DATE_EXA, PK_EXA"),
                       {patient});
        while (q.next())
            rows << examRow(q);
        return rows;
    });
}

Result<QList<MeasureRow>> RecordLists::measuresOf(int exam) const {
    return attempt([&] {
        QList<MeasureRow> rows;
        store::Query q = m_db.query(
            QLatin1String(kMeasureColumns) +
                QStringLiteral(" WHERE FK_EXA=? AND (TYPE<>'C' OR TYPE IS NULL) ORDER BY HEURE, PK_MES"),
            {exam});
        while (q.next())
            rows << measureRow(q);
        return rows;
    });
}

Result<PatientDetails> RecordLists::patient(int key) const {
    return attemptResult([&]() -> Result<PatientDetails> {
        store::Query q = m_db.query(
            QStringLiteral("SELECT PK_PAT, NOM, PRENOM, BIRTHDT, DATE_PAT FROM Patient WHERE PK_PAT=?"),
            {key});
        // A key with no row gives a failure naming the key, not an empty PatientDetails.
        if (!q.next())
            return missing(QT_TRANSLATE_NOOP("pelta::RecordLists", "Le patient %1 n'existe plus."), key);
        return PatientDetails{q.value(0).toInt(), q.value(1).toString().trimmed(),
                              q.value(2).toString().trimmed(), q.value(3).toDate(), q.value(4).toDate()};
    });
}

Result<ExamRow> RecordLists::exam(int key) const {
    return attemptResult([&]() -> Result<ExamRow> {
        store::Query q = m_db.query(
            QStringLiteral("SELECT PK_EXA, DATE_EXA, INTITULE, NOTE FROM Examen WHERE PK_EXA=?"), {key});
        if (!q.next())
            return missing(QT_TRANSLATE_NOOP("pelta::RecordLists", "L'examen %1 n'existe plus."), key);
        return examRow(q);
    });
}

Result<MeasureRow> RecordLists::measure(int key) const {
    return attemptResult([&]() -> Result<MeasureRow> {
        store::Query q =
            m_db.query(QLatin1String(kMeasureColumns) + QStringLiteral(" WHERE PK_MES=?"), {key});
        // The same message and behaviour apply as in diagonal below, for a measurement key that no
        // longer matches a row.
        if (!q.next())
            return missing(QT_TRANSLATE_NOOP("pelta::RecordLists", "La mesure %1 n'existe plus."), key);
        return measureRow(q);
    });
}

Result<bool> RecordLists::diagonal(int measureKey) const {
    return attemptResult([&]() -> Result<bool> {
        store::Query q =
            m_db.query(QStringLiteral("SELECT DIAGONALE FROM Mesure WHERE PK_MES=?"), {measureKey});
        if (!q.next())
            return missing(QT_TRANSLATE_NOOP("pelta::RecordLists", "La mesure %1 n'existe plus."),
                           measureKey);
        // The DIAGONALE value is turned into true or false with QVariant::toBool.
        return q.value(0).toBool();
    });
}

} // namespace pelta
