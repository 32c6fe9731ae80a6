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

inline constexpr const char* kMsgBadHeight = QT_TRANSLATE_NOOP(
    "pelta::RecordRules", "Format incorrect pour la taille du patient : de %1 à %2 %3 ... Corrigez S.V.P. !");
inline constexpr const char* kMsgBadShoeSize = QT_TRANSLATE_NOOP(
    "pelta::RecordRules", "Format incorrect pour la pointure du patient : de %1 à %2 ... Corrigez S.V.P. !");
inline constexpr const char* kMsgBirthInFuture = QT_TRANSLATE_NOOP(
    "pelta::RecordRules", "La date de naissance %1 est postérieure à la date du jour ... Corrigez S.V.P. !");
inline constexpr const char* kMsgBirthAfterCreation = QT_TRANSLATE_NOOP(
    "pelta::RecordRules", "La date de naissance %1 est postérieure à la date de création du "
                          "dossier (%2) ... Corrigez S.V.P. !");

// The units a practice measures in (the engine's measure system): 0 kg and cm, 1 lb and ft, 2 lb and in.
// Plausible values, refused outside: weight 1-400 kg (2-880 lb); height 30-250 cm (1-8 ft, 12-99 in);
// shoe size 15-55 (European sizes) in kg practices, 1-20 (English and American sizes) otherwise.
struct MeasureRange {
    double low, high;
};
MeasureRange weightRange(int measureSystem);
MeasureRange heightRange(int measureSystem);
MeasureRange shoeSizeRange(int measureSystem);
// The unit of a measure system's heights ("cm", "ft", "in").
QString heightUnitOf(int measureSystem);

// A typed weight: digits with at most one decimal comma (or point); true with the value when it is a number
// greater than 0.
bool parseWeight(const QString& text, double* value);

// The weight as stored: the value of parseWeight written with a decimal comma ("72.5" and " 72,5 " give
// "72,5"); `text` unchanged when it is not a weight.
QString storedWeight(const QString& text);

// A number typed through a mask ("99,9;_" or "999;_"): true with the value, or with 0 when nothing was
// typed (only blanks and "_"); false when what is there is not a number ("1_7"). Blanks left by the mask
// after the digits are allowed ("9_,5" is 9.5).
bool parseMaskedNumber(const QString& text, double* value);

// The character a weight field shows for a key press: "." and "," as `decimal` (the interface's decimal
// separator), anything else as typed (a letter or a blank stays visible and the weight is refused on
// validation rather than silently changed).
QChar filterWeightKey(QChar typed, QChar decimal = QLatin1Char(','));

// A stored weight as a weight field shows it: its decimal separator that of the interface locale ("72,5"
// shows "72,5" in French and "72.5" in English); anything that is not a weight is shown as stored.
QString shownWeight(const QString& stored);

// A date typed through the mask: true with an invalid `date` when the field is empty (only separators and
// blanks); true with the date when it is a real date; false when it is not (31/02/2001, 12/13/2000...).
bool parseDisplayDate(const QString& text, QDate* date);
QString displayDate(const QDate& date);

// Whole years from `birth` to `day`; -1 when the birth date is unknown or after `day`.
int ageOn(const QDate& birth, const QDate& day);
// The body-mass index (kg/m²) of a weight and a height in the units of `measureSystem` (see MeasureRange);
// 0 when either is missing or outside its plausible range.
double bodyMassIndex(double weight, double height, int measureSystem);

struct PatientEntry {
    QString name, firstName, weight, birthDate, shoeSize;
    QString height;        // as typed; empty is allowed
    QDate created;         // the file's creation date (DATE_PAT); invalid: not known
    int measureSystem = 0; // see MeasureRange
};
// The required values: name, first name and weight not empty, a birth date, and a shoe size whose first two
// characters are not both blank.
bool patientRequiredPresent(const PatientEntry& e);

} // namespace pelta
