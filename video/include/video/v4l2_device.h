// What a V4L2 capture device offers (its picture formats and sizes, its controls: brightness, contrast …)
// and setting a control. Each call opens the device node, asks, and closes it again.
#pragma once

#include <QList>
#include <QSize>
#include <QString>

namespace pelta::video {

struct V4l2Format {
    QString fourcc;      // "YUYV", "MJPG" …
    QString description; // the driver's text
    QList<QSize> sizes;  // the discrete sizes (a stepwise range gives its smallest and largest)
};

struct V4l2Control {
    quint32 id = 0;
    QString name;
    int minimum = 0, maximum = 0, step = 1, defaultValue = 0, value = 0;
    bool boolean = false; // an on/off control
};

// VIDIOC_ENUM_FMT and VIDIOC_ENUM_FRAMESIZES. Empty with `error` (may be null) when the device cannot be
// opened or is no capture device.
QList<V4l2Format> v4l2Formats(const QString& device, QString* error = nullptr);
// VIDIOC_QUERYCTRL over the user controls (disabled ones left out) with their current values.
QList<V4l2Control> v4l2Controls(const QString& device, QString* error = nullptr);
// VIDIOC_S_CTRL. False with `error` when refused.
bool setV4l2Control(const QString& device, quint32 id, int value, QString* error = nullptr);

} // namespace pelta::video
