// Source cursor over an old Paradox table.
#pragma once

#include "legacy/paradox_table.h"
#include "legacy/row_set_cursor.h"

#include <memory>

namespace legacy {

// Rows in primary order (the order of the table's data blocks). Opening throws LegacyError as ParadoxTable
// does.
class ParadoxCursor : public RowSetCursor {
public:
    explicit ParadoxCursor(const QString& dbPath);
    const ParadoxTable& table() const { return *m_table; }

    QString sourceName() const override;
    QStringList fieldNames() const override;

protected:
    qint64 tableRows() const override;
    QVariant valueAt(qint64 row, int field) const override;
    QByteArray blobAt(qint64 row, int field) const override;

private:
    std::unique_ptr<ParadoxTable> m_table;
    QStringList m_names;
};

} // namespace legacy
