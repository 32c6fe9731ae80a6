/*
 * Turns a patient list into plain text rows and into a printed table. listRows runs the statement
 * built by listStatement, reads every row it returns, keeps only the columns that have headings
 * and writes the birth date in the locale's short form. patientListReport adds the practice
 * header, the translated headings and the column widths, and passes them to tableReport. Failures
 * of prepare, exec or fetching come back as a Failure carrying the driver's text.
 */
#include "patient_list_report.h"

#include "data_module.h"
#include "report_data.h"
#include "table_report.h"

#include <QCoreApplication>
#include <QLocale>
#include <QSqlError>
#include <QSqlQuery>

namespace pelta::statistics {

// ByProfession, and any value outside the enum, reach the profession title after the switch.
const char* listTitle(ListKind kind) {
    switch (kind) {
    case ListKind::ByPrescriber:
        return QT_TRANSLATE_NOOP("pelta::statistics::ListWindow", "Liste des patients par prescripteur");
    case ListKind::ByPathology:
        return QT_TRANSLATE_NOOP("pelta::statistics::ListWindow", "Liste des patients par pathologie");
    case ListKind::ByProfession:
        break;
    }
    return QT_TRANSLATE_NOOP("pelta::statistics::ListWindow", "Liste des patients par profession");
}

Result<QList<QStringList>> listRows(DataModule& data, ListKind kind, const QString& filter, int user) {
    const ListStatement s = listStatement(kind, filter, user);
    QSqlQuery q(data.db().sqlDatabase());
    q.setForwardOnly(true);
    if (!q.prepare(s.sql)) return Failure{q.lastError().text()};
    // Values are bound by position in the order listStatement added them: the filter pattern
    // first, then the user.
    for (const QVariant& p : s.params)
        q.addBindValue(p);
    if (!q.exec()) return Failure{q.lastError().text()};
    // The statement selects more columns than are shown (the group key and PK_PAT, used only for
    // ordering); with the prescriber kind only the first 8 of its 10 columns are read.
    const int columns = int(listHeadings(kind).size());
    const int dateColumn = birthDateColumn(kind);
    const QLocale locale;
    QList<QStringList> rows;
    while (q.next()) {
        QStringList cells;
        for (int c = 0; c < columns; ++c) {
            const QVariant v = q.value(c);
            if (c == dateColumn) {
                // The backend may return the date as a QDate or as text; for text, the first ten
                // characters are read as ISO, so "1980-01-31 00:00:00" gives 31 January 1980, and
                // anything unreadable leaves the cell empty.
                const QDate d = v.typeId() == QMetaType::QDate
                                    ? v.toDate()
                                    : QDate::fromString(v.toString().left(10), Qt::ISODate);
                cells << (d.isValid() ? locale.toString(d, QLocale::ShortFormat) : QString());
            } else {
                cells << v.toString().trimmed();
            }
        }
        rows << cells;
    }
    // next() returns false both at the end and on an error, so lastError is what tells the two
    // apart.
    if (q.lastError().isValid()) return Failure{q.lastError().text()};
    return rows;
}

Result<documents::Report> patientListReport(DataModule& data, ListKind kind, const QString& filter,
                                            int user) {
    const Result<QList<QStringList>> rows = listRows(data, kind, filter, user);
    if (!rows) return rows.failure();
    // A practice header that cannot be loaded does not stop the report: valueOr({}) prints it with
    // an empty header.
    const Result<documents::PracticeHeader> practice = documents::loadPracticeHeader(data.db(), data.home());
    QList<TableColumn> columns;
    const QList<const char*> headings = listHeadings(kind);
    // Widths in mm of an A4 page (landscape for the prescribers' eight columns).
    const QList<double> widths = kind == ListKind::ByPrescriber
                                     ? QList<double>{40, 22, 50, 15, 32, 25, 45, 22}
                                     : QList<double>{36, 40, 20, 40, 12, 25, 22};
    // Widths missing from the list fall back to 20 mm. The prescriber widths add up to 251 mm,
    // which fits a landscape page (the last argument), and the others to 195 mm.
    for (int i = 0; i < headings.size(); ++i)
        columns << TableColumn{QCoreApplication::translate("pelta::statistics::ListWindow", headings[i]),
                               widths.value(i, 20)};
    return tableReport(practice.valueOr({}),
                       QCoreApplication::translate("pelta::statistics::ListWindow", listTitle(kind)), columns,
                       rows.value(), kind == ListKind::ByPrescriber);
}

} // namespace pelta::statistics
