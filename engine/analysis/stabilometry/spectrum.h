#pragma once
#include <cstddef>
#include <vector>

namespace pelta::engine {

// Spectral analysis of postural sway: the forward discrete Fourier transform
// X[k] = Σⱼ x[j]·e^(−2πi·jk/n) by an iterative radix-2 decimation in time, the weighting windows and the
// output kinds.  Pure functions on caller buffers; nothing here keeps state.

// Output kinds of a spectrum.
enum SpectrumOutput : int { kAmplitude = 0, kPower = 1, kRealPart = 2, kImaginaryPart = 3 };
inline bool isSpectrumOutput(int kind) {
    return kind >= 0 && kind <= 3;
}

// Weighting windows 0 … 8 (0 rectangular, 1 falling ramp, 2 Blackman with a half-sample offset, 3 cosine
// taper of the first and last tenth, 4 sine, 5 Hann, 6 Parzen, 7 Hamming, 8 Hann again).
constexpr int kWindowKinds = 9;
constexpr int kHammingWindow = 7;
inline bool isSpectralWindow(int kind) {
    return kind >= 0 && kind < kWindowKinds;
}
// Weight of sample i of n under window `kind`; 1 for a kind that is not defined.
double windowWeight(int kind, size_t i, size_t n);

// True for 1, 2, 4, 8 …
bool isPowerOfTwo(size_t n);

// In-place forward transform of n complex values held as single-precision real and imaginary parts
// (products formed in double precision, no scaling).  n must be a power of two and the arrays must hold n
// values; false (nothing changed) otherwise.
bool complexFFT(float* re, float* im, size_t n);

// complexFFT, then the one-sided power P[0 … n/2] into re and the frequencies k / (n × periodSeconds) into
// im.  False (nothing changed) when n is not a power of two of at least 2.
bool powerSpectrum(float* re, float* im, size_t n, double periodSeconds);

// The largest of values[0 … n/2] (values must hold n/2 + 1 values; n ≥ 1).
float spectrumMax(const float* values, size_t n);

// The weights of a window for n samples (all 1 for a kind that is not defined).
std::vector<double> windowWeights(int kind, size_t n);

// What the transform of N samples needs, computed once for any number of spectra of that length: the size
// n = 2^m with m = log₂ N rounded (halves up), the m-bit reversal table and the twiddles.
struct SpectrumPlan {
    explicit SpectrumPlan(size_t sampleCount);
    size_t count = 0;
    size_t n = 0;
    int m = 0;
    std::vector<size_t> reversal;
    std::vector<double> cosines, sines; // of 2πk / n, k < n/2
};

// The spectrum of N windowed samples as `AxisSpectrum` delivers it: a transform of n = 2^m points with
// m = log₂ N rounded (halves up): the first n samples when N > n, zero-padded when N < n.  Bins are scaled by
// 2 / N.  `target` gets N div 2 values: position 0 is 0, position p (1 ≤ p ≤ n/2) holds bin p − 1 in the
// output kind, so it stands for the frequency (p − 1) × rate / n; positions past n/2 are 0.  False (target
// untouched) for an empty input or an output kind outside 0 … 3.
bool spectrumOfSamples(const std::vector<float>& windowed, int outputKind, std::vector<float>& target);
// The same with a plan built for windowed.size() samples (false when it was built for another count).
bool spectrumOfSamples(const SpectrumPlan& plan, const std::vector<float>& windowed, int outputKind,
                       std::vector<float>& target);

// Transform size used for N samples (0 for N = 0).
size_t transformSize(size_t sampleCount);

} // namespace pelta::engine
