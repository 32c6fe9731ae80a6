/*
 * Reads one table of an Access file through mdbtools and keeps all its rows in memory. openFile
 * checks the file and loads its table catalog. The constructor finds the table by name, binds a
 * buffer to every column, and turns each fetched row into a list of typed QVariants. It then
 * stable-sorts the rows by the primary key columns when the table has a primary key, and calls
 * reset() so that RowSetCursor serves navigation, selection and look-ups from m_rows through
 * valueAt and blobAt. The mdbtools handle and table definition are released when the constructor
 * returns, so later reads touch only memory.
 */
#include "legacy/access_table.h"

#include "legacy/legacy_error.h"

#include <QCoreApplication>
#include <QDate>
#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QTime>
#include <algorithm>
#include <cmath>
#include <cstring>
#include <mdbtools.h>
#include <memory>

namespace legacy {

namespace {

// Each reader has its own tr, and all of them translate in the one "legacy" context.
QString tr(const char* text) {
    return QCoreApplication::translate("legacy", text);
}

// Every bound column gets BindSize + 1 bytes, and text is read up to its first zero byte but never
// past BindSize bytes.
constexpr size_t BindSize = 256 * 1024; // a memo of 65 535 characters in UTF-8, with room to spare

// These deleters let unique_ptr free the mdbtools handle and table definition on every path out of
// the constructor, including each throw.
struct MdbCloser {
    void operator()(MdbHandle* mdb) const { mdb_close(mdb); }
};
struct TableCloser {
    void operator()(MdbTableDef* table) const { mdb_free_tabledef(table); }
};
using MdbPtr = std::unique_ptr<MdbHandle, MdbCloser>;
using TablePtr = std::unique_ptr<MdbTableDef, TableCloser>;

// A missing file is reported separately from a file mdbtools refuses. A file whose size is not a
// whole number of pages is rejected: with 4096-byte pages, a file of 10 000 bytes leaves 1808
// bytes over. Only table entries of the catalog are loaded.
MdbPtr openFile(const QString& path) {
    if (!QFileInfo(path).isFile()) throw LegacyError(path, QString(), tr("the Access file does not exist"));
    MdbPtr mdb(mdb_open(QFile::encodeName(path).constData(), MDB_NOFLAGS));
    if (!mdb) throw LegacyError(path, QString(), tr("not an Access file, or a damaged one"));
    // A file cut short loses pages silently in mdbtools (it skips what it cannot read): refuse it.
    if (mdb->fmt && mdb->fmt->pg_size > 0 && QFileInfo(path).size() % qint64(mdb->fmt->pg_size) != 0)
        throw LegacyError(path, QString(), tr("truncated Access file"));
    if (!mdb_read_catalog(mdb.get(), MDB_TABLE))
        throw LegacyError(path, QString(), tr("the list of tables cannot be read"));
    return mdb;
}

// accessTableNames hides these tables, but the constructor does not apply this test, so a system
// table can still be opened by name.
bool isSystemTable(const MdbCatalogEntry* entry) {
    return std::strncmp(entry->object_name, "MSys", 4) == 0;
}

// Copies sizeof(T) bytes from the current page buffer with memcpy, so start needs no alignment.
// Callers check the bounds first with fits().
template <typename T> T raw(const MdbHandle* mdb, int start) {
    T v;
    std::memcpy(&v, mdb->pg_buf + start, sizeof v);
    return v;
}

// Order of two key values as Access sorts them: nulls first, text without regard to case.
int keyOrder(const QVariant& a, const QVariant& b) {
    // Null sorts before non-null. For a null a and a non-null b this gives 0 - 1 = -1, and two
    // nulls give 0.
    if (a.isNull() || b.isNull()) return int(b.isNull()) - int(a.isNull());
    if (a.typeId() == QMetaType::QString && b.typeId() == QMetaType::QString)
        return a.toString().compare(b.toString(), Qt::CaseInsensitive);
    // Values that QVariant cannot order (unordered) count as equal, so the stable sort keeps their
    // file order.
    const QPartialOrdering o = QVariant::compare(a, b);
    return o == QPartialOrdering::Less ? -1 : o == QPartialOrdering::Greater ? 1 : 0;
}

} // namespace

// Access stores a date-time as days since 30 December 1899; the fraction is the time of day, and for dates
// before that day it counts forward from midnight although the day count is negative.
QDateTime accessDateTime(double value) {
    // trunc goes toward zero, and only the size of the fraction is used as the time. So -1.25
    // gives day -1 and 21 600 000 ms, which is 29 December 1899 at 06:00.
    const double days = std::trunc(value);
    qint64 ms = std::llround(std::fabs(value - days) * 86400000.0);
    qint64 day = qint64(days);
    // Rounding can reach a whole day. For 2.9999999999 the time rounds to 86 400 000 ms, so the
    // day moves one step away from zero and the result is day 3 at 00:00.
    if (ms >= 86400000) {
        ms -= 86400000;
        day += value < 0 ? -1 : 1;
    }
    return QDateTime(QDate(1899, 12, 30).addDays(day), QTime::fromMSecsSinceStartOfDay(int(ms)));
}

// Opens the file with the same checks as the cursor and returns the user tables in catalog order.
QStringList accessTableNames(const QString& mdbPath) {
    MdbPtr mdb = openFile(mdbPath);
    QStringList names;
    for (unsigned i = 0; i < mdb->num_catalog; ++i) {
        auto* entry = static_cast<MdbCatalogEntry*>(g_ptr_array_index(mdb->catalog, i));
        if (entry->object_type == MDB_TABLE && !isSystemTable(entry))
            names.append(QString::fromUtf8(entry->object_name));
    }
    return names;
}

AccessCursor::AccessCursor(const QString& mdbPath, const QString& tableName)
    : m_path(mdbPath)
    , m_table(tableName) {
    MdbPtr mdb = openFile(mdbPath);
    MdbCatalogEntry* found = nullptr;
    // The first table entry whose name matches without regard to case is taken.
    for (unsigned i = 0; i < mdb->num_catalog && !found; ++i) {
        auto* entry = static_cast<MdbCatalogEntry*>(g_ptr_array_index(mdb->catalog, i));
        if (entry->object_type == MDB_TABLE &&
            QString::fromUtf8(entry->object_name).compare(tableName, Qt::CaseInsensitive) == 0)
            found = entry;
    }
    if (!found) throw LegacyError(mdbPath, tableName, tr("the file has no table of that name"));
    // The file's own spelling of the name replaces the caller's, for sourceName and for messages.
    m_table = QString::fromUtf8(found->object_name);
    TablePtr table(mdb_read_table(found));
    if (!table || !mdb_read_columns(table.get()))
        throw LegacyError(mdbPath, m_table, tr("the table cannot be read"));
    // The primary key (index type 1), so that rows come in its order as they do for the other sources.
    QList<QPair<int, bool>> keyColumns; // column number, descending
    // The first index of type 1 that gives at least one usable column supplies the key.
    // key_col_num counts from 1, and any column outside the table is skipped.
    if (GPtrArray* indices = mdb_read_indices(table.get())) {
        for (unsigned i = 0; i < indices->len && keyColumns.isEmpty(); ++i) {
            const auto* index = static_cast<const MdbIndex*>(g_ptr_array_index(indices, i));
            if (index->index_type != 1) continue;
            for (unsigned k = 0; k < index->num_keys && k < MDB_MAX_IDX_COLS; ++k) {
                const int column = index->key_col_num[k] - 1;
                if (column >= 0 && unsigned(column) < table->num_cols)
                    keyColumns.append({column, index->key_col_order[k] == MDB_DESC});
            }
        }
    }
    // The bind size has to be set before the columns are bound below.
    mdb_set_bind_size(mdb.get(), BindSize);
    mdb_set_date_fmt(mdb.get(), "%Y-%m-%d %H:%M:%S");
    // Moves to the first row before the fetch loop.
    mdb_rewind_table(table.get());

    const unsigned count = table->num_cols;
    std::vector<std::vector<char>> buffers(count, std::vector<char>(BindSize + 1));
    std::vector<int> lengths(count, 0);
    std::vector<MdbColumn*> columns(count);
    for (unsigned c = 0; c < count; ++c) {
        columns[c] = static_cast<MdbColumn*>(g_ptr_array_index(table->columns, c));
        m_names.append(QString::fromUtf8(columns[c]->name));
        // mdbtools numbers bound columns from 1.
        mdb_bind_column(table.get(), int(c + 1), buffers[c].data(), &lengths[c]);
    }
    // Each fetch fills the bound text buffers. It also sets cur_value_start and cur_value_len in
    // the page buffer, and the numeric, date and binary cases read from those.
    while (mdb_fetch_row(table.get())) {
        QVariantList row;
        row.reserve(qsizetype(count));
        for (unsigned c = 0; c < count; ++c) {
            MdbColumn* col = columns[c];
            const int start = col->cur_value_start;
            const int len = col->cur_value_len;
            // Checks that the value has at least `size` bytes and lies within pg_buf. When it does
            // not (for example an empty MDB_INT), the result is a null of the column's type.
            const auto fits = [&](int size) {
                return len >= size && start >= 0 && start + size <= int(sizeof mdb->pg_buf);
            };
            QVariant v;
            switch (col->col_type) {
            // Booleans come from the text buffer and are never null.
            case MDB_BOOL:
                v = buffers[c][0] == '1';
                break;
            case MDB_BYTE:
                v = fits(1) ? QVariant(int(mdb->pg_buf[start])) : QVariant(QMetaType(QMetaType::Int));
                break;
            case MDB_INT:
                v = fits(2) ? QVariant(int(raw<qint16>(mdb.get(), start)))
                            : QVariant(QMetaType(QMetaType::Int));
                break;
            case MDB_LONGINT:
                v = fits(4) ? QVariant(int(raw<qint32>(mdb.get(), start)))
                            : QVariant(QMetaType(QMetaType::Int));
                break;
            case MDB_FLOAT:
                v = fits(4) ? QVariant(double(raw<float>(mdb.get(), start)))
                            : QVariant(QMetaType(QMetaType::Double));
                break;
            case MDB_DOUBLE:
                v = fits(8) ? QVariant(raw<double>(mdb.get(), start))
                            : QVariant(QMetaType(QMetaType::Double));
                break;
            // Money is a 64-bit integer in ten-thousandths: a raw 123450 gives 12.345.
            case MDB_MONEY:
                v = fits(8) ? QVariant(double(raw<qint64>(mdb.get(), start)) / 10000.0)
                            : QVariant(QMetaType(QMetaType::Double));
                break;
            case MDB_DATETIME:
                v = fits(8) ? QVariant(accessDateTime(raw<double>(mdb.get(), start)))
                            : QVariant(QMetaType(QMetaType::QDateTime));
                break;
            case MDB_OLE:
            // A zero length gives a null QByteArray. Binary bytes sit in the current page. OLE
            // values are gathered across pages by mdb_ole_read_full, copied, then freed with
            // g_free, and a failed read throws naming table.field.
            case MDB_BINARY: {
                if (len == 0) {
                    v = QVariant(QMetaType(QMetaType::QByteArray));
                } else if (col->col_type == MDB_BINARY) {
                    v = fits(len)
                            ? QVariant(QByteArray(reinterpret_cast<const char*>(mdb->pg_buf + start), len))
                            : QVariant(QMetaType(QMetaType::QByteArray));
                } else {
                    size_t size = 0;
                    void* data = mdb_ole_read_full(mdb.get(), col, &size);
                    if (!data)
                        throw LegacyError(mdbPath, m_table + u'.' + m_names[int(c)],
                                          tr("unreadable OLE value"));
                    v = QByteArray(static_cast<const char*>(data), qsizetype(size));
                    g_free(data);
                }
                break;
            }
            // A zero length gives a null QString, so an empty text value and a null one read
            // alike.
            default: // text, memo, numeric, replication id: as mdbtools writes them
                if (len == 0)
                    v = QVariant(QMetaType(QMetaType::QString));
                else
                    v = QString::fromUtf8(buffers[c].data(), qstrnlen(buffers[c].data(), BindSize));
                break;
            }
            row.append(v);
        }
        m_rows.push_back(std::move(row));
    }
    // m_primaryKey lists the key's field names in index order.
    for (const auto& key : keyColumns)
        m_primaryKey.append(m_names[key.first]);
    // The sort is stable, so rows equal on the key keep their file order. A descending column
    // flips its comparison. With an ascending text key, null, "b", "A" sorts to null, "A", "b".
    if (!keyColumns.isEmpty()) {
        std::stable_sort(m_rows.begin(), m_rows.end(), [&](const QVariantList& a, const QVariantList& b) {
            for (const auto& key : keyColumns) {
                const int order = keyOrder(a[key.first], b[key.first]);
                if (order != 0) return key.second ? order > 0 : order < 0;
            }
            return false;
        });
    }
    // Called only once m_rows is complete and sorted, so the view covers every row.
    reset();
}

QString AccessCursor::sourceName() const {
    return m_path + QStringLiteral(": ") + m_table;
}

// row and field come from RowSetCursor, after its view and fieldIndex have resolved them.
QVariant AccessCursor::valueAt(qint64 row, int field) const {
    return m_rows[size_t(row)][field];
}

// Binary values are returned unchanged. Anything else gives the UTF-8 of its text form, so a memo
// "é" gives 2 bytes and a null gives an empty array.
QByteArray AccessCursor::blobAt(qint64 row, int field) const {
    const QVariant& v = m_rows[size_t(row)][field];
    if (v.typeId() == QMetaType::QByteArray) return v.toByteArray();
    return v.toString().toUtf8();
}

} // namespace legacy
