// The rows that give a recorded measurement to a patient of the practice database, as the practice program
// writes them after a measurement: a new examination of today for the patient (with the patient's weight,
// height and shoe size), and a measurement row linked to the engine's record.
#pragma once

#include <QDate>
#include <QString>
#include <QTime>

namespace pbcouple {

// What the rows take from the patient.
struct Patient {
    int key = 0;
    QString name;     // NOM PRENOM
    int classe = 0;   // CLASSE: 1 adult, 0 child
    QString shoeSize; // POINTURE, as typed
    QString weight;   // POIDS, as typed (kg)
    QString height;   // TAILLE
    int user = 0;     // FK_USE
};

// Reads the patient whose PK_PAT is `key` in the database of `alias` (defined in this process). Returns
// false with `error` naming the database when there is no such patient or the database cannot be read.
bool findPatient(const QString& alias, int key, Patient* patient, QString* error);

// What the measurement row records of the engine's record.
struct Measurement {
    int record = 0;       // FK_DAT: the engine's identifier
    int images = 0;       // NBIMAGE
    double duration = 0;  // DUREE, ms
    double frequency = 0; // FREQUENCE, per second
    QTime time;           // HEURE: when the measurement started
    QString type;         // TYPE
};

struct WrittenRows {
    int examination = 0; // PK_EXA
    int measurement = 0; // PK_MES
};

// In one transaction: the examination of today for `patient` owned by `user` (the patient's own user when
// the users table has no `user`), the measurement row of
// `measurement` in it, and the patient's weight into the engine's record (as a validated examination does).
// Returns false with `error` and writes nothing when any of it fails.
bool writeRows(const QString& alias, const Patient& patient, int user, const Measurement& measurement,
               const QDate& today, WrittenRows* written, QString* error);

} // namespace pbcouple
