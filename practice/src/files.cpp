/*
 * Resolves a name inside a directory regardless of the case it has on disk, preferring the exact
 * spelling and falling back to the plain joined path.
 */
#include "practice/files.h"

#include <QDir>
#include <QFileInfo>

namespace practice {

QString findFileNoCase(const QString& dir, const QString& name) {
    const QDir d(dir);
    const QString exact = d.filePath(name);
    // The exact spelling is checked first, which avoids listing the directory in the common case.
    if (QFileInfo::exists(exact)) return exact;
    // Hidden and system entries are included so that names starting with a dot or special files
    // are found too.
    const QStringList entries =
        d.entryList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System);
    // When several entries differ only in case, the first one in the listing's order is returned.
    for (const QString& entry : entries)
        if (entry.compare(name, Qt::CaseInsensitive) == 0) return d.filePath(entry);
    return exact;
}

} // namespace practice
