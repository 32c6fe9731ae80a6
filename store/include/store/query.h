// The result of a local SQL statement.
#pragma once

#include <QSqlQuery>
#include <QStringList>
#include <QVariant>

namespace store {

class Database;

// Forward-only rows of a SELECT. Column names are the statement's aliases (spelled as in the statement) or
// the field names; lookup by name ignores case. Obtained from Database::query(); valid while the Database
// lives.
class Query {
public:
    // `source` names the statement and the database in error messages.
    Query(QSqlQuery query, QStringList names, QString source = {});
    // False at the end of the rows; throws StoreError(SqlError) when the next row cannot be read.
    bool next();
    QVariant value(int column) const;
    // Throws StoreError(InvalidField) for an unknown column.
    QVariant value(const QString& column) const;
    const QStringList& fieldNames() const { return m_names; }
    int columnCount() const { return int(m_names.size()); }

private:
    QSqlQuery m_query;
    QStringList m_names;
    QString m_source;
};

} // namespace store
