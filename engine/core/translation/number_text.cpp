/*
 * Turns numbers into screen text with the decimal separator of the default QLocale at the time of
 * the call.
 */
#include "number_text.h"

#include <QLocale>

namespace pelta::engine {

QString shownNumber(double value, int decimals) {
    QLocale locale;
    // 1234.5 with one decimal gives "1234,5" in French, not "1 234,5".
    locale.setNumberOptions(locale.numberOptions() | QLocale::OmitGroupSeparator);
    return decimals < 0 ? locale.toString(value, 'g', 6) : locale.toString(value, 'f', decimals);
}

QString shownDecimals(QString cNumber) {
    const QString point = QLocale().decimalPoint();
    if (point != QLatin1String(".")) cNumber.replace(QLatin1Char('.'), point);
    return cNumber;
}

} // namespace pelta::engine
