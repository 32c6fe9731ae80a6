/*
 * Reads plate geometry from a table row, rejecting grids beyond kMaxSensorCount, and converts
 * sensor positions to centimetres from the plate centre. It also loads sensor-filter flags from an
 * ini file. Free functions decide which sensor indices a positioner mode masks and clean up a byte
 * frame with column and diagonal filters.
 */
#include "plate.h"

#include "../settings/ini_file.h"
#include "thresholds.h"

#include <QCoreApplication>

#include <algorithm>
#include <cmath>

namespace pelta::engine {

QString plateGeometryProblem(const PlateRow& row) {
    // The product is formed in long long so a large column × row count cannot overflow int. An
    // empty string means the geometry is usable.
    const long long sensors = static_cast<long long>(row.columns) * row.rows;
    if (row.columns >= 1 && row.rows >= 1 && sensors <= kMaxSensorCount) return {};
    return QCoreApplication::translate("TPlate",
                                       "La plate-forme %1 (%2) de la table Plates décrit %3 x %4 capteurs : "
                                       "une image en compte au plus %5.")
        .arg(row.kind)
        .arg(row.name.trimmed())
        .arg(row.columns)
        .arg(row.rows)
        .arg(kMaxSensorCount);
}

void TPlate::recomputeSensorCount() {
    const int sensors = int{columns} * int{rows};
    // An oversized grid stores 0 rather than a value truncated to 16 bits.
    sensorCount = sensors <= kMaxSensorCount ? static_cast<uint16_t>(sensors) : uint16_t{0};
}

void TPlate::readRecord(const PlateRow& row) {
    kind = row.kind;
    // The name is truncated to 20 characters. Unusable geometry zeroes columns and rows, so
    // sensorCount also becomes 0.
    name = row.name.left(20);
    param = row.param;
    const bool usable = plateGeometryProblem(row).isEmpty();
    columns = usable ? static_cast<uint16_t>(row.columns) : uint16_t{0};
    rows = usable ? static_cast<uint16_t>(row.rows) : uint16_t{0};
    pitchX = row.pitchX;
    pitchY = row.pitchY;
    recomputeSensorCount();
    // Reading a new record clears initialised.
    initialised = false;
}

void TPlate::assignGeometry(const TPlate& source) {
    kind = source.kind;
    name = source.name;
    param = source.param;
    columns = source.columns;
    rows = source.rows;
    pitchX = source.pitchX;
    pitchY = source.pitchY;
    sensorCount = source.sensorCount;
    maxValue = source.maxValue;
    // The device handle and the initialised state are copied along with the geometry.
    deviceHandle = source.deviceHandle;
    initialised = source.initialised;
}

double TPlate::xToCm(double x) const {
    // Kind 7 uses the fixed offset 24 and pitchY for x as well. The factor 0.1 turns millimetres
    // into centimetres.
    if (kind == 7) return (x - 24.0) * static_cast<double>(pitchY) * 0.1;
    // Centimetres from the plate centre: the centre lies between the middle sensors.
    return (x - (columns - 1) / 2.0) * static_cast<double>(pitchX) * 0.1;
}

double TPlate::yToCm(double y) const {
    if (kind == 7) return -(y - 24.0) * static_cast<double>(pitchY) * 0.1;
    // The sign is flipped so that y grows upwards from the centre while row numbers grow
    // downwards.
    return -(y - (rows - 1) / 2.0) * static_cast<double>(pitchY) * 0.1;
}

int TPlate::readSensorSettings(const QString& iniPath) {
    // The three sub-filters are reset first, so an unfiltered setting leaves them all off; they
    // are read only when Filtered is true.
    sensorMat.columnFilter = false;
    sensorMat.weakFrame = false;
    sensorMat.diagonalFilter = false;
    IniFile ini;
    ini.load(iniPath);
    sensorMat.filtered = ini.boolean("vyr4848s", "Filtered", false);
    if (sensorMat.filtered) {
        sensorMat.columnFilter = ini.boolean("vyr4848s", "fColonne", false);
        sensorMat.weakFrame = ini.boolean("vyr4848s", "fVmax", false);
        sensorMat.diagonalFilter = ini.boolean("vyr4848s", "fDiagonale", false);
    }
    // The method returns 1 on every path.
    return 1;
}

bool positionerMasks(uint8_t mode, int index) {
    if (mode == 1) {
        // Mode 1 masks rows 0–2 in columns 10–12 and 34–36 of a 48-wide grid.
        const int row = index / 48, col = index % 48;
        if (row > 2) return false;
        return (col >= 10 && col <= 12) || (col >= 34 && col <= 36);
    }
    if (mode == 2) {
        switch (index) {
        case 591:
        case 592:
        case 607:
        case 608:
        case 639:
        case 640:
        case 655:
        case 656:
            return true;
        default:
            return false;
        }
    }
    return false;
}

// A column is cleaned only when both its top and bottom cells are non-zero. Every cell at most top
// + 1 is then zeroed, the top cell included. Example: top 3 and bottom 5 clear cells up to 4, so
// the bottom cell stays.
void columnFilter(uint8_t* frame, int columns, int rows) {
    if (!frame || columns <= 0 || rows <= 0) return;
    const int count = columns * rows;
    for (int c = 0; c < columns; ++c) {
        const uint8_t top = frame[c];
        const uint8_t bottom = frame[count - columns + c];
        if (top == 0 || bottom == 0) continue;
        const uint8_t t = static_cast<uint8_t>(top + 1); // wraps: a top of 255 gives 0
        for (int r = 0; r < rows; ++r) {
            uint8_t& v = frame[r * columns + c];
            if (v <= t) v = 0;
        }
    }
}

void diagonalFilter(uint8_t* frame) {
    if (!frame) return;
    constexpr int W = 48;
    for (int k = 0; k < W; ++k) {
        // For k ≥ 1, index W + (W − 1)k steps one row down and one column left. Example: k = 1
        // gives 95, set to the mean of cells 47, 96, 94 and 143.
        const int p = W + (W - 1) * k;
        int sum = 0, n = 0;
        // The first step omits the cells above and to the right, and the last step omits those to
        // the left and below, so only two neighbours are averaged there.
        if (k != 0) {
            sum += frame[p - W] + frame[p + 1];
            n += 2;
        }
        if (k != W - 1) {
            sum += frame[p - 1] + frame[p + W];
            n += 2;
        }
        if (n > 0) frame[p] = static_cast<uint8_t>(sum / n);
    }
}

} // namespace pelta::engine
