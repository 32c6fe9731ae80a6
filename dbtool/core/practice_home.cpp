/*
 * Locates the practice home directory from the command line, the environment or the user's data
 * directory, and finds a name inside a directory regardless of its case.
 */
#include "practice_home.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace basetool {

QString resolvePracticeHome(const QString& commandLineHome) {
    QString home = commandLineHome;
    if (home.isEmpty()) home = qEnvironmentVariable("PELTA_HOME");
    if (home.isEmpty()) {
        QString base = qEnvironmentVariable("XDG_DATA_HOME");
        if (base.isEmpty()) base = QDir::homePath() + QLatin1String("/.local/share");
        home = base + QLatin1String("/pelta");
    }
    // A relative home is resolved against the current directory and its . and .. segments are
    // removed, so the result does not depend on how the home was spelled.
    return QDir::cleanPath(QFileInfo(home).absoluteFilePath());
}

QString findFileNoCase(const QString& dir, const QString& name) {
    const QDir d(dir);
    if (d.exists(name)) return d.filePath(name);
    const QStringList entries = d.entryList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden);
    for (const QString& entry : entries) {
        if (entry.compare(name, Qt::CaseInsensitive) == 0) return d.filePath(entry);
    }
    // When no entry matches, the requested spelling is returned, so callers get a usable path even
    // for a file not yet created.
    return d.filePath(name);
}

} // namespace basetool
