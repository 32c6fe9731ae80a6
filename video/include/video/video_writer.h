// Writing pictures into a video file, and re-encoding a file into another codec.
#pragma once

#include <QImage>
#include <QList>
#include <QPair>
#include <QSize>
#include <QString>
#include <functional>
#include <memory>

namespace pelta::video {

// The codecs we write. Mjpeg is what captures are recorded in (every picture a key picture, cheap to make);
// the others are for storing: MPEG-4 part 2, H.264 (when the installed FFmpeg has libx264), and WMV 8 for
// ASF files.
enum class Codec { Mjpeg, Mpeg4, H264, Wmv };

// True when this FFmpeg can encode `codec`.
bool codecAvailable(Codec codec);
// Name shown in lists ("MJPEG", "MPEG-4", "H.264", "WMV").
QString codecName(Codec codec);

struct WriterOptions {
    Codec codec = Codec::Mjpeg;
    QSize size{320, 240}; // made even (the encoders want whole chroma pairs)
    int framesPerSecond = 30;
    int quality = 75;                    // 1 (smallest) … 100 (best)
    int keyInterval = 0;                 // pictures between key pictures; 0: one per second
    QList<QPair<QString, QString>> tags; // file tags ("comment", …), written with the header
};

// One file being written. The container follows the file's extension (.avi, .mp4, .wmv/.asf, .mkv …).
// Not thread-safe. A writer destroyed without finish() leaves whatever it wrote (closed, perhaps incomplete).
class VideoWriter {
public:
    VideoWriter();
    ~VideoWriter();
    VideoWriter(const VideoWriter&) = delete;
    VideoWriter& operator=(const VideoWriter&) = delete;

    // Creates `path` (replacing it). False with `error` (may be null) on failure.
    bool open(const QString& path, const WriterOptions& options, QString* error = nullptr);
    // Adds `image` (scaled to the size) as picture `index` (0-based, at index / rate seconds); a negative
    // index takes the one after the last written. Indices must grow; a gap leaves the picture before shown.
    bool write(const QImage& image, qint64 index = -1, QString* error = nullptr);
    // Flushes the encoder and completes the file. False when the file could not be completed.
    bool finish(QString* error = nullptr);
    qint64 written() const { return written_; }
    QSize size() const;

private:
    struct State;
    std::unique_ptr<State> d_;
    qint64 written_ = 0;
    qint64 nextIndex_ = 0;
};

// Re-encodes the first picture stream of `source` into `target` with `options` (size and rate taken from the
// source when options.size is empty / framesPerSecond ≤ 0; tags of the source kept unless replaced). Sound is
// left out. `progress` (may be null) receives pictures done and the total, and may return false to abandon.
// On failure `target` is removed and `error` (may be null) tells why.
bool transcode(const QString& source, const QString& target, WriterOptions options, QString* error = nullptr,
               const std::function<bool(qint64, qint64)>& progress = {});

// Copies `source` into `target` without re-encoding, with the tag `key` set to `value` (AVI keeps its tags
// in the header, written before the pictures: a tag known only after a recording needs this). False with
// `error` when it fails (`target` removed then).
bool retag(const QString& source, const QString& target, const QString& key, const QString& value,
           QString* error = nullptr);

} // namespace pelta::video
