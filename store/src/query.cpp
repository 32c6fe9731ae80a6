#include "store/query.h"

#include "store/error.h"

namespace store {

Query::Query(QSqlQuery query, QStringList names)
    : m_query(std::move(query))
    , m_names(std::move(names)) {}

bool Query::next() {
    return m_query.next();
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
