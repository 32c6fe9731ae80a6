// Spectra of the force-platform samples and their summary: the first ten peaks of each axis and the share
// of the spectrum that lies in the 0.16–0.24 Hz band.
#include "result_posturo.h"
#include "spectrum.h"

#include <cmath>

namespace pelta::engine {

bool TResultPosturo::windowedAxis(int axis, std::vector<float>& target, int windowKind) const {
    const size_t count = usableSamples();
    if (count == 0 || !isSpectralWindow(windowKind)) return false;
    std::vector<double> values(count);
    double sum = 0;
    for (size_t i = 0; i < count; ++i) {
        double x, y;
        sample(i, x, y);
        values[i] = axis == 0 ? x : y;
        sum += values[i];
    }
    const double mean = sum / static_cast<double>(count);
    target.resize(count);
    for (size_t i = 0; i < count; ++i)
        target[i] = static_cast<float>((values[i] - mean) * windowWeight(windowKind, i, count));
    return true;
}

bool TResultPosturo::axisSpectrum(std::vector<float>& target, int outputKind, int windowKind,
                                  int axis) const {
    if (!isSpectrumOutput(outputKind)) return false;
    std::vector<float> windowed;
    if (!windowedAxis(axis, windowed, windowKind)) return false;
    return spectrumOfSamples(windowed, outputKind, target);
}

double TResultPosturo::positionFrequency(size_t p) const {
    const size_t n = transformSize(usableSamples());
    if (p == 0 || n == 0) return 0.0;
    return static_cast<double>(p - 1) * static_cast<double>(m_->Rate) / static_cast<double>(n);
}

bool TResultPosturo::spectralSummary(SpectralSummaryRecord& out, SpectralParams params) const {
    const size_t count = usableSamples();
    const double rate = m_->Rate;
    if (count == 0 || !(rate > 0)) return false;
    out = {};
    for (int axis = 0; axis < 2; ++axis) {
        AxisSummary& summary = axis == 0 ? out.x : out.y;
        std::vector<float> spectrum;
        if (axisSpectrum(spectrum, params.output, params.window, axis)) {
            // A peak is a position above its successor and not below its predecessor, scanned from position 1
            // up to the frequency limit (20 × rate positions) or the last position that has a successor.
            const double limit = std::nearbyint(20.0 * rate) - 1.0;
            const size_t last = spectrum.size() >= 2 ? spectrum.size() - 2 : 0;
            const size_t end = limit < 1 ? 0 : std::min(last, static_cast<size_t>(std::min(limit, 1e9)));
            size_t found = 0;
            for (size_t p = 1; p <= end && found < summary.peaks.size(); ++p)
                if (spectrum[p] > spectrum[p + 1] && spectrum[p] >= spectrum[p - 1])
                    summary.peaks[found++] = {static_cast<float>(positionFrequency(p)), spectrum[p]};
        }
        std::vector<float> hamming;
        if (axisSpectrum(hamming, params.output, kHammingWindow, axis)) {
            double inBand = 0, wide = 0;
            for (size_t p = 1; p < hamming.size(); ++p) {
                const double f = positionFrequency(p);
                if (f >= 0.16 && f <= 0.24) inBand += hamming[p];
                if (f >= 0.04 && f <= 0.6) wide += hamming[p];
            }
            summary.ratio = wide != 0 ? static_cast<float>(inBand * 100.0 / wide) : 0.0f;
        }
    }
    return true;
}

} // namespace pelta::engine
