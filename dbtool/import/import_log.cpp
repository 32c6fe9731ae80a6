/*
 * Writes an import's entries to IMPORT.log of the home and to the report callback together; a log
 * built without a home sends them to the callback only. entry and error write both sides, while
 * logOnly and reportOnly each write one.
 */
#include "import_log.h"

#include "import_summary.h"

#include <QCoreApplication>

namespace basetool {

ImportLog::ImportLog(const QString& home, ReportLine report)
    : m_log(home, QStringLiteral("IMPORT.log"))
    , m_report(std::move(report)) {}

ImportLog::ImportLog(ReportLine report)
    : m_log(QString(), QStringLiteral("IMPORT.log"))
    , m_report(std::move(report))
    , m_toFile(false) {}

void ImportLog::write(const QString& text) {
    if (!m_toFile) return;
    // A failed write is reported once, through reportOnly so that the warning is not itself
    // logged; later failures stay silent.
    if (!m_log.entry(text) && !m_warned) {
        m_warned = true;
        reportOnly(m_log.error());
    }
}

void ImportLog::entry(const QString& text) {
    write(text);
    reportOnly(text);
}

void ImportLog::error(const QString& text, const QString& message) {
    const QString line = text + QLatin1Char('\r') + message;
    write(line);
    reportOnly(line);
}

void ImportLog::reportOnly(const QString& line) {
    if (m_report) m_report(line);
}

void ImportLog::logOnly(const QString& text) {
    write(text);
}

void finishRun(ImportLog& log, const ImportSummary& summary, bool completed, const QString& error) {
    if (!completed)
        log.entry(QCoreApplication::translate("basetool::ImportLog", "Import stopped: %1").arg(error));
    for (const QString& line : summary.lines())
        log.entry(line);
}

} // namespace basetool
