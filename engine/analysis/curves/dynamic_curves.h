// The curves of a dynamic measurement (left foot: images 0 … h − 1, right foot: images h … N − 1, h = N div
// 2) as the curve windows show and export them.  Every value comes from the measurement's results list
// (pressures in g/cm², surfaces in cm²), converted with the unit factors given.  Computations only; nothing
// is drawn.
#pragma once

#include <record/acqui.h>

#include <QList>
#include <QString>
#include <vector>

namespace pelta::engine::curves {

enum CurveKind : int { kSurface = 0, kMeanPressure = 1, kPeakPressure = 2, kSpeed = 3, kRotation = 4 };
inline constexpr int kCurveKinds = 5;

// One point: its value, or an empty point (a gap in the drawing, written 0 by exports), and its label (the
// time of the point as text; empty when the point has none).  The point's horizontal position is its index.
struct CurvePoint {
    double value = 0;
    bool empty = false;
    QString label;
};

struct Curve {
    std::vector<CurvePoint> points;
    // Values in point order, empty points as 0: what the series export writes.
    QList<double> exportValues() const;
    // Lowest and highest value of the non-empty points; both 0 when there is none.
    double lowest() const;
    double highest() const;
};

// The unit settings a curve reads (factors and printf formats of the unit settings).
struct CurveUnits {
    float surfaceFactor = 1.0f;
    float pressureFactor = 1.0f;
    float lengthFactor = 1.0f;
    QString surfaceFormat = QStringLiteral("%5.0f");
    QString pressureFormat = QStringLiteral("%5.0f");
    QString speedFormat = QStringLiteral("%3.1f"); // the path-field format
};

struct FootCurves {
    Curve left, right;
};

// Time in ms of the image at 1-based (or 0-based, as the caller counts) position `position` within its foot:
// position / rate × 1000; 0 when the rate is not positive.
double positionTime(int position, double rate);

// The comparison curves of one kind (0 … 4) for both feet; "diagonal" changes the speed and rotation
// curves.  An unknown kind gives two empty curves.  The measurement must carry its results.
FootCurves comparisonCurves(const TAcqui& m, int kind, bool diagonal, const CurveUnits& units);

// The three curves of one foot as the left/right window shows them: surface, mean pressure and peak
// pressure, each starting with a 0 point, labelled with the time.  `labelsInUnitFormats` labels surfaces
// with the surface format and pressures with the pressure format (single-foot window); otherwise every
// label is "%3.0f" (left/right window).  foot 1 left, any other right.
struct PressureCurves {
    Curve surface, meanPressure, peakPressure;
};
PressureCurves pressureCurves(const TAcqui& m, int foot, const CurveUnits& units, bool labelsInUnitFormats);

// The texts of the left/right window's value boxes for the left cursor (0-based image of the left foot).
// Inside the foot: the curves' values at point cursor + 1.  Beyond it: the two summary images (maximum
// images), surfaces as integers of the unit-converted surface.
struct ValueBoxes {
    QString leftSurface, leftMean, leftPeak;
    QString rightSurface, rightMean, rightPeak;
};
ValueBoxes valueBoxes(const TAcqui& m, int leftCursor, const PressureCurves& left,
                      const PressureCurves& right, const CurveUnits& units);

} // namespace pelta::engine::curves
