// Reader of the tables of an Access (Jet 3/4) file, over mdbtools.
#pragma once

#include "legacy/row_set_cursor.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <vector>

namespace legacy {

// Names of the user tables of an Access file (system tables left out). Throws LegacyError naming the file
// when it is missing or not an Access file.
QStringList accessTableNames(const QString& mdbPath);

// An Access date-time (days since 30 December 1899, the fraction being the time of day, counted forward from
// midnight also for days before that date) as a date and time to the millisecond.
QDateTime accessDateTime(double value);

// A table of an Access file read whole at construction (the files of the older posture product hold a few
// thousand rows; the sequences themselves are text files beside it). Values are exact: numbers and dates are
// taken from their stored bytes (a date-time keeps its milliseconds), memo text whole, OLE and binary columns
// as bytes. Rows are in the order of the table's primary key (text without regard to case), or in the file's
// order for a table without one. Throws LegacyError naming the file and the table when either is
// missing or cannot be read.
class AccessCursor : public RowSetCursor {
public:
    AccessCursor(const QString& mdbPath, const QString& tableName);

    QString sourceName() const override;
    QStringList fieldNames() const override { return m_names; }
    // Fields of the primary key, in key order; empty when the table has none.
    const QStringList& primaryKey() const { return m_primaryKey; }

protected:
    qint64 tableRows() const override { return qint64(m_rows.size()); }
    QVariant valueAt(qint64 row, int field) const override;
    QByteArray blobAt(qint64 row, int field) const override;

private:
    QString m_path;
    QString m_table;
    QStringList m_names;
    QStringList m_primaryKey;
    std::vector<QVariantList> m_rows;
};

} // namespace legacy
