/*
 * Turns a held step's per-image results into chart points, and gives the rank colours and unit
 * label the window draws with.
 */
#include "step_curves.h"

#include <array>

namespace pelta {

double stepForce(const ZoneResult& value, int unit) {
    // The engine multiplies g/cm² by 0.09807 for kPa and by 0.01422 for psi.
    double kPa = value.meanPressure;
    // Unit 1 is already kPa; g/cm² is scaled straight to kPa and psi is first brought back to
    // g/cm². For example, 10 cm² at 1000 g/cm² gives 98.07 kPa, so the force is 10 × 98.07 × 0.1 =
    // 98.07 N.
    if (unit == 0)
        kPa = value.meanPressure * 0.09807;
    else if (unit == 2)
        kPa = value.meanPressure / 0.01422 * 0.09807;
    return double(value.surface) * kPa * 0.1;
}

QList<QPointF> stepCurve(const QList<ZoneResult>& values, StepCurveKind kind, int unit) {
    QList<QPointF> points;
    points.reserve(values.size());
    for (int i = 0; i < values.size(); ++i) {
        const ZoneResult& v = values.at(i);
        double y = 0;
        switch (kind) {
        case StepCurveKind::Force:
            y = stepForce(v, unit);
            break;
        case StepCurveKind::Surface:
            y = v.surface;
            break;
        case StepCurveKind::PeakPressure:
            y = v.peakPressure;
            break;
        case StepCurveKind::MeanPressure:
            y = v.meanPressure;
            break;
        }
        points.append(QPointF(i + 1, y));
    }
    return points;
}

QColor stepRankColour(int rank) {
    static const std::array<QColor, 8> colours = {
        QColor(200, 0, 0),   QColor(0, 90, 200),  QColor(0, 150, 0),   QColor(220, 130, 0),
        QColor(140, 0, 160), QColor(0, 160, 160), QColor(120, 80, 40), QColor(90, 90, 90)};
    // Wrapping in both directions keeps any rank inside the eight colours: rank 9 takes colour 1
    // and rank -1 takes colour 7.
    return colours[size_t(((rank % 8) + 8) % 8)];
}

QString stepPressureUnitLabel(int unit) {
    switch (unit) {
    case 1:
        return QStringLiteral("KPa");
    case 2:
        return QStringLiteral("psi");
    default:
        return QStringLiteral("g/cm²");
    }
}

} // namespace pelta
