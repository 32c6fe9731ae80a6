// Spectra of the force-platform samples and their summary: the first ten peaks of each axis and the share
// of the spectrum that lies in the 0.16–0.24 Hz band.
#include "result_posturo.h"
#include "spectrum.h"

#include <cmath>

namespace pelta::engine {

// Reads each usable sample through sample(), so non-numbers and out-of-range coordinates arrive as
// 0 and y carries OffsetY; removing the mean leaves bin 0 of the transform near zero.
std::vector<double> TResultPosturo::centredAxis(int axis) const {
    const size_t count = usableSamples();
    std::vector<double> values(count);
    double sum = 0;
    for (size_t i = 0; i < count; ++i) {
        double x, y;
        sample(i, x, y);
        values[i] = axis == 0 ? x : y;
        sum += values[i];
    }
    // No samples gives an empty vector and no division by zero.
    const double mean = count ? sum / static_cast<double>(count) : 0.0;
    for (double& v : values)
        v -= mean;
    return values;
}

namespace {
// weights must hold at least values.size() entries; the callers build both from usableSamples().
std::vector<float> weighted(const std::vector<double>& values, const std::vector<double>& weights) {
    std::vector<float> out(values.size());
    for (size_t i = 0; i < values.size(); ++i)
        out[i] = static_cast<float>(values[i] * weights[i]);
    return out;
}
} // namespace

bool TResultPosturo::windowedAxis(int axis, std::vector<float>& target, int windowKind) const {
    const size_t count = usableSamples();
    if (count == 0 || !isSpectralWindow(windowKind)) return false;
    target = weighted(centredAxis(axis), windowWeights(windowKind, count));
    return true;
}

bool TResultPosturo::axisSpectrum(std::vector<float>& target, int outputKind, int windowKind,
                                  int axis) const {
    // The output kind is tested first, so an unknown one fails without reading or windowing any
    // sample.
    if (!isSpectrumOutput(outputKind)) return false;
    std::vector<float> windowed;
    if (!windowedAxis(axis, windowed, windowKind)) return false;
    return spectrumOfSamples(windowed, outputKind, target);
}

double TResultPosturo::positionFrequency(size_t p) const {
    // Position p holds transform bin p − 1: with rate 40 Hz and 1000 samples, n = 1024 and p = 5
    // gives 4 × 40 / 1024 ≈ 0.156 Hz.
    const size_t n = transformSize(usableSamples());
    if (p == 0 || n == 0) return 0.0;
    return static_cast<double>(p - 1) * static_cast<double>(m_->Rate) / static_cast<double>(n);
}

bool TResultPosturo::spectralSummary(SpectralSummaryRecord& out, SpectralParams params) const {
    const size_t count = usableSamples();
    const double rate = m_->Rate;
    if (count == 0 || !(rate > 0)) return false;
    out = {};
    // One plan and one set of weights per window for both axes.
    const SpectrumPlan plan(count);
    const bool outputDefined = isSpectrumOutput(params.output);
    const bool chosenDefined = outputDefined && isSpectralWindow(params.window);
    // An undefined window kind only skips the peaks, while the band ratio always uses the Hamming
    // weights and needs only a valid output kind; out was zeroed, so skipped parts read 0.
    const std::vector<double> chosen =
        chosenDefined ? windowWeights(params.window, count) : std::vector<double>{};
    const std::vector<double> hamming =
        outputDefined ? windowWeights(kHammingWindow, count) : std::vector<double>{};
    // Bin spacing: with rate 40 Hz and n = 1024 it is 0.0390625 Hz.
    const double step = rate / static_cast<double>(plan.n);
    for (int axis = 0; axis < 2; ++axis) {
        AxisSummary& summary = axis == 0 ? out.x : out.y;
        const std::vector<double> values = centredAxis(axis);
        std::vector<float> spectrum;
        if (chosenDefined && spectrumOfSamples(plan, weighted(values, chosen), params.output, spectrum)) {
            // A peak is a position above its successor and not below its predecessor, scanned from position 1
            // up to the frequency limit (20 × rate positions) or the last position that has a successor.
            const double limit = std::nearbyint(20.0 * rate) - 1.0;
            const size_t last = spectrum.size() >= 2 ? spectrum.size() - 2 : 0;
            // With rate 40 Hz the limit is 799; 1200 samples give 600 positions, so last = 598 and
            // the scan ends at 598. A limit below 1 or fewer than three positions leaves no scan.
            const size_t end = limit < 1 ? 0 : std::min(last, static_cast<size_t>(std::min(limit, 1e9)));
            size_t found = 0;
            // Peaks are stored in frequency order, not by height, and the scan stops at the tenth;
            // unused slots keep their zeros.
            for (size_t p = 1; p <= end && found < summary.peaks.size(); ++p)
                if (spectrum[p] > spectrum[p + 1] && spectrum[p] >= spectrum[p - 1])
                    summary.peaks[found++] = {static_cast<float>(static_cast<double>(p - 1) * step),
                                              spectrum[p]};
        }
        std::vector<float> band;
        if (outputDefined && spectrumOfSamples(plan, weighted(values, hamming), params.output, band)) {
            double inBand = 0, wide = 0;
            // With step 0.0390625 Hz the band takes p = 6 and 7 (0.195 and 0.234 Hz) and the wide
            // range p = 3 … 16; position 0 is never summed.
            for (size_t p = 1; p < band.size(); ++p) {
                const double f = static_cast<double>(p - 1) * step;
                if (f >= 0.16 && f <= 0.24) inBand += band[p];
                if (f >= 0.04 && f <= 0.6) wide += band[p];
            }
            // A wide sum of exactly 0 leaves the ratio 0 instead of dividing.
            summary.ratio = wide != 0 ? static_cast<float>(inBand * 100.0 / wide) : 0.0f;
        }
    }
    return true;
}

} // namespace pelta::engine
