// What differs between the two backends: identifier quoting, column types, reading a table's structure back,
// recognising a key violation, and translating statements written in the old dialect.
#pragma once

#include "store/database.h"
#include "store/fielddef.h"

#include <QSqlDatabase>
#include <QSqlError>
#include <QString>
#include <optional>

namespace store {

class Dialect {
public:
    explicit Dialect(Backend backend)
        : m_backend(backend) {}
    Backend backend() const { return m_backend; }
    bool isSQLite() const { return m_backend == Backend::SQLite; }

    // Identifiers: SQLite keeps the spelling; PostgreSQL folds unquoted names to lower case, so the store
    // creates and names everything in lower case there.
    QString ident(const QString& name) const;
    QString table(const QString& name) const { return ident(tableNameOf(name)); }
    // The column that identifies a row.
    QString rowId() const { return isSQLite() ? QStringLiteral("rowid") : QStringLiteral("\"_rid\""); }
    // Ordering with null values first, as both backends' indexes hold them.
    QString ascending() const { return isSQLite() ? QString() : QStringLiteral(" NULLS FIRST"); }
    QString descending() const {
        return isSQLite() ? QStringLiteral(" DESC") : QStringLiteral(" DESC NULLS LAST");
    }

    QString columnType(const FieldDef& field, bool soleAutoIncKey) const;
    QString createTableSql(const TableDef& def) const;
    QString createIndexSql(const TableDef& def, const IndexDef& index) const;
    QString indexSqlName(const QString& table, const QString& index) const;

    bool isKeyViolation(const QSqlError& error) const;
    bool isDamage(const QSqlError& error) const;

    // Tables of the database, without the store's own ("_store_…", SQLite's internal ones). A failed read of
    // the catalogue throws StoreError through `owner`.
    QStringList tableNames(const QSqlDatabase& db, const Database& owner) const;
    // Fields in physical order and primary key, from the backend's catalogue; nullopt when no such table. A
    // failed read of the catalogue throws StoreError naming the table through `owner` (it is not "no such
    // table").
    std::optional<TableDef> readStructure(const QSqlDatabase& db, const QString& table,
                                          const Database& owner) const;

    // Statement translation: double-quoted texts become literals (or table names when they name a ".db"
    // file); a trailing semicolon goes.
    QString translate(const QString& oldSql) const;

private:
    Backend m_backend;
};

// Field type from a declared column type ("VARCHAR(30)", "CHAR(64)", "INTEGER", …); Alpha sizes in `size`.
FieldDef fieldFromDeclaredType(const QString& name, const QString& declared);

// Lower-case spelling → spelling in the statement, for every identifier of a statement (to give result
// columns the statement's own spelling on a backend that folds case).
QHash<QString, QString> identifierSpellings(const QString& sql);

} // namespace store
