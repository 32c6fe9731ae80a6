// What the main window reads of the current patient, examination and measurement: which of them exist,
// moving to given keys, the lists of the lookup fields, the measurement to show and the keys to remember at
// close. Nothing here throws: every read that fails comes back as a Failure with the message to show.
#pragma once

#include "result.h"

#include <QDate>
#include <QList>
#include <QString>

namespace pelta {

class DataModule;

// The current rows as far as they exist, and whether the examination is today's.
struct RecordPresence {
    bool patient = false, exam = false, measure = false, examToday = false;
};

// The measurement of the current rows, as the view slots take it.
struct CurrentMeasurement {
    int record = 0; // the engine's record (FK_DAT); 0 when there is no measurement
    QString patientText, examDate, measureTime, note;
    int patientKey = 0, examKey = 0, measureKey = 0;
    double weight = 0;
};

struct CurrentKeys {
    int patient = 0, exam = 0, measure = 0;
};

// One entry of a lookup field: its key and the text shown.
struct LookupEntry {
    int key = 0;
    QString text;
};
enum class LookupKind { Profession, Pathology, Prescriber, User };

class RecordBrowser {
public:
    explicit RecordBrowser(DataModule& data);

    Result<RecordPresence> presence();
    // Moves to the patient, then (when > 0 and found) the examination, then the measurement. Returns how far
    // it got: 0 the patient was not found, 1 patient, 2 examination, 3 measurement.
    Result<int> select(int patient, int exam, int measure);
    Result<CurrentMeasurement> currentMeasurement();
    Result<CurrentKeys> currentKeys();
    Result<QList<LookupEntry>> lookup(LookupKind kind);
    // Re-reads the current patient (and examination when `exams`) after another window changed the tables.
    Status refresh(bool exams);
    // The current patient as text for the clipboard, with the units shown beside weight and height. Empty
    // when there is no patient.
    Result<QString> patientCard(const QString& weightUnit, const QString& heightUnit);

private:
    DataModule& m_data;
};

} // namespace pelta
