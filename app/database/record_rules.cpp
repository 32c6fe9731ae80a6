/*
 * Provides the store-free rules used by the patient forms: parsing and formatting weights, masked
 * numbers and kDateFormat dates, the accepted ranges per measurement system, age, and body mass
 * index. Measurement system 0 is metric everywhere. For weight and shoe size, any other value
 * takes the second range; for height, 1 means feet and 2 means inches. Weights are stored with a
 * comma and shown with the locale's decimal point, and parseWeight accepts either separator.
 */
#include "record_rules.h"

#include <QLocale>
#include <QRegularExpression>

namespace pelta {

bool parseWeight(const QString& text, double* value) {
    // The pattern allows optional blanks, then digits, then optionally '.' or ',' followed by
    // digits. So "72,5" becomes "72.5", while "72," and "-3" fail.
    static const QRegularExpression number(QStringLiteral("^\\s*(\\d+)(?:[.,](\\d+))?\\s*$"));
    const QRegularExpressionMatch m = number.match(text);
    if (!m.hasMatch()) return false;
    QString canonical = m.captured(1);
    if (m.hasCaptured(2)) canonical += QLatin1Char('.') + m.captured(2);
    bool ok = false;
    const double v = canonical.toDouble(&ok);
    // The test !(v > 0) rejects zero as well as any value that is not a number.
    if (!ok || !(v > 0)) return false;
    if (value) *value = v;
    return true;
}

QString storedWeight(const QString& text) {
    double v = 0;
    // Text that is not a valid weight is returned unchanged, so what was typed is kept.
    if (!parseWeight(text, &v)) return text;
    // " 72.5" is stored as "72,5".
    return text.trimmed().replace(QLatin1Char('.'), QLatin1Char(','));
}

bool parseMaskedNumber(const QString& text, double* value) {
    QString t = text;
    t.replace(QLatin1Char('_'), QLatin1Char(' '));
    const QString bare = t.simplified().remove(QLatin1Char(' '));
    // A mask holding only underscores and a separator, such as "_,_", counts as empty and gives 0.
    // `value` must not be null, because it is written directly.
    if (bare.isEmpty() || bare == QLatin1String(",") || bare == QLatin1String(".")) {
        *value = 0;
        return true;
    }
    // The mask leaves blanks where no digit was typed: "9_,5" is 9.5 and "42,_" is 42, but a blank between
    // two digits ("1_7") is not a number.
    static const QRegularExpression number(QStringLiteral("^(\\d+) *(?:[.,] *(\\d*))?$"));
    // The text is matched with underscores turned into blanks: "9_,5" becomes "9 ,5", which gives
    // 9.5, and "42,_" trims to "42,", whose empty decimal part gives 42.
    const QRegularExpressionMatch m = number.match(t.trimmed());
    if (!m.hasMatch()) return false;
    QString canonical = m.captured(1);
    if (!m.captured(2).isEmpty()) canonical += QLatin1Char('.') + m.captured(2);
    bool ok = false;
    *value = canonical.toDouble(&ok);
    return ok;
}

MeasureRange weightRange(int measureSystem) {
    // The second range, 2 to 880, is in pounds, as the 0.45359237 factor in bodyMassIndex shows.
    return measureSystem == 0 ? MeasureRange{1, 400} : MeasureRange{2, 880};
}

MeasureRange heightRange(int measureSystem) {
    // Heights run from 1 to 8 in feet, 12 to 99 in inches, and 30 to 250 in centimetres for any
    // other system.
    switch (measureSystem) {
    case 1:
        return {1, 8};
    case 2:
        return {12, 99};
    default:
        return {30, 250};
    }
}

MeasureRange shoeSizeRange(int measureSystem) {
    return measureSystem == 0 ? MeasureRange{15, 55} : MeasureRange{1, 20};
}

QString heightUnitOf(int measureSystem) {
    return measureSystem == 1   ? QStringLiteral("ft")
           : measureSystem == 2 ? QStringLiteral("in")
                                : QStringLiteral("cm");
}

QChar filterWeightKey(QChar typed, QChar decimal) {
    // Both separator keys become the given decimal character; every other key passes through
    // unchanged.
    return typed == QLatin1Char('.') || typed == QLatin1Char(',') ? decimal : typed;
}

QString shownWeight(const QString& stored) {
    const QString text = stored.trimmed();
    // Text that is not a valid weight is shown trimmed but otherwise as stored.
    if (!parseWeight(text, nullptr)) return text;
    QString shown = text;
    return shown.replace(QRegularExpression(QStringLiteral("[.,]")), QLocale().decimalPoint());
}

bool parseDisplayDate(const QString& text, QDate* date) {
    QString digits = text;
    digits.remove(QLatin1Char('/')).remove(QLatin1Char('_'));
    // A mask holding only slashes, underscores or blanks sets an invalid date and still returns
    // true. `date` must not be null.
    if (digits.trimmed().isEmpty()) {
        *date = QDate();
        return true;
    }
    const QString cleaned =
        QString(text).replace(QLatin1Char('_'), QLatin1Char(' ')).simplified().remove(QLatin1Char(' '));
    // Underscores and blanks are removed before parsing with kDateFormat.
    const QDate d = QDate::fromString(cleaned, QLatin1String(kDateFormat));
    if (!d.isValid()) return false;
    *date = d;
    return true;
}

QString displayDate(const QDate& date) {
    return date.isValid() ? date.toString(QLatin1String(kDateFormat)) : QString();
}

bool patientRequiredPresent(const PatientEntry& e) {
    QDate birth;
    const bool dateOk = parseDisplayDate(e.birthDate, &birth) && birth.isValid();
    // Only the first two characters are checked: "__" fails, but "_4" passes.
    const QString shoe = e.shoeSize.left(2);
    const bool shoeOk = !shoe.trimmed().remove(QLatin1Char('_')).isEmpty();
    // Weight only has to be non-blank here; its value is not parsed.
    return !e.name.trimmed().isEmpty() && !e.firstName.trimmed().isEmpty() && !e.weight.trimmed().isEmpty() &&
           dateOk && shoeOk;
}

int ageOn(const QDate& birth, const QDate& day) {
    // The result is -1 when either date is invalid or the birth date is after the day.
    if (!birth.isValid() || !day.isValid() || birth > day) return -1;
    int years = day.year() - birth.year();
    // A birthday on 29 February is reached on 1 March in other years.
    if (day.month() < birth.month() || (day.month() == birth.month() && day.day() < birth.day())) --years;
    return years;
}

double bodyMassIndex(double weight, double height, int measureSystem) {
    const MeasureRange w = weightRange(measureSystem);
    const MeasureRange h = heightRange(measureSystem);
    // A value outside the system's range gives 0 rather than an index.
    if (weight < w.low || weight > w.high || height < h.low || height > h.high) return 0;
    const double kg = measureSystem == 0 ? weight : weight * 0.45359237;
    const double metres = measureSystem == 0   ? height / 100
                          : measureSystem == 1 ? height * 0.3048
                                               : height * 0.0254;
    // With system 0, 70 kg and 175 cm give 70 / 1.75² ≈ 22.86. With system 2, 154 lb and 69 in
    // give 69.85 kg and 1.7526 m, which is about 22.74.
    return kg / (metres * metres);
}

} // namespace pelta
