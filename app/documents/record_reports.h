// The documents of the patient records: the patient card, the patient list and the earlier examinations
// with their notes.
#pragma once

#include "report.h"
#include "report_data.h"

#include <QList>

namespace pelta::documents {

// One row of the patient list (as the patient table of the main window shows it, with its filter).
struct PatientListRow {
    QString name, firstName, city, phone;
    QDate birth;
};

// One examination of the earlier-examinations window.
struct EarlierExam {
    QDate date;
    QString title, pathology, note;
};

// "Fiche patient".
Report patientCardReport(const PracticeHeader& practice, const PatientFields& patient,
                         const FieldUnits& units);
// The list with every patient's real age on `today`, its headings repeated on every page.
Report patientListReport(const PracticeHeader& practice, const QList<PatientListRow>& rows,
                         const QDate& today);
// The examinations of a patient, their notes wrapped in full (a long note goes on over the next page).
Report notesReport(const PracticeHeader& practice, const PatientFields& patient,
                   const QList<EarlierExam>& exams);

// The rows of the patient list for the user filter `user` (0: every patient), in the order of names.
Result<QList<PatientListRow>> loadPatientList(store::Database& db, int user);
Result<QList<EarlierExam>> loadEarlierExams(store::Database& db, int patientKey);

} // namespace pelta::documents
