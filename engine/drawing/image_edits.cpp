/*
 * Shifts, turns and centres the recorded images of a measurement in place, over all images or over
 * one half of a dynamic measurement. rangeOf turns the range into an interval of images and checks
 * the plate; each edit then walks that interval through a scratch buffer of columns × rows bytes,
 * and recompute runs calcMaxImages and calcResults afterwards. The centring functions find the
 * footprint's extent in a reference image and call shiftImages once per sensor of distance. Each
 * of those steps recomputes the results, and the centring stops at the first refused shift.
 */
#include "image_edits.h"

#include <record/image_utils.h>
#include <results/results.h>

#include <cstring>
#include <vector>

namespace pelta::engine {

namespace {

// Example with n = 9: range 1 gives images 0 to 3 and range 2 gives 4 to 8. Returns false for any
// other range, for a plate without columns or rows, or when sensorCount exceeds DimImage.
bool rangeOf(const TAcqui& m, int range, int& first, int& last) {
    const int n = m.NbImages;
    switch (range) {
    case 0:
        first = 0, last = n - 1;
        break;
    case 1:
        first = 0, last = n / 2 - 1;
        break;
    case 2:
        first = n / 2, last = n - 1;
        break;
    default:
        return false;
    }
    return m.Plate.columns > 0 && m.Plate.rows > 0 && m.Plate.sensorCount <= m.DimImage;
}

void recompute(TAcqui& m) {
    m.calcMaxImages();
    calcResults(m);
}

// The reference image of the centring: none for all images of a dynamic measurement.
int referenceImage(const TAcqui& m, int range) {
    // A dynamic measurement uses image NbImages for range 1 and NbImages + 1 for range 2. Range 0
    // gives −1, so it is not centred. Posture uses NbImages; any other kind uses image 0.
    if (m.Kind == kDynamic) return range == 1 ? m.NbImages : range == 2 ? m.NbImages + 1 : -1;
    if (m.Kind == kPosture) return m.NbImages;
    return 0;
}

} // namespace

int shiftImages(TAcqui& m, int range, int direction) {
    int first = 0, last = -1;
    // Every image of the range is checked before any is moved, so a refused shift leaves all
    // images unchanged.
    if (!rangeOf(m, range, first, last) || direction < 0 || direction > 3) return -1;
    const int C = m.Plate.columns, R = m.Plate.rows;
    for (int k = first; k <= last; ++k) {
        bool edge = false;
        // Each direction tests the edge it moves toward: column 0 for left, row 0 for up, the last
        // column for right and the last row for down.
        switch (direction) {
        case 0:
            edge = m.columnActive(k, 0);
            break;
        case 1:
            edge = m.rowActive(k, 0, 0);
            break;
        case 2:
            edge = m.columnActive(k, C - 1);
            break;
        case 3:
            edge = m.rowActive(k, 0, R - 1);
            break;
        }
        if (edge) return -1;
    }
    std::vector<uint8_t> moved(static_cast<size_t>(C) * static_cast<size_t>(R));
    const int dx = direction == 0 ? -1 : direction == 2 ? 1 : 0;
    const int dy = direction == 1 ? -1 : direction == 3 ? 1 : 0;
    for (int k = first; k <= last; ++k) {
        uint8_t* img = m.image(k);
        if (!img) continue;
        // Clearing the buffer first leaves the vacated row or column at zero.
        std::fill(moved.begin(), moved.end(), 0);
        for (int r = 0; r < R; ++r)
            for (int c = 0; c < C; ++c) {
                // Any sensor whose target falls off the plate is dropped, and the edge check has
                // already made sure it is unloaded.
                const int tr = r + dy, tc = c + dx;
                if (tr >= 0 && tr < R && tc >= 0 && tc < C)
                    moved[static_cast<size_t>(tr * C + tc)] = img[r * C + c];
            }
        std::memcpy(img, moved.data(), moved.size());
    }
    recompute(m);
    return 1;
}

int rotateImages(TAcqui& m, int range, bool left) {
    int first = 0, last = -1;
    if (!rangeOf(m, range, first, last)) return -1;
    const int C = m.Plate.columns, R = m.Plate.rows;
    std::vector<uint8_t> turned(static_cast<size_t>(C) * static_cast<size_t>(R));
    for (int k = first; k <= last; ++k) {
        uint8_t* img = m.image(k);
        if (!img) continue;
        if (left)
            rotateImageLeft(img, turned.data(), C, R);
        else
            rotateImageRight(img, turned.data(), C, R);
        std::memcpy(img, turned.data(), turned.size());
    }
    recompute(m);
    return 1;
}

void centerVertical(TAcqui& m, int range) {
    const int ref = referenceImage(m, range);
    const int R = m.Plate.rows;
    if (ref < 0 || !m.image(ref) || R <= 0) return;
    int t = -1, b = -1;
    for (int r = 0; r < R; ++r)
        if (m.rowActive(ref, 0, r)) {
            t = r;
            break;
        }
    // The search stops at row 1, so a footprint only in row 0 leaves b at −1 and nothing moves.
    for (int r = R - 1; r >= 1; --r)
        if (m.rowActive(ref, 0, r)) {
            b = r;
            break;
        }
    if (t < 0 || b < 0) return;
    // target is the top row that leaves as many free rows above the footprint as below it.
    // Example: R = 20, t = 2 and b = 10 give (19 − 10 + 2) / 2 = 5, so three shifts down.
    const int target = (R - 1 - b + t) / 2;
    for (int k = t; k > target; --k)
        if (shiftImages(m, range, 1) < 0) break;
    for (int k = t; k < target; ++k)
        if (shiftImages(m, range, 3) < 0) break;
}

void centerHorizontal(TAcqui& m, int range) {
    const int ref = referenceImage(m, range);
    const int C = m.Plate.columns;
    if (ref < 0 || !m.image(ref) || C <= 0) return;
    int l = -1, r = -1;
    for (int c = 0; c < C; ++c)
        if (m.columnActive(ref, c)) {
            l = c;
            break;
        }
    for (int c = C - 1; c >= 1; --c)
        if (m.columnActive(ref, c)) {
            r = c;
            break;
        }
    if (l < 0 || r < 0) return;
    // Example: C = 10, l = 5 and r = 9 give (0 + 5) / 2 = 2, so three shifts left.
    const int target = (C - 1 - r + l) / 2;
    for (int k = l; k > target; --k)
        if (shiftImages(m, range, 0) < 0) break;
    for (int k = l; k < target; ++k)
        if (shiftImages(m, range, 2) < 0) break;
}

} // namespace pelta::engine
