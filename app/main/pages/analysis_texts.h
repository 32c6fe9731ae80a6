// The texts of the analysis pages: results formatted with the engine's printf formats, the time strip, the
// per-foot results with the weight they carry, and the trace results of a posture measurement. No widgets.
#pragma once

#include "engine_api.h"

#include <QString>

namespace pelta {

// `value` through a printf format of the engine ("%5.1f", "%8.3e" ...). A format that is not one number
// conversion of a floating value falls back to "%5.1f"; a value that is not finite shows "#".
QString formatNumber(const QString& format, double value);

// "time/duration" of the time strip ("%d/%d").
QString timeText(int time, int duration);

// The results of one foot: each part's surface (surface format), thrust and distribution ("%5.0f"), the
// totals, and "Poids (Kg)" = total thrust x weight x 0.01 ("%5.0f"), empty when the weight is unknown
// (0, negative or not finite).
struct FootTexts {
    QString upperSurface, upperThrust, upperShare;
    QString lowerSurface, lowerThrust, lowerShare;
    QString totalSurface, totalThrust, weight;
};
FootTexts footTexts(const PartResult& upper, const PartResult& lower, const QString& surfaceFormat,
                    double weightKg);

// The trace results: length, surface, L/S (length / surface, "#" for a surface of 0), the lateral and
// antero-posterior speeds and variances and the mean speed. With the reduced set the lateral speed and the
// mean speed fields show the mean position instead ("X average", "Y average") and the antero-posterior
// speed and both variances stay empty (their fields are hidden).
struct PostureTexts {
    QString length, surface, ratio, speedX, speedY, varianceX, varianceY, meanSpeed;
};
PostureTexts postureTexts(const PostureResult& r, const QString& format, bool reduced);

// The measurement types of the slots, as the engine gives them.
constexpr int kStaticType = PB_TYPE_STATIC, kDynamicType = PB_TYPE_DYNAMIC, kPostureType = PB_TYPE_POSTURE,
              kCoupledType = PB_TYPE_COUPLED;
inline bool isPostureType(int type) {
    return type == kPostureType || type == kCoupledType;
}

} // namespace pelta
