#include "picture_folder.h"

#include <QDir>
#include <QFile>
#include <QImageReader>
#include <QtEndian>

#include <algorithm>
#include <cmath>
#include <optional>

namespace pelta::documents {

QSize pixelsFor(QSizeF mm, double dotsPerInch) {
    const double perMm = dotsPerInch / 25.4;
    return QSize(std::max(1, int(std::lround(mm.width() * perMm))),
                 std::max(1, int(std::lround(mm.height() * perMm))));
}

namespace {

// The engine's pictures are uncompressed 24-bit bitmaps: read in one pass over the mapped file, row by row
// into the picture, without the general reader's buffered reads and format handling (the costlier half of
// taking a picture from the engine). Nothing when the file is not such a bitmap (the general reader reads
// it); a null picture when it is one but its sizes do not match its data (cut short or damaged: never a
// picture with made-up rows).
std::optional<QImage> readPlainBitmap(QFile& file) {
    const qint64 size = file.size();
    if (size < 54) return std::nullopt;
    uchar* mapped = file.map(0, size);
    QByteArray read;
    if (!mapped) {
        read = file.readAll();
        if (read.size() != size) return std::nullopt;
    }
    const uchar* p = mapped ? mapped : reinterpret_cast<const uchar*>(read.constData());
    const quint32 offset = qFromLittleEndian<quint32>(p + 10);
    const quint32 headerSize = qFromLittleEndian<quint32>(p + 14);
    const qint32 width = qFromLittleEndian<qint32>(p + 18), height = qFromLittleEndian<qint32>(p + 22);
    const quint16 planes = qFromLittleEndian<quint16>(p + 26), bits = qFromLittleEndian<quint16>(p + 28);
    const quint32 compression = qFromLittleEndian<quint32>(p + 30);
    std::optional<QImage> picture;
    if (p[0] == 'B' && p[1] == 'M' && headerSize >= 40 && planes == 1 && bits == 24 && compression == 0) {
        picture = QImage();
        const qint64 rows = height < 0 ? -qint64(height) : qint64(height);
        const qint64 stride = (qint64(width) * 3 + 3) / 4 * 4;
        if (width > 0 && width <= 32768 && rows > 0 && rows <= 32768 && offset >= 14 + headerSize &&
            qint64(offset) + stride * rows <= size) {
            QImage image(width, int(rows), QImage::Format_RGB32);
            for (int y = 0; !image.isNull() && y < rows; ++y) {
                // Bottom-up unless the height is negative.
                const uchar* in = p + offset + stride * (height < 0 ? y : rows - 1 - y);
                auto* out = reinterpret_cast<QRgb*>(image.scanLine(y));
                for (int x = 0; x < width; ++x, in += 3)
                    out[x] = qRgb(in[2], in[1], in[0]);
            }
            picture = image;
        }
    }
    if (mapped) file.unmap(mapped);
    return picture;
}

} // namespace

QImage readPicture(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return {};
    if (std::optional<QImage> plain = readPlainBitmap(file)) return *plain;
    file.close();
    QImageReader reader(path);
    reader.setDecideFormatFromContent(true);
    return reader.read();
}

PictureFolder::PictureFolder()
    : m_dir(QDir(QDir::tempPath()).filePath(QStringLiteral("pelta-report-XXXXXX"))) {}

QImage PictureFolder::take(const std::function<bool(const QString& file)>& render, const QString& suffix) {
    if (!m_dir.isValid()) return {};
    const QString file = m_dir.filePath(QStringLiteral("picture-%1%2").arg(++m_next).arg(suffix));
    QImage picture;
    if (render(file)) picture = readPicture(file);
    QFile::remove(file);
    return picture;
}

} // namespace pelta::documents
