/*
 * Holds the fixed items of the letter page's list and merges a letter's placeholders with their
 * values in a single left-to-right scan. mergeLetter picks its placeholders from fixedItems() by
 * index, so that list's order and the field table must change together.
 */
#include "letter_fields.h"

#include <algorithm>
#include <array>
#include <utility>

namespace pelta::letters {

const QString& separatorLine() {
    static const QString line = QStringLiteral("----------------------------------------");
    return line;
}

const QStringList& fixedItems() {
    // Indices 1, 8 and 13 are separator lines with no value; the field table in mergeLetter refers
    // to the other eleven by position.
    static const QStringList items = {
        QStringLiteral("[ Date du jour ]"),
        separatorLine(),
        QStringLiteral("[ Nom / Prénom patient ]"),
        QStringLiteral("[ Date de naissance patient ]"),
        QStringLiteral("[ Adresse patient ]"),
        QStringLiteral("[ Taille patient ]"),
        QStringLiteral("[ Poids patient ]"),
        QStringLiteral("[ Pointure patient ]"),
        separatorLine(),
        QStringLiteral("[ Date de la prescription ]"),
        QStringLiteral("[ Prescripteur ]"),
        QStringLiteral("[ Adresse Prescripteur ]"),
        QStringLiteral("[ CP Ville Prescripteur ]"),
        separatorLine(),
    };
    return items;
}

QString mergeLetter(const QString& letter, const LetterValues& v) {
    const QStringList& items = fixedItems();
    // The placeholders with their values, in the order they are tried at a position; none of them is the
    // beginning of another, so at most one matches.
    const std::array<std::pair<const QString*, const QString*>, 11> fields = {{
        {&items[0], &v.today},
        {&items[2], &v.patientName},
        {&items[3], &v.birthDate},
        {&items[4], &v.patientAddress},
        {&items[5], &v.height},
        {&items[6], &v.weight},
        {&items[7], &v.shoeSize},
        {&items[9], &v.prescription},
        {&items[10], &v.prescriber},
        {&items[11], &v.prescriberAddress},
        {&items[12], &v.prescriberCity},
    }};
    QString out;
    out.reserve(letter.size());
    qsizetype pos = 0;
    // Example: with height "170 cm", "A[ Taille patient ]B" copies "A", matches at the bracket,
    // appends the value and resumes after the placeholder, giving "A170 cmB".
    while (pos < letter.size()) {
        const qsizetype open = letter.indexOf(QLatin1Char('['), pos);
        if (open < 0) break;
        out += QStringView(letter).mid(pos, open - pos);
        pos = open;
        bool replaced = false;
        for (const auto& [name, value] : fields) {
            if (QStringView(letter).mid(pos).startsWith(*name)) {
                out += *value;
                pos += name->size();
                replaced = true;
                break;
            }
        }
        if (!replaced) {
            // An unmatched bracket is copied and the scan moves on by one character, so in "[[
            // Poids patient ]" the second bracket still starts a placeholder.
            out += QLatin1Char('[');
            ++pos;
        }
    }
    out += QStringView(letter).mid(pos);
    return out;
}

QString insertAt(const QString& text, int caret, const QString& item) {
    // A caret of 50 in a 10-character text inserts at the end; a negative caret inserts at the
    // start.
    const qsizetype at = std::clamp<qsizetype>(caret, 0, text.size());
    return text.left(at) + item + text.mid(at);
}

} // namespace pelta::letters
