/*
 * Resolves the practice home by a fixed precedence and normalises every result with
 * QDir::cleanPath.
 */
#include "practice_home.h"

#include <QDir>

namespace pelta::engine {

QString practiceHome(const QString& explicitDir) {
    // A relative explicitDir or PELTA_HOME is resolved against the process's current directory.
    if (!explicitDir.isEmpty()) return QDir::cleanPath(QDir(explicitDir).absolutePath());
    const QString env = qEnvironmentVariable("PELTA_HOME");
    if (!env.isEmpty()) return QDir::cleanPath(QDir(env).absolutePath());
    QString xdg = qEnvironmentVariable("XDG_DATA_HOME");
    if (xdg.isEmpty()) xdg = QDir::homePath() + QStringLiteral("/.local/share");
    return QDir::cleanPath(xdg + QStringLiteral("/pelta"));
}

} // namespace pelta::engine
