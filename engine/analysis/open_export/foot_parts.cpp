/*
 * Splits a measurement into the parts its exports describe, and turns each part's raw images into
 * pressures. footParts builds the two candidate parts by the measurement's kind and keeps those
 * that carriesLoad finds loaded. partFrames then reads each part's images, limited to the part's
 * columns, scaling them by pressurePerLevel and timing them by imageRate.
 */
#include "foot_parts.h"

#include "open_export_text.h"

#include <QCoreApplication>

namespace pelta::engine::open_export {

namespace {

// Whether a sensor of the part is above the threshold in one of its images.
bool carriesLoad(const TAcqui& m, const FootPart& part) {
    // A walking foot scans every column. A plate half scans columns [0, half) on the left and
    // [half, 2 × half) on the right, the same ranges partFrames uses.
    const int half = m.Plate.columns / 2;
    const int c0 = !part.plateHalf || part.foot == 1 ? 0 : half;
    const int c1 = !part.plateHalf ? m.Plate.columns : part.foot == 1 ? half : 2 * half;
    for (int k = 0; k < part.images; ++k) {
        const uint8_t* img = m.image(part.firstImage + k);
        // Scanning stops at the first image the measurement cannot supply.
        if (!img) break;
        for (int r = 0; r < m.Plate.rows; ++r) {
            const uint8_t* row = img + static_cast<size_t>(r) * m.Plate.columns;
            for (int c = c0; c < c1; ++c)
                if (row[c] > m.Threshold) return true;
        }
    }
    return false;
}

} // namespace

std::vector<FootPart> footParts(const TAcqui& m, std::vector<FootPart>* unloaded) {
    std::vector<FootPart> all, parts;
    if (m.NbImages < 1 || m.Plate.columns < 1 || m.Plate.rows < 1) return parts;
    if (m.Kind == kDynamic) {
        // Example: 11 images give the left foot images 0 … 4 and the right foot images 5 … 10,
        // with summary images 11 and 12.
        const int h = m.NbImages / 2;
        all.push_back({1, 0, h, m.NbImages, false, OpenExport::tr("Pied gauche")});
        all.push_back({2, h, m.NbImages - h, m.NbImages + 1, false, OpenExport::tr("Pied droit")});
    } else {
        // The summary maximum follows the recorded images; a static measurement is its own maximum.
        const int summary = summaryImageCount(m.Kind) > 0 ? m.NbImages : 0;
        all.push_back({1, 0, m.NbImages, summary, true, OpenExport::tr("Moitié gauche")});
        all.push_back({2, 0, m.NbImages, summary, true, OpenExport::tr("Moitié droite")});
    }
    // Left then right; each part goes to exactly one of the two lists.
    for (FootPart& p : all) {
        if (carriesLoad(m, p))
            parts.push_back(std::move(p));
        else if (unloaded)
            unloaded->push_back(std::move(p));
    }
    return parts;
}

double imageRate(const TAcqui& m) {
    // The negated test also turns a NaN rate into 0.
    if (!(m.Rate > 0)) return 0.0;
    if (m.Kind != kCoupled) return m.Rate;
    // Example: a rate of 100 keeps one sample in 20, which is 5 pictures per second. Below a rate
    // of 10 the divisor is at most 1, and the rate stands.
    const int decimation = static_cast<int>(m.Rate) / 5;
    return decimation > 1 ? m.Rate / decimation : static_cast<double>(m.Rate);
}

double pressurePerLevel(const TAcqui& m) {
    const double area = m.Plate.pitchX * m.Plate.pitchY;
    return area > 0 && m.MaxTotal > 0 ? m.Weight * 1e5 / area / m.MaxTotal : 0.0;
}

indices::FootFrames partFrames(const TAcqui& m, const FootPart& part) {
    indices::FootFrames f;
    f.columns = m.Plate.columns;
    f.rows = m.Plate.rows;
    f.pitchXmm = m.Plate.pitchX;
    f.pitchYmm = m.Plate.pitchY;
    f.secondsPerFrame = imageRate(m) > 0 ? 1.0 / imageRate(m) : 1.0;
    const double perLevel = pressurePerLevel(m);
    const int half = m.Plate.columns / 2;
    const int c0 = !part.plateHalf || part.foot == 1 ? 0 : half;
    const int c1 = !part.plateHalf ? m.Plate.columns : part.foot == 1 ? half : 2 * half;
    const size_t n = static_cast<size_t>(f.columns) * static_cast<size_t>(f.rows);
    // Sized for every image; the resize below drops the frames left unread when an image is
    // missing.
    f.pressure.assign(n * static_cast<size_t>(std::max(part.images, 0)), 0.0);
    for (int k = 0; k < part.images; ++k) {
        const uint8_t* img = m.image(part.firstImage + k);
        if (!img) break;
        double* out = f.pressure.data() + static_cast<size_t>(k) * n;
        for (int r = 0; r < f.rows; ++r)
            for (int c = c0; c < c1; ++c) {
                const size_t i = static_cast<size_t>(r) * f.columns + c;
                if (img[i] > m.Threshold) out[i] = img[i] * perLevel;
            }
        ++f.frames;
    }
    f.pressure.resize(n * static_cast<size_t>(f.frames));
    return f;
}

} // namespace pelta::engine::open_export
