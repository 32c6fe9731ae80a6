/*
 * Renders widgets or images into BMP or SVG bytes in memory first. Only then does it write them
 * through QSaveFile, so an encoding or write failure leaves any existing file at the path as it
 * was.
 */
#include "picture_save.h"

#include <QBuffer>
#include <QImage>
#include <QPainter>
#include <QSaveFile>
#include <QSvgGenerator>
#include <QWidget>

namespace pelta::engine::windows {

namespace {
bool writeAtomically(const QString& path, const QByteArray& bytes) {
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) return false;
    // A short write cancels, discarding the temporary file instead of committing partial data.
    if (file.write(bytes) != bytes.size()) {
        file.cancelWriting();
        return false;
    }
    return file.commit();
}
} // namespace

bool saveBitmap(const QImage& image, const QString& path) {
    if (image.isNull() || path.isEmpty()) return false;
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    if (!image.convertToFormat(QImage::Format_RGB32).save(&buffer, "BMP")) return false;
    return writeAtomically(path, bytes);
}

bool saveWidgetPicture(QWidget* widget, const QString& path, PictureFormat format) {
    if (!widget || path.isEmpty()) return false;
    // A hidden widget is polished so that its style applies before rendering.
    if (!widget->isVisible()) widget->ensurePolished();
    const QSize size = widget->size();
    if (size.isEmpty()) return false;
    if (format == PictureFormat::Bitmap) {
        QImage image(size, QImage::Format_RGB32);
        // Gives a white background wherever the widget paints nothing.
        image.fill(Qt::white);
        widget->render(&image);
        return saveBitmap(image, path);
    }
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QSvgGenerator generator;
    generator.setOutputDevice(&buffer);
    generator.setSize(size);
    generator.setViewBox(QRect(QPoint(0, 0), size));
    {
        QPainter painter(&generator);
        if (!painter.isActive()) return false;
        widget->render(&painter);
    }
    return writeAtomically(path, bytes);
}

} // namespace pelta::engine::windows
