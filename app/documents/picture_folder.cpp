#include "picture_folder.h"

#include <QDir>
#include <QFile>
#include <QImageReader>

#include <algorithm>
#include <cmath>

namespace pelta::documents {

QSize pixelsFor(QSizeF mm, double dotsPerInch) {
    const double perMm = dotsPerInch / 25.4;
    return QSize(std::max(1, int(std::lround(mm.width() * perMm))),
                 std::max(1, int(std::lround(mm.height() * perMm))));
}

PictureFolder::PictureFolder()
    : m_dir(QDir(QDir::tempPath()).filePath(QStringLiteral("pelta-report-XXXXXX"))) {}

QImage PictureFolder::take(const std::function<bool(const QString& file)>& render, const QString& suffix) {
    if (!m_dir.isValid()) return {};
    const QString file = m_dir.filePath(QStringLiteral("picture-%1%2").arg(++m_next).arg(suffix));
    QImage picture;
    if (render(file)) {
        QImageReader reader(file);
        reader.setDecideFormatFromContent(true);
        picture = reader.read();
    }
    QFile::remove(file);
    return picture;
}

} // namespace pelta::documents
