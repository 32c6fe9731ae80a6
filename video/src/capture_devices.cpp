/*
 * Lists the V4L2 video nodes in a directory that can capture pictures, and turns a chosen entry
 * into a capture source. captureDevices probes each node with a capability query and always adds
 * one simulated camera, with an empty path, at the end of the list. makeSource builds either that
 * simulated camera, with an optional failure count taken from the environment, or an FFmpeg
 * video4linux2 source on the node's path.
 */
#include "video/capture_source.h"

#include <QCoreApplication>
#include <QDir>

#include <fcntl.h>
#include <linux/videodev2.h>
#include <sys/ioctl.h>
#include <unistd.h>

namespace pelta::video {

QList<CaptureDevice> captureDevices(const QString& devDir) {
    QList<CaptureDevice> devices;
    // Device nodes are not regular files, so QDir::System is needed to list them; the result is
    // sorted by name.
    const QStringList nodes =
        QDir(devDir).entryList({QStringLiteral("video*")}, QDir::System | QDir::Files, QDir::Name);
    for (const QString& node : nodes) {
        const QString path = QDir(devDir).filePath(node);
        const int fd = ::open(QFile::encodeName(path).constData(), O_RDWR | O_NONBLOCK | O_CLOEXEC);
        if (fd < 0) continue;
        v4l2_capability cap{};
        const bool ok = ::ioctl(fd, VIDIOC_QUERYCAP, &cap) == 0;
        ::close(fd);
        if (!ok) continue;
        // Devices that report per-node capabilities are judged by those; otherwise the
        // capabilities of the whole device are used.
        const quint32 caps = (cap.capabilities & V4L2_CAP_DEVICE_CAPS) ? cap.device_caps : cap.capabilities;
        if (!(caps & V4L2_CAP_VIDEO_CAPTURE)) continue;
        devices.append({QString::fromUtf8(reinterpret_cast<const char*>(cap.card)).trimmed(), path});
    }
    devices.append({QCoreApplication::translate("pelta::video", "Caméra simulée"), QString()});
    return devices;
}

std::unique_ptr<CaptureSource> makeSource(const CaptureDevice& device,
                                          const SimulatedCameraOptions& simulated) {
    if (device.simulated()) {
        SimulatedCameraOptions options = simulated;
        // A camera that vanishes, on demand (as the simulated plates fail on demand): after N pictures.
        bool ok = false;
        const int failAfter = qEnvironmentVariableIntValue("PELTA_CAMERA_FAIL_AFTER", &ok);
        // The environment only counts when the caller left failAfter negative; a negative or
        // non-numeric value is ignored.
        if (ok && failAfter >= 0 && options.failAfter < 0) options.failAfter = failAfter;
        return makeSimulatedCamera(options);
    }
    return makeDeviceSource(QStringLiteral("video4linux2"), device.devicePath);
}

} // namespace pelta::video
