// Deleting a patient, an examination or a measurement with everything that depends on it: the examinations of
// a patient, the visible measurements of an examination ("C" rows are not listed and stay), and for every
// measurement the engine's record.
#pragma once

#include <QList>

namespace pelta {

class DataModule;
class EngineApi;

class RecordDeletion {
public:
    RecordDeletion(DataModule& data, EngineApi& engine);

    // Delete the current row of tPat, tExa or tMes with its dependants. The rows go in one transaction: when
    // the store fails (a table locked by another workstation...) nothing is deleted and the store::StoreError
    // propagates. The engine's records are deleted after the rows are committed, one PBDelete per deleted
    // measurement, so that a failure never leaves a measurement row without its record.
    void deletePatient();
    void deleteExamination();
    void deleteMeasurement();

private:
    void removeExaminationRows(QList<int>* records);
    void removeMeasurementRow(QList<int>* records);
    template <typename F> void inTransaction(F work);

    DataModule& m_data;
    EngineApi& m_engine;
};

} // namespace pelta
