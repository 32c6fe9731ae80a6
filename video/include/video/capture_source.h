// Where recorded pictures come from: a V4L2 device read through libavdevice, any other libavdevice input
// (tests feed the same path with the "lavfi" test source), or the simulated camera.
#pragma once

#include <QImage>
#include <QList>
#include <QSize>
#include <QString>
#include <atomic>
#include <memory>
#include <string>

namespace pelta::video {

struct CapturedPicture {
    QImage image;
    double timeMs = 0.0; // the moment shown, in ms of the patient clock (simulation/patient.h)
    qint64 number = 0;   // the picture's number from the source's start; a gap means pictures were lost
};

// A source of pictures. open() and close() on one thread; read() on the recorder's worker thread only.
class CaptureSource {
public:
    virtual ~CaptureSource() = default;
    // Starts delivering pictures of about `size` at `framesPerSecond`. False with `error` (may be null).
    virtual bool open(QSize size, int framesPerSecond, QString* error) = 0;
    // Waits for the next picture. False when the source has ended or vanished (error() tells why).
    virtual bool read(CapturedPicture& picture) = 0;
    virtual void close() = 0;
    virtual QString error() const = 0;
    // The size and rate actually delivered (after open()).
    virtual QSize size() const = 0;
    virtual int framesPerSecond() const = 0;
};

// A libavdevice input: `format` "video4linux2" with a device node such as "/dev/video0", or "lavfi" with a
// filter graph such as "testsrc=size=320x240:rate=30". Pictures are scaled to the asked size.
std::unique_ptr<CaptureSource> makeDeviceSource(const QString& format, const QString& url);

// The simulated camera: a view of the simulated patient from the side of the plate, drawn at the capture
// rate on the patient clock, with the moment in ms and the picture number written as text and burned in as a
// FrameStamp. `scriptPath` is the patient script (simulation/patient.h); empty: the one of the environment.
struct SimulatedCameraOptions {
    std::string scriptPath;
    std::uint64_t seed = 1;
    bool paced = true;     // wait for each picture's moment; false: deliver at once (moments still spaced)
    qint64 failAfter = -1; // the camera vanishes after this many pictures (-1: never)
};
std::unique_ptr<CaptureSource> makeSimulatedCamera(const SimulatedCameraOptions& options = {});

// One entry of the capture device list that [Video] DriverIndex counts: the V4L2 devices that can capture,
// by card name, then the simulated camera.
struct CaptureDevice {
    QString name;       // the card name of the device, or "Caméra simulée"
    QString devicePath; // "/dev/videoN"; empty for the simulated camera
    bool simulated() const { return devicePath.isEmpty(); }
};

// The capture devices of this machine. `devDir` is where the device nodes are looked for.
QList<CaptureDevice> captureDevices(const QString& devDir = QStringLiteral("/dev"));
// Opens the source of a device of the list (not yet started: call open()). $PELTA_CAMERA_FAIL_AFTER=N makes
// the simulated camera vanish after N pictures (tests of a camera unplugged while it records).
std::unique_ptr<CaptureSource> makeSource(const CaptureDevice& device,
                                          const SimulatedCameraOptions& simulated = {});

} // namespace pelta::video
