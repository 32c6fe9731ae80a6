/*
 * Turns one foot's half of a dynamic recording into pressure pictures and derives gait indices
 * from them. dynamicFoot builds the FootFrames that zoneIndices, forceCurve, footprint and
 * centreOfPressureExcursion read. forceCurve feeds firstPeakLoadingRate, and footprint feeds
 * archIndex through footRegions. The functions share no state: each takes its inputs as arguments
 * and returns a result whose valid flag, where it has one, is false when the data do not allow the
 * index. The local Vec and dot carry the geometry of the footprint and of the centre-of-pressure
 * line.
 */
#include "foot_indices.h"

#include <algorithm>
#include <cmath>
#include <deque>

namespace pelta::engine::indices {

namespace {
// One gram-force in newtons, so Σ pressure (g/cm²) × cell area (cm²), a mass in g, becomes a force
// in N.
constexpr double kNewtonsPerGram = 9.80665e-3;

struct Vec {
    double x = 0, y = 0;
};
double dot(Vec a, Vec b) {
    return a.x * b.x + a.y * b.y;
}
} // namespace

FootFrames dynamicFoot(const TAcqui& m, int foot) {
    FootFrames f;
    // Without a positive MaxTotal, two images and a positive rate, perByte or secondsPerFrame
    // would divide by zero; the result then has 0 frames and no pressures.
    if (m.MaxTotal <= 0 || m.NbImages < 2 || m.Rate <= 0) return f;
    const int h = m.NbImages / 2;
    // For N = 9 images, h = 4: foot 1 reads images 0 … 3 and foot 2 reads images 4 … 8, so an odd
    // image goes to foot 2. Any foot other than 1 is read as foot 2.
    const int first = foot == 1 ? 0 : h, last = foot == 1 ? h : m.NbImages;
    f.columns = m.Plate.columns;
    f.rows = m.Plate.rows;
    f.pitchXmm = m.Plate.pitchX;
    f.pitchYmm = m.Plate.pitchY;
    f.secondsPerFrame = 1.0 / m.Rate;
    // The engine's pressure: byte × Weight × 10⁵ / (pitchX × pitchY) / MaxTotal g/cm².
    const double perByte = m.Weight * 1e5 / (f.pitchXmm * f.pitchYmm) / m.MaxTotal;
    const size_t n = static_cast<size_t>(f.columns) * static_cast<size_t>(f.rows);
    f.pressure.reserve(static_cast<size_t>(last - first) * n);
    for (int k = first; k < last; ++k) {
        const uint8_t* img = m.image(k);
        // Reading stops at the first missing image, and frames counts only the images copied, so
        // pressure always holds frames × n values for frame() to index.
        if (!img) break;
        // Bytes at or below Threshold become 0, so "loaded" in every later function means above
        // the threshold.
        for (size_t c = 0; c < n; ++c)
            f.pressure.push_back(img[c] > m.Threshold ? img[c] * perByte : 0.0);
        ++f.frames;
    }
    return f;
}

std::vector<ZoneIndices> zoneIndices(const FootFrames& f, const std::vector<Zone>& zones) {
    std::vector<Zone> all = zones;
    // The whole foot is appended as a zone with an empty mask, so it always comes last in the
    // result.
    all.push_back(Zone{QStringLiteral("foot"), {}});
    const size_t n = static_cast<size_t>(f.columns) * static_cast<size_t>(f.rows);
    const double dt = f.secondsPerFrame, area = f.cellAreaCm2();
    std::vector<ZoneIndices> out(all.size());
    std::vector<size_t> cells;
    for (size_t z = 0; z < all.size(); ++z) {
        const std::vector<bool>& mask = all[z].cells;
        cells.clear();
        // A mask whose size is not rows × columns, the empty one included, selects every cell.
        for (size_t c = 0; c < n; ++c)
            if (mask.size() != n || mask[c]) cells.push_back(c);
        int firstLoaded = -1, lastLoaded = -1;
        ZoneIndices& r = out[z];
        for (int k = 0; k < f.frames; ++k) {
            const double* p = f.frame(k);
            double peak = 0, sum = 0;
            for (size_t c : cells) {
                peak = std::max(peak, p[c]);
                sum += p[c];
            }
            // Rectangle rule: zone peaks of 100, 200 and 100 g/cm² at dt = 0.01 s give 4 g/cm²·s.
            r.pressureTimeIntegral += peak * dt;
            r.forceTimeIntegral += sum * area * kNewtonsPerGram * dt;
            // A picture counts as loaded when any cell of the zone is above the threshold;
            // unloaded pictures between the first and last loaded ones still fall inside the
            // contact time.
            if (sum > 0) {
                if (firstLoaded < 0) firstLoaded = k;
                lastLoaded = k;
            }
        }
        // Loaded pictures 3 … 7 at dt = 0.01 s give 5 pictures, so 0.05 s, starting at 0.03 s. A
        // zone that is never loaded gets contact time 0 and first contact −1.
        r.contactTime = firstLoaded < 0 ? 0 : (lastLoaded - firstLoaded + 1) * dt;
        r.firstContact = firstLoaded < 0 ? -1 : firstLoaded * dt;
    }
    return out;
}

// Each value is the same force per picture that zoneIndices integrates for the whole foot.
std::vector<double> forceCurve(const FootFrames& f) {
    const size_t n = static_cast<size_t>(f.columns) * static_cast<size_t>(f.rows);
    std::vector<double> out(static_cast<size_t>(f.frames));
    for (int k = 0; k < f.frames; ++k) {
        double sum = 0;
        for (size_t c = 0; c < n; ++c)
            sum += f.frame(k)[c];
        out[static_cast<size_t>(k)] = sum * f.cellAreaCm2() * kNewtonsPerGram;
    }
    return out;
}

LoadingRate firstPeakLoadingRate(const std::vector<double>& F, double dt) {
    LoadingRate r;
    // The check !(dt > 0) also rejects a NaN interval. A curve that is never above 0 has no peak.
    if (F.size() < 2 || !(dt > 0)) return r;
    const double highest = *std::max_element(F.begin(), F.end());
    if (!(highest > 0)) return r;
    size_t peak = F.size();
    for (size_t k = 0; k < F.size(); ++k) {
        // The ends count as rising or falling on their open side. Rising uses ≥ and falling uses
        // >, so on a flat top the last sample is taken. Example: with F = 0, 40, 100, 80, 90, 70
        // and highest 100, sample 2 is the first one that rises, falls and reaches 50.
        const bool rising = k == 0 || F[k] >= F[k - 1];
        const bool falling = k + 1 == F.size() || F[k] > F[k + 1];
        if (rising && falling && F[k] >= 0.5 * highest) {
            peak = k;
            break;
        }
    }
    if (peak == F.size()) return r;
    // Time (in pictures) at which the rising side first reaches `level`, interpolated.
    const auto crossing = [&](double level) {
        // Returns the first sample at or above the level, interpolated from the one before it.
        // With level 20, F[1] = 10 and F[2] = 30, the result is 1 + 10 / 20 = 1.5 pictures. F[k −
        // 1] < level ≤ F[k] keeps the divisor positive, and a curve that already starts at the
        // level gives 0.
        for (size_t k = 0; k <= peak; ++k) {
            if (F[k] < level) continue;
            if (k == 0) return 0.0;
            return static_cast<double>(k - 1) + (level - F[k - 1]) / (F[k] - F[k - 1]);
        }
        return static_cast<double>(peak);
    };
    const double t20 = crossing(0.2 * F[peak]), t80 = crossing(0.8 * F[peak]);
    // When the curve starts at or above 80 % of the peak, both crossings are 0 and no rate can be
    // formed.
    if (!(t80 > t20)) return r;
    r.valid = true;
    r.peakFrame = static_cast<int>(peak);
    r.peakForce = F[peak];
    // The 20 → 80 % rise is 0.6 × peak. Example: peak 1000 N, t20 = 1.5 and t80 = 4.5 pictures at
    // dt = 0.005 s give 600 / 0.015 = 40000 N/s.
    r.rate = 0.6 * F[peak] / ((t80 - t20) * dt);
    return r;
}

std::vector<bool> footprint(const FootFrames& f) {
    const size_t n = static_cast<size_t>(f.columns) * static_cast<size_t>(f.rows);
    std::vector<bool> print(n, false);
    for (int k = 0; k < f.frames; ++k)
        for (size_t c = 0; c < n; ++c)
            if (f.frame(k)[c] > 0) print[c] = true;
    return print;
}

FootRegions footRegions(const std::vector<bool>& print, int columns, int rows, double px, double py) {
    FootRegions a;
    const size_t n = static_cast<size_t>(columns) * static_cast<size_t>(rows);
    // A print whose size is not columns × rows, or an empty grid, gives an invalid result with an
    // empty region list.
    if (print.size() != n || n == 0) return a;
    a.region.assign(n, -1);
    // Connected regions (8-neighbourhood); the largest is the foot without its toes.
    std::vector<int> label(n, -1);
    std::vector<int> sizes;
    for (size_t s = 0; s < n; ++s) {
        if (!print[s] || label[s] >= 0) continue;
        const int id = static_cast<int>(sizes.size());
        sizes.push_back(0);
        // Breadth-first flood fill over the 8 neighbours. A cell is labelled when it is queued, so
        // it enters the queue once, and sizes.back() counts the region being filled.
        std::deque<size_t> queue{s};
        label[s] = id;
        while (!queue.empty()) {
            const size_t c = queue.front();
            queue.pop_front();
            ++sizes.back();
            const int x = static_cast<int>(c % columns), y = static_cast<int>(c / columns);
            for (int dy = -1; dy <= 1; ++dy)
                for (int dx = -1; dx <= 1; ++dx) {
                    const int nx = x + dx, ny = y + dy;
                    if (nx < 0 || ny < 0 || nx >= columns || ny >= rows) continue;
                    const size_t k = static_cast<size_t>(ny) * columns + nx;
                    if (print[k] && label[k] < 0) {
                        label[k] = id;
                        queue.push_back(k);
                    }
                }
        }
    }
    if (sizes.empty()) return a;
    // On equal sizes, max_element keeps the first region, which is the one whose first cell comes
    // earliest in row-major order.
    const int main = static_cast<int>(std::max_element(sizes.begin(), sizes.end()) - sizes.begin());
    std::vector<Vec> cells;
    std::vector<size_t> cellIndex;
    Vec mean;
    for (size_t c = 0; c < n; ++c) {
        if (label[c] < 0) continue;
        // Every loaded region other than the largest is marked as toes, wherever it lies.
        if (label[c] != main) {
            ++a.toeCells;
            a.region[c] = FootRegions::kToes;
            continue;
        }
        // Cell centres in plate millimetres, so unequal pitches weigh the two directions
        // correctly.
        const Vec p{(static_cast<double>(c % columns) + 0.5) * px,
                    (static_cast<double>(c / columns) + 0.5) * py};
        cells.push_back(p);
        cellIndex.push_back(c);
        mean.x += p.x;
        mean.y += p.y;
    }
    mean.x /= cells.size();
    mean.y /= cells.size();
    double sxx = 0, syy = 0, sxy = 0;
    for (const Vec& p : cells) {
        sxx += (p.x - mean.x) * (p.x - mean.x);
        syy += (p.y - mean.y) * (p.y - mean.y);
        sxy += (p.x - mean.x) * (p.y - mean.y);
    }
    // Direction of the larger spread: angle ½ atan2(2 sxy, sxx − syy) from the x axis.
    const double angle = 0.5 * std::atan2(2 * sxy, sxx - syy);
    // The angle lies in −π/2 … π/2, so cos is never negative and the axis runs towards larger x,
    // or along y when the spread is vertical.
    const Vec u{std::cos(angle), std::sin(angle)};
    a.axisX = u.x;
    a.axisY = u.y;
    // Half of a cell's extent projected on the axis, so lo and hi reach the cell edges. With u =
    // (1, 0) and px = 5 mm, half is 2.5 mm.
    const double half = 0.5 * (std::abs(u.x) * px + std::abs(u.y) * py);
    double lo = 1e300, hi = -1e300;
    for (const Vec& p : cells) {
        const double s = dot({p.x - mean.x, p.y - mean.y}, u);
        lo = std::min(lo, s - half);
        hi = std::max(hi, s + half);
    }
    // The cell area is px × py mm², divided by 100 to give cm².
    const double third = (hi - lo) / 3.0, cell = px * py / 100.0;
    for (size_t i = 0; i < cells.size(); ++i) {
        const Vec& p = cells[i];
        const double s = dot({p.x - mean.x, p.y - mean.y}, u);
        // With lo = 0, hi = 30 mm and third = 10, a centre at s = 15 falls in third 1. The clamp
        // keeps values at the ends, including rounding at hi, inside 0 … 2.
        const int k = std::clamp(static_cast<int>((s - lo) / third), 0, 2);
        a.areas[k] += cell;
        a.region[cellIndex[i]] = static_cast<int8_t>(k);
    }
    a.valid = a.areas[0] + a.areas[1] + a.areas[2] > 0;
    return a;
}

ArchIndex archIndex(const std::vector<bool>& print, int columns, int rows, double px, double py) {
    ArchIndex a;
    const FootRegions regions = footRegions(print, columns, rows, px, py);
    if (!regions.valid) return a;
    std::copy(std::begin(regions.areas), std::end(regions.areas), std::begin(a.areas));
    a.toeCells = regions.toeCells;
    const double total = a.areas[0] + a.areas[1] + a.areas[2];
    a.valid = total > 0;
    // Example: thirds of 30, 20 and 50 cm² give 20 / 100 = 0.2.
    a.value = a.valid ? a.areas[1] / total : 0;
    return a;
}

// Each centre of pressure is the pressure-weighted mean of the cell centres of one picture.
// Pictures without load add no point.
CentreOfPressureExcursion centreOfPressureExcursion(const FootFrames& f) {
    CentreOfPressureExcursion e;
    std::vector<Vec> cop;
    const size_t n = static_cast<size_t>(f.columns) * static_cast<size_t>(f.rows);
    for (int k = 0; k < f.frames; ++k) {
        double sum = 0, sx = 0, sy = 0;
        for (size_t c = 0; c < n; ++c) {
            const double p = f.frame(k)[c];
            sum += p;
            sx += p * (static_cast<double>(c % f.columns) + 0.5) * f.pitchXmm;
            sy += p * (static_cast<double>(c / f.columns) + 0.5) * f.pitchYmm;
        }
        if (sum > 0) cop.push_back({sx / sum, sy / sum});
    }
    if (cop.size() < 3) return e;
    const Vec p0 = cop.front();
    Vec u{cop.back().x - p0.x, cop.back().y - p0.y};
    const double len = std::hypot(u.x, u.y);
    // The first and last centres coincide, so there is no direction for the construction line.
    if (!(len > 0)) return e;
    u = {u.x / len, u.y / len};
    const Vec across{u.y, -u.x}; // towards larger columns when the line runs down the rows
    // The normal is turned to have a positive x part (or a positive y part when x is 0), so the
    // sign of the excursion does not depend on which way the trajectory runs.
    const Vec normal = across.x < 0 || (across.x == 0 && across.y < 0) ? Vec{-across.x, -across.y} : across;
    const double halfAlong = 0.5 * (std::abs(u.x) * f.pitchXmm + std::abs(u.y) * f.pitchYmm);
    const double halfAcross = 0.5 * (std::abs(normal.x) * f.pitchXmm + std::abs(normal.y) * f.pitchYmm);
    const std::vector<bool> print = footprint(f);
    // The footprint's extent along the line, measured from the first centre and widened by half a
    // cell at both ends.
    double lo = 1e300, hi = -1e300;
    for (size_t c = 0; c < n; ++c) {
        if (!print[c]) continue;
        const Vec p{(static_cast<double>(c % f.columns) + 0.5) * f.pitchXmm,
                    (static_cast<double>(c / f.columns) + 0.5) * f.pitchYmm};
        const double s = dot({p.x - p0.x, p.y - p0.y}, u);
        lo = std::min(lo, s - halfAlong);
        hi = std::max(hi, s + halfAlong);
    }
    // The level lies two thirds of the way from the low end, the end where the first centre lies
    // relative to the last. With lo = −10 and hi = 200 mm, it is 130 mm.
    const double level = lo + 2.0 * (hi - lo) / 3.0;
    // Width: the cells the distal-third line crosses.
    double vlo = 1e300, vhi = -1e300;
    for (size_t c = 0; c < n; ++c) {
        if (!print[c]) continue;
        const Vec p{(static_cast<double>(c % f.columns) + 0.5) * f.pitchXmm,
                    (static_cast<double>(c / f.columns) + 0.5) * f.pitchYmm};
        const Vec d{p.x - p0.x, p.y - p0.y};
        // Only cells whose extent along the line covers the level give the width.
        if (std::abs(dot(d, u) - level) > halfAlong) continue;
        vlo = std::min(vlo, dot(d, normal) - halfAcross);
        vhi = std::max(vhi, dot(d, normal) + halfAcross);
    }
    if (!(vhi > vlo)) return e;
    // Only the first segment that crosses the level going forward counts. Backward segments, and
    // segments flat along the line (which would divide by zero), are skipped. Example: sa = 120
    // and sb = 140 at level 130 give t = 0.5; distances of 4 and 8 mm give 6 mm, and with a width
    // of 60 mm the index is 10 %.
    for (size_t k = 0; k + 1 < cop.size(); ++k) {
        const Vec a{cop[k].x - p0.x, cop[k].y - p0.y}, b{cop[k + 1].x - p0.x, cop[k + 1].y - p0.y};
        const double sa = dot(a, u), sb = dot(b, u);
        if (!(sa <= level && sb >= level) || sa == sb) continue;
        const double t = (level - sa) / (sb - sa);
        e.excursionMm = dot(a, normal) + t * (dot(b, normal) - dot(a, normal));
        e.widthMm = vhi - vlo;
        e.index = std::abs(e.excursionMm) / e.widthMm * 100.0;
        e.valid = true;
        return e;
    }
    // The trajectory never passes the level going forward, so the result stays invalid.
    return e;
}

} // namespace pelta::engine::indices
