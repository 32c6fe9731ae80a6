/*
 * Answers the main program's per-image queries on a loaded measurement: stored or half-plate
 * results, a split distribution, a rectangle's results over one foot's images, and the pressure
 * under a drawn point. Each returns 1 on success or a negative code. imageSelection maps a
 * caller's 1-based number and foot onto the stored image, so the values, distribution and point
 * queries read the same picture.
 */
#include "result_queries.h"

#include <plate/plate.h>

#include <algorithm>
#include <cmath>

namespace pelta::engine {

// On a dynamic measurement the first half of the images is the left foot and the second the right,
// followed by two maximum images. With 200 images, image 30 with foot 2 selects 130, and image 150
// selects 201 for foot 1 or 202 otherwise.
int imageSelection(const TAcqui& m, int image, int foot) {
    if (m.Kind != kDynamic) return image;
    const int h = m.NbImages / 2;
    if (image > h) return foot == 1 ? m.NbImages + 1 : m.NbImages + 2;
    if (foot == 2) return image + h;
    return image;
}

namespace {
bool validFoot(int foot) {
    return foot >= 0 && foot <= 2;
}
// 1-based access to the stored results; out of range gives null.
const ResultFields* entry(const TAcqui& m, int image) {
    if (image < 1 || static_cast<size_t>(image) > m.Results.size()) return nullptr;
    return &m.Results[static_cast<size_t>(image - 1)];
}
} // namespace

int resultValues(const TAcqui& m, int image, int foot, UnitFactors units, ValuesRecord& out) {
    out = {};
    if (!validFoot(foot) || !m.checkImageNumber(image, QStringLiteral("PBResult"))) return -5;
    const double maxTotal = m.MaxTotal > 0 ? m.MaxTotal : 1;
    // The stored entry's mean is already relative to MaxTotal. A plate half is recomputed below,
    // and its mean is divided here.
    if (m.Kind == kDynamic || foot == 0) {
        const ResultFields* e = entry(m, imageSelection(m, image, foot));
        if (!e) return -5;
        if (!e->Valid) return -2;
        out.surface = static_cast<float>(e->Surface * static_cast<double>(units.surface));
        out.pmax = static_cast<float>(e->PeakValue * static_cast<double>(e->PressureFactor) / maxTotal *
                                      units.pressure);
        out.pmoy = static_cast<float>(e->PMoy * units.pressure);
        return 1;
    }
    TResults half(m);
    if (foot == 1)
        half.computeLeftHalf(image - 1);
    else
        half.computeRightHalf(image - 1);
    if (!half.Valid) return -2;
    out.surface = static_cast<float>(half.Surface * static_cast<double>(units.surface));
    out.pmax = static_cast<float>(half.PeakValue * static_cast<double>(half.PressureFactor) / maxTotal *
                                  units.pressure);
    out.pmoy = static_cast<float>(half.PMoy / maxTotal * units.pressure);
    return 1;
}

int resultDistribution(const TAcqui& m, int image, int foot, double splitFraction, UnitFactors units,
                       Distribution& first, Distribution& second) {
    first = {};
    second = {};
    if (!validFoot(foot) || std::isnan(splitFraction) ||
        !m.checkImageNumber(image, QStringLiteral("PBResultDet")))
        return -5;
    image = imageSelection(m, image, foot);
    if (!m.image(image - 1)) return -5;
    const int C = m.Plate.columns, R = m.Plate.rows;
    int split = R / 2;
    if (splitFraction >= 0) {
        // Rounds to nearest with ties to even under the default rounding mode: 30 rows × 0.25 =
        // 7.5 gives row 8. The result is then kept within 0..R.
        const double s = std::nearbyint(R * splitFraction); // halves to even
        split = static_cast<int>(std::clamp(s, 0.0, static_cast<double>(R)));
    }
    TResults r(m);
    r.setSurfaceUnitFactor(units.surface);
    r.splitDistribution(image - 1, foot, m.Weight, C, R, split, first, second);
    return 1;
}

std::vector<ValuesRecord> resultZone(const TAcqui& m, int foot, SensorRect rect, UnitFactors units) {
    std::vector<ValuesRecord> out;
    const int h = m.NbImages / 2;
    const int from = foot == 1 ? 0 : h;
    const int to = foot == 1 ? h : m.NbImages;
    const double maxTotal = m.MaxTotal > 0 ? m.MaxTotal : 1;
    TResults r(m);
    // Every image of the foot gives a record, loaded or not, with the surface left unscaled.
    for (int k = from; k < to; ++k) {
        r.computeRegion(k, rect);
        out.push_back({static_cast<float>(r.Surface), static_cast<float>(r.PMax / maxTotal * units.pressure),
                       static_cast<float>(r.PMoy / maxTotal * units.pressure)});
    }
    return out;
}

float valueAt(const TAcqui& m, int image, int foot, int x, int y, DrawArea area, UnitFactors units) {
    if (!validFoot(foot) || !m.checkImageNumber(image, QStringLiteral("PBGetValue"))) return -5.0f;
    image = imageSelection(m, image, foot);
    const uint8_t* img = m.image(image - 1);
    const ResultFields* e = entry(m, image);
    if (!img || !e) return -5.0f;
    const int C = m.Plate.columns, R = m.Plate.rows;
    if (C == 0 || R == 0) return -1.0f;
    const double cw = static_cast<double>(area.right - area.left) / C;
    const double ch = static_cast<double>(area.bottom - area.top) / R;
    if (cw <= 0 || ch <= 0) return -1.0f;
    // Subtracting half a cell before rounding picks the nearest cell. An area 300 px wide over 30
    // columns gives a cell width of 10, and x = 47 gives (47 − 5) / 10 = 4.2, column 4. Points
    // left of or above the area clamp to the first cell.
    const double xs = std::max(0.0, x - std::nearbyint(cw * 0.5));
    const double ys = std::max(0.0, y - std::nearbyint(ch * 0.5));
    const double col = std::nearbyint(xs / cw), row = std::nearbyint(ys / ch);
    // Points beyond the drawn plate read nothing.
    if (col >= C || row >= R) return -1.0f;
    const uint8_t v = img[static_cast<size_t>(row) * C + static_cast<size_t>(col)];
    if (v <= m.Threshold) return 0.0f;
    // Without a positive MaxTotal a loaded cell cannot be scaled, so it reads 0.
    if (m.MaxTotal <= 0) return 0.0f;
    return static_cast<float>(static_cast<double>(e->PressureFactor) * v / m.MaxTotal * units.pressure);
}

} // namespace pelta::engine
