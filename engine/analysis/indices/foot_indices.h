// Published indices of a foot's pressure recording: pressure–time and force–time integrals and contact time
// per zone, the loading rate of the first force peak, the arch index and the centre-of-pressure excursion
// index.  Computations only; every function returns its numbers and reports nothing.
#pragma once
#include <record/acqui.h>

#include <QString>
#include <vector>

namespace pelta::engine::indices {

// One foot's contact as pressures in g/cm² (0 where a sensor carries nothing), picture after picture.
struct FootFrames {
    int columns = 0, rows = 0;
    double pitchXmm = 0, pitchYmm = 0;
    double secondsPerFrame = 0;
    int frames = 0;
    std::vector<double> pressure; // frames × rows × columns
    const double* frame(int f) const {
        return pressure.data() +
               static_cast<size_t>(f) * static_cast<size_t>(columns) * static_cast<size_t>(rows);
    }
    double cellAreaCm2() const { return pitchXmm * pitchYmm / 100.0; }
};

// The pictures of one foot of a dynamic measurement (foot 1: images 0 … h − 1, foot 2: images h … N − 1,
// h = N div 2), read as the engine reads a pressure: byte × PressureFactor / MaxTotal, values at or below
// the threshold as no contact.  The measurement must carry its results; empty frames otherwise.
FootFrames dynamicFoot(const TAcqui& m, int foot);

// A zone: a name and one flag per cell (rows × columns).  An empty mask stands for the whole foot.
struct Zone {
    QString name;
    std::vector<bool> cells;
};

struct ZoneIndices {
    double pressureTimeIntegral = 0; // g/cm²·s: ∫ zone peak pressure dt
    double forceTimeIntegral = 0;    // N·s: ∫ zone force dt
    double contactTime = 0;          // s: first to last picture in which the zone carries a load
    double firstContact = 0;         // s from the first picture; −1 when the zone is never loaded
};

// Per zone (in the order given) and, last, for the whole foot.
//   Pressure–time integral: the zone's peak pressure integrated over the stance (rectangle rule over the
//   pictures), the definition discussed by Melai T. et al., "Calculation of plantar pressure time integral,
//   an alternative approach", Gait & Posture 34 (2011) 379–383.  Force–time integral: the zone's force
//   (Σ pressure × sensor area, g to N by 9.80665 × 10⁻³) integrated the same way.
//   Contact time: (last − first + 1) pictures in which a sensor of the zone is loaded, as the zone's
//   contact phase of De Cock A. et al., "Temporal characteristics of foot roll-over during barefoot
//   jogging", Gait & Posture 21 (2005) 432–439.
std::vector<ZoneIndices> zoneIndices(const FootFrames& f, const std::vector<Zone>& zones);

// The foot's force curve in N, one value per picture.
std::vector<double> forceCurve(const FootFrames& f);

struct LoadingRate {
    bool valid = false;
    int peakFrame = 0;    // picture of the first peak
    double peakForce = 0; // N
    double rate = 0;      // N/s: mean slope between 20 % and 80 % of the first peak
};
// The first peak is the first local maximum of the force curve that reaches half of its highest value; the
// rate is the mean slope from 20 % to 80 % of that peak on the rising side (times interpolated between
// pictures), as the average loading rate of Milner C.E. et al., "Biomechanical factors associated with
// tibial stress fracture in female runners", Med. Sci. Sports Exerc. 38 (2006) 323–328.
LoadingRate firstPeakLoadingRate(const std::vector<double>& forceN, double secondsPerFrame);

// The footprint: the cells loaded in at least one picture.
std::vector<bool> footprint(const FootFrames& f);

// The toe-less footprint cut into thirds along the foot axis, and the toes, as archIndex() sees them.  Third
// 0 lies at the low end of the axis (axisX, axisY: a unit vector in plate millimetres, x along a row, y down
// the columns); which end is the heel is for the caller to say.
struct FootRegions {
    static constexpr int8_t kToes = 3;
    bool valid = false;
    std::vector<int8_t> region;  // per cell: −1 unloaded, 0, 1, 2 the thirds along the axis, kToes
    double areas[3] = {0, 0, 0}; // cm² of the thirds
    int toeCells = 0;
    double axisX = 1, axisY = 0;
};
FootRegions footRegions(const std::vector<bool>& print, int columns, int rows, double pitchXmm,
                        double pitchYmm);

struct ArchIndex {
    bool valid = false;
    double value = 0;            // midfoot area / toe-less footprint area
    double areas[3] = {0, 0, 0}; // cm²: rearfoot, midfoot, forefoot thirds
    int toeCells = 0;            // cells left out as toes
};
// Cavanagh P.R., Rodgers M.M., "The arch index: a useful measure from footprints", J. Biomech. 20 (1987)
// 547–551: the toes are left out, the footprint's length along the foot axis is cut into thirds, and the
// index is the middle third's share of the area.  Here the toes are the loaded regions apart from the largest
// connected one (8-neighbourhood), and the foot axis is the principal axis of that region's cells (its
// direction of larger spread).  The middle third does not depend on which end is the heel.
ArchIndex archIndex(const std::vector<bool>& print, int columns, int rows, double pitchXmm, double pitchYmm);

struct CentreOfPressureExcursion {
    bool valid = false;
    double excursionMm =
        0;              // signed distance of the trajectory from the construction line at the distal third
    double widthMm = 0; // footprint width there
    double index = 0;   // % : |excursion| / width × 100
};
// The centre-of-pressure excursion index of Song J. et al., "Foot type biomechanics: comparison of planus
// and rectus foot types", J. Am. Podiatr. Med. Assoc. 86 (1996) 16–23: the construction line joins the
// first and the last centre of pressure of the stance; at the distal third of the footprint's length along
// that line, the trajectory's distance from the line over the footprint's width there, in %.  The sign is
// positive towards larger column numbers.
CentreOfPressureExcursion centreOfPressureExcursion(const FootFrames& f);

} // namespace pelta::engine::indices
