// The texts of the posture windows' value fields.
#pragma once

#include <QString>

namespace pelta::engine::windows {

// A value with `decimals` decimals and at least 3 characters ("%3.2f"), never longer than 10 characters:
// a value that would need more is written in scientific notation; a value that is not a number is "#".
QString fieldText(double value, int decimals = 2);
// numerator / divisor as fieldText, or "#" when the divisor is 0 (or either is not a number).
QString quotientText(double numerator, double divisor, int decimals = 2);
// The "Romberg" ratio first / second × 100, or "#" when second is 0.
QString ratioText(double first, double second);

} // namespace pelta::engine::windows
