#include "graph_export_format.h"

#include <QCoreApplication>
#include <QSaveFile>

#include <algorithm>
#include <cmath>

namespace pelta::engine {

namespace {

double finiteOrZero(double v) {
    return std::isfinite(v) ? v : 0.0;
}

QString withSeparator(QString text, QChar separator) {
    if (separator != QLatin1Char('.')) text.replace(QLatin1Char('.'), separator);
    return text;
}

// Scientific notation with `digits` significant digits: mantissa, "E", sign and at least 3 exponent digits
// ("1.2346E+005"), the form the older export files of the field use.
QString scientific(double value, int digits) {
    QString text = QString::number(value, 'E', digits - 1);
    const qsizetype e = text.indexOf(QLatin1Char('E'));
    if (e < 0) return text;
    QString mantissa = text.left(e);
    const QChar sign = text.at(e + 1);
    QString exponent = text.mid(e + 2);
    while (exponent.size() > 1 && exponent.startsWith(QLatin1Char('0')))
        exponent.remove(0, 1);
    exponent = exponent.rightJustified(3, QLatin1Char('0'));
    return mantissa + QLatin1Char('E') + sign + exponent;
}

} // namespace

QString formatGeneral(double value, QChar decimalSeparator) {
    value = finiteOrZero(value);
    if (value == 0.0) return QStringLiteral("0");
    // The shortest form that reads back to the same value, bounded to 15 significant digits.
    QString text;
    for (int precision = 1; precision <= 15; ++precision) {
        text = QString::number(value, 'g', precision);
        if (text.toDouble() == value) break;
    }
    // Very large or small magnitudes keep the general format's exponent ("1E+20"), written without "+0".
    text.replace(QStringLiteral("e+"), QStringLiteral("E+"))
        .replace(QStringLiteral("e-"), QStringLiteral("E-"));
    return withSeparator(text, decimalSeparator);
}

QString formatFixed2(double value, QChar decimalSeparator) {
    value = finiteOrZero(value);
    constexpr int kPrecision = 5;
    if (value == 0.0) return withSeparator(QStringLiteral("0.00"), decimalSeparator);
    const int magnitude = static_cast<int>(std::floor(std::log10(std::fabs(value)))) + 1; // integer digits
    if (magnitude > kPrecision) return withSeparator(scientific(value, kPrecision), decimalSeparator);
    // One rounding of the value as stored, to 2 decimals or fewer when 5 significant digits leave fewer; the
    // decimals that the significant digits do not cover are written as zeros.
    const int decimals = std::min(2, kPrecision - magnitude);
    QString text = QString::number(value, 'f', std::max(decimals, 0));
    // Rounding can add a digit (99999.7 → 100000): then it no longer fits.
    if (std::fabs(text.toDouble()) >= 1e5)
        return withSeparator(scientific(value, kPrecision), decimalSeparator);
    if (decimals <= 0)
        text += QStringLiteral(".00");
    else if (decimals == 1)
        text += QLatin1Char('0');
    if (text == QLatin1String("-0.00")) text = QStringLiteral("0.00");
    return withSeparator(text, decimalSeparator);
}

QString formatSeriesLine(const QList<double>& values, QChar decimalSeparator) {
    QString line;
    for (qsizetype i = 0; i < values.size(); ++i) {
        if (i == 0) {
            line += formatGeneral(values[i], decimalSeparator);
        } else {
            line += QLatin1Char(';');
            line += formatFixed2(values[i], decimalSeparator);
        }
    }
    return line;
}

QByteArray formatSeriesFile(const QList<GraphSeries>& series, QChar decimalSeparator) {
    QByteArray bytes;
    for (const GraphSeries& s : series) {
        if (s.values.isEmpty()) continue;
        bytes += formatSeriesLine(s.values, decimalSeparator).toUtf8();
        bytes += "\r\n";
    }
    return bytes;
}

bool writeSeriesFile(const QString& path, const QList<GraphSeries>& series, QChar decimalSeparator,
                     QString* error) {
    const QByteArray bytes = formatSeriesFile(series, decimalSeparator);
    QSaveFile file(path);
    bool ok = file.open(QIODevice::WriteOnly);
    if (ok) ok = file.write(bytes) == bytes.size();
    if (ok)
        ok = file.commit();
    else
        file.cancelWriting();
    if (!ok && error)
        *error = QCoreApplication::translate("GraphExport", "Le fichier \"%1\" n'a pas pu être écrit : %2")
                     .arg(path, file.errorString());
    return ok;
}

} // namespace pelta::engine
