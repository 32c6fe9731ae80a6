/*
 * Records one foot's camera into a file of the home through video::Recorder. start() deletes any
 * old file, opens device 0 and keeps the recorder only if opening succeeds. markFirstImage()
 * stores the patient-clock moment of the first pressure image. stop() ends the recording, converts
 * that moment into a video position and writes it into the file's comment by making a tagged copy
 * that is renamed over the original. Errors are kept in error_ for error() rather than thrown, and
 * the destructor calls stop() when a recording is still held.
 */
#include "webcam.h"

#include <simulation/patient.h>
#include <video/capture_source.h>
#include <video/recorder.h>
#include <video/sync_tag.h>
#include <video/video_writer.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cmath>
#include <cstdio>

namespace pelta::engine::acquisition {

namespace {

// The simulated options carry the home's patient script, which is used when the first listed
// device is the simulated camera.
std::unique_ptr<video::CaptureSource> deviceZero(const QString& home) {
    const QList<video::CaptureDevice> devices = video::captureDevices();
    video::SimulatedCameraOptions simulated;
    simulated.scriptPath = sim::patientScriptPath(home.toStdString());
    return video::makeSource(devices.first(), simulated);
}

QSize sizeOf(bool capture640) {
    return capture640 ? QSize(640, 480) : QSize(320, 240);
}

} // namespace

int webcamFrameRate(int configured) {
    // Example: 60 stays 60, while 25 or 0 becomes 30.
    return configured == 15 || configured == 60 ? configured : 30;
}

Webcam::Webcam(QString home)
    : home_(std::move(home)) {}

Webcam::~Webcam() {
    if (recorder_) stop();
}

bool Webcam::deviceAvailable(const QString& home, bool capture640, int frameRate) {
    auto source = deviceZero(home);
    if (!source || !source->open(sizeOf(capture640), webcamFrameRate(frameRate), nullptr)) return false;
    source->close();
    return true;
}

bool Webcam::start(const QString& fileName, bool capture640, int frameRate) {
    // A recording still held is finished first, so its file is completed before the fields below
    // are reset for the new one.
    if (recorder_) stop();
    error_.clear();
    firstImageMs_ = -1.0;
    firstImageVideoMs_ = -1;
    path_ = QDir(home_).filePath(fileName);
    // The old file goes before opening, so a failed start leaves no earlier video under that name.
    QFile::remove(path_);
    auto recorder = std::make_unique<video::Recorder>(deviceZero(home_));
    if (!recorder->open(sizeOf(capture640), webcamFrameRate(frameRate), &error_, path_)) {
        QFile::remove(path_);
        return false;
    }
    // recorder_ is set only after a successful open, so after a failed start recording() is false
    // and stop() returns false at once.
    recorder_ = std::move(recorder);
    return true;
}

bool Webcam::recording() const {
    return recorder_ && recorder_->isRecording();
}

QImage Webcam::preview() const {
    return recorder_ ? recorder_->preview() : QImage();
}

qint64 Webcam::droppedPictures() const {
    return recorder_ ? recorder_->dropped() : 0;
}

bool Webcam::stop() {
    if (!recorder_) return false;
    QString why;
    const bool recorded = recorder_->stopRecording(&why);
    // A source failure's message replaces the recorder's own stop message.
    if (recorder_->sourceFailed()) why = recorder_->sourceError();
    // NaN means markFirstImage() was never called. The position is asked before close() because
    // the recorder is released just after.
    const double videoMs = firstImageMs_ >= 0 ? recorder_->videoTimeAt(firstImageMs_) : std::nan("");
    recorder_->close();
    recorder_.reset();
    if (!why.isEmpty()) error_ = why;
    if (!recorded) {
        QFile::remove(path_);
        return false;
    }
    if (std::isfinite(videoMs) && videoMs >= 0) {
        // AVI keeps its tags before the pictures: the file is copied once with the tag, then renamed.
        firstImageVideoMs_ = std::llround(videoMs);
        const QString tagged = path_ + QStringLiteral(".tag.avi");
        if (video::retag(path_, tagged, QStringLiteral("comment"), video::firstImageTag(firstImageVideoMs_),
                         &why)) {
            // rename() replaces the untagged file in one step: one of the two is always whole.
            if (std::rename(QFile::encodeName(tagged).constData(), QFile::encodeName(path_).constData()) !=
                0) {
                QFile::remove(tagged);
                error_ = QStringLiteral("%1 cannot be renamed").arg(tagged);
                firstImageVideoMs_ = -1;
            }
        } else {
            error_ = why;
            firstImageVideoMs_ = -1;
        }
    }
    // The result is whether the file exists, so a failed tag or rename still reports the untagged
    // recording as kept.
    return QFileInfo::exists(path_);
}

} // namespace pelta::engine::acquisition
