// The images the 3D view steps through: the foot's range of recorded images and its summary image, the
// stepping order and the image label.
#pragma once

#include <QString>

namespace pelta::engine::surface3d {

// Indexes are 0-based images of the measurement's stream.
struct SurfaceRange {
    int kind = 0;    // TypeAcq
    int foot = 0;    // 1 left, other right (dynamic)
    int first = 0;   // first image of the range
    int last = 0;    // last image of the range
    int summary = 0; // the summary image shown at the start
    int total = 0;   // the number after the slash of the label

    // Dynamic: foot 1 → images 0 … N/2 − 1 and summary N, another foot → N/2 … N − 1 and summary N + 1,
    // total N/2.  Posture (and coupled): 0 … N − 1, summary N, total N.  Static: image 0 only.
    static SurfaceRange of(int kind, int imageCount, int foot);
    // Static measurements have no stepping (and no image buttons).
    bool steps() const;

    // next: last → summary, summary → first, else p + 1; prior: first → summary, summary → last, else p − 1.
    int next(int p) const;
    int prior(int p) const;
    // The label of image p: posture p/total; dynamic "G/total" at the summary, p/total (foot 1) or
    // (p − total)/total (other foot); static: nothing (an empty text).
    QString label(int p) const;
};

} // namespace pelta::engine::surface3d
