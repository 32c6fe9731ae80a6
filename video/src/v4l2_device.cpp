/*
 * Queries and sets a V4L2 capture device through its device node: it lists pixel formats with
 * their frame sizes, lists integer and boolean controls with their current values, and sets one
 * control. Each public function opens its own Node and closes it on return, so no descriptor is
 * kept between calls. A node that cannot be opened, or is not a video device, is reported through
 * the optional error string and gives an empty list or false.
 */
#include "video/v4l2_device.h"

#include <QFile>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <linux/videodev2.h>
#include <sys/ioctl.h>
#include <unistd.h>

namespace pelta::video {

namespace {

// An open device node, closed when it goes out of scope.
class Node {
public:
    Node(const QString& device, QString* error) {
        // O_CLOEXEC keeps the descriptor from being inherited by programs started with exec.
        fd_ = ::open(QFile::encodeName(device).constData(), O_RDWR | O_NONBLOCK | O_CLOEXEC);
        if (fd_ < 0) {
            if (error)
                *error = QStringLiteral("%1: %2").arg(device, QString::fromLocal8Bit(std::strerror(errno)));
            return;
        }
        v4l2_capability cap{};
        // A node that opens but refuses VIDIOC_QUERYCAP is closed and fd_ set to -1, so ok()
        // reports failure and the destructor does not close it a second time.
        if (xioctl(VIDIOC_QUERYCAP, &cap) != 0) {
            if (error) *error = QStringLiteral("%1 is no video device").arg(device);
            ::close(fd_);
            fd_ = -1;
        }
    }
    ~Node() {
        if (fd_ >= 0) ::close(fd_);
    }
    Node(const Node&) = delete;
    Node& operator=(const Node&) = delete;
    bool ok() const { return fd_ >= 0; }
    // Repeats the ioctl when a signal interrupts it (EINTR); any other failure returns -1 with
    // errno left for the caller, as setV4l2Control reads it.
    int xioctl(unsigned long request, void* arg) const {
        int r;
        do
            r = ::ioctl(fd_, request, arg);
        while (r < 0 && errno == EINTR);
        return r;
    }

private:
    int fd_ = -1;
};

// Spells a four-character code from its bytes, lowest byte first; trimmed() drops surrounding
// whitespace, so a code ending in spaces gives fewer than four characters.
QString fourccText(quint32 f) {
    const char c[4] = {char(f & 0xFF), char((f >> 8) & 0xFF), char((f >> 16) & 0xFF), char((f >> 24) & 0xFF)};
    return QString::fromLatin1(c, 4).trimmed();
}

} // namespace

QList<V4l2Format> v4l2Formats(const QString& device, QString* error) {
    QList<V4l2Format> formats;
    const Node node(device, error);
    if (!node.ok()) return formats;
    // Formats are asked for by index from 0 until the driver refuses an index; that refusal is the
    // only way out of the loop, so an error partway simply ends the list.
    for (quint32 i = 0;; ++i) {
        v4l2_fmtdesc desc{};
        desc.index = i;
        desc.type = V4L2_BUF_TYPE_VIDEO_CAPTURE;
        if (node.xioctl(VIDIOC_ENUM_FMT, &desc) != 0) break;
        V4l2Format f;
        f.fourcc = fourccText(desc.pixelformat);
        f.description = QString::fromUtf8(reinterpret_cast<const char*>(desc.description));
        for (quint32 j = 0;; ++j) {
            v4l2_frmsizeenum size{};
            size.index = j;
            size.pixel_format = desc.pixelformat;
            if (node.xioctl(VIDIOC_ENUM_FRAMESIZES, &size) != 0) break;
            if (size.type == V4L2_FRMSIZE_TYPE_DISCRETE) {
                f.sizes.append(QSize(int(size.discrete.width), int(size.discrete.height)));
            } else {
                f.sizes.append(QSize(int(size.stepwise.min_width), int(size.stepwise.min_height)));
                f.sizes.append(QSize(int(size.stepwise.max_width), int(size.stepwise.max_height)));
                break;
            }
        }
        formats.append(f);
    }
    return formats;
}

QList<V4l2Control> v4l2Controls(const QString& device, QString* error) {
    QList<V4l2Control> controls;
    const Node node(device, error);
    if (!node.ok()) return controls;
    v4l2_queryctrl query{};
    // V4L2_CTRL_FLAG_NEXT_CTRL with id 0 asks for the first control; OR-ing it into the returned
    // id at the end of each pass asks for the one after it, until the ioctl fails.
    query.id = V4L2_CTRL_FLAG_NEXT_CTRL;
    while (node.xioctl(VIDIOC_QUERYCTRL, &query) == 0) {
        const bool usable = !(query.flags & V4L2_CTRL_FLAG_DISABLED) &&
                            (query.type == V4L2_CTRL_TYPE_INTEGER || query.type == V4L2_CTRL_TYPE_BOOLEAN);
        if (usable) {
            V4l2Control c;
            c.id = query.id;
            c.name = QString::fromUtf8(reinterpret_cast<const char*>(query.name));
            c.minimum = query.minimum;
            c.maximum = query.maximum;
            // The step is kept at least 1; e.g. a driver step of 0 becomes 1.
            c.step = std::max(1, query.step);
            c.defaultValue = query.default_value;
            c.boolean = query.type == V4L2_CTRL_TYPE_BOOLEAN;
            v4l2_control value{};
            value.id = query.id;
            // If reading the current value fails, the default value is used instead.
            c.value = node.xioctl(VIDIOC_G_CTRL, &value) == 0 ? value.value : c.defaultValue;
            controls.append(c);
        }
        query.id |= V4L2_CTRL_FLAG_NEXT_CTRL;
    }
    return controls;
}

bool setV4l2Control(const QString& device, quint32 id, int value, QString* error) {
    const Node node(device, error);
    if (!node.ok()) return false;
    v4l2_control control{};
    control.id = id;
    control.value = value;
    if (node.xioctl(VIDIOC_S_CTRL, &control) != 0) {
        // errno still holds the code from the failed VIDIOC_S_CTRL.
        if (error) *error = QString::fromLocal8Bit(std::strerror(errno));
        return false;
    }
    return true;
}

} // namespace pelta::video
