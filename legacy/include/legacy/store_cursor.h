// Source cursor over a table of the store (another practice home, or a PostgreSQL database).
#pragma once

#include "legacy/row_set_cursor.h"

#include <memory>
#include <vector>

namespace store {
class Database;
class Table;
} // namespace store

namespace legacy {

// Opens `tableName` of `db` (shared, read only in use) on its primary key. `db` must outlive the cursor.
// Errors of the store come out as LegacyError naming the table (and the field when one is concerned).
//
// The source is read only during an import, so the values of the table (all but its BLOBs) are read once, in
// primary order, at the first use of the rows; look-ups and selections are then answered from memory, and a
// BLOB is read from the table when asked for.
class StoreCursor : public RowSetCursor {
public:
    StoreCursor(store::Database& db, const QString& tableName);
    ~StoreCursor() override;

    QString sourceName() const override;
    QStringList fieldNames() const override;
    qint64 rowCount() override;

protected:
    qint64 tableRows() const override;
    QVariant valueAt(qint64 row, int field) const override;
    QByteArray blobAt(qint64 row, int field) const override;

private:
    void load() const;

    std::unique_ptr<store::Table> m_table;
    QString m_name;
    QStringList m_fields;
    std::vector<bool> m_isBlob;
    std::vector<QMetaType> m_types;
    mutable bool m_loaded = false;
    mutable std::vector<qint64> m_rowIds;     // row identities in primary order
    mutable std::vector<QVariantList> m_rows; // their values; BLOB fields stay null here
    mutable qint64 m_tableRow = -1;           // the row of m_rowIds the table stands on (-1: none)
    static constexpr qint64 kStepAhead = 8;   // rows the table steps forward rather than look one up
};

} // namespace legacy
