// The comment of a recorded foot film that tells where in the film the foot's first pressure image is:
// "first-image-ms=N", N in ms from the film's first picture.
#pragma once

#include <QRegularExpression>
#include <QString>

namespace pelta::video {

inline QString firstImageTag(qint64 videoMs) {
    return QStringLiteral("first-image-ms=%1").arg(videoMs);
}

// N of a comment, -1 when the comment holds none.
inline qint64 firstImageOf(const QString& comment) {
    static const QRegularExpression pattern(QStringLiteral("first-image-ms=(\\d+)"));
    const auto match = pattern.match(comment);
    bool ok = false;
    const qint64 v = match.hasMatch() ? match.captured(1).toLongLong(&ok) : -1;
    return ok ? v : -1;
}

} // namespace pelta::video
