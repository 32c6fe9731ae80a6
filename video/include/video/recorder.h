// Recording a capture source into a file on a worker thread, with previews for a window.
#pragma once

#include "video/capture_source.h"
#include "video/video_writer.h"

#include <QImage>
#include <QString>
#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace pelta::video {

// Owns a source and, while recording, a writer. The methods are called from one thread (the interface's);
// the pictures are read and encoded on a worker thread of the recorder. A source that fails while recording
// ends the recording: the pictures written so far stay in the file, which stop() completes.
class Recorder {
public:
    explicit Recorder(std::unique_ptr<CaptureSource> source);
    ~Recorder(); // stops and completes a file being written
    Recorder(const Recorder&) = delete;
    Recorder& operator=(const Recorder&) = delete;

    // Opens the source and starts the previews. With `recordTo`, the recording into that file starts with the
    // first picture (as startRecording() with the defaults). False with `error` (may be null).
    bool open(QSize size, int framesPerSecond, QString* error = nullptr, const QString& recordTo = {});
    // Writes the pictures from now on into `path` (an AVI recording in MJPEG unless `codec` says otherwise).
    bool startRecording(const QString& path, Codec codec = Codec::Mjpeg, int quality = 85,
                        QString* error = nullptr);
    // Ends the recording and completes the file. True when the file holds at least one picture.
    bool stopRecording(QString* error = nullptr);
    // Stops the previews and closes the source (ending a recording first).
    void close();
    // Waits until the source ends by itself (a finite source, a camera that vanishes); then as close().
    void waitForSourceEnd();

    bool isOpen() const { return worker_.joinable(); }
    bool isRecording() const { return recording_.load(); }
    // The newest picture (null before the first). `handler` (may be empty) is called on the worker thread
    // with each new picture: a window must hand it to its own thread.
    QImage preview() const;
    void setPreviewHandler(std::function<void(const QImage&)> handler);

    qint64 written() const { return written_.load(); }
    // Pictures the source skipped while recording (gaps in its numbering).
    qint64 dropped() const { return dropped_.load(); }
    bool sourceFailed() const { return sourceFailed_.load(); }
    QString sourceError() const;
    QSize size() const;
    int framesPerSecond() const;

    // The position in the recorded file (ms from its first picture) of a moment of the patient clock (ms):
    // the last picture shown at or before the moment, plus the time since it. Negative for a moment before
    // the recording; NaN when nothing was recorded.
    double videoTimeAt(double patientMs) const;

private:
    void run();
    bool beginWriting(const QString& path, Codec codec, int quality, QString* error);

    std::unique_ptr<CaptureSource> source_;
    std::thread worker_;
    std::atomic<bool> stop_{false};
    std::atomic<bool> recording_{false};
    std::atomic<qint64> written_{0};
    std::atomic<qint64> dropped_{0};
    std::atomic<bool> sourceFailed_{false};

    mutable std::mutex mutex_; // guards what follows
    std::unique_ptr<VideoWriter> writer_;
    QString writeError_;
    qint64 firstNumber_ = -1;
    qint64 lastIndex_ = -1;
    std::vector<std::pair<double, double>> moments_; // (patient ms, video ms) of each picture written
    QImage preview_;
    std::function<void(const QImage&)> handler_;
    QString sourceError_;
};

} // namespace pelta::video
