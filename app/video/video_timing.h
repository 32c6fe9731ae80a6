// The numbers of the video page: rates and speeds from the settings, the size the picture is shown at, and
// where in the film each pressure image of a synchronised measurement is.
#pragma once

#include <QSize>
#include <QtGlobal>

namespace pelta::videos {

// [Video] FrameRate: 15, 30 or 60; anything else 30.
int frameRateSetting(int value);
// [Video] VideoSpeed: 8 … 20 (tenths: 0.8 … 2.0); anything else 10.
int videoSpeedSetting(int value);

// Pictures per second of a film: frames × 1000 ÷ length, rounded; 25 when the length is 0 or the product is
// at most 1000.
int videoRate(qint64 frames, qint64 lengthMs);

// The size the picture is shown at. `initialSize` ("Taille Initiale" ticked): a film larger than 400 pixels
// either way is shown 400 wide, its height in proportion (640 × 480 → 400 × 300); a smaller one at its own
// size. Unticked: 350 high, the width in proportion. A film without a size: 150 × 150.
QSize displaySize(QSize video, bool initialSize);

// The time the pressure images cover (ms): the measurement's duration ÷ its image count × the images shown,
// rounded; and the time of one image.
qint64 pressureSpan(double durationMs, int measurementImages, int shownImages);
double msPerImage(qint64 span, int shownImages);

// The film position of pressure image k (1-based) of a synchronised measurement: offset + (k − 1) × ms per
// image × speed ÷ 10, rounded (image 1 sits on the offset). `speedTenths` is the fine speed, 8 … 20.
qint64 imagePosition(int k, double msPerImage, int speedTenths, qint64 offsetMs);

// The offset kept when a film is shown: itself when positive and within the film, else 0.
qint64 keptOffset(qint64 offsetMs, qint64 lengthMs);

} // namespace pelta::videos
