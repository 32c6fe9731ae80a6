/*
 * Turns one number into the text of a curve window. formatValue accepts only
 * "%[width][.precision]f" formats, prints with snprintf and passes the result through
 * shownDecimals; formatInteger right-aligns an integer.
 */
#include "curve_text.h"

#include "translation/number_text.h"

#include <QRegularExpression>

#include <cmath>
#include <cstdio>

namespace pelta::engine::curves {

QString formatValue(const QString& format, double value) {
    if (!std::isfinite(value)) value = 0.0;
    // Example: "%5.1f" gives width 5 and precision 1, while "%d" or "%10.3f" fall back to %g.
    static const QRegularExpression shape(QStringLiteral("^%(\\d{0,2})(?:\\.(\\d{1,2}))?f$"));
    const QRegularExpressionMatch m = shape.match(format);
    if (!m.hasMatch()) return shownDecimals(QString::number(value, 'g', 6));
    const int width = m.captured(1).isEmpty() ? 0 : m.captured(1).toInt();
    const int precision = m.captured(2).isEmpty() ? 6 : m.captured(2).toInt();
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.*f", precision, value); // the C library's rounding, as printf
    QString text = QString::fromLatin1(buffer);
    static const QRegularExpression negativeZero(QStringLiteral("^-[0.]+$"));
    // Example: -0.04 with "%.1f" prints "-0.0", which then loses its sign.
    if (negativeZero.match(text).hasMatch()) text.remove(0, 1); // "-0" and "-0.0" read as 0
    return shownDecimals(text).rightJustified(width, QLatin1Char(' '));
}

QString formatInteger(long long value, int width) {
    return QString::number(value).rightJustified(width, QLatin1Char(' '));
}

} // namespace pelta::engine::curves
