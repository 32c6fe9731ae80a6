#include "marker_icons.h"

#include <QDir>
#include <QFile>

namespace pelta::markers {

int writeMarkerIcons(const QString& dir) {
    const QDir source(QStringLiteral(":/pelta/markers"));
    const QDir target(dir);
    int written = 0;
    for (const QString& name : source.entryList({QStringLiteral("*.ico")}, QDir::Files, QDir::Name)) {
        // A marker of another letter case counts as present (names are looked up without regard to case).
        if (!target.entryList({name}, QDir::Files).isEmpty()) continue;
        const QString path = target.filePath(name);
        if (!QFile::copy(source.filePath(name), path)) return -1;
        QFile::setPermissions(path,
                              QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther);
        ++written;
    }
    return written;
}

} // namespace pelta::markers
