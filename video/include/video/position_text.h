// The position of a film as the video page and the video sheet write it.
#pragma once

#include <QString>

namespace pelta::video {

// "1234 ms/5000 ms": the position and the film's length, in whole milliseconds.
QString positionText(qint64 positionMs, qint64 lengthMs);

} // namespace pelta::video
