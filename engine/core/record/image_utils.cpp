/*
 * Byte-image helpers for recorded measurements. They combine a series of images into one (maximum
 * or mean), scan and threshold a buffer, double an image's size by interpolation and turn it by a
 * quarter. They also measure the area of a point cloud's envelope. Each function works only on
 * buffers and vectors the caller passes in and keeps no state between calls.
 */
#include "image_utils.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

namespace pelta::engine {

// The source holds count images of size bytes each, one after the other. Zeroing the target first
// makes count 0 give an all-zero image and gives the running maximum its starting value.
void maxImage(const uint8_t* source, uint8_t* target, size_t size, size_t count) {
    if (!source || !target) return;
    std::fill(target, target + size, uint8_t{0});
    for (size_t k = 0; k < count; ++k) {
        const uint8_t* img = source + k * size;
        for (size_t i = 0; i < size; ++i)
            target[i] = std::max(target[i], img[i]);
    }
}

// With count 0 the target is zeroed rather than divided by zero.
void meanImage(const uint8_t* source, uint8_t* target, size_t size, size_t count) {
    if (!source || !target) return;
    if (count == 0) {
        std::fill(target, target + size, uint8_t{0});
        return;
    }
    // Each pixel's sum is taken across all images in a size_t, so no byte sum can overflow. The
    // division truncates: values 1, 2 and 2 sum to 5, and 5 / 3 gives 1.
    for (size_t i = 0; i < size; ++i) {
        size_t sum = 0;
        for (size_t k = 0; k < count; ++k)
            sum += source[k * size + i];
        target[i] = static_cast<uint8_t>(sum / count);
    }
}

// The comparison is strict, so a later equal byte never replaces the first index found.
MaxValueResult maxValue(const uint8_t* buffer, size_t length) {
    MaxValueResult r;
    if (!buffer) return r;
    for (size_t i = 0; i < length; ++i)
        if (buffer[i] > r.value) {
            r.value = buffer[i];
            r.index = i;
        }
    return r;
}

bool countAbove(const uint8_t* buffer, size_t length, uint8_t level, size_t n) {
    if (!buffer) return false;
    size_t found = 0;
    // The i-- > 1 test visits length − 1 down to 1, so a buffer of length 0 or 1 is never
    // examined. The scan stops as soon as the n-th byte above level is found.
    for (size_t i = length; i-- > 1;) {
        if (buffer[i] > level && ++found >= n) return true;
    }
    // Reached only when fewer than n bytes were above level, so it is true only for n == 0.
    return n == 0;
}

// A byte equal to level is kept.
void clearBelow(uint8_t* buffer, size_t length, uint8_t level) {
    if (!buffer) return;
    for (size_t i = 0; i < length; ++i)
        if (buffer[i] < level) buffer[i] = 0;
}

// The target is W = 2·C columns by 2·R rows. Source pixels go to even rows and even columns, then
// the gaps are filled from them in order: first the even rows, then the odd rows between them,
// then the last row.
void doubleImage(const uint8_t* source, uint8_t* target, int C, int R) {
    if (!source || !target || C <= 0 || R <= 0) return;
    const int W = 2 * C;
    auto t = [&](int r, int c) -> uint8_t& { return target[static_cast<size_t>(r) * W + c]; };
    for (int r = 0; r < R; ++r)
        for (int c = 0; c < C; ++c)
            t(2 * r, 2 * c) = source[static_cast<size_t>(r) * C + c];
    // Each odd column of an even row is the truncated mean of its left and right neighbours. For
    // example, 10 and 21 give 15.
    for (int r = 0; r < R; ++r) {
        for (int c = 0; c < C - 1; ++c)
            t(2 * r, 2 * c + 1) = static_cast<uint8_t>((t(2 * r, 2 * c) + t(2 * r, 2 * c + 2)) >> 1);
        t(2 * r, W - 1) = static_cast<uint8_t>(t(2 * r, W - 2) >> 1);
    }
    // Odd row o lies between even rows 2r and 2r + 2. Its even columns take the vertical mean, and
    // its odd columns the mean of the four surrounding even-row pixels, shifted by 2.
    for (int r = 0; r < R - 1; ++r) {
        const int o = 2 * r + 1;
        for (int c = 0; c < C - 1; ++c) {
            t(o, 2 * c) = static_cast<uint8_t>((t(2 * r, 2 * c) + t(2 * r + 2, 2 * c)) >> 1);
            t(o, 2 * c + 1) = static_cast<uint8_t>(
                (t(2 * r, 2 * c) + t(2 * r, 2 * c + 2) + t(2 * r + 2, 2 * c) + t(2 * r + 2, 2 * c + 2)) >> 2);
        }
        // The two rightmost columns have no right neighbour, so they take only the vertical mean
        // of the rows above and below.
        t(o, W - 2) = static_cast<uint8_t>((t(2 * r, W - 2) + t(2 * r + 2, W - 2)) >> 1);
        t(o, W - 1) = static_cast<uint8_t>((t(2 * r, W - 1) + t(2 * r + 2, W - 1)) >> 1);
    }
    const int last = 2 * R - 1;
    for (int c = 0; c < C; ++c) {
        t(last, 2 * c) = static_cast<uint8_t>(t(last - 1, 2 * c) >> 1);
        // For the last column pair the second value is the first byte of the last row itself.
        const int right = (c < C - 1) ? t(last - 1, 2 * c + 2) : t(last, 0);
        t(last, 2 * c + 1) = static_cast<uint8_t>((t(last - 1, 2 * c) + right) >> 2);
    }
}

// Source bytes are read in order. For a = 2, b = 3, the first three go to target[4], target[2] and
// target[0]. The target therefore holds b rows of a bytes.
void rotateImageLeft(const uint8_t* source, uint8_t* target, int a, int b) {
    if (!source || !target) return;
    a &= 0xFF;
    b &= 0xFF;
    size_t s = 0;
    for (int i = 0; i < a; ++i)
        for (int j = b - 1; j >= 0; --j)
            target[i + a * j] = source[s++];
}

// The same walk as rotateImageLeft, with i running from a − 1 down and j running up.
void rotateImageRight(const uint8_t* source, uint8_t* target, int a, int b) {
    if (!source || !target) return;
    a &= 0xFF;
    b &= 0xFF;
    size_t s = 0;
    for (int i = a - 1; i >= 0; --i)
        for (int j = 0; j < b; ++j)
            target[i + a * j] = source[s++];
}

// Angles run from 0 to 2π, and each sector spans π / 60, which is 3°. Within a sector, only the
// point farthest from the origin is kept.
double envelopeArea(const std::vector<double>& xs, const std::vector<double>& ys) {
    constexpr int kSectors = 120;
    constexpr double kPi = std::numbers::pi;
    struct Pt {
        double x = 0, y = 0, d = 0;
    };
    std::array<Pt, kSectors> best{};
    const size_t n = std::min(xs.size(), ys.size());
    for (size_t i = 0; i < n; ++i) {
        const double x = xs[i], y = ys[i];
        if (!std::isfinite(x) || !std::isfinite(y)) continue;
        double angle;
        if (x != 0 && y != 0) {
            // atan alone covers only −π/2 to π/2. Adding π for x < 0 and 2π for the fourth
            // quadrant maps every point into [0, 2π). For example, (1, −1) gives −π/4 + 2π = 7π/4,
            // which is sector 105.
            angle = std::atan(y / x);
            if (x < 0) angle += kPi;
            if (y < 0 && x > 0) angle += 2 * kPi;
        } else if (x > 0) {
            angle = 0;
        } else if (x < 0) {
            angle = kPi;
        } else if (y > 0) {
            angle = kPi / 2;
        } else if (y < 0) {
            angle = 3 * kPi / 2;
        } else {
            continue; // the origin itself adds nothing
        }
        int sector = static_cast<int>(angle / (kPi / 60));
        // The clamp guards against rounding pushing an angle just below 2π into index 120.
        sector = std::clamp(sector, 0, kSectors - 1);
        const double d = std::sqrt(x * x + y * y);
        if (d > best[static_cast<size_t>(sector)].d) best[static_cast<size_t>(sector)] = {x, y, d};
    }
    double area = 0;
    // Each term is the triangle between the origin and two neighbouring sector points. The k %
    // kSectors index joins sector 119 back to sector 0. An empty sector stays at (0, 0), so both
    // triangles that touch it add 0.
    for (int k = 1; k <= kSectors; ++k) {
        const Pt& cur = best[static_cast<size_t>(k % kSectors)];
        const Pt& prev = best[static_cast<size_t>(k - 1)];
        area += std::abs(cur.x * prev.y - prev.x * cur.y) / 2;
    }
    return area;
}

} // namespace pelta::engine
