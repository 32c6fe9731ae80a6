// Saving what an engine window shows: a bitmap (BMP) or a "metafile" (SVG), written to a temporary file and
// renamed, so that a failed save keeps the old file.
#pragma once

#include <QString>

class QWidget;
class QImage;

namespace pelta::engine::windows {

enum class PictureFormat { Bitmap, Metafile };

// Renders `widget` (shown or not) at its size into `path`.  False, with the old file kept, when the widget is
// null or empty or the file cannot be written.
bool saveWidgetPicture(QWidget* widget, const QString& path, PictureFormat format);
// Writes `image` as a BMP file the same way.
bool saveBitmap(const QImage& image, const QString& path);

} // namespace pelta::engine::windows
