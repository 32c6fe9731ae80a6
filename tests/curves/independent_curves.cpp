/*
 * Computes, independently of the engine, the curves a walk's raw frames should produce. `images`
 * reduces each frame to contact, centroid, surface, mean and peak pressure, and `expectedCurve`
 * picks one foot's half of the frames and turns those per-image values into a surface, pressure,
 * speed or rotation curve. Pressure curves are scaled by the largest total of any image in the
 * walk.
 */
#include "independent_curves.h"

#include <cmath>
#include <vector>

namespace curvetest {

namespace {

struct Image {
    bool contact = false;
    double x = 0, y = 0;
    double surface = 0, mean = 0, peak = 0; // before the division by the largest total
    long total = 0;
};

// Only cells strictly above the threshold count, and the centroid is weighted by cell value. For
// example, cells 5 and 15 in columns 2 and 4 give total 20 and x = (10 + 60) / 20 = 3.5.
std::vector<Image> images(const RawWalk& w) {
    std::vector<Image> out(static_cast<size_t>(w.images));
    const auto* bytes = reinterpret_cast<const uint8_t*>(w.data.constData());
    for (int k = 0; k < w.images; ++k) {
        Image& im = out[static_cast<size_t>(k)];
        long n = 0, sumX = 0, sumY = 0;
        int peak = 0;
        for (int r = 0; r < w.rows; ++r)
            for (int c = 0; c < w.columns; ++c) {
                const int v = bytes[static_cast<size_t>(k) * w.columns * w.rows + r * w.columns + c];
                if (v <= w.threshold) continue;
                ++n;
                im.total += v;
                sumX += long(v) * c;
                sumY += long(v) * r;
                peak = std::max(peak, v);
            }
        im.surface = static_cast<double>(n);
        // A total below 2 leaves the image without contact, with surface as the raw cell count and
        // zero centroid, mean and peak.
        if (im.total < 2) continue;
        im.contact = true;
        im.x = double(sumX) / double(im.total);
        im.y = double(sumY) / double(im.total);
        if (n < 4) continue;
        // For example, 10 cells at pitches 5 and 5 give 10 × 25 × 0.01 = 2.5 cm².
        const float area = static_cast<float>(n * w.pitchX * w.pitchY * 0.01); // cm², single precision
        im.surface = std::nearbyint(area);
        im.mean = w.weight * double(im.total * 1000) / double(area);
        im.peak = im.mean * peak * double(n) / double(im.total);
    }
    return out;
}

} // namespace

QList<double> expectedCurve(const RawWalk& w, int kind, bool diagonal, int foot) {
    const std::vector<Image> all = images(w);
    long largest = 0;
    for (const Image& im : all)
        largest = std::max(largest, im.total);
    // A walk with no pressed cell divides by 1, so pressure curves stay 0.
    const double maxTotal = largest > 0 ? double(largest) : 1.0;
    const int n = w.images, h = n / 2;
    // For n = 7, h = 3: foot 1 takes images 0 to 2, any other foot takes images 3 to 6.
    const int first = foot == 1 ? 0 : h, count = foot == 1 ? h : n - h;
    QList<double> out;
    if (kind <= 2) {
        out.append(0);
        for (int k = first; k < first + count; ++k) {
            const Image& im = all[static_cast<size_t>(k)];
            const double v = kind == 0 ? im.surface : kind == 1 ? im.mean / maxTotal : im.peak / maxTotal;
            out.append(std::nearbyint(v));
        }
        return out;
    }
    if (kind == 3) {
        const double d = n / w.rate * 0.5;
        auto speed = [&](int k) {
            // The first image of each half has no predecessor in its own half, so its speed is 0.
            if (k == h || k == 0) return 0.0;
            const Image &a = all[static_cast<size_t>(k - 1)], &b = all[static_cast<size_t>(k)];
            if (!a.contact || !b.contact) return 0.0;
            return (a.x - b.x) * 10 / d * 20 * (diagonal ? std::sqrt(2.0) : 1.0);
        };
        out = {0, 0};
        const int from = foot == 1 ? 2 : h + 2, to = foot == 1 ? h : n;
        for (int s = from; s < to; ++s)
            out.append((3.4 * out.last() + std::fabs(speed(s)) - out[out.size() - 2]) / 3.4);
        return out;
    }
    // Rotation.  Empty points are written 0.
    std::vector<int> contact;
    for (int k = first; k < first + count; ++k)
        contact.push_back(all[static_cast<size_t>(k)].contact);
    int i0 = 0;
    // i0 is the first image in contact, or the last index when none is.
    while (i0 < count - 1 && !contact[static_cast<size_t>(i0)])
        ++i0;
    if (!diagonal) {
        out.append(0);
        const double x0 = all[static_cast<size_t>(first + i0)].x;
        bool ended = false;
        for (int j = 0; j < count; ++j) {
            if (j < i0) {
                out.append(0);
                continue;
            }
            // After the first image without contact, every later point is 0, even if contact
            // returns.
            if (ended || !contact[static_cast<size_t>(j)]) {
                ended = true;
                out.append(0);
                continue;
            }
            out.append(-10.0 * (all[static_cast<size_t>(first + j)].x - x0));
        }
        return out;
    }
    int i1 = i0;
    // i1 ends the unbroken run of contact that starts at i0, and a to z gives the direction of
    // travel.
    while (i1 + 1 < count && contact[static_cast<size_t>(i1 + 1)])
        ++i1;
    const Image &a = all[static_cast<size_t>(first + i0)], &z = all[static_cast<size_t>(first + i1)];
    const double dX = z.x - a.x, dY = z.y - a.y;
    auto across = [&](const Image& im) {
        double v;
        // The signs of dX and dY choose which diagonal axis the centroid is projected onto, scaled
        // by √2/2.
        if (dX >= 0 && dY >= 0)
            v = im.y - im.x;
        else if (dX < 0 && dY <= 0)
            v = im.x - im.y;
        else if (dX >= 0 && dY < 0)
            v = im.x + im.y;
        else
            v = -im.x - im.y;
        return v * std::sqrt(2.0) / 2;
    };
    const double b = a.contact ? across(a) : 0.0;
    for (int j = 0; j < count; ++j) {
        const Image& im = all[static_cast<size_t>(first + j)];
        // Unlike the other kinds, this branch writes no leading 0.
        out.append(im.contact ? (across(im) - b) * -10 : 0.0);
    }
    return out;
}

} // namespace curvetest
