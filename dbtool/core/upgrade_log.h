// The upgrade log UPGRADE.log of the practice home: one line per entry, "date time : text".
#pragma once

#include <QFile>
#include <QString>

namespace basetool {

// Opened at the first entry: an existing log is appended to after a line holding a single space, a missing
// one is created. Closed when the object is destroyed.
class UpgradeLog {
public:
    // `fileName` is looked up in `home` without regard to case (COMPRESS.log for the compression).
    explicit UpgradeLog(const QString& home, const QString& fileName = QStringLiteral("UPGRADE.log"));
    UpgradeLog(const UpgradeLog&) = delete;
    UpgradeLog& operator=(const UpgradeLog&) = delete;

    // Writes "date time : text" with the system's short date and time formats. Returns false, with error()
    // naming the file, when the log cannot be opened or written; the caller decides whether that matters.
    bool entry(const QString& text);
    const QString& path() const { return m_path; }
    const QString& error() const { return m_error; }

private:
    QString m_path;
    QFile m_file;
    QString m_error;
};

} // namespace basetool
