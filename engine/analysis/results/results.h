#pragma once
#include <record/acqui.h>
#include <record/result_fields.h>

namespace pelta::engine {

// A 1-based sensor rectangle: first row, first column, row count, column count.
struct SensorRect {
    int row = 1, column = 1, rows = 0, columns = 0;
};

// What a distribution query writes (single precision, as the exchange record).
struct Distribution {
    float surface = 0;
    float loadPercent = 0;
    float pressureShare = 0;
};

// Ids of the lines through two landmarks (upper landmark first).
enum FootLineId : int {
    kCGAxisLeft = 0,
    kCGAxisRight = 1,
    kMedialLeft = 2,
    kMedialRight = 3,
    kMaxAxisLeft = 4,
    kMaxAxisRight = 5,
    kLateralLeft = 6,
    kLateralRight = 7,
};

struct Line {
    double slope = 0;
    double intercept = 0; // Y = slope·X + intercept, in sensor units
};

struct Perpendicular {
    Line line;           // the perpendicular through the point
    TResultPoint foot;   // where it meets the foot line
    double distance = 0; // mm
};

struct AxisWidthsResult {
    TResultPoint lateralFoot, medialFoot;
    double lateralDistance = 0, medialDistance = 0; // mm
};

// The numbers of one image or one rectangle of a measurement.  Reads the measurement's images, plate
// geometry, weight and threshold (its analysis context) and nothing else; never writes the measurement.
// A sensor is loaded when its value is above the measurement's threshold.
class TResults : public ResultFields {
public:
    explicit TResults(const TAcqui& measurement)
        : m_(&measurement) {}
    TResults(const TAcqui& measurement, const ResultFields& fields)
        : ResultFields(fields)
        , m_(&measurement) {}

    // Surface, total, centre of pressure, peak and pressures of the rectangle of image k (0-based).
    void computeRegion(int k, SensorRect rect);
    // Centre of pressure of the loaded sensors of the rectangle into CG (0), CGLeft (1) or CGRight (2).
    void computeCG(int k, int target, SensorRect rect);
    // Highest value of the rectangle (no threshold during the scan; a peak below the threshold is no peak).
    void findMax(int k, SensorRect rect);
    // First border column of a foot in a band of rows: half 1 left / 2 right, border 1 medial / 2 lateral,
    // band 1 upper / 2 lower.  The result is in PeakValue and MaxPos.
    void findBorder(int k, int half, int border, int band);
    // The halves' centres of pressure and the whole image's region, in one pass over the image.
    void computeImage(int k);
    void computeLeftHalf(int k);
    void computeRightHalf(int k);
    // The sixteen static landmarks.
    void computeLandmarks(int k);

    // Load and pressure shares of two parts of image k (selection 0: left/right halves; 1: the left half
    // cut at row `splitRow`; 2: the right half cut there).  Always returns 1.
    int splitDistribution(int k, int selection, double weight, int columns, int rows, int splitRow,
                          Distribution& first, Distribution& second);

    // Landmark geometry: 1 on success, −1 when a landmark is missing or an argument is out of range.
    int footLine(int id, Line& line) const;
    int perpendicularFoot(int id, const TResultPoint& p, Perpendicular& out) const;
    int axisWidths(int axisId, const TResultPoint& p, AxisWidthsResult& out) const;
    int axesAngle(int mode, double& angle) const;

    const TAcqui& measurement() const { return *m_; }
    // The surface unit factor that distribution queries apply (1 for cm²).
    void setSurfaceUnitFactor(float f) { surfaceFactor_ = f; }

private:
    // The rectangle cut to the plate, 0-based half-open bounds; false when the image is not there.
    bool clip(int k, SensorRect rect, int& r0, int& r1, int& c0, int& c1, const uint8_t*& img) const;
    void finishRegion(int64_t colMoment, int64_t rowMoment);

    const TAcqui* m_;
    float surfaceFactor_ = 1.0f;
};

// Rebuilds the measurement's results list, MaxTotal and MaxTotalImage from its images and threshold;
// pressures are normalised by MaxTotal and kept in g/cm² (readers apply the display unit).
void calcResults(TAcqui& measurement);

} // namespace pelta::engine
