// Posture indices beside the stabilometry's own numbers: the mean frequency of the sway and the 95 %
// prediction ellipse.  Computations only.
#pragma once
#include <stabilometry/result_posturo.h>

#include <vector>

namespace pelta::engine::indices {

struct Ellipse {
    bool valid = false;
    double semiAxisA = 0, semiAxisB = 0; // mm, along and across the principal direction
    double angle = 0;                    // radians, direction of semi-axis a
    double area = 0;                     // mm²
};

struct PostureIndices {
    bool valid = false;
    double meanDistanceMm = 0;  // mean distance of the samples from their mean
    double meanFrequencyHz = 0; // path / (2π × mean distance × duration)
    Ellipse prediction;         // 95 % prediction ellipse
};

// The factor k² of the 95 % prediction ellipse of n samples: a new sample of the same bivariate normal sway
// lies with probability 0.95 inside (p − p̄)ᵀ S⁻¹ (p − p̄) ≤ k², S the covariance over n − 1:
//     k² = 2 (n + 1)(n − 1) / (n (n − 2)) × F₀.₉₅(2, n − 2),  F₀.₉₅(2, ν) = ν/2 × (0.05^(−2/ν) − 1)
// (Schubert P., Kirchner M., "Ellipse area calculations and their applicability in posturography", Gait &
// Posture 39 (2014) 518–522).  It tends to χ²₀.₉₅(2) = 5.991 as n grows; 0 for n < 3.
double predictionFactor(size_t n);

// The prediction ellipse from the principal variances over n (the covariance the confidence ellipse uses).
Ellipse predictionEllipse(double varianceA, double varianceB, double angle, size_t n);

// Mean frequency (Prieto T.E. et al., "Measures of postural steadiness: differences between healthy young
// and elderly adults", IEEE Trans. Biomed. Eng. 43 (1996) 956–966): the frequency at which a point moving
// round a circle of radius MDIST would cover the path in the duration, path / (2π · MDIST · T).
double meanFrequency(double pathMm, double meanDistanceMm, double durationS);

// Both for the force-platform samples of a coupled measurement: the path, the means and the principal
// variances come from the stabilometry's force statistics (its confidence ellipse's semi-axes are
// √(4.6 λ)); the mean distance is computed here.  Not valid without three samples and a rate.
PostureIndices postureIndices(const TResultPosturo& p);

} // namespace pelta::engine::indices
