// The unit formats of the settings ("%5.0f", "%4.1f", …) applied to a value.
#pragma once
#include <QString>

namespace pelta::engine {

// Formats `value` with a printf format of the form "%[width].[precision]f" (other text around it kept; a
// format without such a field gives the value with its precision 0).  A value that is not finite is written
// as 0, so that no "nan" or "inf" reaches a text.
QString formatFixed(const QString& format, double value);

} // namespace pelta::engine
