// The camera that films each foot of a dynamic recording: device 0 of the capture list (a V4L2 camera, or the
// simulated camera on a machine without one), recorded into "_left.avi" / "_right.avi" of the home.
#pragma once

#include <QImage>
#include <QString>
#include <memory>

namespace pelta::video {
class Recorder;
}

namespace pelta::engine::acquisition {

// The capture rate of the settings: 15, 30 or 60, anything else 30.
int webcamFrameRate(int configured);

// One foot's recording. Failures never stop the acquisition: they are reported and the foot goes on
// without video.
class Webcam {
public:
    // `home`: where the file goes and whose patient script the simulated camera follows.
    explicit Webcam(QString home);
    ~Webcam(); // stops a recording and completes its file
    Webcam(const Webcam&) = delete;
    Webcam& operator=(const Webcam&) = delete;

    // True when device 0 exists and opens at the configured size and rate.
    static bool deviceAvailable(const QString& home, bool capture640, int frameRate);

    // Opens device 0 at 640 × 480 (capture640) or 320 × 240, webcamFrameRate(frameRate) pictures per
    // second, and starts recording into `fileName` of the home (replaced). False, with error(), when the
    // camera cannot be opened or the file not created.
    bool start(const QString& fileName, bool capture640, int frameRate);
    // The moment of the foot's first pressure image, on the patient clock (ms).
    void markFirstImage(double patientMs) { firstImageMs_ = patientMs; }
    // Ends the recording, completes the file and writes into its comment the video position of the first
    // image (video/sync_tag.h). True when the file holds at least one picture; a file without pictures is
    // removed.
    bool stop();
    bool recording() const;
    // The newest picture for the preview (null when none); callable from the interface thread.
    QImage preview() const;
    QString error() const { return error_; }
    qint64 droppedPictures() const;
    // The video position (ms) written by stop(), -1 when not known.
    qint64 firstImageVideoMs() const { return firstImageVideoMs_; }

private:
    QString home_;
    QString path_;
    std::unique_ptr<video::Recorder> recorder_;
    double firstImageMs_ = -1.0;
    qint64 firstImageVideoMs_ = -1;
    QString error_;
};

} // namespace pelta::engine::acquisition
