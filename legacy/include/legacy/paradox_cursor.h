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
    // The bytes an alpha field of the current row holds, up to its first zero byte, without turning them
    // into text (values the older programs scrambled byte by byte). Throws LegacyError as value() does.
    QByteArray storedBytes(const QString& field) const;

protected:
    qint64 tableRows() const override;
    QVariant valueAt(qint64 row, int field) const override;
    QByteArray blobAt(qint64 row, int field) const override;

private:
    std::unique_ptr<ParadoxTable> m_table;
    QStringList m_names;
};

} // namespace legacy
