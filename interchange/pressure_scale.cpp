/*
 * Turns a recording's values into the engine's one-byte-per-sensor pressures. gramsPerCm2 gives
 * the factor from the file's unit to g/cm²; toEngineScale finds the peak in g/cm², picks the step,
 * rounds each loaded value to a byte while counting clipped, vanished and low values, and derives
 * the weight from the largest picture total.
 */
#include "pressure_scale.h"

#include <algorithm>
#include <cmath>

namespace pelta::interchange {

double gramsPerCm2(PressureUnit u) {
    constexpr double g = 9.80665; // m/s²
    switch (u) {
    case PressureUnit::KPa:
        return 1000.0 / g / 10.0; // 1 kPa = 1000 N/m² = 0.1 N/cm²
    case PressureUnit::NPerCm2:
        return 1000.0 / g; // 1 N/cm² = 1000/g grams-force per cm²
    case PressureUnit::MPa:
        return 1000.0 * 1000.0 / g / 10.0;
    case PressureUnit::Psi:
        return 6.894757 * 1000.0 / g / 10.0; // 1 psi = 6.894757 kPa
    case PressureUnit::GPerCm2:
        return 1.0;
    case PressureUnit::Raw:
        break;
    }
    return 0.0;
}

EngineScale toEngineScale(const Recording& r, double step, int threshold) {
    EngineScale s;
    const double perUnit = r.unit == PressureUnit::Raw ? 1.0 : gramsPerCm2(r.unit);
    double peak = 0;
    for (float v : r.values)
        if (!isOutside(v)) peak = std::max(peak, static_cast<double>(v) * perUnit);
    // No step given: a peak of 510 g/cm² gives step 2 and is stored as 255; a recording with no
    // load gets step 1.
    s.step = step > 0 ? step : (peak > 0 ? peak / 255.0 : 1.0);
    s.bytes.assign(r.values.size(), 0);
    const size_t n = r.frameSize();
    for (int f = 0; f < r.frames; ++f) {
        int32_t total = 0;
        for (size_t k = f * n; k < (f + 1) * n; ++k) {
            const float v = r.values[k];
            if (isOutside(v) || v <= 0) continue;
            double q = std::nearbyint(static_cast<double>(v) * perUnit / s.step);
            if (q > 255) {
                q = 255;
                ++s.clipped;
            }
            if (q <= 0)
                ++s.lostToZero;
            else if (q <= threshold)
                ++s.atOrBelowThreshold;
            s.bytes[k] = static_cast<uint8_t>(q);
            total += static_cast<int32_t>(q);
        }
        s.maxTotal = std::max(s.maxTotal, total);
    }
    // Example: maxTotal 1000, step 2, pitches 5 × 5 mm give 1000 × 2 × 25 / 10⁵ = 0.5 kg.
    if (r.unit != PressureUnit::Raw) s.weightKg = s.maxTotal * s.step * r.pitchXmm * r.pitchYmm / 1e5;
    return s;
}

} // namespace pelta::interchange
