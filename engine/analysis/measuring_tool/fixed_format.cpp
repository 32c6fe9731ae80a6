#include "fixed_format.h"

#include "translation/number_text.h"

#include <QRegularExpression>

#include <cmath>

namespace pelta::engine {

// Replaces only the first %…f field of the format and keeps the text around it.
QString formatFixed(const QString& format, double value) {
    if (!std::isfinite(value)) value = 0;
    static const QRegularExpression field(QStringLiteral("%(-?)(\\d*)(?:\\.(\\d+))?f"));
    const QRegularExpressionMatch m = field.match(format);
    if (!m.hasMatch()) return shownNumber(value, 0);
    const int width = m.captured(2).toInt();
    // Without a precision, 6 decimals are used, as in printf.
    const int precision = m.captured(3).isEmpty() ? 6 : m.captured(3).toInt();
    const QString number = shownNumber(value, precision);
    // A "-" flag pads on the right; otherwise padding is on the left. With "%6.1f " and 12.5, the
    // result is "  12.5 ".
    const QString padded =
        m.captured(1).isEmpty() ? number.rightJustified(width) : number.leftJustified(width);
    return format.left(m.capturedStart()) + padded + format.mid(m.capturedEnd());
}

} // namespace pelta::engine
