#pragma once
#include <QImage>

namespace pelta::engine {

// The mark icons of the pictures: 32 × 32, transparent but for the mark, white for the screen and black for
// prints.  Each is drawn with its top-left corner 5 pixels left of and above the marked point.
enum class MarkIcon { CG, CGC, Max };
const QImage& markIcon(MarkIcon icon, bool print);

} // namespace pelta::engine
