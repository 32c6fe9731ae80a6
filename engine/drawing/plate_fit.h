// Where a picture of the whole plate goes inside a drawing rectangle so that the feet keep their shape.
#pragma once

#include <QRect>

namespace pelta::engine {

// The largest rectangle inside `area`, centred in it, whose sides are in the proportion of the plate's
// sensing surface: `columns` × `pitchX` wide, `rows` × `pitchY` high (a pitch that is not positive counts
// as 1 mm).  `area` itself for a plate without rows or columns.
QRect fittedToPlate(const QRect& area, int columns, int rows, double pitchX, double pitchY);

} // namespace pelta::engine
