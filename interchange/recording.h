// One recording read from another system's export file, in memory: its grid, its timing, its unit and its
// pictures as the file gives them.  Nothing here knows the engine's records; pressure_scale.h converts.
#pragma once
#include <QString>

#include <cmath>
#include <cstddef>
#include <limits>
#include <stdexcept>
#include <string>
#include <vector>

namespace pelta::interchange {

// The unit of the values of a file.  Raw: the sensor's counts without a calibration (no absolute pressure).
enum class PressureUnit { Raw, KPa, NPerCm2, MPa, Psi, GPerCm2 };

// The most pictures a reader accepts: the longest single-foot recording the engine holds.
inline constexpr int kMaxFrames = 32767 / 2;

// A cell outside the sensor's outline (in-shoe and flat sensors mark them); kept apart from an unloaded cell.
inline constexpr float kOutside = std::numeric_limits<float>::quiet_NaN();
inline bool isOutside(float v) {
    return std::isnan(v);
}

struct Recording {
    QString file;   // the path read
    QString format; // "lst", "asf", "csv", "xls"
    int columns = 0, rows = 0;
    double pitchXmm = 0,
           pitchYmm = 0; // distance between sensor centres along a row (x) and down a column (y)
    double secondsPerFrame = 0;
    PressureUnit unit = PressureUnit::Raw;
    QString unitText;             // the unit as the file writes it
    bool rowsMirrored = false;    // the header asked to reverse the row order (applied to values)
    bool columnsMirrored = false; // the header asked to reverse the column order (applied to values)
    QString note;                 // what the reader assumed where the file is silent (empty: nothing)
    enum class Side { Unknown, Left, Right };
    Side side = Side::Unknown; // the foot the file itself names
    int frames = 0;
    std::vector<float> values; // frames × rows × columns, row 0 first; kOutside outside the outline

    size_t frameSize() const { return static_cast<size_t>(columns) * static_cast<size_t>(rows); }
    float at(int frame, int row, int column) const {
        return values[static_cast<size_t>(frame) * frameSize() + static_cast<size_t>(row) * columns + column];
    }
    const float* frame(int f) const { return values.data() + static_cast<size_t>(f) * frameSize(); }
};

// A file that cannot be read completely.  what() is "FILE:LINE: message" (LINE 0 when the fault is not on one
// line); nothing of the file is returned.
class ReadError : public std::runtime_error {
public:
    ReadError(const QString& file, int line, const QString& message);
    int line() const { return line_; }

private:
    int line_;
};

} // namespace pelta::interchange
