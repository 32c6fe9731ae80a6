/*
 * A cursor over one table of an SQLite or PostgreSQL database. open takes a shared or exclusive
 * lock and probes the table. Every move builds a SELECT from the filter, range and master link
 * (viewCondition) in index order (orderBy), and steps past the current row by comparing its index
 * values and row id, prefetching up to kChunk rows into m_ahead. Edits run through edit or append,
 * setValue, then post or cancel; each public move first calls settle, which posts a modified row
 * and drops an unmodified one. Blob fields stay out of the row SELECT and are read on demand into
 * m_blobs.
 */
#include "store/table.h"

#include "dialect.h"
#include "locks.h"
#include "store/database.h"
#include "store/error.h"

#include <QSqlError>
#include <QSqlQuery>
#include <optional>
#include <sqlite3.h>

namespace store {
namespace {

// The statement of `sql`: the one the database keeps prepared where it keeps statements (forward-only, reset
// for the next use when this goes), else one of its own, prepared here (forward-only when asked).
class RowStatement {
public:
    // Asks the database for a kept statement first; only when it has none is an own query built
    // and prepared, and the outcome of prepare recorded.
    RowStatement(Database& db, const QString& sql, bool forwardOnly = false)
        : m_kept(db.preparedStatement(sql)) {
        if (m_kept) return;
        m_own.emplace(db.sqlDatabase());
        m_own->setForwardOnly(forwardOnly);
        m_prepared = m_own->prepare(sql);
    }
    ~RowStatement() {
        // finish lets the next user of the kept statement execute it afresh and releases the rows
        // it still held.
        if (m_kept) m_kept->finish();
    }
    RowStatement(const RowStatement&) = delete;
    RowStatement& operator=(const RowStatement&) = delete;
    // m_own is engaged exactly when m_kept is null, so the one dereferenced here always exists.
    QSqlQuery& query() { return m_kept ? *m_kept : *m_own; }
    // False when the statement could not be prepared; query().lastError() says why (executing it reports
    // that too).
    bool prepared() const { return m_kept || m_prepared; }

private:
    // Belongs to the database, not to this object; null when the database keeps no statement for
    // this SQL.
    QSqlQuery* m_kept;
    std::optional<QSqlQuery> m_own;
    bool m_prepared = false;
};

// Forward moves cost one query per 64 rows; backward moves fetch one row each.
constexpr int kChunk = 64; // rows fetched ahead by next()

// The bytes of a BLOB (or text) value read straight from the pages of an SQLite database into the array
// handed back: no statement to prepare, no copy in between. Empty when this way cannot serve the value (no
// such row, a null or a number, a table without row identities…): the caller then reads it with a SELECT,
// which gives the same bytes and reports what is wrong.
std::optional<QByteArray> readSQLiteBlob(sqlite3* db, const QString& table, const QString& column,
                                         qint64 row) {
    sqlite3_blob* blob = nullptr;
    // Opens the value read-only (flags 0) by row id in schema "main"; a missing row, column or
    // table makes the open fail.
    if (sqlite3_blob_open(db, "main", table.toUtf8().constData(), column.toUtf8().constData(), row, 0,
                          &blob) != SQLITE_OK) {
        sqlite3_blob_close(blob); // null after a failed open: nothing to close
        return std::nullopt;
    }
    QByteArray bytes; // a value of no bytes reads as a null array, as through a SELECT
    const int size = sqlite3_blob_bytes(blob);
    if (size > 0) {
        bytes = QByteArray(size, Qt::Uninitialized);
        if (sqlite3_blob_read(blob, bytes.data(), size, 0) != SQLITE_OK) {
            sqlite3_blob_close(blob);
            return std::nullopt;
        }
    }
    // A failing close also gives nothing, so the caller's SELECT reads the value again and reports
    // the error.
    if (sqlite3_blob_close(blob) != SQLITE_OK) return std::nullopt;
    return bytes;
}

enum class Cmp { Greater, GreaterOrEqual, Less, LessOrEqual };

// Lexicographic comparison of the key columns `cols` with `vals` in an order where null values come first.
// `marks` holds each column's placeholder ("?" or, for a key compared without case, "lower(?)"); empty: all
// "?". Appends the bound values to `params`.
QString lexCondition(const QStringList& cols, const QVariantList& vals, Cmp cmp, QVariantList& params,
                     const QStringList& marks = {}) {
    // Nulls are treated as lowest: going up, any non-null value is beyond a null; going down,
    // nothing lies below a null (1=0) and a null column lies below any value.
    const bool up = cmp == Cmp::Greater || cmp == Cmp::GreaterOrEqual;
    const bool orEqual = cmp == Cmp::GreaterOrEqual || cmp == Cmp::LessOrEqual;
    QString cond;
    QVariantList ps;
    // Built from the last column back to the first: c_i beyond v_i, or equal and the rest beyond.
    for (qsizetype i = cols.size() - 1; i >= 0; --i) {
        const QString& c = cols[i];
        const QString m = marks.isEmpty() ? QStringLiteral("?") : marks[i];
        const QVariant& v = vals[i];
        const bool isNull = v.isNull();
        QString beyond, equal;
        QVariantList pb, pe;
        if (up)
            beyond = isNull ? c + QStringLiteral(" IS NOT NULL") : c + QStringLiteral(" > ") + m;
        else
            beyond = isNull ? QStringLiteral("1=0") : QStringLiteral("(%1 < %2 OR %1 IS NULL)").arg(c, m);
        if (!isNull) pb << v;
        equal = isNull ? c + QStringLiteral(" IS NULL") : c + QStringLiteral(" = ") + m;
        if (!isNull) pe << v;
        // Only the last column decides strictness: with orEqual, a row equal on every column
        // passes.
        if (i == cols.size() - 1) {
            if (orEqual) {
                cond = QStringLiteral("(%1 OR %2)").arg(beyond, equal);
                ps = pb + pe;
            } else {
                cond = beyond;
                ps = pb;
            }
        } else {
            // Example: cols (a, b), vals (1, 2), Greater gives "(a > ? OR (a = ? AND b > ?))" with
            // params [1, 1, 2].
            cond = QStringLiteral("(%1 OR (%2 AND %3))").arg(beyond, equal, cond);
            ps = pb + pe + ps;
        }
    }
    // A plain bound on the first column lets the backend start the index scan at the right place.
    if (!vals.isEmpty() && !vals.first().isNull()) {
        // Only upward bounds get it, and only when the first value is not null; it implies nothing
        // new, so the rows selected stay the same. The example becomes "a >= ? AND (…)" with
        // params [1, 1, 1, 2].
        if (up) {
            cond = QStringLiteral("%1 >= %2 AND %3")
                       .arg(cols.first(), marks.isEmpty() ? QStringLiteral("?") : marks.first(), cond);
            ps.prepend(vals.first());
        }
    }
    // Appended, not assigned: callers gather one list for a whole WHERE clause whose parts are
    // joined in the same order.
    params += ps;
    return cond;
}

} // namespace

Table::Table(Database& db, const QString& name)
    : m_db(db)
    , m_name(tableNameOf(name)) {}

// Unlinks itself from its master, makes each detail forget it as master, then closes; anything
// thrown, such as a failed lock release, is swallowed because a destructor cannot throw.
Table::~Table() {
    try {
        clearMasterLink();
        for (Table* d : std::as_const(m_details))
            d->m_master = nullptr;
        m_details.clear();
        close();
    } catch (...) {
    }
}

// Only Inactive fails; Browse, Edit and Insert all count as open.
void Table::requireOpen(const char* what) const {
    if (m_state == State::Inactive)
        throw StoreError(NotOpen, m_name,
                         QStringLiteral("Table %1 is not open (%2)").arg(m_name, QLatin1String(what)));
}

// The blob positions read here decide which columns selectList asks for and how rowFromQuery reads
// them, so all three must come from the same definition.
void Table::loadDefinition() {
    m_def = m_db.tableDef(m_name);
    m_name = m_def.name.isEmpty() ? m_name : m_name; // keep the caller's spelling
    m_quotedName = m_db.dialect().table(m_name);
    m_blobFields.clear();
    for (int i = 0; i < m_def.fields.size(); ++i)
        if (m_def.fields[i].type == FieldType::Blob) m_blobFields << i;
}

void Table::open(OpenMode mode) {
    if (isOpen()) return;
    if (!m_db.isConnected())
        throw StoreError(NotOpen, m_name,
                         QStringLiteral("Cannot open table %1: the connection on alias %2 is not open")
                             .arg(m_name, m_db.alias()));
    loadDefinition();
    // Only OpenMode::Exclusive takes an exclusive lock; every other mode takes a shared one.
    const LockKind kind = mode == OpenMode::Exclusive ? LockKind::Exclusive : LockKind::Shared;
    if (!m_db.locks().acquire(m_name, kind))
        throw StoreError(
            Locked, m_name,
            QStringLiteral("Table %1 is in use by another workstation (%2)").arg(m_name, m_db.description()));
    // Kept so that close gives back the same kind of lock.
    m_openMode = mode;
    // Reading one row proves the table readable.
    QSqlQuery probe(m_db.sqlDatabase());
    // On an empty table the query still succeeds, so only an unreadable table fails here.
    if (!probe.exec(QStringLiteral("SELECT %1 FROM %2 LIMIT 1").arg(m_db.dialect().rowId(), m_quotedName))) {
        const QSqlError error = probe.lastError();
        try {
            // Given back so that a failed open leaves no lock; a failure of the release itself is
            // dropped.
            m_db.locks().release(m_name, kind);
        } catch (const StoreError&) {
            // The table cannot be read: that is the error to report, whatever became of the lock.
        }
        m_db.raise(m_name, error, QStringLiteral("Cannot open table %1").arg(m_name));
    }
    // The primary key orders the rows unless setIndexName or setIndexFields chose an index before
    // opening.
    if (m_indexFields.isEmpty()) m_indexFields = m_def.primaryKey;
    m_state = State::Browse;
    first();
}

void Table::close() {
    if (!isOpen()) return;
    // Any pending edit is dropped; the table is closed even when its lock cannot be given back, and that
    // failure is reported afterwards.
    m_state = State::Inactive;
    m_ahead.clear();
    m_hasRow = false;
    m_values.clear();
    m_blobs.clear();
    m_eof = m_bof = true;
    m_db.locks().release(m_name, m_openMode == OpenMode::Exclusive ? LockKind::Exclusive : LockKind::Shared);
}

// An empty name orders by the primary key with case; otherwise the index is found by name without
// case, and the search runs to the end, so with equal names the last wins.
void Table::setIndexName(const QString& indexName) {
    if (m_def.fields.isEmpty()) loadDefinition();
    if (indexName.isEmpty()) {
        m_indexFields = m_def.primaryKey;
        m_indexNoCase = false;
    } else {
        const IndexDef* found = nullptr;
        for (const IndexDef& i : std::as_const(m_def.indexes))
            if (i.name.compare(indexName, Qt::CaseInsensitive) == 0) found = &i;
        if (!found)
            throw StoreError(InvalidField, m_name,
                             QStringLiteral("Table %1 has no index %2").arg(m_name, indexName));
        m_indexFields = found->fields;
        m_indexNoCase = found->caseInsensitive;
    }
    if (isOpen()) first();
}

// fieldIndex is called for its throw: one unknown name aborts before the order changes. Fields
// chosen this way always compare with case.
void Table::setIndexFields(const QStringList& fields) {
    if (m_def.fields.isEmpty()) loadDefinition();
    for (const QString& f : fields)
        fieldIndex(f);
    m_indexFields = fields;
    m_indexNoCase = false;
    if (isOpen()) first();
}

// The expression is only applied while filtering is on, so it is re-read here only then; its
// params are bound in the order given.
void Table::setFilter(const QString& expression, const QVariantList& params) {
    m_filter = expression;
    m_filterParams = params;
    if (isOpen() && m_filtered) first();
}

void Table::setFiltered(bool on) {
    m_filtered = on;
    if (isOpen()) first();
}

// Each bound is a prefix of the index key: on a two-field index a bound of one value limits the
// first field only, and an empty list leaves that side open.
void Table::setRange(const QVariantList& from, const QVariantList& to) {
    if (from.size() > m_indexFields.size() || to.size() > m_indexFields.size())
        throw StoreError(InvalidField, m_name,
                         QStringLiteral("Range of table %1 longer than its index").arg(m_name));
    m_rangeFrom = from;
    m_rangeTo = to;
    if (isOpen()) first();
}

void Table::cancelRange() {
    m_rangeFrom.clear();
    m_rangeTo.clear();
    if (isOpen()) first();
}

// The old link is dropped first, so a throw here leaves the table with no master. The master
// records this table so its moves re-position it.
void Table::setMasterLink(Table* master, const QStringList& detailFields, const QStringList& masterFields) {
    clearMasterLink();
    if (!master || detailFields.size() != masterFields.size() || detailFields.isEmpty())
        throw StoreError(InvalidField, m_name, QStringLiteral("Invalid master link of table %1").arg(m_name));
    m_master = master;
    m_detailFields = detailFields;
    m_masterFields = masterFields;
    master->m_details << this;
    if (isOpen()) first();
}

void Table::clearMasterLink() {
    if (m_master) m_master->m_details.removeAll(this);
    m_master = nullptr;
    m_detailFields.clear();
    m_masterFields.clear();
}

// A linear search without case; the first matching field wins, and an unknown name throws
// InvalidField.
int Table::fieldIndex(const QString& field) const {
    for (int i = 0; i < m_def.fields.size(); ++i)
        if (m_def.fields[i].name.compare(field, Qt::CaseInsensitive) == 0) return i;
    throw StoreError(InvalidField, m_name, QStringLiteral("Table %1 has no field %2").arg(m_name, field));
}

// Row id first, then every non-blob field in definition order; rowFromQuery reads columns in
// exactly this order.
QString Table::selectList() const {
    const Dialect& d = m_db.dialect();
    QStringList cols{d.rowId()};
    for (int i = 0; i < m_def.fields.size(); ++i)
        if (!m_blobFields.contains(i)) cols << d.ident(m_def.fields[i].name);
    return cols.join(QLatin1String(", "));
}

// Parts are joined by AND, and params are appended in the order their placeholders appear: filter,
// lower bound, upper bound, master link.
QString Table::viewCondition(QVariantList& params) const {
    const Dialect& d = m_db.dialect();
    QStringList parts;
    if (m_filtered && !m_filter.trimmed().isEmpty()) {
        parts << QStringLiteral("(%1)").arg(d.translate(m_filter));
        params += m_filterParams;
    }
    if (!m_rangeFrom.isEmpty() || !m_rangeTo.isEmpty()) {
        auto boundOf = [&](const QVariantList& vals, Cmp cmp) {
            QStringList cols, marks;
            QVariantList stored;
            for (int i = 0; i < vals.size(); ++i) {
                // Value i bounds index field i, converted to its stored form and compared as the
                // index compares, case folding included.
                const FieldDef& f = m_def.fields[fieldIndex(m_indexFields[i])];
                cols << keyColumn(f);
                marks << keyMark(f);
                stored << storedValue(f, vals[i]);
            }
            parts << lexCondition(cols, stored, cmp, params, marks);
        };
        if (!m_rangeFrom.isEmpty()) boundOf(m_rangeFrom, Cmp::GreaterOrEqual);
        if (!m_rangeTo.isEmpty()) boundOf(m_rangeTo, Cmp::LessOrEqual);
    }
    if (m_master) {
        // A detail whose master is closed or has no current row shows no rows at all.
        if (!m_master->isOpen() || !m_master->m_hasRow) {
            parts << QStringLiteral("1=0");
        } else {
            for (int i = 0; i < m_detailFields.size(); ++i) {
                const FieldDef& f = m_def.fields[fieldIndex(m_detailFields[i])];
                const QVariant v = m_master->value(m_masterFields[i]);
                // IS NULL, because "= NULL" is never true in SQL.
                if (v.isNull()) {
                    parts << d.ident(f.name) + QStringLiteral(" IS NULL");
                } else {
                    parts << d.ident(f.name) + QStringLiteral(" = ?");
                    params << storedValue(f, v);
                }
            }
        }
    }
    return parts.join(QLatin1String(" AND "));
}

// The row id as last key makes the order total, which afterCurrent needs to step past rows with
// equal keys.
QString Table::orderBy(bool descending) const {
    const Dialect& d = m_db.dialect();
    QStringList cols;
    const QString dir = descending ? d.descending() : d.ascending();
    for (const QString& f : m_indexFields)
        cols << keyColumn(m_def.fields[fieldIndex(f)]) + dir;
    cols << d.rowId() + (descending ? QStringLiteral(" DESC") : QString());
    return cols.join(QLatin1String(", "));
}

// Column 0 is the row id; col advances only for fetched columns, and blob fields get a null
// placeholder.
Table::Row Table::rowFromQuery(const QSqlQuery& q) const {
    Row r;
    r.id = q.value(0).toLongLong();
    r.values.reserve(m_def.fields.size());
    int col = 1;
    for (int i = 0; i < m_def.fields.size(); ++i) {
        if (m_blobFields.contains(i))
            r.values << QVariant();
        else
            r.values << readValue(m_def.fields[i], q.value(col++));
    }
    return r;
}

// The view's conditions come first and the extra condition after them, matching the order of
// params.
std::vector<Table::Row> Table::fetch(const QString& extraCondition, const QVariantList& extraParams,
                                     bool descending, int limit) {
    QVariantList params;
    QString where = viewCondition(params);
    if (!extraCondition.isEmpty()) {
        where = where.isEmpty() ? extraCondition : where + QStringLiteral(" AND ") + extraCondition;
        params += extraParams;
    }
    QString sql = QStringLiteral("SELECT %1 FROM %2").arg(selectList(), m_quotedName);
    if (!where.isEmpty()) sql += QStringLiteral(" WHERE ") + where;
    sql += QStringLiteral(" ORDER BY ") + orderBy(descending);
    // A limit of zero or less fetches every row of the view.
    if (limit > 0) sql += QStringLiteral(" LIMIT %1").arg(limit);
    // The same few reads come back for every move: on SQLite their statements are prepared once.
    RowStatement statement(m_db, sql, true);
    QSqlQuery& q = statement.query();
    if (!statement.prepared())
        m_db.raise(m_name, q.lastError(), QStringLiteral("Cannot read table %1").arg(m_name));
    // Positional binding: parameter i fills the i-th placeholder of the SQL built above.
    for (int i = 0; i < params.size(); ++i)
        q.bindValue(i, params[i]);
    if (!q.exec()) m_db.raise(m_name, q.lastError(), QStringLiteral("Cannot read table %1").arg(m_name));
    std::vector<Row> rows;
    while (q.next())
        rows.push_back(rowFromQuery(q));
    // A row that fails to come (a damaged page, an expression failing on one row) is an error, not the end.
    if (q.lastError().isValid())
        m_db.raise(m_name, q.lastError(), QStringLiteral("Cannot read table %1").arg(m_name));
    return rows;
}

// The blob cache belonged to the previous row, so it is dropped; then each open detail follows the
// new row.
void Table::setCurrent(const Row& row) {
    m_rowId = row.id;
    m_values = row.values;
    m_blobs.clear();
    m_hasRow = true;
    notifyDetails();
}

// Values become nulls, one per field, so reads give null instead of failing on a short list.
void Table::setNoRow() {
    m_rowId = 0;
    m_values = QVariantList(m_def.fields.size());
    m_blobs.clear();
    m_hasRow = false;
    m_ahead.clear();
    m_eof = m_bof = true;
    notifyDetails();
}

// Each open detail goes to its first row under the new master values, and its own details follow
// in turn.
void Table::notifyDetails() {
    for (Table* d : std::as_const(m_details))
        if (d->isOpen()) d->first();
}

void Table::first() {
    requireOpen("first");
    settle();
    auto rows = fetch(QString(), {}, false, kChunk);
    m_ahead.clear();
    if (rows.empty()) {
        setNoRow();
        return;
    }
    // Rows 2 to kChunk wait in m_ahead, so the next 63 calls to next need no query.
    for (size_t i = 1; i < rows.size(); ++i)
        m_ahead.push_back(std::move(rows[i]));
    m_eof = false;
    m_bof = true;
    setCurrent(rows[0]);
}

void Table::last() {
    requireOpen("last");
    settle();
    // One row in descending order; nothing is prefetched because m_ahead only holds rows after the
    // current one.
    auto rows = fetch(QString(), {}, true, 1);
    m_ahead.clear();
    if (rows.empty()) {
        setNoRow();
        return;
    }
    m_eof = true;
    m_bof = false;
    setCurrent(rows[0]);
}

// Condition selecting the rows after (or before) the current one in index order.
QString Table::afterCurrent(bool before, QVariantList& params) const {
    // The key is the index values as stored plus the row id. Example on an index of name, current
    // row "B" with id 7, going up: "name >= ? AND (name > ? OR (name = ? AND rowid > ?))" with
    // params ["B", "B", "B", 7].
    QStringList cols, marks;
    QVariantList vals;
    for (const QString& name : m_indexFields) {
        const int idx = fieldIndex(name);
        const FieldDef& f = m_def.fields[idx];
        cols << keyColumn(f);
        marks << keyMark(f);
        vals << storedValue(f, m_values[idx]);
    }
    cols << m_db.dialect().rowId();
    marks << QStringLiteral("?");
    vals << m_rowId;
    return lexCondition(cols, vals, before ? Cmp::Less : Cmp::Greater, params, marks);
}

// A key column as the current index compares it: as stored, or without regard to case.
QString Table::keyColumn(const FieldDef& f) const {
    // Case is ignored only for Alpha and Memo fields of a case-insensitive index: by the NOCASE
    // collation on SQLite, by lower() elsewhere.
    const QString col = m_db.dialect().ident(f.name);
    if (!m_indexNoCase || (f.type != FieldType::Alpha && f.type != FieldType::Memo)) return col;
    return m_db.dialect().isSQLite() ? col + QStringLiteral(" COLLATE NOCASE")
                                     : QStringLiteral("lower(%1)").arg(col);
}

// Paired with keyColumn: elsewhere both sides are lowered, while on SQLite the collation on the
// column already covers the comparison, so the value stays "?".
QString Table::keyMark(const FieldDef& f) const {
    if (!m_indexNoCase || m_db.dialect().isSQLite() ||
        (f.type != FieldType::Alpha && f.type != FieldType::Memo))
        return QStringLiteral("?");
    return QStringLiteral("lower(?)");
}

void Table::moveTo(bool descending) {
    QVariantList params;
    const QString cond = afterCurrent(descending, params);
    // Going back fetches a single row, since m_ahead only keeps rows ahead.
    auto rows = fetch(cond, params, descending, descending ? 1 : kChunk);
    // With no row beyond, the current row stays and only the edge flag is set.
    if (rows.empty()) {
        if (descending)
            m_bof = true;
        else
            m_eof = true;
        return;
    }
    m_eof = m_bof = false;
    if (!descending)
        for (size_t i = 1; i < rows.size(); ++i)
            m_ahead.push_back(std::move(rows[i]));
    setCurrent(rows[0]);
}

void Table::next() {
    requireOpen("next");
    settle();
    // With no row there is nothing to step from, so only eof is set.
    if (!m_hasRow) {
        m_eof = true;
        return;
    }
    // Prefetched rows are served as read by the fetch that got them, without a query.
    if (!m_ahead.empty()) {
        Row r = std::move(m_ahead.front());
        m_ahead.pop_front();
        m_bof = false;
        setCurrent(r);
        return;
    }
    moveTo(false);
}

void Table::prior() {
    requireOpen("prior");
    settle();
    if (!m_hasRow) {
        m_bof = true;
        return;
    }
    // Rows ahead are dropped: after the move back they would no longer follow the current row.
    m_ahead.clear();
    moveTo(true);
}

bool Table::isEmpty() {
    requireOpen("isEmpty");
    // Honors filter, range and master link; pending edits are not settled first.
    return fetch(QString(), {}, false, 1).empty();
}

// The same view conditions, with their params added in the order viewCondition placed the
// placeholders.
qint64 Table::recordCount() {
    requireOpen("recordCount");
    QVariantList params;
    const QString where = viewCondition(params);
    QSqlQuery q(m_db.sqlDatabase());
    q.prepare(QStringLiteral("SELECT count(*) FROM %1%2")
                  .arg(m_quotedName, where.isEmpty() ? QString() : QStringLiteral(" WHERE ") + where));
    for (const QVariant& p : std::as_const(params))
        q.addBindValue(p);
    if (!q.exec() || !q.next())
        m_db.raise(m_name, q.lastError(), QStringLiteral("Cannot count the rows of table %1").arg(m_name));
    return q.value(0).toLongLong();
}

void Table::refresh() {
    requireOpen("refresh");
    settle();
    // Rereads the current row by id; when it is gone or now outside the view, the cursor goes to
    // the first row.
    if (!m_hasRow || !gotoRow(m_rowId)) first();
}

bool Table::gotoRow(qint64 rowId) {
    requireOpen("gotoRow");
    settle();
    // Combined with the view's conditions, so a row hidden by filter, range or master gives false
    // and the cursor stays.
    return positionOnFirst(m_db.dialect().rowId() + QStringLiteral(" = ?"), {rowId});
}

// On no match nothing changes, m_ahead included.
bool Table::positionOnFirst(const QString& condition, const QVariantList& params) {
    auto rows = fetch(condition, params, false, 1);
    if (rows.empty()) return false;
    m_ahead.clear();
    m_eof = m_bof = false;
    setCurrent(rows[0]);
    return true;
}

// "field = value" for each pair (IS NULL for a null value); with `asKey`, compared as the current index does.
QString Table::equalTo(const QStringList& fields, const QVariantList& values, bool asKey,
                       QVariantList& params) const {
    QStringList parts;
    for (int i = 0; i < fields.size(); ++i) {
        const FieldDef& f = m_def.fields[fieldIndex(fields[i])];
        const QString col = asKey ? keyColumn(f) : m_db.dialect().ident(f.name);
        // Converted first: a text that does not parse as a date becomes null and so matches IS
        // NULL.
        const QVariant v = storedValue(f, values[i]);
        if (v.isNull()) {
            parts << col + QStringLiteral(" IS NULL");
        } else {
            parts << col + QStringLiteral(" = ") + (asKey ? keyMark(f) : QStringLiteral("?"));
            params << v;
        }
    }
    return parts.join(QLatin1String(" AND "));
}

// The key must be a non-empty prefix of the current index.
void Table::checkKey(const QVariantList& key) const {
    if (key.size() > m_indexFields.size() || key.isEmpty())
        throw StoreError(InvalidField, m_name,
                         QStringLiteral("Key of table %1 longer than its index").arg(m_name));
}

bool Table::findKey(const QVariantList& key) {
    requireOpen("findKey");
    settle();
    checkKey(key);
    QVariantList params;
    // Only the first key.size() index fields are compared, so a partial key matches the first row
    // of its group in index order.
    const QString cond = equalTo(m_indexFields.mid(0, key.size()), key, true, params);
    return positionOnFirst(cond, params);
}

// Goes to the first row whose key is at or beyond the given one; when none is, only eof is set and
// the current row stays.
void Table::findNearest(const QVariantList& key) {
    requireOpen("findNearest");
    settle();
    checkKey(key);
    QStringList cols, marks;
    QVariantList vals;
    for (int i = 0; i < key.size(); ++i) {
        const FieldDef& f = m_def.fields[fieldIndex(m_indexFields[i])];
        cols << keyColumn(f);
        marks << keyMark(f);
        vals << storedValue(f, key[i]);
    }
    QVariantList params;
    const QString cond = lexCondition(cols, vals, Cmp::GreaterOrEqual, params, marks);
    auto rows = fetch(cond, params, false, kChunk);
    m_ahead.clear();
    if (rows.empty()) {
        m_eof = true;
        return;
    }
    for (size_t i = 1; i < rows.size(); ++i)
        m_ahead.push_back(std::move(rows[i]));
    m_eof = m_bof = false;
    setCurrent(rows[0]);
}

// Fields are compared exactly as stored, not the way the index compares; the first match in index
// order wins.
bool Table::locate(const QStringList& fields, const QVariantList& values) {
    requireOpen("locate");
    if (fields.size() != values.size())
        throw StoreError(InvalidField, m_name,
                         QStringLiteral("Locate on table %1: fields and values differ").arg(m_name));
    settle();
    QVariantList params;
    const QString cond = equalTo(fields, values, false, params);
    return positionOnFirst(cond, params);
}

void Table::append() {
    requireOpen("append");
    settle();
    // Saved so that cancel returns the values of the row the cursor was on.
    m_savedValues = m_values;
    m_values = QVariantList(m_def.fields.size());
    m_blobs.clear();
    // Marks which fields the INSERT will name; the others get the column defaults.
    m_changed = QList<bool>(m_def.fields.size(), false);
    m_state = State::Insert;
    // A detail's new row takes the current master's key values, so it belongs to that master.
    if (m_master && m_master->m_hasRow)
        for (int i = 0; i < m_detailFields.size(); ++i)
            setValue(m_detailFields[i], m_master->value(m_masterFields[i]));
    m_modified = false; // the master's key alone is no entry
}

void Table::edit() {
    requireOpen("edit");
    // Already in Edit or Insert: nothing changes and the pending changes stay.
    if (m_state != State::Browse) return;
    if (!m_hasRow)
        throw StoreError(InvalidState, m_name,
                         QStringLiteral("Table %1 has no current row to edit").arg(m_name));
    m_savedValues = m_values;
    m_changed = QList<bool>(m_def.fields.size(), false);
    m_modified = false;
    m_state = State::Edit;
}

// Only Edit and Insert have anything to settle: modified goes through post, unmodified through
// cancel.
void Table::settle() {
    if (m_state != State::Edit && m_state != State::Insert) return;
    if (m_modified)
        post();
    else
        cancel();
}

void Table::checkWriteLock() {
    // Other connections may still read while a write lock is held, but any post or delete here
    // fails with Locked.
    if (m_db.locks().heldByOther(m_name, LockKind::Write))
        throw StoreError(Locked, m_name,
                         QStringLiteral("Table %1 is locked by another workstation; try again later (%2)")
                             .arg(m_name, m_db.description()));
}

void Table::post() {
    requireOpen("post");
    if (m_state == State::Browse) return;
    checkWriteLock();
    const Dialect& d = m_db.dialect();
    QStringList cols;
    QVariantList vals;
    for (int i = 0; i < m_def.fields.size(); ++i) {
        // Only fields set since edit or append are written; on an update the others keep their
        // stored values.
        if (!m_changed[i]) continue;
        cols << d.ident(m_def.fields[i].name);
        vals << storedValue(m_def.fields[i],
                            m_blobFields.contains(i) ? QVariant(m_blobs.value(i)) : m_values[i]);
        if (m_blobFields.contains(i) && !m_blobs.contains(i))
            vals.last() = QVariant(QMetaType::fromType<QByteArray>());
    }
    qint64 id = m_rowId;
    if (m_state == State::Insert) {
        QString sql;
        if (cols.isEmpty()) {
            // With no field set, every column takes its default.
            sql = QStringLiteral("INSERT INTO %1 DEFAULT VALUES").arg(m_quotedName);
        } else {
            QStringList marks;
            for (int i = 0; i < cols.size(); ++i)
                marks << QStringLiteral("?");
            sql = QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                      .arg(m_quotedName, cols.join(QLatin1String(", ")), marks.join(QLatin1String(", ")));
        }
        // PostgreSQL returns the new row id in the same statement; SQLite gives it through
        // lastInsertId below.
        if (!d.isSQLite()) sql += QStringLiteral(" RETURNING \"_rid\"");
        // An auto-increment key given explicitly (imports) must not be handed out again later: on PostgreSQL
        // its sequence moves past it, together with the insert or not at all.
        QList<int> givenKeys;
        // Only on PostgreSQL are explicitly given auto-increment keys tracked, since only there is
        // a sequence moved.
        if (!d.isSQLite())
            for (int i = 0; i < m_def.fields.size(); ++i)
                if (m_def.fields[i].type == FieldType::AutoInc && m_changed[i]) givenKeys << i;
        auto insert = [&] {
            // The same insert comes back for every row of a long copy: its statement is prepared once.
            RowStatement statement(m_db, sql);
            QSqlQuery& in = statement.query();
            for (int i = 0; i < vals.size(); ++i)
                in.bindValue(i, vals[i]);
            if (!in.exec())
                m_db.raise(m_name, in.lastError(),
                           QStringLiteral("Cannot post the new row of table %1").arg(m_name));
            if (d.isSQLite()) {
                id = in.lastInsertId().toLongLong();
                return;
            }
            if (!in.next())
                m_db.raise(m_name, in.lastError(),
                           QStringLiteral("Cannot read the identity of the new row of table %1").arg(m_name));
            id = in.value(0).toLongLong();
            for (int i : std::as_const(givenKeys))
                moveKeySequence(m_def.fields[i]);
        };
        if (givenKeys.isEmpty())
            insert();
        else
            m_db.atomically(m_name, insert);
    } else {
        // With no field changed nothing is written, yet the row is still read back below.
        if (!cols.isEmpty()) {
            QStringList sets;
            for (const QString& c : std::as_const(cols))
                sets << c + QStringLiteral(" = ?");
            QSqlQuery q(m_db.sqlDatabase());
            q.prepare(QStringLiteral("UPDATE %1 SET %2 WHERE %3 = ?")
                          .arg(m_quotedName, sets.join(QLatin1String(", ")), d.rowId()));
            for (const QVariant& v : std::as_const(vals))
                q.addBindValue(v);
            q.addBindValue(m_rowId);
            if (!q.exec())
                m_db.raise(m_name, q.lastError(),
                           QStringLiteral("Cannot post the row of table %1").arg(m_name));
            // Zero rows matched means no row with this id is left.
            if (q.numRowsAffected() == 0)
                throw StoreError(InvalidState, m_name,
                                 QStringLiteral("The row being edited in table %1 no longer exists: another "
                                                "workstation deleted it (%2)")
                                     .arg(m_name, m_db.description()));
        }
    }
    // The row is stored: the cursor is on it, whatever the read-back below finds.
    m_state = State::Browse;
    m_ahead.clear();
    m_rowId = id;
    m_hasRow = true;
    m_eof = m_bof = false;
    // Read the row back as stored (assigned keys, cut texts).
    const QString backSql =
        QStringLiteral("SELECT %1 FROM %2 WHERE %3 = ?").arg(selectList(), m_quotedName, d.rowId());
    // The read-back SQL is the same on every post, so a kept statement serves it when the database
    // has one.
    RowStatement backStatement(m_db, backSql);
    QSqlQuery& back = backStatement.query();
    back.bindValue(0, id);
    const QString what = QStringLiteral("The row posted to table %1 cannot be read back").arg(m_name);
    if (!back.exec()) m_db.raise(m_name, back.lastError(), what);
    if (!back.next()) {
        if (back.lastError().isValid()) m_db.raise(m_name, back.lastError(), what);
        throw StoreError(
            SqlError, m_name,
            QStringLiteral("%1: it was deleted as soon as written (%2)").arg(what, m_db.description()));
    }
    // setCurrent clears the blob cache, so the bytes just posted are put back and served without
    // another read.
    const QHash<int, QByteArray> blobs = m_blobs;
    setCurrent(rowFromQuery(back));
    m_blobs = blobs;
}

// Moves the sequence of the auto-increment `field` past the largest key of the table (PostgreSQL).
void Table::moveKeySequence(const FieldDef& field) {
    // setval takes the largest key in the table; pg_get_serial_sequence names the sequence from
    // the quoted table and the lower-cased column name.
    const Dialect& d = m_db.dialect();
    // Names as quoted literals rather than bound values: a statement left prepared on the server could not
    // be freed once a failure here has aborted the transaction.
    auto literal = [](QString text) {
        // Doubling a single quote is how SQL writes it inside a literal.
        text.replace(QLatin1Char('\''), QLatin1String("''"));
        return QLatin1Char('\'') + text + QLatin1Char('\'');
    };
    QSqlQuery s(m_db.sqlDatabase());
    const QString sql =
        QStringLiteral("SELECT setval(pg_get_serial_sequence(%1, %2), (SELECT max(%3) FROM %4))")
            .arg(literal(m_quotedName), literal(field.name.toLower()), d.ident(field.name), m_quotedName);
    const QString what =
        QStringLiteral("Cannot move the key sequence of field %1 of table %2 past the key given")
            .arg(field.name, m_name);
    if (!s.exec(sql) || !s.next()) m_db.raise(m_name, s.lastError(), what);
    // pg_get_serial_sequence gives null for a column without a sequence, and setval of null is
    // null.
    if (s.value(0).isNull())
        throw StoreError(
            SqlError, m_name,
            QStringLiteral("%1: the field has no key sequence (%2)").arg(what, m_db.description()));
}

// m_hasRow and the row id are untouched, so after a cancelled append the cursor is back on its old
// row; blobs are read again on demand.
void Table::cancel() {
    if (m_state == State::Browse || m_state == State::Inactive) return;
    m_values = m_savedValues;
    m_blobs.clear();
    m_state = State::Browse;
}

void Table::remove() {
    requireOpen("remove");
    // An unposted new row is only dropped; nothing is deleted.
    if (m_state == State::Insert) {
        cancel();
        return;
    }
    // Pending edits of the current row are dropped before it is deleted.
    cancel();
    if (!m_hasRow)
        throw StoreError(InvalidState, m_name,
                         QStringLiteral("Table %1 has no current row to delete").arg(m_name));
    checkWriteLock();
    const QVariantList values = m_values;
    const qint64 id = m_rowId;
    QSqlQuery q(m_db.sqlDatabase());
    q.prepare(QStringLiteral("DELETE FROM %1 WHERE %2 = ?").arg(m_quotedName, m_db.dialect().rowId()));
    q.addBindValue(id);
    if (!q.exec())
        m_db.raise(m_name, q.lastError(), QStringLiteral("Cannot delete the row of table %1").arg(m_name));
    m_ahead.clear();
    // Move to the row that followed the deleted one, else to the one before it.
    moveTo(false);
    if (m_rowId == id) {
        // Nothing followed, so the row before it is tried; when that fails too the view is empty.
        moveTo(true);
        if (m_rowId == id)
            setNoRow();
        else
            m_eof = true;
    }
    (void)values;
}

void Table::flush() {
    requireOpen("flush");
    settle();
    // Posts are committed as they happen; an explicit transaction of the connection ends here.
    m_db.commit();
}

QVariant Table::value(const QString& field) const {
    const int i = fieldIndex(field);
    // Blob fields go through asBlob, which may query the database.
    if (m_blobFields.contains(i)) return QVariant(asBlob(field));
    return m_values.value(i);
}

bool Table::isNull(const QString& field) const {
    const int i = fieldIndex(field);
    // An empty blob and a null one both count as null.
    if (m_blobFields.contains(i)) return asBlob(field).isEmpty();
    return m_values.value(i).isNull();
}

int Table::asInteger(const QString& field) const {
    return value(field).toInt();
}
double Table::asFloat(const QString& field) const {
    return value(field).toDouble();
}
QString Table::asString(const QString& field) const {
    const QVariant v = value(field);
    // Dates, times and booleans get fixed texts; every other type uses QVariant's conversion.
    switch (v.metaType().id()) {
    case QMetaType::QDate:
        return v.toDate().toString(QStringLiteral("dd/MM/yyyy"));
    case QMetaType::QTime:
        return v.toTime().toString(QStringLiteral("HH:mm:ss"));
    case QMetaType::Bool:
        return v.toBool() ? QStringLiteral("True") : QStringLiteral("False");
    default:
        return v.toString();
    }
}
QDate Table::asDate(const QString& field) const {
    return value(field).toDate();
}
QTime Table::asTime(const QString& field) const {
    return value(field).toTime();
}
QDateTime Table::asDateTime(const QString& field) const {
    return value(field).toDateTime();
}
bool Table::asBoolean(const QString& field) const {
    return value(field).toBool();
}

QByteArray Table::asBlob(const QString& field) const {
    const int i = fieldIndex(field);
    // A non-blob field is converted from its value.
    if (!m_blobFields.contains(i)) return value(field).toByteArray();
    const auto it = m_blobs.constFind(i);
    if (it != m_blobs.constEnd()) return *it;
    // A new unposted row and an empty cursor have no stored bytes to read.
    if (!m_hasRow || m_state == State::Insert) return {};
    // The direct page read is tried only when the database gives an SQLite handle; otherwise, or
    // when it cannot serve the value, a SELECT reads it.
    if (sqlite3* handle = m_db.sqliteHandle()) {
        if (std::optional<QByteArray> direct =
                readSQLiteBlob(handle, m_name, m_def.fields[i].name, m_rowId)) {
            m_blobs.insert(i, *direct);
            return *direct;
        }
    }
    QSqlQuery q(m_db.sqlDatabase());
    q.setForwardOnly(true);
    q.prepare(QStringLiteral("SELECT %1 FROM %2 WHERE %3 = ?")
                  .arg(m_db.dialect().ident(m_def.fields[i].name), m_quotedName, m_db.dialect().rowId()));
    q.addBindValue(m_rowId);
    if (!q.exec())
        m_db.raise(m_name, q.lastError(),
                   QStringLiteral("Cannot read field %1 of table %2").arg(field, m_name));
    QByteArray bytes;
    if (q.next())
        bytes = q.value(0).toByteArray();
    else if (q.lastError().isValid())
        m_db.raise(m_name, q.lastError(),
                   QStringLiteral("Cannot read field %1 of table %2").arg(field, m_name));
    else // not "no bytes": the row is gone
        throw StoreError(
            InvalidState, m_name,
            QStringLiteral("Cannot read field %1 of table %2: another workstation deleted the row (%3)")
                .arg(field, m_name, m_db.description()));
    // Cached per field until the row changes, so a second read makes no query.
    m_blobs.insert(i, bytes);
    return bytes;
}

void Table::setValue(const QString& field, const QVariant& v) {
    const int i = fieldIndex(field);
    // The field name is checked first, so an unknown field throws InvalidField even outside edit
    // mode.
    if (m_state != State::Edit && m_state != State::Insert)
        throw StoreError(
            InvalidState, m_name,
            QStringLiteral("Table %1 is not in edit or insert mode (field %2)").arg(m_name, field));
    const FieldDef& f = m_def.fields[i];
    m_changed[i] = true;
    m_modified = true;
    // Blob bytes go only to the cache; post writes them from there.
    if (f.type == FieldType::Blob) {
        m_blobs.insert(i, v.toByteArray());
        return;
    }
    // Converted on entry: an Alpha field of size 5 set to "Smithson" holds "Smith".
    m_values[i] = readValue(f, v.isNull() ? QVariant() : v);
}

// The value as the application sees it: typed, texts cut to their field's length.
QVariant Table::readValue(const FieldDef& f, const QVariant& v) const {
    if (v.isNull()) return QVariant();
    switch (f.type) {
    case FieldType::AutoInc:
    case FieldType::Integer:
    case FieldType::SmallInt:
        return QVariant(v.toInt());
    case FieldType::Float:
        return QVariant(v.toDouble());
    case FieldType::Logical: {
        if (v.metaType().id() == QMetaType::QString) {
            // Text booleans count as true only for "1", "true" or "t" in any case and spacing;
            // anything else is false.
            const QString s = v.toString().trimmed().toLower();
            return QVariant(s == QLatin1String("1") || s == QLatin1String("true") || s == QLatin1String("t"));
        }
        return QVariant(v.toBool());
    }
    case FieldType::Date: {
        if (v.metaType().id() == QMetaType::QDate) return v;
        if (v.metaType().id() == QMetaType::QDateTime) return QVariant(v.toDateTime().date());
        const QString s = v.toString();
        // The first ten characters are tried as an ISO date, so a date-time text gives its date;
        // then the day/month/year form, and otherwise null.
        QDate d = QDate::fromString(s.left(10), Qt::ISODate);
        if (!d.isValid()) d = QDate::fromString(s, QStringLiteral("dd/MM/yyyy"));
        return d.isValid() ? QVariant(d) : QVariant();
    }
    case FieldType::Time: {
        if (v.metaType().id() == QMetaType::QTime) return v;
        if (v.metaType().id() == QMetaType::QDateTime) return QVariant(v.toDateTime().time());
        const QTime t = QTime::fromString(v.toString(), Qt::ISODateWithMs);
        return t.isValid() ? QVariant(t) : QVariant();
    }
    case FieldType::DateTime: {
        if (v.metaType().id() == QMetaType::QDateTime) return v;
        const QDateTime t = QDateTime::fromString(v.toString(), Qt::ISODateWithMs);
        return t.isValid() ? QVariant(t) : QVariant();
    }
    case FieldType::Alpha:
        return QVariant(v.toString().left(f.size));
    case FieldType::Memo:
        return QVariant(v.toString());
    case FieldType::Blob:
        return QVariant(v.toByteArray());
    }
    return v;
}

// The value as the backend stores it.
QVariant Table::storedValue(const FieldDef& f, const QVariant& v) const {
    // Nulls keep a type so the driver binds them as the column's SQL type; SQLite gets dates and
    // times as text and booleans as 0 or 1.
    const bool lite = m_db.dialect().isSQLite();
    const QVariant typed = readValue(f, v);
    if (typed.isNull()) {
        switch (f.type) {
        case FieldType::Blob:
            return QVariant(QMetaType::fromType<QByteArray>());
        case FieldType::Float:
            return QVariant(QMetaType::fromType<double>());
        case FieldType::Alpha:
        case FieldType::Memo:
            return QVariant(QMetaType::fromType<QString>());
        case FieldType::Date:
            return lite ? QVariant(QMetaType::fromType<QString>()) : QVariant(QMetaType::fromType<QDate>());
        case FieldType::Time:
            return lite ? QVariant(QMetaType::fromType<QString>()) : QVariant(QMetaType::fromType<QTime>());
        case FieldType::DateTime:
            return lite ? QVariant(QMetaType::fromType<QString>())
                        : QVariant(QMetaType::fromType<QDateTime>());
        case FieldType::Logical:
            return lite ? QVariant(QMetaType::fromType<int>()) : QVariant(QMetaType::fromType<bool>());
        default:
            return QVariant(QMetaType::fromType<int>());
        }
    }
    if (!lite) return typed;
    switch (f.type) {
    case FieldType::Date:
        return QVariant(typed.toDate().toString(Qt::ISODate));
    case FieldType::Time:
        return QVariant(typed.toTime().toString(QStringLiteral("HH:mm:ss.zzz")));
    case FieldType::DateTime:
        // A fixed-width text form, so text order on SQLite matches time order.
        return QVariant(typed.toDateTime().toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss.zzz")));
    case FieldType::Logical:
        return QVariant(typed.toBool() ? 1 : 0);
    default:
        return typed;
    }
}

} // namespace store
