// The part of a source cursor shared by readers that reach each row by its number (Paradox tables, Access
// tables): the view as a list of row numbers, selection, find and navigation.
#pragma once

#include "legacy/source_cursor.h"

#include <QHash>
#include <vector>

namespace legacy {

// True when two field values are the same typed value: numbers by value (3 == 3.0), text exactly, dates and
// times by value, two nulls alike.
bool sameValue(const QVariant& a, const QVariant& b);

class RowSetCursor : public SourceCursor {
public:
    bool first() override;
    bool next() override;
    bool atEnd() const override;
    qint64 rowCount() override;
    void select(const QStringList& fields, const QVariantList& values) override;
    void clearSelection() override;
    bool find(const QStringList& fields, const QVariantList& values) override;
    QVariant value(const QString& field) const override;
    QByteArray blob(const QString& field) const override;

protected:
    // Derived classes call reset() once their table is open.
    void reset();
    virtual qint64 tableRows() const = 0;
    virtual QVariant valueAt(qint64 row, int field) const = 0;
    virtual QByteArray blobAt(qint64 row, int field) const = 0;
    // Field number of a name (without regard to case); throws LegacyError naming the field when absent.
    int fieldIndex(const QString& field) const;
    qint64 currentRow() const; // throws at the end of the view

private:
    struct LookupIndex {
        QHash<QString, std::vector<qint64>> rows; // key of the values -> rows in primary order
        QList<QString> kinds;                     // per field: the kinds of value it holds
    };
    const LookupIndex& lookupIndex(const QList<int>& fields) const;
    std::vector<qint64> matching(const QStringList& fields, const QVariantList& values) const;

    mutable QHash<QList<int>, LookupIndex> m_indexes; // look-up indexes of the whole table, by field numbers

    std::vector<qint64> m_view; // row numbers of the view; all rows when m_all
    bool m_all = true;
    qint64 m_pos = 0;
};

} // namespace legacy
