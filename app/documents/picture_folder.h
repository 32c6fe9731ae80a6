// Engine pictures on their way into a document: the engine writes each picture into a file of a private
// temporary folder (never the practice home, so that two documents prepared at once cannot take each
// other's picture), the layout loads it and the file is deleted at once.
#pragma once

#include <QImage>
#include <QSizeF>
#include <QString>
#include <QTemporaryDir>

#include <functional>

namespace pelta::documents {

// Pixels for a box of `mm` at 300 dots per inch (at least 1 × 1).
QSize pixelsFor(QSizeF mm, double dotsPerInch = 300);

// The picture in `path`: an uncompressed 24-bit bitmap (what the engine writes) read directly into an RGB32
// picture, anything else through Qt's readers. Null when the file is missing or not a picture, and for such
// a bitmap cut short or with sizes its data do not hold.
QImage readPicture(const QString& path);

class PictureFolder {
public:
    PictureFolder();
    bool isValid() const { return m_dir.isValid(); }
    // Calls `render` with a fresh file name of the folder (ending in `suffix`, ".bmp" by default), loads
    // what it wrote and deletes the file. A null picture when `render` returned false, wrote nothing or wrote
    // something that is not a picture.
    QImage take(const std::function<bool(const QString& file)>& render,
                const QString& suffix = QStringLiteral(".bmp"));
    QString path() const { return m_dir.path(); }

private:
    QTemporaryDir m_dir;
    int m_next = 0;
};

} // namespace pelta::documents
