/*
 * Keeps a process-wide log path in a function-local static, guarded by one mutex that every method
 * takes. Each write opens the file, writes one line and closes it. line() writes only once the
 * file exists, so recreate must run after setPath for anything to be logged.
 */
#include "engine_log.h"

#include <QFile>
#include <QFileInfo>
#include <mutex>

namespace pelta::engine {

namespace {
QString& logPath() {
    static QString p;
    return p;
}
std::mutex& logMutex() {
    static std::mutex m;
    return m;
}
} // namespace

void EngineLog::setPath(const QString& path) {
    std::lock_guard lock(logMutex());
    logPath() = path;
}

QString EngineLog::path() {
    std::lock_guard lock(logMutex());
    return logPath();
}

void EngineLog::recreate(const QString& firstLine) {
    std::lock_guard lock(logMutex());
    // An empty path does nothing, and a failed open is ignored silently.
    if (logPath().isEmpty()) return;
    QFile f(logPath());
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Text)) return;
    f.write(firstLine.toUtf8());
    f.write("\n");
}

void EngineLog::line(const QString& text) {
    std::lock_guard lock(logMutex());
    // A missing file stops logging here without recreating it.
    if (logPath().isEmpty() || !QFileInfo::exists(logPath())) return;
    QFile f(logPath());
    if (!f.open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::Text)) return;
    f.write(text.toUtf8());
    f.write("\n");
}

} // namespace pelta::engine
