/*
 * Runs a capture source on a worker thread, keeps its latest picture for preview and, while
 * recording, writes each picture into a video file at the index its number gives. open() starts
 * the source and the thread, and run() loops until stop_ is set or a read fails. startRecording
 * and stopRecording swap the writer under the mutex that also guards the preview, the handler, the
 * errors and the table of moments linking patient time to video time. close() stops the thread
 * before finishing the file and closing the source.
 */
#include "video/recorder.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace pelta::video {

Recorder::Recorder(std::unique_ptr<CaptureSource> source)
    : source_(std::move(source)) {}

Recorder::~Recorder() {
    close();
}

bool Recorder::open(QSize size, int fps, QString* error, const QString& recordTo) {
    // Opening again first stops any previous thread and recording.
    close();
    if (!source_) {
        if (error) *error = QStringLiteral("No capture source");
        return false;
    }
    if (!source_->open(size, fps, error)) return false;
    stop_ = false;
    sourceFailed_ = false;
    {
        std::lock_guard lock(mutex_);
        sourceError_.clear();
        preview_ = QImage();
    }
    // A recording asked for at open is MJPEG at quality 85; if its file cannot be created, the
    // source is closed and no thread is started.
    if (!recordTo.isEmpty() && !beginWriting(recordTo, Codec::Mjpeg, 85, error)) {
        source_->close();
        return false;
    }
    // The thread starts last, after every field it reads has been reset.
    worker_ = std::thread([this] { run(); });
    return true;
}

bool Recorder::beginWriting(const QString& path, Codec codec, int quality, QString* error) {
    auto writer = std::make_unique<VideoWriter>();
    WriterOptions options;
    options.codec = codec;
    options.size = source_->size();
    options.framesPerSecond = source_->framesPerSecond();
    options.quality = quality;
    if (!writer->open(path, options, error)) return false;
    // The writer is published and the counters reset under the lock, because run() reads them
    // between pictures.
    std::lock_guard lock(mutex_);
    writer_ = std::move(writer);
    writeError_.clear();
    // -1 makes the next captured picture index 0 of the file.
    firstNumber_ = -1;
    lastIndex_ = -1;
    moments_.clear();
    written_ = 0;
    dropped_ = 0;
    recording_ = true;
    return true;
}

void Recorder::waitForSourceEnd() {
    // No stop request is made here: this waits until the source itself fails a read, then releases
    // everything.
    if (worker_.joinable()) worker_.join();
    close();
}

bool Recorder::startRecording(const QString& path, Codec codec, int quality, QString* error) {
    if (!isOpen()) {
        if (error) *error = QStringLiteral("The capture source is not open");
        return false;
    }
    stopRecording();
    return beginWriting(path, codec, quality, error);
}

bool Recorder::stopRecording(QString* error) {
    std::unique_ptr<VideoWriter> writer;
    QString writeError;
    {
        std::lock_guard lock(mutex_);
        recording_ = false;
        // The writer is taken out under the lock and finished outside it, so the worker is not
        // held up while the file is completed.
        writer = std::move(writer_);
        writeError = writeError_;
    }
    if (!writer) {
        if (error) *error = QStringLiteral("Nothing is being recorded");
        return false;
    }
    QString why;
    const bool finished = writer->finish(&why);
    // A write error seen during recording takes precedence over the finish message.
    if (!writeError.isEmpty()) why = writeError;
    if (error) *error = why;
    // A recording with no picture written counts as a failure even when the file was completed.
    return finished && writer->written() > 0;
}

void Recorder::close() {
    if (worker_.joinable()) {
        // The flag is checked once per picture, so closing waits for the read in progress to
        // return.
        stop_ = true;
        worker_.join();
    }
    if (recording_ || writer_) stopRecording();
    if (source_) source_->close();
}

QImage Recorder::preview() const {
    std::lock_guard lock(mutex_);
    return preview_;
}

void Recorder::setPreviewHandler(std::function<void(const QImage&)> handler) {
    std::lock_guard lock(mutex_);
    handler_ = std::move(handler);
}

QString Recorder::sourceError() const {
    std::lock_guard lock(mutex_);
    return sourceError_;
}

QSize Recorder::size() const {
    return source_ ? source_->size() : QSize();
}
int Recorder::framesPerSecond() const {
    return source_ ? source_->framesPerSecond() : 0;
}

double Recorder::videoTimeAt(double patientMs) const {
    std::lock_guard lock(mutex_);
    // NaN until a picture has been written.
    if (moments_.empty()) return std::numeric_limits<double>::quiet_NaN();
    auto after = std::upper_bound(moments_.begin(), moments_.end(), patientMs,
                                  [](double t, const auto& m) { return t < m.first; });
    // Example: with moments (1000, 0) and (1033, 33.3), patient time 1050 uses the second and
    // gives 50.3; a time before the first moment is extrapolated from the first one.
    const auto& at = after == moments_.begin() ? moments_.front() : *(after - 1);
    return at.second + (patientMs - at.first);
}

void Recorder::run() {
    CapturedPicture picture;
    while (!stop_) {
        if (!source_->read(picture)) {
            std::lock_guard lock(mutex_);
            sourceError_ = source_->error();
            sourceFailed_ = true;
            recording_ = false; // the file keeps what it has; stopRecording() completes it
            return;
        }
        std::function<void(const QImage&)> handler;
        {
            std::lock_guard lock(mutex_);
            preview_ = picture.image;
            // The handler is copied under the lock and called after it is released, so it may call
            // back into the recorder.
            handler = handler_;
            if (recording_ && writer_) {
                // Example: a first picture numbered 120 gives index 0; number 125 then gives index
                // 5, and if the last written index was 2, the two skipped pictures are added to
                // dropped_.
                if (firstNumber_ < 0) firstNumber_ = picture.number;
                const qint64 index = picture.number - firstNumber_;
                // Pictures whose index does not grow are skipped, as the writer needs growing
                // indices.
                if (index > lastIndex_) {
                    if (lastIndex_ >= 0 && index > lastIndex_ + 1) dropped_ += index - lastIndex_ - 1;
                    QString why;
                    if (writer_->write(picture.image, index, &why)) {
                        lastIndex_ = index;
                        written_ = writer_->written();
                        // Each written picture pairs its patient moment with its video time, index
                        // / rate in milliseconds.
                        moments_.emplace_back(picture.timeMs,
                                              double(index) * 1000.0 / source_->framesPerSecond());
                    } else if (writeError_.isEmpty()) {
                        writeError_ = why;
                    }
                }
            }
        }
        if (handler) handler(picture.image);
    }
}

} // namespace pelta::video
