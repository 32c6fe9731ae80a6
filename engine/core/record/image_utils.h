#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

namespace pelta::engine {

// Small operations on byte images (one byte per sensor, row after row).  Buffers belong to the caller and
// must hold what the operation reads and writes.

// target[i] = max over k < count of source[k × size + i].
void maxImage(const uint8_t* source, uint8_t* target, size_t size, size_t count);
// target[i] = truncated mean over k < count of source[k × size + i].
void meanImage(const uint8_t* source, uint8_t* target, size_t size, size_t count);

struct MaxValueResult {
    uint8_t value = 0;
    size_t index = 0;
};
// The greatest byte and the first index holding it (0 and 0 for an all-zero or empty buffer).
MaxValueResult maxValue(const uint8_t* buffer, size_t length);
// True when at least n bytes are greater than level, looking at indices length − 1 down to 1 (index 0 is
// never examined).
bool countAbove(const uint8_t* buffer, size_t length, uint8_t level, size_t n);
// Every byte below level becomes 0.
void clearBelow(uint8_t* buffer, size_t length, uint8_t level);

// Doubles an image of columns × rows into 2·columns × 2·rows with truncating mean interpolation.
void doubleImage(const uint8_t* source, uint8_t* target, int columns, int rows);
// Quarter turns of an a × b image (a and b taken modulo 256); on a square image the first turns
// counter-clockwise and the second clockwise.
void rotateImageLeft(const uint8_t* source, uint8_t* target, int a, int b);
void rotateImageRight(const uint8_t* source, uint8_t* target, int a, int b);

// Area of the envelope of a cloud of points: the farthest point of each of 120 sectors of 3°, joined in
// order (empty sectors count as the origin).
double envelopeArea(const std::vector<double>& xs, const std::vector<double>& ys);

inline int signOf(double x) {
    return x > 0 ? 1 : (x < 0 ? -1 : 0);
}

} // namespace pelta::engine
