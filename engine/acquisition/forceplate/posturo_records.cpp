/*
 * Turns the force platform's text output into numbers and positions. The hexadecimal helpers feed
 * parseRecord, which parseStream applies to each line of the stream store. Each record's three raw
 * cell values then go through computePoint with the calibration to give a centre of pressure. No
 * function keeps state; parseStream only appends to `xy`.
 */
#include "posturo_records.h"

#include <cmath>

namespace pelta::engine::forceplate {

float triangleHeight() {
    return static_cast<float>(std::sqrt(160000.0 - 200.0 * 200.0));
}

int computePoint(const std::array<int32_t, 3>& raw, const CellCalibration& calibration, float& x, float& y) {
    x = 0.0f;
    y = 0.0f;
    float load[3];
    for (size_t k = 0; k < 3; ++k) {
        const float c = calibration.coefficients[k];
        // The negated test also rejects NaN; x and y stay at (0, 0).
        if (!(std::isfinite(c) && c != 0.0f)) return 2;
        // Widening to 64 bits keeps the raw-minus-offset difference from overflowing 32 bits.
        load[k] = static_cast<float>(static_cast<int64_t>(raw[k]) - calibration.offsets[k]) / c;
    }
    const float total = load[0] + load[1] + load[2];
    // Written negated so that a NaN total also counts as an empty platform.
    if (!(total >= 1.0f)) return 2;
    const float h = triangleHeight();
    // Example: loads 1, 1, 2 give total 4, x = 0 and y = 0.5 × 346.41 − 115.47 = 57.74.
    x = (load[1] - load[0]) / total * 200.0f;
    y = load[2] / total * h - h / 3.0f;
    return 1;
}

bool parseHexUnsigned(QByteArrayView text, uint32_t& value) {
    if (text.isEmpty() || text.size() > 8) return false;
    uint32_t v = 0;
    for (char c : text) {
        int digit;
        if (c >= '0' && c <= '9')
            digit = c - '0';
        else if (c >= 'A' && c <= 'F')
            digit = c - 'A' + 10;
        else if (c >= 'a' && c <= 'f')
            digit = c - 'a' + 10;
        else
            return false;
        // At most eight digits are accepted, so the 32-bit shift never loses bits.
        v = (v << 4) | static_cast<uint32_t>(digit);
    }
    value = v;
    return true;
}

bool parseHex16(QByteArrayView text, int32_t& value) {
    uint32_t v = 0;
    if (text.size() < 4 || !parseHexUnsigned(text.first(4), v)) return false;
    // Sign-extends the four digits: "FFFF" gives −1 and "8000" gives −32768.
    value = static_cast<int16_t>(static_cast<uint16_t>(v));
    return true;
}

bool parseRecord(QByteArrayView record, std::array<int32_t, 3>& raw) {
    if (record.size() == 13 && record.back() == '\r') record.chop(1);
    if (record.size() != 12) return false;
    for (qsizetype k = 0; k < 3; ++k)
        if (!parseHex16(record.sliced(4 * k, 4), raw[static_cast<size_t>(k)])) return false;
    return true;
}

int parseStream(QByteArrayView stream, int frequency, int durationMs, const CellCalibration& calibration,
                std::vector<float>& xy) {
    qsizetype pos = 0;
    // The next complete line (without its carriage return); false at the end of the store.
    auto nextLine = [&](QByteArrayView& line) {
        const qsizetype end = stream.indexOf('\r', pos);
        if (end < 0) return false;
        line = stream.sliced(pos, end - pos);
        pos = end + 1;
        return true;
    };
    auto nextRecord = [&](QByteArrayView& line) {
        while (nextLine(line))
            if (!line.startsWith("OK")) return true;
        return false;
    };
    QByteArrayView line;
    for (int skipped = 0; skipped < 2; ++skipped)
        if (!nextRecord(line)) return 1;
    // Example: 10 per second for 3000 ms gives a limit of 30.
    const int64_t limit = static_cast<int64_t>(frequency) * durationMs / 1000;
    int i = 1;
    bool have = nextRecord(line);
    while (have && i <= limit) {
        std::array<int32_t, 3> raw{};
        if (!parseRecord(line, raw)) return -1;
        float x = 0.0f, y = 0.0f;
        // The result is ignored: an empty platform still adds a (0, 0) pair and counts as a
        // sample.
        computePoint(raw, calibration, x, y);
        xy.push_back(x);
        xy.push_back(y);
        ++i;
        have = nextRecord(line);
        if (have && frequency == 5) have = nextRecord(line); // the platform streams 10 per second
    }
    // `i` starts at 1, so a store with only the two settling records returns 1.
    return i;
}

} // namespace pelta::engine::forceplate
