// The curves that the posture windows draw, computed from a measurement's centres of pressure (QtCore only,
// no window needed).
#pragma once

#include <record/acqui.h>

#include <QList>
#include <QStringList>
#include <vector>

namespace pelta::engine::windows {

// The sway spectra of the spectrum window: 513 points k = 0 … 512 per axis of a 1024-point transform of the
// displacement from image 0 (lateral: X₀ − Xq, antero-posterior: Y₀ − Yq, sensor units; images without a
// centre of pressure count as 0; at most the first 1024 images take part).  Powers are those of
// powerSpectrum; with `logarithm` each becomes 10 + log₁₀(P / M) (M the axis' largest value, counted from
// frequency 0), 0 when that is below 1e-10 or when M is 0.
struct SpectrumCurves {
    QList<double> frequencies; // Hz, k / (1024 × image interval); all 0 without an image interval
    QStringList labels;        // "%4.2f" of each frequency
    QList<double> anteroPosterior, lateral;
    double low = 0, high = 0; // the two charts' shared vertical range (5 % margins)
};
constexpr int kSpectrumPoints = 1024;
SpectrumCurves spectrumCurves(const TAcqui& m, bool logarithm);

// The stabilogram: per image i (0-based), the antero-posterior displacement (y₀ − 10 Yᵢ) × lf and the
// lateral one (10 Xᵢ − x₀) × lf in millimetres from the first position (antero-posterior positive towards
// the plate's first row); the instability curve is the trace's step speeds × lf, and its fitted curve.
struct StabilogramCurves {
    QList<double> anteroPosterior, lateral;
    QList<double> speeds, fittedSpeeds;
    double low = 0, high = 0;           // shared range of the two displacement charts
    double speedLow = 0, speedHigh = 0; // range of the instability chart
};
// `speeds` is the speeds list of a TResultPosturo computed on `m` (0, then one per step).
StabilogramCurves stabilogramCurves(const TAcqui& m, const std::vector<double>& speeds, double lengthFactor);

// The fitted curve of the instability chart: the least-squares polynomial of degree `degree` in the point
// index (a degree-2 trend: whether the sway speeds up or settles during the trial), evaluated at every
// point.  Fewer points than the degree needs: the values themselves.
QList<double> fittedCurve(const QList<double>& values, int degree = 2);

// lo − 5 % and hi + 5 % of the span of the values (lo − 1, hi + 1 when they are all equal; 0, 1 for none).
void paddedRange(const QList<double>& a, const QList<double>& b, double& low, double& high);

} // namespace pelta::engine::windows
