/*
 * Builds the 3D view's image range for a measurement kind and foot, then steps through it
 * cyclically, with the summary image placed between last and first.
 */
#include "surface_range.h"

#include <record/acqui.h>

namespace pelta::engine::surface3d {

SurfaceRange SurfaceRange::of(int kind, int imageCount, int foot) {
    SurfaceRange r;
    r.kind = kind;
    r.foot = foot;
    // A negative image count is treated as 0.
    const int n = imageCount < 0 ? 0 : imageCount;
    if (kind == kDynamic) {
        // With N = 7, half is 3: foot 1 gets images 0 … 2 with summary 7, and the other foot gets
        // 3 … 6 with summary 8, so the odd image goes to the second range.
        const int half = n / 2;
        r.total = half;
        if (foot == 1) {
            r.first = 0;
            r.last = half - 1;
            r.summary = n;
        } else {
            r.first = half;
            r.last = n - 1;
            r.summary = n + 1;
        }
    } else if (kind == kPosture || kind == kCoupled) {
        r.first = 0;
        r.last = n - 1;
        r.summary = n;
        r.total = n;
    }
    return r;
}

bool SurfaceRange::steps() const {
    // An empty range also stops stepping: N = 0 gives last = −1, below first.
    return kind != kStatic && last >= first;
}

int SurfaceRange::next(int p) const {
    if (!steps()) return p;
    // The cycle runs first … last, then summary, then first again; prior walks it backwards.
    if (p == last) return summary;
    if (p == summary) return first;
    return p + 1;
}

int SurfaceRange::prior(int p) const {
    if (!steps()) return p;
    if (p == first) return summary;
    if (p == summary) return last;
    return p - 1;
}

QString SurfaceRange::label(int p) const {
    const QString slash = QStringLiteral("/") + QString::number(total);
    if (kind == kDynamic) {
        if (p == summary) return QStringLiteral("G") + slash;
        // The other foot's images count from its own start: with total 3, image 4 is labelled 1/3.
        return QString::number(foot == 1 ? p : p - total) + slash;
    }
    if (kind == kStatic) return {};
    return QString::number(p) + slash;
}

} // namespace pelta::engine::surface3d
