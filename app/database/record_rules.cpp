#include "record_rules.h"

#include <QRegularExpression>

namespace pelta {

bool parseWeight(const QString& text, double* value) {
    static const QRegularExpression number(QStringLiteral("^\\s*(\\d+)(?:[.,](\\d+))?\\s*$"));
    const QRegularExpressionMatch m = number.match(text);
    if (!m.hasMatch()) return false;
    QString canonical = m.captured(1);
    if (m.hasCaptured(2)) canonical += QLatin1Char('.') + m.captured(2);
    bool ok = false;
    const double v = canonical.toDouble(&ok);
    if (!ok || !(v > 0)) return false;
    if (value) *value = v;
    return true;
}

QChar filterWeightKey(QChar typed) {
    if (typed.isDigit() && typed.unicode() < 128) return typed;
    if (typed == QLatin1Char('.')) return QLatin1Char(',');
    return {};
}

bool parseDisplayDate(const QString& text, QDate* date) {
    QString digits = text;
    digits.remove(QLatin1Char('/')).remove(QLatin1Char('_'));
    if (digits.trimmed().isEmpty()) {
        *date = QDate();
        return true;
    }
    const QString cleaned =
        QString(text).replace(QLatin1Char('_'), QLatin1Char(' ')).simplified().remove(QLatin1Char(' '));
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
    const QString shoe = e.shoeSize.left(2);
    const bool shoeOk = !shoe.trimmed().remove(QLatin1Char('_')).isEmpty();
    return !e.name.trimmed().isEmpty() && !e.firstName.trimmed().isEmpty() && !e.weight.trimmed().isEmpty() &&
           dateOk && shoeOk;
}

} // namespace pelta
