// What the documents print about the practice, the patient, the examination and the measurement, read from
// the practice database by key. The loaders report failures (a store error, a key that names no row) instead
// of throwing.
#pragma once

#include "report.h"
#include "result.h"

#include <QDate>
#include <QSizeF>
#include <QString>
#include <QTime>

namespace store {
class Database;
}

namespace pelta::documents {

struct PatientFields {
    int key = 0;
    QString name, firstName, birthPlace, sex, address, postcode, city, phonePrivate, phoneWork, profession;
    QString weight, height, shoeSize, note;
    QDate birth;
    QDate created; // DATE_PAT
};

struct ExamFields {
    int key = 0;
    QDate date;
    QString title, weight, height, shoeSize, pathology, prescriber, prescriptionText, note;
    QDate prescription;
};

struct MeasureFields {
    int key = 0;
    int engineId = 0; // FK_DAT
    QString type, note;
    QTime time;
};

// The units the practice types weights and heights in.
struct FieldUnits {
    QString weight = QStringLiteral("Kg"), height = QStringLiteral("cm");
};

// Everything an examination report prints besides the engine's values.
struct ExamContext {
    PracticeHeader practice;
    PatientFields patient;
    ExamFields exam;
    MeasureFields measure;
};

// The practice header: the row of Clefs (empty when there is none); LOGO names a picture file, absolute or
// relative to `home`, taken only when it can be read.
Result<PracticeHeader> loadPracticeHeader(store::Database& db, const QString& home);
// The measurement with key `measureKey`, its examination and its patient (with the names of the pathology,
// the prescriber and the profession).
Result<ExamContext> loadExamContext(store::Database& db, const QString& home, int measureKey);
Result<PatientFields> loadPatient(store::Database& db, int patientKey);

// The platform of the engine's record `engineId`: its plate kind and its size in mm (sensors × pitch).
struct Platform {
    int kind = 0;
    QSizeF sizeMm;
};
Result<Platform> loadPlatform(store::Database& db, int engineId);

// The age in whole years on `on`: the years passed, less one when the birthday of that year is still to
// come (born on 29 February: the birthday of a common year is 1 March, so on 28 February the year is not
// complete yet). -1 for an unknown birth date or one after `on`.
int ageInYears(const QDate& birth, const QDate& on);
// "42 ans", empty for an unknown age.
QString ageText(const QDate& birth, const QDate& on);

// A date as the documents print it (dd/MM/yyyy), empty for an unknown date.
QString dateText(const QDate& date);
// "value unit", or empty when the value is empty.
QString withUnit(const QString& value, const QString& unit);

} // namespace pelta::documents
