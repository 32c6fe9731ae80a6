/*
 * Pure functions that turn settings and film measurements into the page's numbers. Each setting
 * falls back to a default outside its allowed values. Synchronisation chains pressureSpan into
 * msPerImage into imagePosition, and the last step scales by the fine speed.
 */
#include "video_timing.h"

#include <cmath>

namespace pelta::videos {

int frameRateSetting(int value) {
    return value == 15 || value == 30 || value == 60 ? value : 30;
}

int videoSpeedSetting(int value) {
    return value >= 8 && value <= 20 ? value : 10;
}

int videoRate(qint64 frames, qint64 lengthMs) {
    // A product of at most 1000 means at most one frame, or a negative count. For example, 250
    // frames over 10000 ms give 25.
    if (lengthMs <= 0 || frames * 1000 <= 1000) return 25;
    return int(std::llround(double(frames) * 1000.0 / double(lengthMs)));
}

QSize displaySize(QSize video, bool initialSize) {
    if (video.width() <= 0 || video.height() <= 0) return {150, 150};
    if (initialSize) {
        if (video.width() <= 400 && video.height() <= 400) return video;
        // A large film is fitted to 400 wide: 800 × 1000 gives 400 × round(400 × 1000 / 800) = 400
        // × 500.
        return {400, int(std::lround(400.0 * video.height() / video.width()))};
    }
    // Unticked, even a small film is scaled: 320 × 240 gives round(350 × 320 / 240) = 467, so it
    // is shown 467 × 350.
    return {int(std::lround(350.0 * video.width() / video.height())), 350};
}

qint64 pressureSpan(double durationMs, int measurementImages, int shownImages) {
    if (measurementImages <= 0) return 0;
    return std::llround(durationMs / measurementImages * shownImages);
}

double msPerImage(qint64 span, int shownImages) {
    return shownImages > 0 ? double(span) / shownImages : 0.0;
}

qint64 imagePosition(int k, double msPerImage, int speedTenths, qint64 offsetMs) {
    // The speed passes through videoSpeedSetting, so an out-of-range value counts as 10. For
    // example, k 3, 10 ms per image, speed 15, offset 1000 gives 1000 + round(2 × 10 × 15 / 10) =
    // 1030.
    return offsetMs + std::llround(double(k - 1) * msPerImage * videoSpeedSetting(speedTenths) / 10.0);
}

qint64 keptOffset(qint64 offsetMs, qint64 lengthMs) {
    return offsetMs > 0 && offsetMs <= lengthMs ? offsetMs : 0;
}

} // namespace pelta::videos
