// A cursor over one table: current index, filter, range, master-detail link, navigation, editing.
#pragma once

#include "store/fielddef.h"

#include <QByteArray>
#include <QDate>
#include <QDateTime>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <QTime>
#include <QVariant>
#include <deque>
#include <vector>

class QSqlQuery;

namespace store {

class Database;

// The rows visible through the cursor are those of the table that pass the filter (when filtered), the range
// and the master link, in the order of the current index (then the row identity). The current row is read
// once and kept; BLOB fields are read when asked for. Every failing operation throws StoreError naming the
// table. A Table refers to its Database, which must outlive it; a detail refers to its master, which must
// outlive the link.
class Table {
public:
    enum class OpenMode { Shared, Exclusive };
    enum class State { Inactive, Browse, Edit, Insert };

    Table(Database& db, const QString& name);
    ~Table();
    Table(const Table&) = delete;
    Table& operator=(const Table&) = delete;

    // Opens the table and moves to its first row. Fails with TableNotFound, Locked (another connection has it
    // open exclusively, or an exclusive open while another connection holds a write lock) or Damaged; a
    // failure to read or write the table locks is SqlError, never Locked.
    void open(OpenMode mode = OpenMode::Shared);
    // Drops any pending edit and closes; the table is closed even when giving its lock back fails, and that
    // failure is thrown afterwards.
    void close();
    bool isOpen() const { return m_state != State::Inactive; }
    State state() const { return m_state; }
    const QString& name() const { return m_name; }
    const TableDef& definition() const { return m_def; }
    Database& database() const { return m_db; }

    // Current index: a named index of the table, or "" for the primary key. Moves to the first row.
    void setIndexName(const QString& indexName);
    // Current index given by its fields (need not be a stored index).
    void setIndexFields(const QStringList& fields);
    const QStringList& indexFields() const { return m_indexFields; }

    // Filter: an expression in the old dialect ("TYPE<>'C'"); typed values go in `params` ('?' placeholders).
    void setFilter(const QString& expression, const QVariantList& params = {});
    void setFiltered(bool on);
    bool filtered() const { return m_filtered; }
    // Range on the first fields of the current index: rows whose key lies between `from` and `to` inclusive
    // (as many values as key fields compared).
    void setRange(const QVariantList& from, const QVariantList& to);
    void cancelRange();

    // Detail of `master`: only the rows whose `detailFields` equal the master's current `masterFields`. The
    // detail moves to its first row whenever the master's current row changes.
    void setMasterLink(Table* master, const QStringList& detailFields, const QStringList& masterFields);
    void clearMasterLink();

    // Navigation. A cursor on no row (empty view) is both at its beginning and at its end.
    //
    // A pending edit (append() or edit() not yet posted) before a move: every move — first, last, next,
    // prior, findKey, findNearest, locate, gotoRow, refresh, and the moves that changing the index, filter,
    // range or master link make, as well as append() and flush() — first posts it when a field was set
    // since append()/edit(), and drops it when none was (the master's key filled in by append() does not
    // count). A post that fails throws, and the cursor stays where it was, still editing, as after a failed
    // post(). close() and remove() drop a pending edit.
    void first();
    void last();
    void next();  // past the last row: eof() becomes true and the current row stays
    void prior(); // before the first row: bof() becomes true
    bool eof() const { return m_eof; }
    bool bof() const { return m_bof; }
    bool isEmpty();
    qint64 recordCount(); // rows of the view
    void refresh();       // re-reads the current row (or the first row when it is gone)

    // Exact match on the first key.size() fields of the current index: positions on the first such row and
    // returns true; returns false and leaves the position unchanged otherwise.
    bool findKey(const QVariantList& key);
    // Positions on the first row whose key is at or after `key` (end of view: eof()).
    void findNearest(const QVariantList& key);
    // First row of the view whose fields equal the values; returns false and stays otherwise.
    bool locate(const QStringList& fields, const QVariantList& values);
    // Stable identity of the current row (a rowid), to come back to it with gotoRow().
    qint64 rowId() const { return m_rowId; }
    bool gotoRow(qint64 rowId);

    // Editing. append() starts a new row whose fields are null; edit() changes the current row; post() writes
    // it (KeyViolation on a repeated unique key, Locked when another connection holds a write lock,
    // InvalidState when another connection deleted the row being edited; after a failed post the cursor
    // stays in its edit state, nothing already stored changes); cancel() drops the changes. A post that
    // stored the row but cannot read it back throws too (SqlError); the cursor is then on the stored row,
    // out of its edit state. remove() deletes the current row and moves to the next one (or the previous at
    // the end).
    void append();
    void edit();
    void post();
    void cancel();
    void remove();
    // Commits what was posted (posts are committed as they happen; this also ends an explicit transaction of
    // the Database). After it, other connections and processes see the rows.
    void flush();

    // Field access by name (case-insensitive); InvalidField for an unknown name; InvalidState when writing
    // outside edit/insert. Null reads as 0, 0.0, "", an invalid date/time, false or empty bytes.
    QVariant value(const QString& field) const;
    bool isNull(const QString& field) const;
    int asInteger(const QString& field) const;
    double asFloat(const QString& field) const;
    QString asString(const QString& field) const;
    QDate asDate(const QString& field) const;
    QTime asTime(const QString& field) const;
    QDateTime asDateTime(const QString& field) const;
    bool asBoolean(const QString& field) const;
    // The exact bytes, read when asked; InvalidState when another connection deleted the row meanwhile.
    QByteArray asBlob(const QString& field) const;

    void setValue(const QString& field, const QVariant& value); // null QVariant clears the field
    void setInteger(const QString& field, int v) { setValue(field, v); }
    void setFloat(const QString& field, double v) { setValue(field, v); }
    void setString(const QString& field, const QString& v) { setValue(field, v); }
    void setDate(const QString& field, const QDate& v) { setValue(field, v); }
    void setTime(const QString& field, const QTime& v) { setValue(field, v); }
    void setBoolean(const QString& field, bool v) { setValue(field, v); }
    void setBlob(const QString& field, const QByteArray& v) { setValue(field, v); }
    void clearField(const QString& field) { setValue(field, QVariant()); }

private:
    friend struct TableAccess;
    struct Row {
        qint64 id = 0;
        QVariantList values; // non-BLOB fields in field order; BLOBs stay null here
    };
    int fieldIndex(const QString& field) const; // throws InvalidField
    void requireOpen(const char* what) const;
    void loadDefinition();
    QString selectList() const;
    QString viewCondition(QVariantList& params) const;
    QString orderBy(bool descending) const;
    QString afterCurrent(bool before, QVariantList& params) const;
    QString keyColumn(const FieldDef& f) const;
    QString keyMark(const FieldDef& f) const;
    QString equalTo(const QStringList& fields, const QVariantList& values, bool asKey,
                    QVariantList& params) const;
    bool positionOnFirst(const QString& condition, const QVariantList& params);
    void checkKey(const QVariantList& key) const;
    Row rowFromQuery(const QSqlQuery& q) const;
    std::vector<Row> fetch(const QString& extraCondition, const QVariantList& extraParams, bool descending,
                           int limit);
    void setCurrent(const Row& row);
    void setNoRow();
    void settle(); // the rule for a pending edit before a move (see above)
    void moveKeySequence(const FieldDef& field);
    void moveTo(bool descending);
    void notifyDetails();
    void checkWriteLock();
    QVariant storedValue(const FieldDef& f, const QVariant& v) const;
    QVariant readValue(const FieldDef& f, const QVariant& v) const;

    Database& m_db;
    QString m_name;
    TableDef m_def;
    QString m_quotedName;
    QList<int> m_blobFields;
    OpenMode m_openMode = OpenMode::Shared;
    State m_state = State::Inactive;

    QStringList m_indexFields;
    bool m_indexNoCase = false;
    QString m_filter;
    QVariantList m_filterParams;
    bool m_filtered = false;
    QVariantList m_rangeFrom, m_rangeTo;
    Table* m_master = nullptr;
    QStringList m_detailFields, m_masterFields;
    QList<Table*> m_details;

    qint64 m_rowId = 0;
    bool m_hasRow = false;
    QVariantList m_values;                  // current row (edit buffer while editing)
    QVariantList m_savedValues;             // current row before edit
    mutable QHash<int, QByteArray> m_blobs; // BLOBs read or written for the current row
    QList<bool> m_changed;
    bool m_modified = false; // a field was set since append() or edit()
    std::deque<Row> m_ahead; // rows after the current one, already fetched
    bool m_eof = true, m_bof = true;
};

} // namespace store
