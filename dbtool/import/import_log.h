// IMPORT.log of the practice home and the report lines of an import, written together.
#pragma once

#include "upgrade_log.h"

#include <QString>
#include <QStringList>
#include <functional>

namespace basetool {

// Each entry goes to IMPORT.log ("date time : text", appended after a line holding a space) and, without date
// and time, to the report callback. An error entry carries a carriage return and the error's message at its
// end. A log that cannot be written is noted once in the report; the import goes on.
class ImportLog {
public:
    using ReportLine = std::function<void(const QString& line)>;

    ImportLog(const QString& home, ReportLine report);
    // A log that writes no file: its entries go to the report callback only.
    explicit ImportLog(ReportLine report);

    void entry(const QString& text);
    void error(const QString& text, const QString& message);
    // A line of the report alone (progress, summary), not written to the log.
    void reportOnly(const QString& line);
    // A line of the log alone.
    void logOnly(const QString& text);
    const QString& path() const { return m_log.path(); }
    // The format of the dates the log's lines begin with (the program's "dd/MM/yyyy" unless set).
    void setDateFormat(const QString& format) { m_log.setDateFormat(format); }

private:
    void write(const QString& text);

    UpgradeLog m_log;
    ReportLine m_report;
    bool m_toFile = true;
    bool m_warned = false;
};

class ImportSummary;

// The end of every run: when it stopped early, a line saying why; then the summary, in the log and the
// report.
void finishRun(ImportLog& log, const ImportSummary& summary, bool completed, const QString& error);

} // namespace basetool
