#include "legacy/store_cursor.h"

#include "legacy/legacy_error.h"

#include <QCoreApplication>
#include <store/error.h>
#include <store/table.h>

namespace legacy {

namespace {

template <typename F> auto guarded(const QString& table, const QString& field, F&& f) -> decltype(f()) {
    try {
        return f();
    } catch (const store::StoreError& e) {
        throw LegacyError(table, field, e.message());
    }
}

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
    guarded(m_name, QString(), [&] {
        m_table = std::make_unique<store::Table>(db, tableName);
        m_table->open(store::Table::OpenMode::Shared);
        m_name = m_table->definition().name.isEmpty() ? m_table->name() : m_table->definition().name;
    });
}

StoreCursor::~StoreCursor() = default;

QString StoreCursor::sourceName() const {
    return m_name;
}

QStringList StoreCursor::fieldNames() const {
    QStringList names;
    for (const store::FieldDef& f : m_table->definition().fields)
        names.append(f.name);
    return names;
}

bool StoreCursor::first() {
    return guarded(m_name, QString(), [&] {
        m_table->first();
        return !m_table->eof();
    });
}

bool StoreCursor::next() {
    return guarded(m_name, QString(), [&] {
        m_table->next();
        return !m_table->eof();
    });
}

bool StoreCursor::atEnd() const {
    return m_table->eof();
}

qint64 StoreCursor::rowCount() {
    return guarded(m_name, QString(), [&] { return m_table->recordCount(); });
}

void StoreCursor::select(const QStringList& fields, const QVariantList& values) {
    guarded(m_name, fields.join(u';'), [&] {
        if (fields.size() != values.size())
            throw LegacyError(m_name, fields.join(u';'),
                              QCoreApplication::translate("legacy", "as many values as fields are needed"));
        // The selected fields first, then the primary key, so that equal keys keep the primary order.
        QStringList order = fields;
        for (const QString& k : m_table->definition().primaryKey) {
            if (!order.contains(k, Qt::CaseInsensitive)) order.append(k);
        }
        m_table->cancelRange();
        m_table->setIndexFields(order);
        m_table->setRange(values, values);
        m_table->first();
    });
}

void StoreCursor::clearSelection() {
    guarded(m_name, QString(), [&] {
        m_table->cancelRange();
        m_table->setIndexName(QString());
        m_table->first();
    });
}

bool StoreCursor::find(const QStringList& fields, const QVariantList& values) {
    return guarded(m_name, fields.join(u';'), [&] { return m_table->locate(fields, values); });
}

QVariant StoreCursor::value(const QString& field) const {
    return guarded(m_name, field, [&] {
        const store::FieldDef* def = m_table->definition().field(field);
        if (!def) throw LegacyError(m_name, field, QCoreApplication::translate("legacy", "no such field"));
        if (m_table->eof() && m_table->bof())
            throw LegacyError(m_name, QString(),
                              QCoreApplication::translate("legacy", "no current row (end of the table)"));
        if (m_table->isNull(field)) return QVariant(metaTypeOf(def->type));
        if (def->type == store::FieldType::Blob) return QVariant(m_table->asBlob(field));
        return m_table->value(field);
    });
}

QByteArray StoreCursor::blob(const QString& field) const {
    return guarded(m_name, field, [&] { return m_table->asBlob(field); });
}

} // namespace legacy
