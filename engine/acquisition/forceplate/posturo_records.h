#pragma once
#include <QByteArrayView>

#include <array>
#include <cstdint>
#include <vector>

namespace pelta::engine::forceplate {

// Height of the triangle of load cells in millimetres, sqrt(400² − 200²), in single precision (346.41016).
float triangleHeight();

// Cell k's values on the platform: tare offsets (raw values of the empty platform) and coefficients (raw
// units per load unit).
struct CellCalibration {
    std::array<int32_t, 3> offsets{0, 0, 0};
    std::array<float, 3> coefficients{1.0f, 1.0f, 1.0f};
};

// The centre of pressure of three raw cell values, in millimetres in the platform's frame (cell 0 at
// (−200, −h/3), cell 1 at (200, −h/3), cell 2 at (0, 2h/3)), every step in single precision.  Returns 1, or
// 2 with (0, 0) when the calibrated loads sum to less than 1 (nobody on the platform) or a coefficient is
// zero or not finite.
int computePoint(const std::array<int32_t, 3>& raw, const CellCalibration& calibration, float& x, float& y);

// A signed 16-bit value written as four hexadecimal digits at text[0..3].  False when a character is not
// hexadecimal or the text is shorter than 4.
bool parseHex16(QByteArrayView text, int32_t& value);
// An unsigned value of `text` in hexadecimal (1 to 8 digits).  False when empty, too long or not hexadecimal.
bool parseHexUnsigned(QByteArrayView text, uint32_t& value);
// The three raw values of a sample record: twelve hexadecimal digits (the carriage return already removed
// or following them).  False when the record does not parse.
bool parseRecord(QByteArrayView record, std::array<int32_t, 3>& raw);

// Turns the stored bytes of a stream into centre-of-pressure pairs (x then y, appended to `xy`).  The store
// holds lines ended by a carriage return; lines that begin with "OK" are skipped wherever they appear, the
// first two records are dropped (the platform settles), and a trailing piece without its carriage return is
// ignored.  At most frequency × duration / 1000 samples are kept; at 5 per second the platform streams 10
// and every second record is dropped.  Returns the number of samples kept plus one, or −1 when a record does
// not parse.  Never reads outside `stream`.
int parseStream(QByteArrayView stream, int frequency, int durationMs, const CellCalibration& calibration,
                std::vector<float>& xy);

} // namespace pelta::engine::forceplate
