// Transforms, windows and output kinds of the sway spectra.
#include "spectrum.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace pelta::engine {

namespace {
constexpr double kTwoPi = 2.0 * std::numbers::pi;

// cos and sin of 2πk / period for k < count: a rotation by one step, taken exactly every 64 steps so that
// the rounding of the rotation never builds up (far below single precision).
void unitCircle(size_t count, double period, std::vector<double>& c, std::vector<double>& s) {
    c.resize(count);
    s.resize(count);
    const double step = kTwoPi / period;
    const double cs = std::cos(step), sn = std::sin(step);
    for (size_t k = 0; k < count; ++k) {
        if (k % 64 == 0) {
            const double theta = kTwoPi * static_cast<double>(k) / period;
            c[k] = std::cos(theta);
            s[k] = std::sin(theta);
        } else {
            c[k] = c[k - 1] * cs - s[k - 1] * sn;
            s[k] = s[k - 1] * cs + c[k - 1] * sn;
        }
    }
}
} // namespace

double windowWeight(int kind, size_t index, size_t count) {
    // A count of 0 yields weight 1 for every kind and avoids dividing by n.
    if (count == 0) return 1.0;
    const double n = static_cast<double>(count);
    const double i = static_cast<double>(index);
    const double s = kTwoPi / n;
    switch (kind) {
    case 0:
        return 1.0;
    case 1:
        // Falls linearly from 2 at the first sample towards 0 at the last: with n = 100, i = 50
        // gives 1.
        return 2.0 - 2.0 * i / n;
    case 2:
        // The Blackman coefficients, evaluated at i − 0.5, which shifts the curve by half a
        // sample.
        return 0.42 - 0.5 * std::cos(s * (i - 0.5)) + 0.08 * std::cos(2.0 * s * (i - 0.5));
    case 3:
        // Only the outer tenths taper: (1 − cos(10πi / n)) / 2 climbs from 0 at i = 0 to 1 at i =
        // 0.1n and falls back to 0 at i = n, while the middle keeps weight 1.
        return (i <= 0.1 * n || i >= 9.0 * 0.1 * n) ? (1.0 - std::cos(5.0 * s * i)) / 2.0 : 1.0;
    case 4:
        // A sine arch, sin(πi / n): 0 at i = 0, 1 at the middle.
        return std::sin(s * i / 2.0);
    case 5:
    case 8:
        // Kinds 5 and 8 share the Hann curve; windowWeights computes kinds 5, 7 and 8 from its
        // rotation table, so these branches are not reached from there.
        return (1.0 - std::cos(s * i)) / 2.0;
    case 6: {
        // x runs from −1 to 1; the outer quarters use 2(1 − |x|)³ and the middle 1 − 6x² + 6|x|³,
        // the two meeting at |x| = 0.5 with value 0.25.
        const double x = 2.0 * i / n - 1.0;
        const double ax = std::fabs(x);
        if (i <= 0.25 * n || i >= 3.0 * 0.25 * n) return 2.0 * std::pow(1.0 - ax, 3);
        return 1.0 - 6.0 * x * x + 6.0 * ax * ax * ax;
    }
    case 7:
        // 0.54 − 0.46 cos, the Hamming curve, 0.08 at i = 0.
        return 0.46 * (1.0 - std::cos(s * i)) + 0.08;
    default:
        return 1.0;
    }
}

bool isPowerOfTwo(size_t n) {
    // Clearing the lowest set bit leaves zero only for a single-bit value; 0 is excluded
    // explicitly.
    return n != 0 && (n & (n - 1)) == 0;
}

bool complexFFT(float* re, float* im, size_t n) {
    // An unnormalised in-place forward transform (twiddles e^(−2πit/n)); null pointers or a size
    // that is not a power of two return false with the buffers untouched.
    if (!re || !im || !isPowerOfTwo(n)) return false;
    // Bit-reversal permutation.
    size_t j = 0;
    // j holds the bit-reversed value of i: incrementing the reversed counter clears leading ones
    // from the top bit down and sets the first zero, and each pair is swapped once, when i < j.
    for (size_t i = 0; i + 1 < n; ++i) {
        if (i < j) {
            std::swap(re[i], re[j]);
            std::swap(im[i], im[j]);
        }
        size_t k = n / 2;
        while (k >= 1 && k <= j) {
            j -= k;
            k /= 2;
        }
        j += k;
    }
    std::vector<double> c(n), d(n);
    for (size_t t = 0; t < n; ++t) {
        c[t] = std::cos(kTwoPi * static_cast<double>(t) / static_cast<double>(n));
        d[t] = -std::sin(kTwoPi * static_cast<double>(t) / static_cast<double>(n));
    }
    // span is the butterfly size; offset l uses twiddle index l × n / span, and l = 0 skips the
    // multiply because that twiddle is 1.
    for (size_t span = 2; span <= n; span *= 2) {
        const size_t half = span / 2;
        const size_t step = n / span;
        for (size_t l = 0; l < half; ++l) {
            const double wr = c[l * step], wi = d[l * step];
            for (size_t i = l; i < n; i += span) {
                double tr = re[i + half], ti = im[i + half];
                if (l != 0) {
                    const double ar = tr, ai = ti;
                    tr = wr * ar - wi * ai;
                    ti = wr * ai + wi * ar;
                }
                const double ur = re[i], ui = im[i];
                re[i + half] = static_cast<float>(ur - tr);
                im[i + half] = static_cast<float>(ui - ti);
                re[i] = static_cast<float>(ur + tr);
                im[i] = static_cast<float>(ui + ti);
            }
        }
    }
    return true;
}

bool powerSpectrum(float* re, float* im, size_t n, double periodSeconds) {
    if (n < 2 || !complexFFT(re, im, n)) return false;
    // Each bin k between 0 and n/2 adds its mirror n − k; bin n/2 has no distinct mirror and is
    // doubled instead, and all are divided by n².
    const float e = 1.0f / (static_cast<float>(n) * static_cast<float>(n));
    auto mag2 = [&](size_t k) { return double(re[k]) * re[k] + double(im[k]) * im[k]; };
    std::vector<float> p(n / 2 + 1);
    p[0] = static_cast<float>(mag2(0) * e);
    for (size_t k = 1; k < n / 2; ++k)
        p[k] = static_cast<float>(e * (mag2(k) + mag2(n - k)));
    p[n / 2] = static_cast<float>(2.0 * mag2(n / 2) * e);
    for (size_t k = 0; k <= n / 2; ++k) {
        re[k] = p[k];
        // The bin frequency replaces the imaginary parts: with n = 8 and periodSeconds 0.025, bin
        // 1 is 1 / 0.2 = 5 Hz; a non-positive period gives 0.
        im[k] = periodSeconds > 0
                    ? static_cast<float>(static_cast<double>(k) / (static_cast<double>(n) * periodSeconds))
                    : 0.0f;
    }
    return true;
}

float spectrumMax(const float* values, size_t n) {
    if (!values) return 0.0f;
    // Reads values[0 … n/2], the layout powerSpectrum leaves, so values must hold n/2 + 1 entries.
    float best = values[0];
    for (size_t k = 1; k <= n / 2; ++k)
        best = std::max(best, values[k]);
    return best;
}

size_t transformSize(size_t sampleCount) {
    if (sampleCount == 0) return 0;
    // Rounds log2 to the nearest integer, so the size may fall below or exceed the count: 1000
    // samples give 1024, 700 give 512.
    const int m = static_cast<int>(std::floor(std::log2(static_cast<double>(sampleCount)) + 0.5));
    return size_t{1} << m;
}

std::vector<double> windowWeights(int kind, size_t n) {
    std::vector<double> w(n);
    if (kind == 5 || kind == 7 || kind == 8) { // the windows of cos(2πi / n), from one table
        std::vector<double> c, s;
        unitCircle(n, static_cast<double>(n), c, s);
        for (size_t i = 0; i < n; ++i)
            w[i] = kind == 7 ? 0.46 * (1.0 - c[i]) + 0.08 : (1.0 - c[i]) / 2.0;
        return w;
    }
    for (size_t i = 0; i < n; ++i)
        w[i] = windowWeight(kind, i, n);
    return w;
}

SpectrumPlan::SpectrumPlan(size_t sampleCount)
    : count(sampleCount)
    , n(transformSize(sampleCount)) {
    while ((size_t{1} << m) < n)
        ++m;
    // m-bit reversal table, built by doubling.
    reversal.reserve(n);
    // Each doubling shifts the entries left one bit and appends the same entries plus 1; for m = 2
    // the table goes [0] → [0, 1] → [0, 2, 1, 3].
    reversal.push_back(0);
    for (int step = 0; step < m; ++step) {
        const size_t g = reversal.size();
        reversal.resize(2 * g);
        for (size_t t = 0; t < g; ++t) {
            reversal[t] *= 2;
            reversal[g + t] = reversal[t] + 1;
        }
    }
    // Only angles up to π are needed: the largest index a stage reads is (h − 1) × stride < n / 2.
    unitCircle(n / 2 + 1, static_cast<double>(n), cosines, sines);
}

bool spectrumOfSamples(const std::vector<float>& windowed, int outputKind, std::vector<float>& target) {
    if (windowed.empty() || !isSpectrumOutput(outputKind)) return false;
    // Builds a plan for this one call; spectralSummary passes its own to share one across windows
    // and axes.
    return spectrumOfSamples(SpectrumPlan(windowed.size()), windowed, outputKind, target);
}

bool spectrumOfSamples(const SpectrumPlan& plan, const std::vector<float>& windowed, int outputKind,
                       std::vector<float>& target) {
    const size_t count = windowed.size();
    if (count == 0 || count != plan.count || !isSpectrumOutput(outputKind)) return false;
    const size_t n = plan.n;
    const int m = plan.m;
    const std::vector<size_t>& rev = plan.reversal;
    const std::vector<double>& cosines = plan.cosines;
    const std::vector<double>& sines = plan.sines;
    std::vector<float> re(n, 0.0f), im(n, 0.0f);
    // Loading in bit-reversed order lets the stages run in place; only the first n samples enter,
    // and when n exceeds count the other positions stay zero.
    for (size_t p = 0; p < n; ++p)
        if (rev[p] < count) re[p] = windowed[rev[p]];
    // Stage e uses the twiddle of θ = 2πc / 2^e, that is k = c × n / 2^e.
    for (int e = 1; e <= m; ++e) {
        const size_t block = size_t{1} << e;
        const size_t h = block / 2;
        const size_t stride = n / block;
        for (size_t b = 0; b < n; b += block)
            for (size_t c = 0; c < h; ++c) {
                const double cs = cosines[c * stride], sn = sines[c * stride];
                const size_t lo = b + c, hi = b + c + h;
                // Multiplying by cos − i sin makes this a forward transform, the same sign as
                // complexFFT.
                const float tr = static_cast<float>(cs * re[hi] + sn * im[hi]);
                const float ti = static_cast<float>(cs * im[hi] - sn * re[hi]);
                re[hi] = re[lo] - tr;
                im[hi] = im[lo] - ti;
                re[lo] = re[lo] + tr;
                im[lo] = im[lo] + ti;
            }
    }
    // The number of positions comes from count, not n; position p holds bin p − 1 scaled by 2 /
    // count, position 0 stays 0, and positions beyond n / 2 also stay 0.
    const size_t positions = count / 2;
    const double scale = 2.0 / static_cast<double>(count);
    target.assign(positions, 0.0f);
    for (size_t p = 1; p < positions && p <= n / 2; ++p) {
        const double r = re[p - 1] * scale, i = im[p - 1] * scale;
        double v = 0;
        switch (outputKind) {
        case kAmplitude:
            v = std::sqrt(r * r + i * i);
            break;
        case kPower:
            v = r * r + i * i;
            break;
        case kRealPart:
            v = r;
            break;
        case kImaginaryPart:
            v = i;
            break;
        }
        target[p] = static_cast<float>(v);
    }
    return true;
}

} // namespace pelta::engine
