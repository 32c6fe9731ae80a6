/*
 * Wraps a QSqlQuery with its result's column names and a source name for error messages; next
 * turns a failed read into StoreError instead of an end of rows, and value by name finds a column
 * without regard to case.
 */
#include "store/query.h"

#include "store/error.h"

#include <QSqlError>

namespace store {

Query::Query(QSqlQuery query, QStringList names, QString source)
    : m_query(std::move(query))
    , m_names(std::move(names))
    , m_source(std::move(source)) {}

bool Query::next() {
    if (m_query.next()) return true;
    if (m_query.lastError().isValid())
        throw StoreError(
            SqlError, m_source,
            QStringLiteral("Cannot read the rows of %1: %2").arg(m_source, m_query.lastError().text()));
    return false;
}

QVariant Query::value(int column) const {
    return m_query.value(column);
}

QVariant Query::value(const QString& column) const {
    for (int i = 0; i < m_names.size(); ++i)
        if (m_names[i].compare(column, Qt::CaseInsensitive) == 0) return m_query.value(i);
    throw StoreError(InvalidField, column, QStringLiteral("No column %1 in the query result").arg(column));
}

} // namespace store
