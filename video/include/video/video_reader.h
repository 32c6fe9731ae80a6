// Reading a video file: its length, rate and size, and the picture shown at any millisecond.
#pragma once

#include "video/open_error.h"

#include <QImage>
#include <QSize>
#include <QString>
#include <memory>

namespace pelta::video {

// One open video file (any container and codec FFmpeg reads: AVI, WMV, MP4 …); the first picture stream is
// read, sound is ignored. Not thread-safe: one thread uses a reader at a time. Positions are milliseconds
// from the first picture of the stream.
class VideoReader {
public:
    VideoReader();
    ~VideoReader();
    VideoReader(const VideoReader&) = delete;
    VideoReader& operator=(const VideoReader&) = delete;

    // Opens `path` and decodes its first picture (a file whose first picture does not decode is refused).
    // False on failure, with error() telling why; a previously open file is closed first.
    bool open(const QString& path);
    void close();
    bool isOpen() const;
    OpenError error() const { return error_; }
    // English text of error(), with FFmpeg's own detail in detail().
    QString errorText() const { return openErrorText(error_); }
    QString detail() const { return detail_; }

    // Length in milliseconds (the end of the last picture), pictures in the stream, pictures per second,
    // picture size. 0 / empty when nothing is open.
    qint64 lengthMs() const;
    qint64 frameCount() const;
    double frameRate() const;
    QSize size() const;
    // A tag of the file ("comment", "title" …), empty when absent.
    QString tag(const QString& key) const;

    // The picture shown at `ms`: the last one whose time is at or before `ms` (the first one before the
    // start, the last one past the end). `frameMs` (may be null) receives that picture's own time. A null
    // image when decoding fails. Moving forward by less than two seconds decodes on without seeking.
    QImage frameAt(qint64 ms, qint64* frameMs = nullptr);
    // The picture after the one returned last (the first one after open()); a null image at the end.
    QImage nextFrame(qint64* frameMs = nullptr);

private:
    struct State;
    std::unique_ptr<State> d_;
    OpenError error_ = OpenError::None;
    QString detail_;
};

} // namespace pelta::video
