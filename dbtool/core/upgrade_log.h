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

    // Writes "date time : text": the date in the program's short date format (dateFormat()), the time in the
    // system's short time format. Returns false, with error() naming the file, when the log cannot be opened
    // or written; the caller decides whether that matters.
    bool entry(const QString& text);
    // The program's short date format is "dd/MM/yyyy"; a wizard may write its entries in another one.
    void setDateFormat(const QString& format) { m_dateFormat = format; }
    const QString& dateFormat() const { return m_dateFormat; }
    const QString& path() const { return m_path; }
    const QString& error() const { return m_error; }

private:
    QString m_path;
    QFile m_file;
    QString m_error;
    QString m_dateFormat = QStringLiteral("dd/MM/yyyy");
};

} // namespace basetool
