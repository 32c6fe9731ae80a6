/*
 * Appends one timestamped line per entry to a log file found without regard to case in the home
 * folder. The file is opened on the first entry and flushed after each line, so entries written
 * before a later failure stay on disk. A failed open leaves the file closed, and the next entry
 * tries again.
 */
#include "upgrade_log.h"

#include <practice/files.h>

#include <QCoreApplication>

#include <QDateTime>
#include <QFileInfo>
#include <QLocale>

namespace basetool {

UpgradeLog::UpgradeLog(const QString& home, const QString& fileName)
    : m_path(practice::findFileNoCase(home, fileName)) {}

bool UpgradeLog::entry(const QString& text) {
    if (!m_file.isOpen()) {
        const bool existed = QFileInfo::exists(m_path);
        m_file.setFileName(m_path);
        if (!m_file.open(QIODevice::WriteOnly | QIODevice::Append)) {
            m_error = QCoreApplication::translate("basetool::UpgradeLog", "Cannot write the log %1: %2")
                          .arg(m_path, m_file.errorString());
            return false;
        }
        // Only a log that already existed gets the separating line, so each run's entries follow a
        // line holding a single space.
        if (existed) m_file.write(" \n");
    }
    const QDateTime now = QDateTime::currentDateTime();
    const QLocale locale = QLocale::system();
    const QString line = now.date().toString(m_dateFormat) + QLatin1Char(' ') +
                         locale.toString(now.time(), QLocale::ShortFormat) + QLatin1String(" : ") + text +
                         QLatin1Char('\n');
    const QByteArray bytes = line.toUtf8();
    if (m_file.write(bytes) != bytes.size() || !m_file.flush()) {
        m_error = QCoreApplication::translate("basetool::UpgradeLog", "Cannot write the log %1: %2")
                      .arg(m_path, m_file.errorString());
        return false;
    }
    return true;
}

} // namespace basetool
