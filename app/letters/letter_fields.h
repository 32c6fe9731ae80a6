// The list "Champs / Phrases types" of the letter page: fourteen fixed items (placeholders and separator
// lines), then the practice's own stock phrases; and the merge that replaces the placeholders of a letter by
// the values of the current patient, examination and prescriber.
#pragma once

#include <QDate>
#include <QString>
#include <QStringList>

namespace pelta::letters {

// Items 0 to 13 of the list; user phrases follow from this index on and only those can be deleted.
inline constexpr int kFixedItemCount = 14;

// The fixed items in list order. The placeholder texts are the same in every language: they are part of the
// letter models, which must merge whatever the language of the workstation that opens them.
const QStringList& fixedItems();
// The separator line of dashes (items 1, 8 and 13).
const QString& separatorLine();

// The values the placeholders stand for, already formatted as they go into the letter (empty when the
// record has no value).
struct LetterValues {
    QString today;          // "[ Date du jour ]"
    QString patientName;    // "[ Nom / Prénom patient ]": first name, space, name
    QString birthDate;      // "[ Date de naissance patient ]"
    QString patientAddress; // "[ Adresse patient ]": address, postcode, city
    QString height;         // "[ Taille patient ]": height and unit
    QString weight;         // "[ Poids patient ]": weight and unit
    QString shoeSize;       // "[ Pointure patient ]"
    QString prescription;   // "[ Date de la prescription ]"
    QString prescriber;     // "[ Prescripteur ]": first name, space, name
    QString prescriberAddress;
    QString prescriberCity; // "[ CP Ville Prescripteur ]": postcode, space, city
};

// The letter with every placeholder replaced by its value, in one pass from the left: text that a value
// brings in is never examined again, so a value that happens to hold a placeholder's text stays as typed.
// Placeholders compare with case; text that is no placeholder is kept unchanged.
QString mergeLetter(const QString& letter, const LetterValues& values);

// Inserts `item` into `text` at `caret` (clamped to the text); returns the new text.
QString insertAt(const QString& text, int caret, const QString& item);

} // namespace pelta::letters
