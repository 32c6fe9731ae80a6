/*
 * Formats position and length in milliseconds: 1500 and 60000 give "1500 ms/60000 ms".
 */
#include "video/position_text.h"

namespace pelta::video {

QString positionText(qint64 positionMs, qint64 lengthMs) {
    return QString::number(positionMs) + QStringLiteral(" ms/") + QString::number(lengthMs) +
           QStringLiteral(" ms");
}

} // namespace pelta::video
