// Rules on the values typed in the patient and examination records.
#pragma once

#include <QCoreApplication>
#include <QDate>
#include <QString>

namespace pelta {

// French source texts of the messages, translated in the context "pelta::RecordRules".
inline constexpr const char* kMsgPatientRequired =
    QT_TRANSLATE_NOOP("pelta::RecordRules",
                      "Le nom, le prénom, la date de naissance et le poids du patient sont obligatoires !");
inline constexpr const char* kMsgBadWeight = QT_TRANSLATE_NOOP(
    "pelta::RecordRules", "Format incorrect pour le poids du patient ... Corrigez S.V.P. !");
inline constexpr const char* kMsgDuplicatePatient = QT_TRANSLATE_NOOP(
    "pelta::RecordRules", "Patient existant ... Annuler les modifications et rechercher le patient !");
inline constexpr const char* kMsgBadDate =
    QT_TRANSLATE_NOOP("pelta::RecordRules", "Date incorrecte : %1 ... Corrigez S.V.P. !");

// The date mask of the record fields: "dd/MM/yyyy"; an empty mask shows as "  /  /    ".
inline constexpr const char* kDateFormat = "dd/MM/yyyy";
inline constexpr const char* kDateMask = "99/99/9999;_";

// A typed weight: digits with at most one decimal comma (or point); true with the value when it is a number
// greater than 0.
bool parseWeight(const QString& text, double* value);

// The characters a weight field keeps from a key press: digits as they are, "." as ","; anything else is
// dropped (returns a null QChar).
QChar filterWeightKey(QChar typed);

// A date typed through the mask: true with an invalid `date` when the field is empty (only separators and
// blanks); true with the date when it is a real date; false when it is not (31/02/2001, 12/13/2000...).
bool parseDisplayDate(const QString& text, QDate* date);
QString displayDate(const QDate& date);

struct PatientEntry {
    QString name, firstName, weight, birthDate, shoeSize;
};
// The required values: name, first name and weight not empty, a birth date, and a shoe size whose first two
// characters are not both blank.
bool patientRequiredPresent(const PatientEntry& e);

} // namespace pelta
