/*
 * Builds the plot points and value texts of the dynamic analysis from a recording's per-image
 * results. The images are split in two halves, foot 1 first and foot 2 second, and every point
 * carries a value, an empty flag and a time label in milliseconds. comparisonCurves chooses a
 * builder by kind, pressureCurves gives one foot's three pressure curves, and valueBoxes formats
 * the values at a cursor. Missing results read as 0, and images without a centre of pressure give
 * empty points in the rotation curves.
 */
#include "dynamic_curves.h"

#include "curve_text.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace pelta::engine::curves {

QList<double> Curve::exportValues() const {
    QList<double> out;
    out.reserve(static_cast<qsizetype>(points.size()));
    for (const CurvePoint& p : points)
        out.append(p.empty || !std::isfinite(p.value) ? 0.0 : p.value);
    return out;
}

double Curve::lowest() const {
    // Empty points are skipped; a curve with no filled point gives 0.
    double low = 0;
    bool any = false;
    for (const CurvePoint& p : points)
        if (!p.empty) {
            low = any ? std::min(low, p.value) : p.value;
            any = true;
        }
    return low;
}

double Curve::highest() const {
    double high = 0;
    bool any = false;
    for (const CurvePoint& p : points)
        if (!p.empty) {
            high = any ? std::max(high, p.value) : p.value;
            any = true;
        }
    return high;
}

double positionTime(int position, double rate) {
    // Example: position 3 at 100 Hz gives 30 ms; a zero or negative rate gives 0.
    return rate > 0 ? position / rate * 1000.0 : 0.0;
}

namespace {

const QString kZero = QStringLiteral("0");
const QString kWholeMs = QStringLiteral("%3.0f");

struct FootRange {
    int first = 0, count = 0; // 0-based first image and image count of the foot
};

FootRange footRange(const TAcqui& m, int foot) {
    // Example: 11 images give foot 1 images 0–4 and foot 2 images 5–10; an odd count puts the
    // extra image on foot 2.
    const int h = m.NbImages / 2;
    return foot == 1 ? FootRange{0, h} : FootRange{h, m.NbImages - h};
}

const ResultFields* entry(const TAcqui& m, int image) {
    // An image outside Results gives null, which callers read as a 0 value or as no centre of
    // pressure.
    if (image < 0 || static_cast<size_t>(image) >= m.Results.size()) return nullptr;
    return &m.Results[static_cast<size_t>(image)];
}

bool validCG(const TAcqui& m, int image) {
    const ResultFields* e = entry(m, image);
    return e && e->CG.Valid;
}

CurvePoint valuePoint(double value, QString label) {
    return {value + 0.0, false, std::move(label)}; // + 0.0 turns −0 into 0
}

CurvePoint emptyPoint(QString label = {}) {
    return {0.0, true, std::move(label)};
}

double maxTotal(const TAcqui& m) {
    // A maximum total that is zero or negative becomes 1, so the peak division in pressureCurves
    // never divides by zero.
    return m.MaxTotal > 0 ? m.MaxTotal : 1.0;
}

// Kinds 0, 1 and 2: a starting 0, then one rounded value per image (halves to even).
Curve valueCurve(const TAcqui& m, int kind, int foot, const CurveUnits& u) {
    Curve c;
    const FootRange r = footRange(m, foot);
    c.points.reserve(static_cast<size_t>(r.count) + 1);
    // The starting point shifts the images by one: image j of the foot is point j + 1, labelled
    // with time j + 1 periods.
    c.points.push_back(valuePoint(0, kZero));
    const QString& format = kind == kSurface ? u.surfaceFormat : u.pressureFormat;
    for (int j = 0; j < r.count; ++j) {
        const ResultFields* e = entry(m, r.first + j);
        double v = 0;
        if (e) {
            if (kind == kSurface)
                v = e->Surface * static_cast<double>(u.surfaceFactor);
            else if (kind == kMeanPressure)
                v = e->PMoy * static_cast<double>(u.pressureFactor);
            else
                v = e->PMax * static_cast<double>(u.pressureFactor);
        }
        // The label applies the value's own unit format to the time.
        c.points.push_back(valuePoint(std::nearbyint(v), formatValue(format, positionTime(j + 1, m.Rate))));
    }
    return c;
}

// Kind 3: the displacement of the centre of pressure along X between successive images, smoothed.
FootCurves speedCurves(const TAcqui& m, bool diagonal, const CurveUnits& u) {
    const int n = m.NbImages, h = n / 2;
    // Half the recording time in seconds, one foot's share. Example: 200 images at 100 Hz give 1
    // s.
    const double duration = m.Rate > 0 ? n / static_cast<double>(m.Rate) * 0.5 : 0.0;
    std::vector<double> v(static_cast<size_t>(std::max(n, 0)), 0.0);
    for (int k = 1; k < n; ++k) {
        // The pair straddling the two feet (k == h) and pairs lacking a centre of pressure keep a
        // speed of 0.
        if (k == h || duration <= 0 || !validCG(m, k - 1) || !validCG(m, k)) continue;
        // Example: CG.X going from 12.0 to 11.5 with a duration of 1 s gives 0.5 × 10 / 1 × 20 =
        // 100 before the unit factor.
        double s = (m.Results[static_cast<size_t>(k - 1)].CG.X - m.Results[static_cast<size_t>(k)].CG.X) *
                   10.0 / duration * 20.0;
        // On a diagonal plate, the X travel is scaled by √2.
        if (diagonal) s *= std::numbers::sqrt2;
        v[static_cast<size_t>(k)] = s * u.lengthFactor;
    }
    // Two starting zeros supply the history the smoothing reads; each new point is y1 + (|v[s]| −
    // y2) / 3.4.
    auto build = [&](int from, int to, int origin) {
        Curve c;
        c.points.push_back(valuePoint(0, kZero));
        c.points.push_back(valuePoint(0, kZero));
        for (int s = from; s < to; ++s) {
            const double y1 = c.points[c.points.size() - 1].value;
            const double y2 = c.points[c.points.size() - 2].value;
            const double y = (3.4 * y1 + std::fabs(v[static_cast<size_t>(s)]) - y2) / 3.4;
            c.points.push_back(valuePoint(y, formatValue(u.speedFormat, positionTime(s - origin, m.Rate))));
        }
        return c;
    };
    // Foot 1 smooths images 2 to h−1 and foot 2 images h+2 to n−1, each labelled with time counted
    // from its foot's first image.
    return {build(2, h, 0), build(h + 2, n, h)};
}

// Kind 4 without the diagonal: the lateral displacement from the first contact, up to the first image after
// it without a centre of pressure.  One leading empty point, then one point per image.
Curve rotationCurve(const TAcqui& m, int foot, const CurveUnits& u) {
    Curve c;
    const FootRange r = footRange(m, foot);
    c.points.push_back(emptyPoint(kZero));
    if (r.count <= 0) return c;
    const int last = r.first + r.count - 1;
    int i = r.first;
    // Images before the first contact become unlabelled empty points; the scan stops at the foot's
    // last image even when that image has no centre of pressure.
    while (i != last && !validCG(m, i)) {
        ++i;
        c.points.push_back(emptyPoint());
    }
    const ResultFields* start = entry(m, i);
    // x0 is the first contact's X, or 0 when the foot has no centre of pressure at all.
    const double x0 = start && start->CG.Valid ? start->CG.X : 0.0;
    for (; i <= last; ++i) {
        // The first gap after contact ends the curve: it gets an empty point labelled "0", and i
        // moves past it so the padding loop below does not add that image again.
        if (!validCG(m, i)) {
            c.points.push_back(emptyPoint(kZero));
            ++i;
            break;
        }
        const double x = m.Results[static_cast<size_t>(i)].CG.X;
        // The sign is inverted and scaled by 10: X growing by 0.3 gives −3 before the unit factor.
        c.points.push_back(valuePoint(-10.0 * (x - x0) * u.lengthFactor,
                                      formatValue(u.speedFormat, positionTime(i - r.first + 1, m.Rate))));
    }
    for (; i <= last; ++i)
        c.points.push_back(emptyPoint());
    return c;
}

// Kind 4 with the diagonal: the displacement across the foot's direction of travel on a plate turned by
// 45°, measured from the first contact.  One point per image.
Curve diagonalRotationCurve(const TAcqui& m, int foot, const CurveUnits& u) {
    Curve c;
    const FootRange r = footRange(m, foot);
    if (r.count <= 0) return c;
    const int last = r.first + r.count - 1;
    int i0 = r.first;
    // i0 is the first image with a centre of pressure, or the last image when none before it has
    // one.
    while (i0 < last && !validCG(m, i0))
        ++i0;
    int i1 = i0;
    // i1 extends over the run of consecutive valid images from i0. The travel dX, dY across that
    // run chooses the projection below.
    while (validCG(m, i0) && i1 < last && validCG(m, i1 + 1))
        ++i1;
    double dX = 0, dY = 0;
    if (validCG(m, i0)) {
        dX = m.Results[static_cast<size_t>(i1)].CG.X - m.Results[static_cast<size_t>(i0)].CG.X;
        dY = m.Results[static_cast<size_t>(i1)].CG.Y - m.Results[static_cast<size_t>(i0)].CG.Y;
    }
    // √2/2 projects the X and Y differences onto the 45° axes.
    const double scale = std::numbers::sqrt2 / 2.0 * u.lengthFactor;
    c.points.reserve(static_cast<size_t>(r.count));
    for (int i = r.first; i <= last; ++i) {
        if (!validCG(m, i)) {
            c.points.push_back(emptyPoint(kZero));
            continue;
        }
        const double x = m.Results[static_cast<size_t>(i)].CG.X, y = m.Results[static_cast<size_t>(i)].CG.Y;
        double value;
        bool firstCase = false;
        // Each sign case of the travel picks a diagonal projection; only the first case labels its
        // time in whole milliseconds instead of speedFormat.
        if (dX >= 0 && dY >= 0) {
            value = y - x;
            firstCase = true;
        } else if (dX < 0 && dY <= 0)
            value = x - y;
        else if (dX >= 0 && dY < 0)
            value = x + y;
        else
            value = -x - y;
        // Times here start at 0 for the foot's first image, unlike the other curves, which start
        // at one period.
        const double t = positionTime(i - r.first, m.Rate);
        c.points.push_back(valuePoint(value * scale, formatValue(firstCase ? kWholeMs : u.speedFormat, t)));
    }
    // Every point with a centre of pressure is shifted so that the first contact reads 0, a point that
    // happened to compute to exactly 0 included.
    const CurvePoint& origin = c.points[static_cast<size_t>(i0 - r.first)];
    // Example: an origin value of 1.2 and a point at 1.5 give (1.5 − 1.2) × −10 = −3. When the
    // foot has no centre of pressure, the origin is empty and nothing is shifted.
    if (!origin.empty) {
        const double b = origin.value;
        for (CurvePoint& p : c.points)
            if (!p.empty) p.value = (p.value - b) * -10.0 + 0.0;
    }
    return c;
}

} // namespace

FootCurves comparisonCurves(const TAcqui& m, int kind, bool diagonal, const CurveUnits& units) {
    switch (kind) {
    case kSurface:
    case kMeanPressure:
    case kPeakPressure:
        return {valueCurve(m, kind, 1, units), valueCurve(m, kind, 2, units)};
    case kSpeed:
        return speedCurves(m, diagonal, units);
    case kRotation:
        if (diagonal) return {diagonalRotationCurve(m, 1, units), diagonalRotationCurve(m, 2, units)};
        return {rotationCurve(m, 1, units), rotationCurve(m, 2, units)};
    // Any other kind gives empty curves for both feet.
    default:
        return {};
    }
}

PressureCurves pressureCurves(const TAcqui& m, int foot, const CurveUnits& u, bool labelsInUnitFormats) {
    PressureCurves out;
    const FootRange r = footRange(m, foot);
    // All three curves start with the same 0 point, so image j sits at point j + 1 in each.
    for (Curve* c : {&out.surface, &out.meanPressure, &out.peakPressure}) {
        c->points.reserve(static_cast<size_t>(std::max(r.count, 0)) + 1);
        c->points.push_back(valuePoint(0, kZero));
    }
    const double total = maxTotal(m);
    for (int j = 0; j < r.count; ++j) {
        const ResultFields* e = entry(m, r.first + j);
        const double t = positionTime(j + 1, m.Rate);
        const double surface = e ? std::nearbyint(e->Surface * static_cast<double>(u.surfaceFactor)) : 0.0;
        const double mean = e ? std::nearbyint(e->PMoy * static_cast<double>(u.pressureFactor)) : 0.0;
        // The peak is not rounded: PeakValue times its own factor, taken relative to the
        // recording's maximum total, then scaled by the unit factor.
        const double peak =
            e ? e->PeakValue * static_cast<double>(e->PressureFactor) / total * u.pressureFactor : 0.0;
        // Labels are the time written either in the unit formats or in whole milliseconds.
        const QString surfaceLabel = formatValue(labelsInUnitFormats ? u.surfaceFormat : kWholeMs, t);
        const QString pressureLabel = formatValue(labelsInUnitFormats ? u.pressureFormat : kWholeMs, t);
        out.surface.points.push_back(valuePoint(surface, surfaceLabel));
        out.meanPressure.points.push_back(valuePoint(mean, pressureLabel));
        out.peakPressure.points.push_back(valuePoint(peak, pressureLabel));
    }
    return out;
}

ValueBoxes valueBoxes(const TAcqui& m, int leftCursor, const PressureCurves& left,
                      const PressureCurves& right, const CurveUnits& u) {
    ValueBoxes b;
    // Cursor image c is point c + 1, after the leading 0 point.
    const size_t point = static_cast<size_t>(std::max(leftCursor, 0)) + 1;
    // A cursor inside the left foot's curve formats the curve values, with surfaces written as
    // whole numbers plus a space; a right value missing at that point reads 0.
    if (leftCursor >= 0 && point < left.surface.points.size()) {
        auto at = [point](const Curve& c) { return point < c.points.size() ? c.points[point].value : 0.0; };
        const QString space = QStringLiteral(" ");
        b.leftSurface = formatValue(kWholeMs, at(left.surface)) + space;
        b.rightSurface = formatValue(kWholeMs, at(right.surface)) + space;
        b.leftMean = formatValue(u.pressureFormat, at(left.meanPressure));
        b.rightMean = formatValue(u.pressureFormat, at(right.meanPressure));
        b.leftPeak = formatValue(u.pressureFormat, at(left.peakPressure));
        b.rightPeak = formatValue(u.pressureFormat, at(right.peakPressure));
        return b;
    }
    // Beyond the foot: the maximum images that follow the recorded ones.
    auto fill = [&](int image, QString& surface, QString& mean, QString& peak) {
        const ResultFields* e = entry(m, image);
        const double s = e ? std::nearbyint(e->Surface * static_cast<double>(u.surfaceFactor)) : 0.0;
        surface = formatInteger(static_cast<long long>(s), 3) + QStringLiteral(" ");
        mean = formatValue(u.pressureFormat, e ? e->PMoy * u.pressureFactor : 0.0);
        peak = formatValue(u.pressureFormat, e ? e->PMax * u.pressureFactor : 0.0);
    };
    // The left boxes read image NbImages and the right boxes image NbImages + 1. Their pressures
    // are not rounded, unlike the curve points, and missing entries read 0.
    fill(m.NbImages, b.leftSurface, b.leftMean, b.leftPeak);
    fill(m.NbImages + 1, b.rightSurface, b.rightMean, b.rightPeak);
    return b;
}

} // namespace pelta::engine::curves
