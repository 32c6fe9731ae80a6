/*
 * Creates, edits, checks, saves and deletes examinations on the data module's examination cursor.
 * The edit lock on the examination table is taken by beginNew, and save or cancel releases it.
 * save posts the row and returns its key and whether it was new. propagate then works in one
 * database transaction: it copies a new examination's measures onto the patient and writes the
 * examination's weight onto the data rows of its measurements. Store calls run inside attempt, so
 * failures come back as a Status or Result.
 */
#include "exam_service.h"

#include "data_module.h"
#include "edit_lock.h"
#include "record_deletion.h"
#include "record_rules.h"
#include "schema/tables.h"
#include "store_guard.h"

#include <QCoreApplication>

namespace pelta {

namespace {
// The engine numbers the plates rows of imported grids from this kind up.
constexpr int kFirstImportedPlateKind = 100;
QString trimmedField(store::Table& t, const char* f) {
    return t.asString(QString::fromLatin1(f)).trimmed();
}
} // namespace

ExamService::ExamService(DataModule& data, EditLock& lock)
    : m_data(data)
    , m_lock(lock) {}

Status ExamService::beginNew(int user) {
    Result<bool> hasPatient = attempt([&] { return !m_data.tPat().isEmpty(); });
    if (!hasPatient) return hasPatient.failure();
    // An empty patient table yields a failure with no message, so the caller has nothing to show.
    if (!hasPatient.value()) return Failure{};
    // The lock is taken before the append, so a refused lock leaves the cursor untouched.
    if (Status locked = m_lock.lock(QString::fromLatin1(schema::kExamen)); !locked) return locked;
    store::Table& pat = m_data.tPat();
    store::Table& exa = m_data.tExa();
    Status s = attempt([&] {
        exa.append();
        exa.setInteger(QStringLiteral("FK_PAT"), pat.asInteger(QStringLiteral("PK_PAT")));
        exa.setDate(QStringLiteral("DATE_EXA"), QDate::currentDate());
        exa.setString(QStringLiteral("POIDS"), trimmedField(pat, "POIDS"));
        exa.setString(QStringLiteral("TAILLE"), trimmedField(pat, "TAILLE"));
        exa.setString(QStringLiteral("POINTURE"), trimmedField(pat, "POINTURE"));
        exa.setInteger(QStringLiteral("FK_USE"), user);
    });
    // On failure the half-filled row is cancelled and the lock freed so a later beginNew can start
    // again; a failing cancel is ignored because s already carries the error.
    if (!s) {
        attempt([&] { exa.cancel(); });
        m_lock.release();
    }
    return s;
}

Status ExamService::beginEdit() {
    return attempt([&] { m_data.tExa().edit(); });
}

Status ExamService::checkWeight(const QString& weight, int measureSystem) {
    double v = 0;
    const MeasureRange range = weightRange(measureSystem);
    // Both bounds are inclusive; text that parseWeight rejects fails regardless of range.
    if (parseWeight(weight, &v) && v >= range.low && v <= range.high) return {};
    return Failure{QCoreApplication::translate("pelta::RecordRules", kMsgBadWeight)};
}

Result<ExamService::Saved> ExamService::save() {
    store::Table& exa = m_data.tExa();
    Result<Saved> saved = attempt([&] {
        // The state is read before post, which ends the insert, so isNew still tells a new row
        // from an edited one.
        const bool isNew = exa.state() == store::Table::State::Insert;
        exa.post();
        exa.flush();
        return Saved{exa.asInteger(QStringLiteral("PK_EXA")), isNew};
    });
    // A failed post returns before the release, so the lock stays held while the row is still
    // being edited.
    if (!saved) return saved;
    if (Status released = m_lock.release(); !released) return released.failure();
    return saved;
}

Status ExamService::propagate(int exam, bool isNew) {
    store::Table& pat = m_data.tPat();
    store::Table& exa = m_data.tExa();
    store::Table& mes2 = m_data.tMes2();
    store::Table& data = m_data.tData();
    double weight = 0;
    Status s = attempt([&] {
        // The weight is read once, before the transaction, and used for every matching data row
        // below.
        parseWeight(trimmedField(exa, "POIDS"), &weight);
        m_data.db().transaction();
        if (isNew) {
            pat.edit();
            pat.setString(QStringLiteral("POIDS"), trimmedField(exa, "POIDS"));
            pat.setString(QStringLiteral("TAILLE"), trimmedField(exa, "TAILLE"));
            pat.setString(QStringLiteral("POINTURE"), trimmedField(exa, "POINTURE"));
            pat.post();
            exa.locate({QStringLiteral("PK_EXA")}, {exam});
        }
        // The filter limits mes2 to this examination's measurements; it is lifted at the end
        // whether or not the transaction succeeded.
        mes2.setFilter(QStringLiteral("FK_EXA=?"), {exam});
        mes2.setFiltered(true);
        for (mes2.first(); !mes2.eof(); mes2.next()) {
            // A recording imported from another system keeps its weight: it carries the pressure scale that
            // system measured in, not a share of the patient's weight.
            if (data.locate({QStringLiteral("ID_Acq")}, {mes2.asInteger(QStringLiteral("FK_DAT"))}) &&
                data.asInteger(QStringLiteral("ID_Pla")) < kFirstImportedPlateKind) {
                data.edit();
                data.setFloat(QStringLiteral("Poids"), weight);
                data.post();
            }
        }
        data.flush(); // commits the transaction
    });
    // Pending edits are cancelled before the rollback, and the patient cursor is refreshed so it
    // drops the values posted in memory.
    if (!s) {
        attempt([&] {
            if (pat.state() != store::Table::State::Browse) pat.cancel();
            if (data.state() != store::Table::State::Browse) data.cancel();
        });
        attempt([&] { m_data.db().rollback(); });
        attempt([&] { pat.refresh(); });
    }
    attempt([&] { mes2.setFiltered(false); });
    return s;
}

Status ExamService::cancel() {
    Status s = attempt([&] { m_data.tExa().cancel(); });
    Status released = m_lock.release();
    // The lock is released even when cancel fails; the cancel failure is then returned in
    // preference to the release result.
    return s ? released : s;
}

Status ExamService::remove(EngineApi& engine) {
    // deletionStatus turns the deletion result into the Status returned to the caller.
    return deletionStatus(attempt([&] { return RecordDeletion(m_data, engine).deleteExamination(); }));
}

} // namespace pelta
