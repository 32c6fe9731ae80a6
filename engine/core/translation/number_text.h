// Numbers shown on screen, in the interface's locale: "72,5" in French, "72.5" in English.
//
// The interface locale is the application's default QLocale, which each program sets to its interface
// language at start-up (installInterfaceLocale in languages.h). Files keep their own formats (exported text,
// settings, database values): they never go through these functions.
#pragma once

#include <QString>

namespace pelta::engine {

// `value` with `decimals` digits after the decimal separator of the interface locale, without thousands
// separators ("1000,0"); with `decimals` < 0, six significant digits at most, as QString::number writes
// ("2,3" for 2.3, also when stored as a float).
QString shownNumber(double value, int decimals = -1);

// A number written with the C library's decimal point ("%5.1f" of printf: "  25.7") turned into the
// interface locale's decimal separator ("  25,7"). Only the number's own text goes in: a label around it
// ("P.Max.") would have its points turned too.
QString shownDecimals(QString cNumber);

} // namespace pelta::engine
