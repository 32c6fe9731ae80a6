/*
 * Computes the largest rectangle with the plate's proportions that fits in a drawing area, shrinks
 * whichever side would overflow, and centres the result in the area.
 */
#include "plate_fit.h"

#include <algorithm>
#include <cmath>

namespace pelta::engine {

QRect fittedToPlate(const QRect& area, int columns, int rows, double pitchX, double pitchY) {
    const double width = columns * (pitchX > 0 ? pitchX : 1.0);
    const double height = rows * (pitchY > 0 ? pitchY : 1.0);
    if (width <= 0 || height <= 0 || area.isEmpty()) return area;
    QSize size = area.size();
    // Example: for a 300×200 area and a 10×20 mm plate, 300·20 > 200·10, so the width becomes
    // round(200·10/20) = 100 and x moves right by (300−100)/2 = 100.
    if (double(size.width()) * height > double(size.height()) * width)
        size.setWidth(std::max(1, int(std::lround(size.height() * width / height))));
    else
        size.setHeight(std::max(1, int(std::lround(size.width() * height / width))));
    return {area.x() + (area.width() - size.width()) / 2, area.y() + (area.height() - size.height()) / 2,
            size.width(), size.height()};
}

} // namespace pelta::engine
