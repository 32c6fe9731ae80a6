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
