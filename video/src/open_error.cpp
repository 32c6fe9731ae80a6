/*
 * Maps FFmpeg error codes to OpenError categories, maps those categories to the English texts
 * shown to users, and turns down FFmpeg's own logging once per process.
 */
#include "video/open_error.h"

#include "av_handles.h"

extern "C" {
#include <libavutil/error.h>
#include <libavutil/log.h>
}

#include <QtGlobal>
#include <cerrno>
#include <mutex>

namespace pelta::video {

void detail::quietLibraries() {
    static std::once_flag once;
    std::call_once(once, [] {
        // An unset or non-numeric PELTA_VIDEO_LOG counts as 0; the level is set once, on the first
        // call, so later changes to the environment have no effect.
        if (qEnvironmentVariableIntValue("PELTA_VIDEO_LOG") == 0) av_log_set_level(AV_LOG_FATAL);
    });
}

QString openErrorText(OpenError error) {
    switch (error) {
    case OpenError::None:
        return {};
    case OpenError::Unreadable:
        return QStringLiteral("The file couldn't be read");
    case OpenError::OutOfMemory:
        return QStringLiteral("The file could not be opened because of insufficient memory.");
    case OpenError::ReadFailed:
        return QStringLiteral("A disk error occurred while reading the file.");
    case OpenError::OpenFailed:
        return QStringLiteral("A disk error occurred while opening the file.");
    case OpenError::Unknown:
        break;
    }
    return QStringLiteral("Unknown error");
}

OpenError openErrorFromAv(int averror, bool whileReading) {
    // Non-negative codes are successes.
    if (averror >= 0) return OpenError::None;
    if (averror == AVERROR(ENOMEM)) return OpenError::OutOfMemory;
    if (averror == AVERROR(ENOENT) || averror == AVERROR(EACCES) || averror == AVERROR(EPERM) ||
        averror == AVERROR(EISDIR) || averror == AVERROR(ENOTDIR))
        return OpenError::OpenFailed;
    // An I/O error is a read failure only when the caller says it happened while reading; the same
    // code during opening is OpenFailed.
    if (averror == AVERROR(EIO)) return whileReading ? OpenError::ReadFailed : OpenError::OpenFailed;
    // Codes saying the content cannot be understood, including a file that ends too early, all
    // become Unreadable; any other code is Unknown.
    if (averror == AVERROR_INVALIDDATA || averror == AVERROR_EOF || averror == AVERROR_DECODER_NOT_FOUND ||
        averror == AVERROR_DEMUXER_NOT_FOUND || averror == AVERROR_STREAM_NOT_FOUND ||
        averror == AVERROR_PATCHWELCOME || averror == AVERROR(EINVAL))
        return OpenError::Unreadable;
    return OpenError::Unknown;
}

} // namespace pelta::video
