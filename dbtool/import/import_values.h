// Values the imports compute: ages, the adult age of the home, dates written as short text.
#pragma once

#include <QDate>
#include <QString>
#include <QTime>

namespace basetool {

// Whole years from `birth` to `today` (one less while today's month and day come before the birthday's). An
// invalid date of birth counts as 30 December 1899.
int ageInYears(const QDate& birth, const QDate& today);

// AgeAdulte of [Options] of PELTA.INI in `home`, of STATURA.INI when PELTA.INI is missing; 14 by default.
int adultAge(const QString& home);

// A date typed as text by the older programs: "dd/mm/yy", "dd/mm/yyyy" (also with "-" or "."), or
// "yyyy-mm-dd", possibly followed by a time. A two-digit year is taken in the century that puts the date
// at or before `today`, never in the future. Invalid for anything else.
QDate parseShortDate(const QString& text, const QDate& today);
// A time of day as text ("hh:mm", "hh:mm:ss"), possibly after a date. Invalid for anything else.
QTime parseTimeText(const QString& text);
// A decimal number written with "." or ","; `ok` false when the text is not one.
double parseDecimal(const QString& text, bool* ok);

} // namespace basetool
