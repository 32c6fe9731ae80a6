/*
 * Derives the figures an export reports for each loaded part of a measurement. footZones splits
 * the part's footprint regions into rearfoot, midfoot, forefoot and toes, deciding which end third
 * is the rear. measurementIndices then makes one pass over the frames for each zone's peak force,
 * contact area and peak pressure. It adds the zone indices, the arch index, and for walking feet
 * the loading rate and excursion; a coupled measurement also gets the sway and confidence ellipse.
 * indicesText flattens all this into key=value lines.
 */
#include "measurement_indices.h"

#include <stabilometry/result_posturo.h>

#include "open_export_text.h"

#include <QCoreApplication>

#include <algorithm>
#include <cmath>

namespace pelta::engine::open_export {

namespace {
// Converts a load in grams to newtons: g × 9.80665 / 1000.
constexpr double kNewtonsPerGram = 9.80665e-3;

struct Point {
    double x = 0, y = 0;
};

// Pressure-weighted mean of the column and row indices, in cells, over the first frame with any
// pressure; found is false when every frame is empty.
Point firstCentreOfPressure(const indices::FootFrames& f, bool& found) {
    const size_t n = static_cast<size_t>(f.columns) * static_cast<size_t>(f.rows);
    for (int k = 0; k < f.frames; ++k) {
        double sum = 0, sx = 0, sy = 0;
        for (size_t c = 0; c < n; ++c) {
            const double p = f.frame(k)[c];
            sum += p;
            sx += p * static_cast<double>(c % f.columns);
            sy += p * static_cast<double>(c / f.columns);
        }
        if (sum > 0) {
            found = true;
            return {sx / sum, sy / sum};
        }
    }
    found = false;
    return {};
}

QString number(double v) {
    // Up to 10 significant digits, switching to exponent notation for very large or very small
    // values.
    return QString::number(v, 'g', 10);
}
} // namespace

QString zoneName(int zone) {
    switch (zone) {
    case kRearfoot:
        return OpenExport::tr("Arrière-pied");
    case kMidfoot:
        return OpenExport::tr("Médio-pied");
    case kForefoot:
        return OpenExport::tr("Avant-pied");
    case kToes:
        return OpenExport::tr("Orteils");
    default:
        // Any other value names the whole foot.
        return OpenExport::tr("Pied entier");
    }
}

std::vector<indices::Zone> footZones(const indices::FootFrames& f) {
    const size_t n = static_cast<size_t>(f.columns) * static_cast<size_t>(f.rows);
    const std::vector<bool> print = indices::footprint(f);
    const indices::FootRegions regions =
        indices::footRegions(print, f.columns, f.rows, f.pitchXmm, f.pitchYmm);
    std::vector<indices::Zone> zones(4);
    for (int z = 0; z < 4; ++z) {
        zones[size_t(z)].name = zoneName(z);
        zones[size_t(z)].cells.assign(n, false);
    }
    // Without valid regions, the four zones come back named but empty.
    if (!regions.valid) return zones;
    // Centres (in cells) of the two end thirds, of the toes and the highest pressure of each end third.
    Point centre[4];
    double count[4] = {0, 0, 0, 0}, peak[3] = {0, 0, 0};
    for (size_t c = 0; c < n; ++c) {
        // Regions 0 … 2 are the thirds and 3 is the toes; a negative region lies outside the
        // footprint. Only the thirds feed the peaks.
        const int r = regions.region[c];
        if (r < 0) continue;
        centre[r].x += static_cast<double>(c % f.columns);
        centre[r].y += static_cast<double>(c / f.columns);
        ++count[r];
        if (r < 3)
            for (int k = 0; k < f.frames; ++k)
                peak[r] = std::max(peak[r], f.frame(k)[c]);
    }
    for (int r = 0; r < 4; ++r)
        if (count[r] > 0) centre[r] = {centre[r].x / count[r], centre[r].y / count[r]};
    const auto distance = [](Point a, Point b) { return std::hypot(a.x - b.x, a.y - b.y); };
    // Is third 0 the rearfoot?
    bool lowIsRear = peak[0] >= peak[2];
    bool found = false;
    const Point first = firstCentreOfPressure(f, found);
    // With several frames, the third nearer the first centre of pressure is taken as the rear.
    // Failing that, when toes were found, the rear is the third farther from the toes.
    if (f.frames > 1 && found && count[0] > 0 && count[2] > 0)
        lowIsRear = distance(first, centre[0]) <= distance(first, centre[2]);
    else if (count[3] > 0 && count[0] > 0 && count[2] > 0)
        lowIsRear = distance(centre[3], centre[0]) >= distance(centre[3], centre[2]);
    for (size_t c = 0; c < n; ++c) {
        const int r = regions.region[c];
        if (r < 0) continue;
        // Toes stay toes. The thirds map straight when third 0 is the rear and reversed otherwise,
        // e.g. region 0 → zone 2.
        const int zone = r == indices::FootRegions::kToes ? kToes : lowIsRear ? r : 2 - r;
        zones[size_t(zone)].cells[c] = true;
    }
    return zones;
}

MeasurementIndices measurementIndices(const TAcqui& m) {
    MeasurementIndices out;
    for (const FootPart& part : footParts(m)) {
        PartIndices p;
        p.part = part;
        const indices::FootFrames f = partFrames(m, part);
        const std::vector<indices::Zone> zones = footZones(f);
        const std::vector<indices::ZoneIndices> figures = indices::zoneIndices(f, zones);
        const size_t n = static_cast<size_t>(f.columns) * static_cast<size_t>(f.rows);
        const double area = f.cellAreaCm2();
        // One pass over the pictures: each cell's zone (the zones do not overlap), its highest pressure,
        // and each zone's load per picture.
        std::vector<int8_t> zoneOf(n, -1);
        for (size_t z = 0; z < zones.size(); ++z)
            for (size_t c = 0; c < n; ++c)
                if (zones[z].cells[c]) zoneOf[c] = static_cast<int8_t>(z);
        std::vector<double> cellPeak(n, 0.0);
        p.zones.assign(figures.size(), ZoneFigures{});
        for (int k = 0; k < f.frames; ++k) {
            const double* frame = f.frame(k);
            double sums[kZoneCount] = {0, 0, 0, 0, 0};
            for (size_t c = 0; c < n; ++c) {
                const double v = frame[c];
                if (v <= 0) continue;
                cellPeak[c] = std::max(cellPeak[c], v);
                sums[kWholeFoot] += v;
                if (zoneOf[c] >= 0) sums[zoneOf[c]] += v;
            }
            for (int z = 0; z < kZoneCount; ++z)
                p.zones[size_t(z)].peakForce =
                    std::max(p.zones[size_t(z)].peakForce, sums[z] * area * kNewtonsPerGram);
        }
        // A cell loaded in any frame adds its area once to its zone and once to the whole foot,
        // and its own peak to their peak pressures.
        for (size_t c = 0; c < n; ++c) {
            if (!(cellPeak[c] > 0)) continue;
            for (const int z : {static_cast<int>(zoneOf[c]), static_cast<int>(kWholeFoot)}) {
                if (z < 0) continue;
                p.zones[size_t(z)].contactAreaCm2 += area;
                p.zones[size_t(z)].peakPressure = std::max(p.zones[size_t(z)].peakPressure, cellPeak[c]);
            }
        }
        for (size_t z = 0; z < figures.size(); ++z)
            p.zones[z].indices = figures[z];
        // Loading rate and excursion are not computed for plate halves.
        if (!part.plateHalf) {
            p.loadingRate = indices::firstPeakLoadingRate(indices::forceCurve(f), f.secondsPerFrame);
            p.excursion = indices::centreOfPressureExcursion(f);
        }
        p.arch = indices::archIndex(indices::footprint(f), f.columns, f.rows, f.pitchXmm, f.pitchYmm);
        out.parts.push_back(std::move(p));
    }
    if (m.Kind == kCoupled && !m.CoupledData.empty()) {
        // The samples the stabilometry's exports read (the platform's origin left where it is).
        TResultPosturo posturo(m);
        posturo.SampleCount = TResultPosturo::coupledSampleCount(m);
        out.sway = indices::postureIndices(posturo);
        ForceStatisticsRecord stats{};
        // posture is set only when the sway is valid and the force statistics succeed; otherwise
        // the confidence fields keep their initial values.
        if (out.sway.valid && posturo.forceStatistics(stats)) {
            out.posture = true;
            out.confidenceSemiAxisA = stats[kForceSemiAxisA];
            out.confidenceSemiAxisB = stats[kForceSemiAxisB];
            out.confidenceArea = stats[kForceEllipse];
        }
    }
    return out;
}

QString indicesText(const MeasurementIndices& i, double pressureFactor) {
    QString text;
    const auto line = [&](const QString& key, double value) {
        text += key + QLatin1Char('=') + number(value) + QLatin1Char('\n');
    };
    for (const PartIndices& p : i.parts) {
        // Foot 1 gives the "left." prefix and any other foot "right.", plate halves included.
        const QString foot = p.part.foot == 1 ? QStringLiteral("left.") : QStringLiteral("right.");
        // The last entry of the part's zones is read as the whole foot.
        const ZoneFigures& whole = p.zones.back();
        // Only the pressure-time integrals are scaled by pressureFactor; the other values go out
        // as computed.
        line(foot + QStringLiteral("PressureTimeIntegral"),
             whole.indices.pressureTimeIntegral * pressureFactor);
        line(foot + QStringLiteral("ForceTimeIntegral"), whole.indices.forceTimeIntegral);
        line(foot + QStringLiteral("ContactTime"), whole.indices.contactTime);
        // The zones that carry a load at some picture (a footprint without toes has no toes' zone).
        static const char* const kZoneKeys[] = {"Rearfoot.", "Midfoot.", "Forefoot.", "Toes."};
        for (int z = 0; z < kWholeFoot && static_cast<size_t>(z) < p.zones.size(); ++z) {
            const ZoneFigures& zone = p.zones[static_cast<size_t>(z)];
            // A zone never loaded has no contact area and writes no lines.
            if (!(zone.contactAreaCm2 > 0)) continue;
            const QString prefix = foot + QLatin1String(kZoneKeys[z]);
            line(prefix + QStringLiteral("PressureTimeIntegral"),
                 zone.indices.pressureTimeIntegral * pressureFactor);
            line(prefix + QStringLiteral("ForceTimeIntegral"), zone.indices.forceTimeIntegral);
            line(prefix + QStringLiteral("ContactTime"), zone.indices.contactTime);
        }
        // Each optional group is written only when its computation was valid, and the sway lines
        // only when posture was set.
        if (p.loadingRate.valid) {
            line(foot + QStringLiteral("LoadingRate"), p.loadingRate.rate);
            line(foot + QStringLiteral("FirstPeakForce"), p.loadingRate.peakForce);
        }
        if (p.arch.valid) line(foot + QStringLiteral("ArchIndex"), p.arch.value);
        if (p.excursion.valid) {
            line(foot + QStringLiteral("ExcursionIndex"), p.excursion.index);
            line(foot + QStringLiteral("Excursion"), p.excursion.excursionMm);
            line(foot + QStringLiteral("ExcursionWidth"), p.excursion.widthMm);
        }
    }
    if (i.posture) {
        line(QStringLiteral("sway.MeanFrequency"), i.sway.meanFrequencyHz);
        line(QStringLiteral("sway.MeanDistance"), i.sway.meanDistanceMm);
        line(QStringLiteral("sway.PredictionA"), i.sway.prediction.semiAxisA);
        line(QStringLiteral("sway.PredictionB"), i.sway.prediction.semiAxisB);
        line(QStringLiteral("sway.PredictionArea"), i.sway.prediction.area);
        line(QStringLiteral("sway.ConfidenceA"), i.confidenceSemiAxisA);
        line(QStringLiteral("sway.ConfidenceB"), i.confidenceSemiAxisB);
        line(QStringLiteral("sway.ConfidenceArea"), i.confidenceArea);
    }
    return text;
}

} // namespace pelta::engine::open_export
