// Source cursor over a table of the store (another practice home, or a PostgreSQL database).
#pragma once

#include "legacy/source_cursor.h"

#include <memory>

namespace store {
class Database;
class Table;
} // namespace store

namespace legacy {

// Opens `tableName` of `db` (shared, read only in use) on its primary key. `db` must outlive the cursor.
// Errors of the store come out as LegacyError naming the table (and the field when one is concerned).
class StoreCursor : public SourceCursor {
public:
    StoreCursor(store::Database& db, const QString& tableName);
    ~StoreCursor() override;

    QString sourceName() const override;
    QStringList fieldNames() const override;
    bool first() override;
    bool next() override;
    bool atEnd() const override;
    qint64 rowCount() override;
    void select(const QStringList& fields, const QVariantList& values) override;
    void clearSelection() override;
    bool find(const QStringList& fields, const QVariantList& values) override;
    QVariant value(const QString& field) const override;
    QByteArray blob(const QString& field) const override;

private:
    std::unique_ptr<store::Table> m_table;
    QString m_name;
};

} // namespace legacy
