#pragma once
#include "thresholds.h"

#include <QString>
#include <cstdint>

namespace pelta::engine {

// The most sensors a frame may have: the frame size of a measurement is stored in a SMALLINT column.
inline constexpr int kMaxSensorCount = 32767;

// One row of the plates table, its numbers as the table holds them.
struct PlateRow {
    int kind = 0;
    QString name;
    uint8_t param = 0;
    int columns = 0;
    int rows = 0;
    float pitchX = 0; // mm along a row
    float pitchY = 0; // mm along a column
};

// Whether a row's geometry can describe frames: at least one column and one row, and at most
// kMaxSensorCount sensors.  Empty when it can; otherwise what is wrong, for the log and the user.
QString plateGeometryProblem(const PlateRow& row);

// Settings of the 48 × 48 sensor mat ([vyr4848s]); all false until read.
struct SensorMatSettings {
    bool filtered = false;
    bool columnFilter = false;
    bool diagonalFilter = false;
    bool weakFrame = false; // fVmax
};

// The description of one platform: its kind and geometry, and for the live plate its hardware state.
// Frames are columns × rows bytes, row after row.
class TPlate {
public:
    int32_t kind = 0;
    QString name;
    uint8_t param = 0;
    uint16_t columns = 0;
    uint16_t rows = 0;
    float pitchX = 0;
    float pitchY = 0;
    uint16_t sensorCount = 0;
    void* deviceHandle = nullptr;
    bool started = false;
    bool initialised = false;
    int32_t maxValue = 0;
    SensorMatSettings sensorMat;

    // Reads a table row into the description and recomputes the sensor count; clears `initialised`.  A row
    // whose geometry cannot describe frames (plateGeometryProblem) gives a plate of 0 × 0 sensors.
    void readRecord(const PlateRow& row);
    // Copies kind, name, param, geometry, sensor count, maxValue, device handle and initialised.
    void assignGeometry(const TPlate& source);
    // columns × rows; 0 when the product exceeds kMaxSensorCount (a count is never wrapped).
    void recomputeSensorCount();

    // Centre-of-pressure coordinates (sensor units) to centimetres from the plate centre.
    double xToCm(double x) const;
    double yToCm(double y) const;

    // Reads [vyr4848s] Filtered and, when it is on, fColonne, fVmax and fDiagonale from `iniPath`.
    int readSensorSettings(const QString& iniPath);
};

// True when the positioner mode masks the frame index of a 48 × 48 frame.
bool positionerMasks(uint8_t mode, int index);

// Zeroes every value of a column that is at or below (top + 1) mod 256 when both the top and bottom value
// of that column are non-zero.
void columnFilter(uint8_t* frame, int columns, int rows);
// Replaces the anti-diagonal cells 48 + 47k (k = 0 … 47) of a 48 × 48 frame by the truncated mean of their
// neighbours, in increasing k.
void diagonalFilter(uint8_t* frame);

} // namespace pelta::engine
