#include "record_deletion.h"

#include "data_module.h"
#include "engine_api.h"
#include "store/database.h"
#include "store/error.h"
#include "store/table.h"

#include <QCoreApplication>
#include <QStringList>

namespace pelta {

namespace {

QString text(const char* source) {
    return QCoreApplication::translate("pelta::RecordDeletion", source);
}

// Write locks on the tables of a deletion for its whole time; released however it ends.
class TableLocks {
public:
    TableLocks(store::Database& db, const QStringList& tables)
        : m_db(db) {
        for (const QString& t : tables) {
            m_db.lockTable(t); // throws, the destructor releases what was taken
            m_locked << t;
        }
    }
    ~TableLocks() {
        for (const QString& t : std::as_const(m_locked)) {
            try {
                m_db.unlockTable(t);
            } catch (const store::StoreError&) {
            }
        }
    }
    TableLocks(const TableLocks&) = delete;
    TableLocks& operator=(const TableLocks&) = delete;

private:
    store::Database& m_db;
    QStringList m_locked;
};

} // namespace

RecordDeletion::RecordDeletion(DataModule& data, EngineApi& engine)
    : m_data(data)
    , m_engine(engine) {}

QList<RecordDeletion::Measurement> RecordDeletion::measurementsOfExamination() {
    store::Table& mes = m_data.tMes();
    mes.refresh();
    QList<Measurement> list;
    if (mes.isEmpty()) return list;
    for (mes.first(); !mes.eof(); mes.next())
        list.append(Measurement{mes.rowId(), mes.asInteger(QStringLiteral("FK_DAT"))});
    return list;
}

RecordDeletion::Outcome RecordDeletion::run(Scope scope) {
    store::Table& pat = m_data.tPat();
    store::Table& exa = m_data.tExa();
    store::Table& mes = m_data.tMes();
    const qint64 patient = pat.rowId();
    QStringList tables{mes.name()};
    if (scope != Scope::Measurement) tables << exa.name();
    if (scope == Scope::Patient) tables << pat.name();
    // Nobody else writes these tables until the rows are gone: between the engine's deletions and the rows'
    // transaction only a fault of the database itself can intervene.
    TableLocks locks(m_data.db(), tables);

    // What the deletion covers.
    QList<Examination> exams;
    switch (scope) {
    case Scope::Measurement:
        exams.append(
            Examination{exa.rowId(), {Measurement{mes.rowId(), mes.asInteger(QStringLiteral("FK_DAT"))}}});
        break;
    case Scope::Examination:
        exams.append(Examination{exa.rowId(), measurementsOfExamination()});
        break;
    case Scope::Patient:
        for (exa.first(); !exa.eof(); exa.next())
            exams.append(Examination{exa.rowId(), {}});
        for (Examination& e : exams) {
            if (!exa.gotoRow(e.row)) continue;
            e.measurements = measurementsOfExamination();
        }
        break;
    }

    // The records first: a row never points at a record that is gone. The first refusal stops the deletion
    // there; what was not reached stays whole.
    Outcome outcome;
    bool refused = false;
    for (Examination& e : exams) {
        for (Measurement& m : e.measurements) {
            if (refused) {
                ++outcome.keptMeasurements;
                continue;
            }
            const int r = m.record > 0 ? m_engine.deleteMeasurement(m.record) : 1;
            // -1: the engine has no such record (deleted before): nothing left to delete.
            m.recordGone = r == 1 || r == -1;
            if (!m.recordGone) {
                refused = true;
                ++outcome.keptMeasurements;
                QString why = m_engine.storeError();
                if (why.isEmpty()) why = text(QT_TRANSLATE_NOOP("pelta::RecordDeletion", "code %1")).arg(r);
                outcome.message =
                    scope == Scope::Measurement
                        ? text(QT_TRANSLATE_NOOP(
                                   "pelta::RecordDeletion",
                                   "La mesure n'a pas pu être supprimée : l'enregistrement de la "
                                   "mesure n'a pas pu être effacé (%1).\nLa mesure est conservée."))
                              .arg(why)
                        : text(QT_TRANSLATE_NOOP(
                                   "pelta::RecordDeletion",
                                   "La suppression s'est arrêtée : l'enregistrement d'une mesure "
                                   "n'a pas pu être effacé (%1).\nCette mesure et celles qui "
                                   "restaient à supprimer sont conservées, avec leur examen et "
                                   "leur patient."))
                              .arg(why);
            }
        }
    }

    // Then the rows of what is gone, in one transaction: the measurements, the examinations left without
    // measurement, the patient left without examination.
    store::Database& db = m_data.db();
    db.transaction();
    try {
        int examsLeft = 0;
        for (const Examination& e : std::as_const(exams)) {
            if (scope != Scope::Measurement && !exa.gotoRow(e.row)) continue;
            bool allGone = true;
            for (const Measurement& m : e.measurements) {
                if (!m.recordGone) {
                    allGone = false;
                    continue;
                }
                if (mes.gotoRow(m.row)) mes.remove();
            }
            if (scope == Scope::Measurement) continue;
            if (allGone)
                exa.remove();
            else
                ++examsLeft;
        }
        if (scope == Scope::Patient && examsLeft == 0) pat.remove();
        db.commit();
    } catch (const store::StoreError&) {
        try {
            db.rollback();
        } catch (const store::StoreError&) {
        }
        // The cursors may have moved over rows that are back: show the patient we were on.
        if (!pat.gotoRow(patient)) pat.first();
        throw;
    }
    if (!outcome.complete() && !pat.gotoRow(patient)) pat.first();
    return outcome;
}

Status deletionStatus(const Result<RecordDeletion::Outcome>& result) {
    if (!result) return result.failure();
    if (!result.value().complete()) return Failure{result.value().message};
    return {};
}

RecordDeletion::Outcome RecordDeletion::deleteMeasurement() {
    if (m_data.tMes().isEmpty()) return {};
    return run(Scope::Measurement);
}

RecordDeletion::Outcome RecordDeletion::deleteExamination() {
    if (m_data.tExa().isEmpty()) return {};
    return run(Scope::Examination);
}

RecordDeletion::Outcome RecordDeletion::deletePatient() {
    if (m_data.tPat().isEmpty()) return {};
    return run(Scope::Patient);
}

} // namespace pelta
