/*
 * Fills the display texts, number formats and conversion factors of Units from its pressure and
 * measuring system numbers, each chosen through its own table.
 */
#include "units.h"

namespace pelta::engine {

void Units::recompute() {
    switch (unitPressure) {
    case 0:
        pressureLabel = QStringLiteral("g/cm²");
        // Pressures are kept in g/cm², so the factor turns them into the shown unit: 1000 g/cm²
        // shows as 98.07 kPa, or as 14.22 psi in the psi case below.
        pressureUnitFactor = 1.0f;
        pressureFormat = QStringLiteral("%5.0f");
        break;
    case 1:
        pressureLabel = QStringLiteral("KPa");
        pressureUnitFactor = 0.09807f;
        pressureFormat = QStringLiteral("%4.1f");
        break;
    case 2:
        pressureLabel = QStringLiteral("psi");
        pressureUnitFactor = 0.01422f;
        pressureFormat = QStringLiteral("%4.1f");
        break;
    default:
        break;
    }
    // Metric keeps every factor at 1; any number other than 0, 1 or 2 touches none of these items.
    if (mesureSystem == 0 || mesureSystem == 2) {
        surfaceLabel = QStringLiteral("cm²");
        surfaceUnitFactor = 1.0f;
        surfaceFormat = QStringLiteral("%5.0f");
        lengthUnitFactor = 1.0f;
        pathFieldFormat = QStringLiteral("%3.1f");
        speedLabel = QStringLiteral("mm/s");
        lengthLabel = QStringLiteral("mm");
        traceLengthLabel = QStringLiteral("mm");
        traceAreaLabel = QStringLiteral("mm²");
        traceSpeedLabel = QStringLiteral("mm/s");
        distanceLabel = QStringLiteral("cm");
    } else if (mesureSystem == 1) {
        surfaceLabel = QStringLiteral("in²");
        // Factors per cm² and per mm: 100 cm² shows as 15.50 in², 254 mm as 10.00 in.
        surfaceUnitFactor = 0.155f;
        surfaceFormat = QStringLiteral("%3.2f");
        lengthUnitFactor = 0.03937f;
        pathFieldFormat = QStringLiteral("%2.2f");
        speedLabel = QStringLiteral("in/s");
        lengthLabel = QStringLiteral("in");
        traceLengthLabel = QStringLiteral("in");
        traceAreaLabel = QStringLiteral("in²");
        traceSpeedLabel = QStringLiteral("in/s");
        distanceLabel = QStringLiteral("x10in");
    }
}

} // namespace pelta::engine
