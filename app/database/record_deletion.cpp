#include "record_deletion.h"

#include "data_module.h"
#include "engine_api.h"
#include "store/error.h"

namespace pelta {

RecordDeletion::RecordDeletion(DataModule& data, EngineApi& engine)
    : m_data(data)
    , m_engine(engine) {}

template <typename F> void RecordDeletion::inTransaction(F work) {
    QList<int> records;
    store::Database& db = m_data.db();
    const qint64 patient = m_data.tPat().rowId();
    db.transaction();
    try {
        work(&records);
        db.commit();
    } catch (const store::StoreError&) {
        try {
            db.rollback();
        } catch (const store::StoreError&) {
        }
        // The cursors may have moved over rows that are back: show the patient we were on.
        if (!m_data.tPat().gotoRow(patient)) m_data.tPat().first();
        throw;
    }
    for (int id : std::as_const(records))
        if (id > 0) m_engine.deleteMeasurement(id);
}

void RecordDeletion::removeMeasurementRow(QList<int>* records) {
    store::Table& mes = m_data.tMes();
    records->append(mes.asInteger(QStringLiteral("FK_DAT")));
    mes.remove();
}

void RecordDeletion::removeExaminationRows(QList<int>* records) {
    store::Table& mes = m_data.tMes();
    mes.refresh();
    mes.first();
    while (!mes.isEmpty())
        removeMeasurementRow(records);
    m_data.tExa().remove();
}

void RecordDeletion::deleteMeasurement() {
    if (m_data.tMes().isEmpty()) return;
    inTransaction([this](QList<int>* records) { removeMeasurementRow(records); });
}

void RecordDeletion::deleteExamination() {
    if (m_data.tExa().isEmpty()) return;
    inTransaction([this](QList<int>* records) { removeExaminationRows(records); });
}

void RecordDeletion::deletePatient() {
    if (m_data.tPat().isEmpty()) return;
    inTransaction([this](QList<int>* records) {
        store::Table& exa = m_data.tExa();
        exa.first();
        while (!exa.isEmpty()) {
            exa.first();
            removeExaminationRows(records);
        }
        m_data.tPat().remove();
    });
}

} // namespace pelta
