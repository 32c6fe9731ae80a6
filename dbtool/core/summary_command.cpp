/*
 * Builds the summary of a database from its version table: each listed table's recorded version
 * and, when the table exists, its record and field counts, plus one overall version. run resets
 * and then fills both the summary and the warnings, so summary() and warnings() reflect only the
 * last call. format turns any summary into text without touching the database.
 */
#include "summary_command.h"

#include <QCoreApplication>

#include "schema/tables.h"
#include "schema/version_table.h"
#include "store/database.h"
#include "store/error.h"
#include "store/table.h"
#include "translation/number_text.h"
#include "upgrade_log.h"

#include <algorithm>

namespace basetool {

SummaryCommand::SummaryCommand(store::Database& db, UpgradeLog* log)
    : m_db(db)
    , m_log(log) {}

CommandResult SummaryCommand::run() {
    m_summary = VersionSummary{};
    m_warnings.clear();
    try {
        if (!m_db.tableExists(QString::fromLatin1(schema::kVersion)))
            return CommandResult::failure(
                QCoreApplication::translate("basetool::SummaryCommand",
                                            "The version table is missing from the %1")
                    .arg(m_db.description()));
        store::Table versions(m_db, QString::fromLatin1(schema::kVersion));
        versions.open();
        for (; !versions.eof(); versions.next()) {
            SummaryRow row;
            row.table = versions.asString(QStringLiteral("NomTable")).trimmed();
            row.version = versions.asFloat(QStringLiteral("Version"));
            m_summary.rows.append(row);
        }
        versions.close();

        bool patient = false, examen = false;
        int lowest = schema::kCurrentVersionNumber;
        for (SummaryRow& row : m_summary.rows) {
            // An empty name counts as not found without asking the database. Patient and Examen
            // are recognised only through rows of the version table, compared without case.
            row.found = !row.table.isEmpty() && m_db.tableExists(row.table);
            if (row.found) {
                row.records = m_db.recordCount(row.table);
                row.fields = int(m_db.tableDef(row.table).fields.size());
                patient =
                    patient || row.table.compare(QLatin1String(schema::kPatient), Qt::CaseInsensitive) == 0;
                examen =
                    examen || row.table.compare(QLatin1String(schema::kExamen), Qt::CaseInsensitive) == 0;
            } else if (m_log &&
                       !m_log->entry(QString::fromUtf8(kTableNotFound) + QLatin1String(" : ") + row.table) &&
                       !m_warnings.contains(m_log->error())) {
                // A failed log entry adds the log's error, but the same error repeated for several
                // missing tables is kept only once.
                m_warnings.append(m_log->error());
            }
            // Missing tables still count toward the lowest version. Starting from the current
            // version number means the result never exceeds it; rows mapping to 200 and 210 give
            // 200.
            lowest = std::min(lowest, schema::versionNumber(row.version));
        }
        m_summary.databaseVersion = (patient && examen) ? lowest : -1;
    } catch (const store::StoreError& e) {
        return CommandResult::failure(e.message());
    }
    return CommandResult::success();
}

QString SummaryCommand::format(const VersionSummary& summary) {
    QString text = QCoreApplication::translate("basetool::SummaryCommand",
                                               "Table\tVersion \tNb. d'enregistrements\tNb. de champs\n");
    for (const SummaryRow& row : summary.rows) {
        text += row.table + QLatin1Char('\t') + pelta::engine::shownNumber(row.version) + QLatin1Char('\t');
        // A missing table leaves the records column empty, so the not-found text lands under the
        // field-count heading.
        if (row.found)
            text += QString::number(row.records) + QLatin1Char('\t') + QString::number(row.fields);
        else
            text += QLatin1Char('\t') + QString::fromUtf8(kTableNotFound);
        text += QLatin1Char('\n');
    }
    text += QCoreApplication::translate("basetool::SummaryCommand", "Version de la base : ");
    // The stored number is a hundredfold, so 210 is shown as 2.1.
    if (summary.databaseVersion < 0)
        text +=
            QCoreApplication::translate("basetool::SummaryCommand", "-1 (table Patient ou Examen absente)");
    else
        text += pelta::engine::shownNumber(summary.databaseVersion / 100.0);
    text += QLatin1Char('\n');
    return text;
}

} // namespace basetool
