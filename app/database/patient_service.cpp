/*
 * Holds the patient record's edit cycle on the data module's patient cursor. beginNew takes the
 * edit lock before appending, and save or cancel release it. Every store call runs inside attempt,
 * whose failure comes back as the Status or Result. The row shown before a new record is kept in
 * m_remembered, so cancel can return to it. Callers start with beginNew or beginEdit, run check on
 * the typed entry, then end with save or cancel.
 */
#include "patient_service.h"

#include "cities.h"
#include "data_module.h"
#include "edit_lock.h"
#include "record_deletion.h"
#include "schema/tables.h"
#include "store/database.h"
#include "store/query.h"
#include "store/table.h"
#include "store_guard.h"

#include <QCoreApplication>

namespace pelta {

namespace {
// Looks texts up in the "pelta::RecordRules" translation context, so the kMsg texts need
// translations under that context.
QString message(const char* text) {
    return QCoreApplication::translate("pelta::RecordRules", text);
}
} // namespace

PatientService::PatientService(DataModule& data, EditLock& lock)
    : m_data(data)
    , m_lock(lock) {}

// The row id is taken before append, because append moves the cursor to the new row. If appending
// or filling fails, the half-made row is cancelled and the lock released. The cancel's own failure
// is ignored, and the first failure is returned.
Status PatientService::beginNew(int user) {
    store::Table& pat = m_data.tPat();
    m_remembered = pat.rowId();
    if (Status locked = m_lock.lock(QString::fromLatin1(schema::kPatient)); !locked) return locked;
    Status s = attempt([&] {
        pat.append();
        pat.setDate(QStringLiteral("DATE_PAT"), QDate::currentDate());
        pat.setInteger(QStringLiteral("FK_USE"), user);
    });
    if (!s) {
        attempt([&] { pat.cancel(); });
        m_lock.release();
    }
    return s;
}

// Puts the current row in edit mode; a store failure comes back as the Status.
Status PatientService::beginEdit() {
    return attempt([&] { m_data.tPat().edit(); });
}

Status PatientService::check(const PatientEntry& entry, const QDate& today) {
    QDate birth;
    // The mask characters '_' and '/' are stripped first, so an untouched mask counts as empty.
    // That leaves birth as a null QDate, which the two date comparisons below do not reject.
    if (!QString(entry.birthDate).remove(QLatin1Char('_')).remove(QLatin1Char('/')).trimmed().isEmpty() &&
        !parseDisplayDate(entry.birthDate, &birth))
        return Failure{message(kMsgBadDate).arg(entry.birthDate)};
    if (!patientRequiredPresent(entry)) return Failure{message(kMsgPatientRequired)};
    if (birth > today) return Failure{message(kMsgBirthInFuture).arg(displayDate(birth))};
    if (entry.created.isValid() && birth > entry.created)
        return Failure{message(kMsgBirthAfterCreation).arg(displayDate(birth), displayDate(entry.created))};
    // weight goes through parseWeight and must lie within the range for the measure system, with
    // no exemption for zero.
    double weight = 0;
    const MeasureRange w = weightRange(entry.measureSystem);
    if (!parseWeight(entry.weight, &weight) || weight < w.low || weight > w.high)
        return Failure{message(kMsgBadWeight)};
    double height = 0;
    const MeasureRange h = heightRange(entry.measureSystem);
    // A height of 0 counts as not given and passes; any other value must lie within the range. The
    // message shows the range and the unit.
    if (!parseMaskedNumber(entry.height, &height) || (height != 0 && (height < h.low || height > h.high)))
        return Failure{message(kMsgBadHeight).arg(h.low).arg(h.high).arg(heightUnitOf(entry.measureSystem))};
    double shoe = 0;
    const MeasureRange s = shoeSizeRange(entry.measureSystem);
    if (!parseMaskedNumber(entry.shoeSize, &shoe) || shoe < s.low || shoe > s.high)
        return Failure{message(kMsgBadShoeSize).arg(s.low).arg(s.high)};
    return {};
}

// An empty table gives a Summary with key 0 and zero counts. Measurements are counted through the
// patient's examinations, and a query with no row leaves its count at 0.
Result<PatientService::Summary> PatientService::summary() {
    return attempt([&] {
        store::Table& pat = m_data.tPat();
        Summary out;
        if (pat.isEmpty()) return out;
        out.key = pat.asInteger(QStringLiteral("PK_PAT"));
        out.name = pat.asString(QStringLiteral("NOM")).trimmed();
        out.firstName = pat.asString(QStringLiteral("PRENOM")).trimmed();
        out.birthDate = pat.asDate(QStringLiteral("BIRTHDT"));
        store::Query exams =
            m_data.db().query(QStringLiteral("SELECT count(*) FROM Examen WHERE FK_PAT=?"), {out.key});
        if (exams.next()) out.examinations = exams.value(0).toInt();
        store::Query measures = m_data.db().query(
            QStringLiteral(
                "SELECT count(*) FROM Mesure WHERE FK_EXA IN (SELECT PK_EXA FROM Examen WHERE FK_PAT=?)"),
            {out.key});
        if (measures.next()) out.measurements = measures.value(0).toInt();
        return out;
    });
}

Result<PatientService::Saved> PatientService::save(const QString& city) {
    store::Table& pat = m_data.tPat();
    Result<Saved> saved = attempt([&] {
        // The Insert state is read before post, which ends it. New rows get FLAG "A". A "V" row
        // becomes "M", and any other flag is left as it is.
        const bool isNew = pat.state() == store::Table::State::Insert;
        if (isNew)
            pat.setString(QStringLiteral("FLAG"), QStringLiteral("A"));
        else if (pat.asString(QStringLiteral("FLAG")).trimmed() == QLatin1String("V"))
            pat.setString(QStringLiteral("FLAG"), QStringLiteral("M"));
        pat.setString(QStringLiteral("VILLE"), city.trimmed());
        pat.post();
        pat.flush();
        return Saved{pat.asInteger(QStringLiteral("PK_PAT")), isNew};
    });
    if (!saved) {
        // A key violation from post or flush becomes the duplicate-patient message, tagged with
        // the patient table's name.
        if (saved.failure().code == store::KeyViolation)
            return Failure{message(kMsgDuplicatePatient), store::KeyViolation,
                           QString::fromLatin1(schema::kPatient)};
        return saved; // the row stays in edit mode with what was typed
    }
    // The lock is released only after a successful save. If the release fails, the call reports
    // failure even though the row is already stored.
    if (Status released = m_lock.release(); !released) return released.failure();
    return saved;
}

Status PatientService::cancel(bool wasNew) {
    store::Table& pat = m_data.tPat();
    // The lock is released even when the cancel fails. The cancel's failure is returned first,
    // otherwise the release's status.
    Status s = attempt([&] { pat.cancel(); });
    Status released = m_lock.release();
    // The cursor returns only after a successful cancel of a new row that had a remembered row,
    // since 0 means there was none.
    if (s && wasNew && m_remembered) s = attempt([&] { pat.gotoRow(m_remembered); });
    return s ? released : s;
}

Status PatientService::remove(EngineApi& engine) {
    return deletionStatus(attempt([&] { return RecordDeletion(m_data, engine).deletePatient(); }));
}

// An empty table answers false rather than a failure.
Result<bool> PatientService::isExternal() {
    return attempt([&] {
        store::Table& pat = m_data.tPat();
        return !pat.isEmpty() && pat.asInteger(QStringLiteral("FLAG1")) == 1;
    });
}

Result<QStringList> PatientService::citiesOf(const QString& postcode) {
    return attempt([&] { return citiesOfPostcode(m_data.db(), postcode); });
}

Status PatientService::rememberCity(const QString& postcode, const QString& city) {
    return attempt([&] { pelta::rememberCity(m_data.db(), postcode, city); });
}

} // namespace pelta
