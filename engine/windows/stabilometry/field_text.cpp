/*
 * Formats the posture windows' field values. A value that is not a number, or a zero or non-finite
 * divisor, gives "#" before any division is made. Every other result goes through fieldText, which
 * switches to scientific notation when fixed notation would not fit the field length.
 */
#include "field_text.h"

#include "translation/number_text.h"

#include <cmath>

namespace pelta::engine::windows {

namespace {
constexpr int kFieldLength = 10;
}

QString fieldText(double value, int decimals) {
    if (!std::isfinite(value)) return QStringLiteral("#");
    QString text = QString::asprintf("%3.*f", decimals, value);
    // For example, 12345678.9 gives "12345678.90", which is eleven characters, so it is rewritten
    // as "1.235e+07".
    if (text.size() > kFieldLength) text = QString::asprintf("%.3e", value);
    return shownDecimals(text);
}

QString quotientText(double numerator, double divisor, int decimals) {
    if (divisor == 0 || !std::isfinite(divisor) || !std::isfinite(numerator)) return QStringLiteral("#");
    return fieldText(numerator / divisor, decimals);
}

QString ratioText(double first, double second) {
    if (second == 0 || !std::isfinite(second) || !std::isfinite(first)) return QStringLiteral("#");
    return fieldText(first / second * 100.0);
}

} // namespace pelta::engine::windows
