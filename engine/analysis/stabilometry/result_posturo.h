#pragma once
#include <record/acqui.h>

#include <array>
#include <cstddef>
#include <vector>

namespace pelta::engine {

// Unit factors of the stabilometric numbers, given by the caller (the engine's units in force).
struct PosturoUnits {
    double length = 1.0;      // lf: 1 metric, 0.03937 inches
    double surfaceUnit = 1.0; // the surface unit factor of the settings (1 for cm²)
    // sf: 0.01 × the surface unit factor when that factor is not 1, else 1.
    double surfaceFactor() const { return surfaceUnit != 1.0 ? 0.01 * surfaceUnit : 1.0; }
};

// The spectral parameters chosen with PBSetParamFFT: output kind (0 amplitude, 1 power, 2 real part,
// 3 imaginary part) and window kind (0 … 8).
struct SpectralParams {
    int output = 0;
    int window = 0;
};

// The eighteen parameters of a centre-of-pressure trace, in exchange order: 0 PathLength, 1 SurfaceColumns,
// 2 MeanSpeed, 3 MeanSpeedX, 4 SpeedVarianceX, 5 DeviationX, 6 RangeX, 7 MeanSpeedY, 8 SpeedVarianceY,
// 9 DeviationY, 10 RangeY, 11 MeanX, 12 MeanY, 13 FirstX, 14 FirstY, 15 SurfaceRectangle, 16 SurfaceCircle,
// 17 SurfaceEnvelope.
using PostureParameters = std::array<float, 18>;

// The force statistics of a coupled record: 30 singles, entries 3–10 and 13–17 reserved (0).
using ForceStatisticsRecord = std::array<float, 30>;
enum ForceEntry : int {
    kForcePath = 0,      // J, mm
    kForceEllipse = 1,   // π a b, mm² (factor 4.6, covariance over m)
    kForceMeanSpeed = 2, // (|p₀| + J) / T, mm/s
    kForceMeanX = 11,    // mm
    kForceMeanY = 12,    // mm, after the placement offset
    kForceMaxX = 18,
    kForceMaxY = 19,
    kForceMinX = 20,
    kForceMinY = 21,
    kForceDeviationX = 22, // over m
    kForceDeviationY = 23,
    kForceSpeedDispersion = 24, // VFY
    kForceLengthRatio = 25,     // LFS
    kForceSpeedDeviation = 26,  // σᵥ
    kForceSemiAxisA = 27,       // along the principal direction (the larger spread)
    kForceSemiAxisB = 28,       // across it
    kForceAngle = 29,           // radians, [0, π): direction of semi-axis a
};

struct SpectralPeak {
    float frequency = 0; // Hz
    float value = 0;
};
struct AxisSummary {
    float ratio = 0; // % of the 0.04–0.6 Hz band lying in 0.16–0.24 Hz
    std::array<SpectralPeak, 10> peaks{};
};
struct SpectralSummaryRecord {
    AxisSummary x;
    AxisSummary y;
};
static_assert(sizeof(SpectralSummaryRecord) == 168);

// Curves of PBGraphPost, by graph kind (the sample rate F, m samples, y after the placement offset):
//   0 the stabilogram: first = x (mm) of samples 0 … m − 1, second = y (mm); sample k at k / F seconds;
//   1 the axis speeds: first = |x_k − x_(k−1)| × F, second = |y_k − y_(k−1)| × F (mm/s), k = 1 … m − 1;
//   2 the confidence ellipse of the force statistics: first = x, second = y (mm) of 73 points of its
//     outline, every 5° from the end of semi-axis a, the last point equal to the first;
//   3 the spectra: first = the spectrum of x, second = that of y (stored output and window kinds);
//   4 the speed: first = the times k / F (s), second = |p_k − p_(k−1)| × F (mm/s), k = 1 … m − 1;
//   5 the distance from the mean point: first = the times k / F (s), second = |p_k − p̄| (mm), k = 0 … m − 1.
constexpr int kGraphKinds = 6;

// One stabilometric computation on one measurement, which it reads but never changes (the caller keeps it
// alive).  A plain class: the posture windows keep one for as long as they show their measurement.
class TResultPosturo {
public:
    explicit TResultPosturo(const TAcqui& measurement, PosturoUnits units = {});

    // The parameters of the pressure trace (the centre of pressure of every image); lengths in mm × lf,
    // speeds in mm/s × lf, surfaces as documented in posture_parameters.cpp.
    bool Computed = false;
    double PathLength = 0;
    double SurfaceColumns = 0;
    double MeanSpeedX = 0;
    double SpeedVarianceX = 0;
    double DeviationX = 0;
    double RangeX = 0;
    double MeanSpeedY = 0;
    double SpeedVarianceY = 0;
    double DeviationY = 0;
    double RangeY = 0;
    double MeanSpeed = 0;
    double MeanX = 0;
    double MeanY = 0;
    double FirstX = 0;
    double FirstY = 0;
    double SurfaceRectangle = 0;
    double SurfaceCircle = 0;
    double SurfaceEnvelope = 0;
    std::vector<double> Speeds; // 0, then each step's length / T × 1000

    double OffsetY = 0;     // antero-posterior offset of the force-platform origin, mm
    size_t SampleCount = 0; // force samples to use (set by the caller, see coupledSampleCount)

    // The trace's parameters.  Nothing when the measurement has no identifier.
    void computeParameters();
    PostureParameters parameters() const;

    // OffsetY for a placement (placementOffset() with the measurement's shoe size and plate width).
    void placementOffset(int placement);

    // round(NbImages × rate × 0.2), halves to even, in full precision (it may exceed 65535).
    static size_t coupledSampleCount(const TAcqui& m);
    // The samples that can be read: SampleCount limited to the 32-byte records the measurement holds (none
    // for a measurement that is not coupled).
    size_t usableSamples() const;
    // Sample k (k < usableSamples()): x, and y reduced by OffsetY, in mm.  A coordinate that is not a number
    // or lies beyond ±200 mm reads as 0, the rule the load applies to the first records.
    void sample(size_t k, double& x, double& y) const;

    // The force statistics.  False (record untouched) without samples or without a positive rate.
    bool forceStatistics(ForceStatisticsRecord& out) const;

    // The centred samples of an axis (0 x, 1 y) weighted by a window (0 … 8), one per usable sample.  False
    // (target untouched) without samples or for a window kind above 8.
    bool windowedAxis(int axis, std::vector<float>& target, int windowKind) const;
    // The spectrum of an axis (see spectrumOfSamples): usableSamples() div 2 values, position p standing for
    // (p − 1) × rate / n.  The transform takes every sample: its buffers are sized to the data.  False
    // (target untouched) without samples, for a window kind above 8 or an output kind above 3.
    bool axisSpectrum(std::vector<float>& target, int outputKind, int windowKind, int axis) const;
    // Frequency of spectrum position p.
    double positionFrequency(size_t p) const;
    // Peaks and band ratio of both axes.  False (record untouched) without samples or rate.
    bool spectralSummary(SpectralSummaryRecord& out, SpectralParams params) const;

    // The two curves of a graph kind (0 … 5, above); false (curves emptied) for another kind or when there
    // is nothing to draw.
    bool graph(int kind, SpectralParams params, std::vector<float>& first, std::vector<float>& second) const;

    const TAcqui& measurement() const { return *m_; }

private:
    // The samples of an axis less their mean, one per usable sample.
    std::vector<double> centredAxis(int axis) const;

    const TAcqui* m_;
    PosturoUnits units_;
};

} // namespace pelta::engine
