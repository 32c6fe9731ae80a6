// One read-only view of a source table for the imports, whatever holds it: a table of the store, an old
// Paradox table or a table of an Access file. An import is written once against this interface.
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QVariant>

namespace legacy {

// A cursor starts on the first row of its view (or at its end when the view is empty). The view is every row
// of the table in primary order, or, after select(), the rows whose fields equal given values, still in
// primary order. Failures (unknown field, unreadable value, damaged file) throw LegacyError naming the table
// and the field; a cursor is used by one thread at a time.
class SourceCursor {
public:
    virtual ~SourceCursor() = default;

    // The table as messages name it: the file path for a Paradox table, "file.mdb: Table" for Access, the
    // table name for the store.
    virtual QString sourceName() const = 0;
    // Field names in the table's physical order, as the table spells them.
    virtual QStringList fieldNames() const = 0;
    // True when the table has the field (names compare without regard to case).
    bool hasField(const QString& field) const;

    // Navigation in the view. first() and next() return false when they leave the cursor at the end.
    virtual bool first() = 0;
    virtual bool next() = 0;
    virtual bool atEnd() const = 0;
    // Rows of the current view.
    virtual qint64 rowCount() = 0;

    // Restricts the view to the rows whose `fields` equal `values` (compared as typed values: 3 equals 3.0,
    // text exactly) and moves to its first row; clearSelection() gives back the whole table.
    virtual void select(const QStringList& fields, const QVariantList& values) = 0;
    virtual void clearSelection() = 0;
    // Moves to the first row of the current view whose fields equal the values and returns true; returns
    // false and leaves the position unchanged when no row matches.
    virtual bool find(const QStringList& fields, const QVariantList& values) = 0;

    // The current row's value: a QString (alpha, memo), int (short, long, autoincrement), double (number,
    // currency, BCD), bool, QDate, QTime, QDateTime or QByteArray (binary fields). A null field gives a null
    // QVariant of the field's type. Throws LegacyError at the end of the view or for an unknown field.
    virtual QVariant value(const QString& field) const = 0;
    // The exact bytes of a BLOB (or any binary) field of the current row, read when asked; empty for null.
    virtual QByteArray blob(const QString& field) const = 0;
};

} // namespace legacy
