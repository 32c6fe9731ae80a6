#pragma once
#include <QString>

namespace pelta::engine {

// Display units.  Pressures are computed in g/cm², surfaces in cm², lengths in mm; the factors convert
// them for display and export.  The derived items change only at a unit computation (`recompute`), not
// when the two unit numbers are set.
struct Units {
    int unitPressure = 0; // 0 g/cm², 1 kPa, 2 psi
    int mesureSystem = 0; // 0 or 2 metric, 1 imperial

    QString pressureLabel;
    float pressureUnitFactor = 1.0f;
    QString pressureFormat;

    QString surfaceLabel;
    float surfaceUnitFactor = 1.0f;
    QString surfaceFormat;
    float lengthUnitFactor = 1.0f;
    QString pathFieldFormat;
    QString speedLabel;
    QString lengthLabel;
    QString traceLengthLabel;
    QString traceAreaLabel;
    QString traceSpeedLabel;
    QString distanceLabel;

    // Derives the texts, formats and factors from the two unit numbers.  A number outside its table leaves
    // the items of that table as they were.
    void recompute();
};

} // namespace pelta::engine
