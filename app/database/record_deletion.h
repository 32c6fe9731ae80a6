// Deleting a patient, an examination or a measurement with everything that depends on it: the examinations of
// a patient, the visible measurements of an examination ("C" rows are not listed and stay), and for every
// measurement the engine's record.
#pragma once

#include "result.h"

#include <QList>
#include <QString>

namespace pelta {

class DataModule;
class EngineApi;

class RecordDeletion {
public:
    RecordDeletion(DataModule& data, EngineApi& engine);

    // What a deletion could not do: empty when everything asked for is gone. `message` is translated and
    // ready to show.
    struct Outcome {
        int keptMeasurements = 0; // measurements kept because the engine refused to delete their record
        QString message;
        bool complete() const { return keptMeasurements == 0; }
    };

    // Delete the current row of tPat, tExa or tMes with its dependants. A row that points at something goes
    // after what it points at, so that no row ever points at a missing record:
    //  1. the tables of the rows are write-locked for the time of the deletion (a table another workstation
    //     holds: the store::StoreError Locked propagates and nothing is deleted);
    //  2. the engine deletes the records of the measurements, one after the other; when it refuses one, it
    //     stops there: that measurement, its examination and its patient stay (Outcome says so, with the
    //     engine's message);
    //  3. one transaction deletes the rows of the measurements whose records are gone, then the examinations
    //     left without measurements and the patient left without examinations that the deletion covers.
    // When that transaction fails, nothing of it is deleted and the store::StoreError propagates: the
    // measurements whose records were deleted keep their rows, which a second deletion removes (a record the
    // engine no longer has counts as deleted).
    Outcome deletePatient();
    Outcome deleteExamination();
    Outcome deleteMeasurement();

private:
    struct Measurement {
        qint64 row = 0;
        int record = 0;
        bool recordGone = false;
    };
    struct Examination {
        qint64 row = 0;
        QList<Measurement> measurements;
    };
    enum class Scope { Patient, Examination, Measurement };
    Outcome run(Scope scope);
    // The visible measurement rows of the current examination.
    QList<Measurement> measurementsOfExamination();

    DataModule& m_data;
    EngineApi& m_engine;
};

// The status a window shows for a deletion: the store's failure, or what the deletion could not do.
Status deletionStatus(const Result<RecordDeletion::Outcome>& result);

} // namespace pelta
