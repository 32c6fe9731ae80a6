/*
 * Turns a measurement's centres of pressure into the value lists that the posture charts plot.
 * spectrumCurves and stabilogramCurves read each image's centre through centre, which gives 0 for
 * an image without results. The spectrum runs a 1024-point transform per axis on the displacement
 * from image 0, while the stabilogram takes displacements from image 0 and the caller's step
 * speeds. Both end in paddedRange, so that two charts share one vertical range, and the speeds
 * also get a degree-2 trend from fittedCurve. Nothing here keeps state between calls.
 */
#include "sway_series.h"

#include <stabilometry/spectrum.h>
#include <translation/number_text.h>

#include <algorithm>
#include <cmath>

namespace pelta::engine::windows {

namespace {

// A log-scaled power below this is shown as 0.
constexpr double kLogFloor = 1e-10;

// The centre of pressure of image q (sensor units); 0 for an image without results.
double centre(const TAcqui& m, int q, bool x) {
    // An out-of-range index returns 0 rather than reading past Results.
    if (q < 0 || static_cast<size_t>(q) >= m.Results.size()) return 0.0;
    const TResultPoint& p = m.Results[static_cast<size_t>(q)].CG;
    return x ? p.X : p.Y;
}

// One axis' powers (and the frequencies) as the spectrum window shows them.
QList<double> axisPowers(const TAcqui& m, bool lateral, bool logarithm, QList<double>* frequencies) {
    // Both buffers have the full transform length, and entries from n on stay 0: a trial of 300
    // images is padded with 724 zeros.
    std::vector<float> re(kSpectrumPoints, 0.0f), im(kSpectrumPoints, 0.0f);
    const int n = std::min<int>(m.NbImages, kSpectrumPoints);
    const double first = centre(m, 0, lateral);
    for (int q = 0; q < n; ++q)
        re[static_cast<size_t>(q)] = static_cast<float>(first - centre(m, q, lateral));
    // ImageInterval is read as milliseconds and handed on in seconds, so 20 gives 0.02; a missing
    // interval uses 1.
    const double period = m.ImageInterval > 0 ? m.ImageInterval * 0.001 : 1.0;
    // After the call, re holds each point's power and im is read below as its frequency; only
    // points 0 to 512 are kept.
    powerSpectrum(re.data(), im.data(), kSpectrumPoints, period);
    const float largest = spectrumMax(re.data(), kSpectrumPoints);
    QList<double> out;
    out.reserve(kSpectrumPoints / 2 + 1);
    for (int k = 0; k <= kSpectrumPoints / 2; ++k) {
        double p = re[static_cast<size_t>(k)];
        if (logarithm) {
            // A still trace has no largest power: every point is 0.
            p = largest > 0 && p > 0 ? 10.0 + std::log10(p / largest) : 0.0;
            // A power under the largest × 1e-10 would come out negative and is clipped to 0 here.
            if (p < kLogFloor) p = 0.0;
        }
        out << p;
        // Without an image interval, every frequency is 0.
        if (frequencies) frequencies->append(m.ImageInterval > 0 ? double(im[static_cast<size_t>(k)]) : 0.0);
    }
    return out;
}

} // namespace

// Non-finite values are skipped, and the first finite one seeds both bounds, so an all-NaN input
// falls into the 0 to 1 case. For example, values from 2 to 12 span 10 and give 1.5 to 12.5.
void paddedRange(const QList<double>& a, const QList<double>& b, double& low, double& high) {
    bool any = false;
    double lo = 0, hi = 0;
    for (const QList<double>* l : {&a, &b})
        for (double v : *l) {
            if (!std::isfinite(v)) continue;
            if (!any) lo = hi = v;
            lo = std::min(lo, v);
            hi = std::max(hi, v);
            any = true;
        }
    if (!any) {
        low = 0;
        high = 1;
        return;
    }
    const double d = hi - lo;
    // Equal values would leave an empty range, so a lone 4 gives 3 to 5.
    if (d == 0) {
        low = lo - 1;
        high = hi + 1;
        return;
    }
    low = lo - 0.05 * d;
    high = hi + 0.05 * d;
}

SpectrumCurves spectrumCurves(const TAcqui& m, bool logarithm) {
    SpectrumCurves c;
    // Only the lateral pass collects frequencies, so the list holds one entry per point and not
    // two.
    c.lateral = axisPowers(m, true, logarithm, &c.frequencies);
    c.anteroPosterior = axisPowers(m, false, logarithm, nullptr);
    for (double f : c.frequencies)
        c.labels << shownDecimals(QString::asprintf("%4.2f", f));
    paddedRange(c.anteroPosterior, c.lateral, c.low, c.high);
    return c;
}

QList<double> fittedCurve(const QList<double>& values, int degree) {
    const int n = static_cast<int>(values.size());
    const int d = std::max(0, degree);
    // A degree d needs more than d points. With d or fewer points the input comes back unchanged,
    // and a negative degree counts as 0.
    if (n <= d) return values;
    // Least squares on t in [−1, 1] (well conditioned), normal equations solved by Gaussian elimination
    // with partial pivoting.
    const int k = d + 1;
    std::vector<double> a(static_cast<size_t>(k * k), 0.0), rhs(static_cast<size_t>(k), 0.0);
    // The index maps linearly onto t: with n = 5 the points sit at −1, −0.5, 0, 0.5 and 1. n is 1
    // here only when d is 0.
    auto at = [&](int i) { return n == 1 ? 0.0 : 2.0 * i / (n - 1) - 1.0; };
    for (int i = 0; i < n; ++i) {
        // powers holds t⁰ up to t^(2k−1). Entry r + c adds into the normal matrix, and entry r
        // times the value adds into the right side.
        std::vector<double> powers(static_cast<size_t>(2 * k), 1.0);
        for (int p = 1; p < 2 * k; ++p)
            powers[static_cast<size_t>(p)] = powers[static_cast<size_t>(p - 1)] * at(i);
        for (int r = 0; r < k; ++r) {
            for (int c = 0; c < k; ++c)
                a[static_cast<size_t>(r * k + c)] += powers[static_cast<size_t>(r + c)];
            rhs[static_cast<size_t>(r)] += powers[static_cast<size_t>(r)] * values[i];
        }
    }
    for (int col = 0; col < k; ++col) {
        int pivot = col;
        for (int r = col + 1; r < k; ++r)
            if (std::fabs(a[static_cast<size_t>(r * k + col)]) >
                std::fabs(a[static_cast<size_t>(pivot * k + col)]))
                pivot = r;
        // A zero pivot after the row search means the normal equations have no unique solution,
        // and the input is returned unchanged.
        if (a[static_cast<size_t>(pivot * k + col)] == 0) return values;
        if (pivot != col) {
            for (int c = 0; c < k; ++c)
                std::swap(a[static_cast<size_t>(col * k + c)], a[static_cast<size_t>(pivot * k + c)]);
            std::swap(rhs[static_cast<size_t>(col)], rhs[static_cast<size_t>(pivot)]);
        }
        for (int r = col + 1; r < k; ++r) {
            const double f = a[static_cast<size_t>(r * k + col)] / a[static_cast<size_t>(col * k + col)];
            for (int c = col; c < k; ++c)
                a[static_cast<size_t>(r * k + c)] -= f * a[static_cast<size_t>(col * k + c)];
            rhs[static_cast<size_t>(r)] -= f * rhs[static_cast<size_t>(col)];
        }
    }
    std::vector<double> coef(static_cast<size_t>(k), 0.0);
    // Back substitution on the upper-triangular system finds the coefficients from the highest
    // power down.
    for (int r = k - 1; r >= 0; --r) {
        double s = rhs[static_cast<size_t>(r)];
        for (int c = r + 1; c < k; ++c)
            s -= a[static_cast<size_t>(r * k + c)] * coef[static_cast<size_t>(c)];
        coef[static_cast<size_t>(r)] = s / a[static_cast<size_t>(r * k + r)];
    }
    QList<double> out;
    out.reserve(n);
    for (int i = 0; i < n; ++i) {
        double v = 0;
        // Horner's scheme evaluates the polynomial at each point's own t.
        for (int p = k - 1; p >= 0; --p)
            v = v * at(i) + coef[static_cast<size_t>(p)];
        out << v;
    }
    return out;
}

StabilogramCurves stabilogramCurves(const TAcqui& m, const std::vector<double>& speeds, double lengthFactor) {
    StabilogramCurves c;
    // Images past the end of Results are left out, so both displacement lists have the same
    // length.
    const int n = std::min<int>(m.NbImages, static_cast<int>(m.Results.size()));
    if (n > 0) {
        // Centres are multiplied by 10 before subtracting. With Y₀ 3.0 and Yᵢ 2.5, the result is
        // (30 − 25) × lf = 5 × lf, and image 0 always gives 0.
        const double x0 = 10.0 * centre(m, 0, true), y0 = 10.0 * centre(m, 0, false);
        for (int i = 0; i < n; ++i) {
            c.anteroPosterior << (y0 - 10.0 * centre(m, i, false)) * lengthFactor;
            c.lateral << (10.0 * centre(m, i, true) - x0) * lengthFactor;
        }
    }
    for (double s : speeds)
        c.speeds << s * lengthFactor;
    // The fit runs on the scaled speeds, so it is in their units.
    c.fittedSpeeds = fittedCurve(c.speeds, 2);
    paddedRange(c.anteroPosterior, c.lateral, c.low, c.high);
    double lo = 0, hi = 0;
    bool any = false;
    // The speed range covers both the raw and the fitted speeds and skips non-finite values; with
    // no values, lo and hi stay 0.
    for (const QList<double>* l : {&c.speeds, &c.fittedSpeeds})
        for (double v : *l) {
            if (!std::isfinite(v)) continue;
            lo = any ? std::min(lo, v) : v;
            hi = any ? std::max(hi, v) : v;
            any = true;
        }
    // Speeds from 0 to 5 give 0 to 5.5. When high does not end up above low, for instance with no
    // values, the range becomes low to low + 1.
    c.speedLow = 1.2 * lo;
    c.speedHigh = 1.1 * hi;
    if (c.speedHigh <= c.speedLow) c.speedHigh = c.speedLow + 1;
    return c;
}

} // namespace pelta::engine::windows
