#include "practice/home.h"

#include <QDir>

namespace practice {

// Chooses the home directory from the explicit argument, then the PELTA_HOME environment variable,
// then the XDG data directory.
QString resolveHome(const QString& explicitDir) {
    QString home = explicitDir;
    // An empty variable is treated the same as an unset one.
    if (home.isEmpty()) home = qEnvironmentVariable("PELTA_HOME");
    if (home.isEmpty()) {
        QString base = qEnvironmentVariable("XDG_DATA_HOME");
        if (base.isEmpty()) base = QDir::homePath() + QLatin1String("/.local/share");
        home = base + QLatin1String("/pelta");
    }
    // A relative choice is resolved against the current working directory, e.g. "work/../h" from
    // /tmp gives "/tmp/h".
    return QDir::cleanPath(QDir(home).absolutePath());
}

} // namespace practice
