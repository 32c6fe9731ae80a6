/*
 * Adapts ParadoxTable to RowSetCursor. It opens the table, copies its field names once, and passes
 * row counts, values and BLOBs through to the table, while RowSetCursor keeps the view and the
 * position.
 */
#include "legacy/paradox_cursor.h"

namespace legacy {

ParadoxCursor::ParadoxCursor(const QString& dbPath)
    : m_table(std::make_unique<ParadoxTable>(dbPath)) {
    for (const ParadoxField& f : m_table->fields())
        m_names.append(f.name);
    reset();
}

QString ParadoxCursor::sourceName() const {
    return m_table->path();
}

QStringList ParadoxCursor::fieldNames() const {
    return m_names;
}

// Works on the bytes of any field type, not only alpha. A 10-byte field holding "AB" and then
// zeros gives 2 bytes.
QByteArray ParadoxCursor::storedBytes(const QString& field) const {
    const ParadoxField& f = m_table->fields()[fieldIndex(field)];
    QByteArray bytes = m_table->rawRecord(currentRow()).mid(f.offset, f.width);
    const qsizetype end = bytes.indexOf('\0');
    if (end >= 0) bytes.truncate(end);
    return bytes;
}

qint64 ParadoxCursor::tableRows() const {
    return m_table->rowCount();
}

QVariant ParadoxCursor::valueAt(qint64 row, int field) const {
    return m_table->value(row, field);
}

QByteArray ParadoxCursor::blobAt(qint64 row, int field) const {
    return m_table->blob(row, field);
}

} // namespace legacy
