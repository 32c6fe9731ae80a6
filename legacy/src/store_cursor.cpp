/*
 * Backs the row-set cursor with a store::Table. The constructor opens the table shared and records
 * the field names, BLOB flags and Qt types. The first access that needs rows reads every non-BLOB
 * value into memory through load(). BLOB columns stay null in that copy and are fetched on demand
 * by blobAt(), which repositions the table by row id. Store calls run inside guarded(), so store
 * errors surface as LegacyError carrying the table and field names.
 */
#include "legacy/store_cursor.h"

#include "legacy/legacy_error.h"

#include <QCoreApplication>
#include <store/error.h>
#include <store/table.h>

namespace legacy {

namespace {

// Runs f and returns its result, rethrowing a store::StoreError as a LegacyError that names the
// table and field; other exceptions pass through unchanged.
template <typename F> auto guarded(const QString& table, const QString& field, F&& f) -> decltype(f()) {
    try {
        return f();
    } catch (const store::StoreError& e) {
        throw LegacyError(table, field, e.message());
    }
}

// Gives the Qt type of a store field type, used to give nulls a type; a value outside the listed
// cases falls back to QString.
QMetaType metaTypeOf(store::FieldType type) {
    switch (type) {
    case store::FieldType::AutoInc:
    case store::FieldType::Integer:
    case store::FieldType::SmallInt:
        return QMetaType(QMetaType::Int);
    case store::FieldType::Float:
        return QMetaType(QMetaType::Double);
    case store::FieldType::Date:
        return QMetaType(QMetaType::QDate);
    case store::FieldType::Time:
        return QMetaType(QMetaType::QTime);
    case store::FieldType::DateTime:
        return QMetaType(QMetaType::QDateTime);
    case store::FieldType::Logical:
        return QMetaType(QMetaType::Bool);
    case store::FieldType::Alpha:
    case store::FieldType::Memo:
        return QMetaType(QMetaType::QString);
    case store::FieldType::Blob:
        return QMetaType(QMetaType::QByteArray);
    }
    return QMetaType(QMetaType::QString);
}

} // namespace

StoreCursor::StoreCursor(store::Database& db, const QString& tableName)
    : m_name(tableName) {
    // m_name already holds the given table name, so an error raised while opening is reported
    // under that name.
    guarded(m_name, QString(), [&] {
        m_table = std::make_unique<store::Table>(db, tableName);
        m_table->open(store::Table::OpenMode::Shared);
        // From here on, messages use the definition's name, or the table's own name when the
        // definition has none.
        m_name = m_table->definition().name.isEmpty() ? m_table->name() : m_table->definition().name;
    });
    for (const store::FieldDef& f : m_table->definition().fields) {
        m_fields.append(f.name);
        m_isBlob.push_back(f.type == store::FieldType::Blob);
        m_types.push_back(metaTypeOf(f.type));
    }
    // Starts the cursor on the whole table; no rows are read yet.
    reset();
}

StoreCursor::~StoreCursor() = default;

QString StoreCursor::sourceName() const {
    return m_name;
}

QStringList StoreCursor::fieldNames() const {
    return m_fields;
}

qint64 StoreCursor::rowCount() {
    // Before the rows are read no selection was made: the whole table is counted without reading it.
    if (!m_loaded) return guarded(m_name, QString(), [&] { return m_table->recordCount(); });
    return RowSetCursor::rowCount();
}

// Completes at most once: if reading throws, m_loaded stays false and the next call reads again.
// The results are built in locals and moved in at the end, so a failure partway through leaves the
// members as they were.
void StoreCursor::load() const {
    if (m_loaded) return;
    guarded(m_name, QString(), [&] {
        std::vector<qint64> ids;
        std::vector<QVariantList> rows;
        for (m_table->first(); !m_table->eof(); m_table->next()) {
            QVariantList values;
            values.reserve(m_fields.size());
            for (int i = 0; i < m_fields.size(); ++i) {
                if (m_isBlob[size_t(i)]) {
                    // BLOB cells are placeholders here; blobAt() fetches their contents.
                    values.append(QVariant());
                    continue;
                }
                const QVariant v = m_table->value(m_fields[i]);
                // A null is stored with the field's type, so it stays null but still carries its
                // type.
                values.append(v.isNull() ? QVariant(m_types[size_t(i)]) : v);
            }
            ids.push_back(m_table->rowId());
            rows.push_back(std::move(values));
        }
        m_rowIds = std::move(ids);
        m_rows = std::move(rows);
        // The loop leaves the table past its last row, while m_tableRow is set to the last row
        // index (-1 for an empty table); blobAt() also checks the table's row id before relying on
        // m_tableRow.
        m_tableRow = qint64(m_rowIds.size()) - 1;
    });
    m_loaded = true;
}

qint64 StoreCursor::tableRows() const {
    load();
    return qint64(m_rowIds.size());
}

QVariant StoreCursor::valueAt(qint64 row, int field) const {
    load();
    // BLOB cells are read from the table on every call, and an empty BLOB is reported as a typed
    // null.
    if (m_isBlob[size_t(field)]) {
        const QByteArray bytes = blobAt(row, field);
        return bytes.isEmpty() ? QVariant(m_types[size_t(field)]) : QVariant(bytes);
    }
    return m_rows[size_t(row)][field];
}

QByteArray StoreCursor::blobAt(qint64 row, int field) const {
    load();
    // Non-BLOB fields come from the loaded copy, converted to bytes.
    if (!m_isBlob[size_t(field)]) return m_rows[size_t(row)][field].toByteArray();
    return guarded(m_name, m_fields[field], [&] {
        const qint64 id = m_rowIds[size_t(row)];
        // BLOBs are mostly asked for in primary order: the table then steps forward over the rows it has
        // already fetched instead of looking each row up again.
        if (m_tableRow != row || m_table->rowId() != id) {
            // Row 0 rewinds, and a row at most kStepAhead ahead of the current one is reached by
            // stepping. Any other row, or a step that does not land on the expected id, falls back
            // to gotoRow() by id.
            if (row == 0)
                m_table->first();
            else if (m_tableRow >= 0 && row > m_tableRow && row - m_tableRow <= kStepAhead)
                for (qint64 r = m_tableRow; r < row && !m_table->eof(); ++r)
                    m_table->next();
            if (m_table->eof() || m_table->rowId() != id) {
                // If the id is no longer in the table, the error reports that the row was deleted.
                if (!m_table->gotoRow(id))
                    throw LegacyError(
                        m_name, m_fields[field],
                        QCoreApplication::translate("legacy", "the row was deleted while being read"));
            }
            // Records where the table now stands for the next call.
            m_tableRow = row;
        }
        return m_table->asBlob(m_fields[field]);
    });
}

} // namespace legacy
