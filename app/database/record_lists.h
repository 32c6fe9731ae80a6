// What the search window, the earlier-examinations window and the analysis pages read of patients,
// examinations and measurements by key, apart from the data module's cursors: the examinations of a patient,
// the measurements of an examination, the details of one row, and whether a measurement is marked
// "Diagonale". Nothing here throws: a read that fails comes back as a Failure with the message to show.
#pragma once

#include "result.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QTime>

namespace store {
class Database;
}

namespace pelta {

struct PatientDetails {
    int key = 0;
    QString name, firstName; // trimmed
    QDate birthDate, created;
};

struct ExamRow {
    int key = 0;
    QDate date;
    QString title, note;
};

// One measurement row; `type` is the letter of TYPE, trimmed ("S", "D", "P").
struct MeasureRow {
    int key = 0;
    QTime time;
    QString type;
    int images = 0;
    double duration = 0, frequency = 0;
    QString note;
    bool hasVideo = false; // Video_left or Video_right is set
    int record = 0;        // FK_DAT, the engine's record
};

class RecordLists {
public:
    // `db` is connected and outlives the lists.
    explicit RecordLists(store::Database& db);

    // Every examination of the patient, by date then key.
    Result<QList<ExamRow>> examsOf(int patient) const;
    // The measurements of the examination shown in lists (every type but "C"), by time then key.
    Result<QList<MeasureRow>> measuresOf(int exam) const;
    // One row by key; a row that does not exist is a failure naming it (another workstation may have deleted
    // it).
    Result<PatientDetails> patient(int key) const;
    Result<ExamRow> exam(int key) const;
    Result<MeasureRow> measure(int key) const;
    // Whether the measurement is marked "Diagonale" (its curves follow the foot's axis).
    Result<bool> diagonal(int measureKey) const;

private:
    store::Database& m_db;
};

} // namespace pelta
