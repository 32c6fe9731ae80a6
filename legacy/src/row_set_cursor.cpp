/*
 * Gives a cursor over a table's rows that is either the whole table or a selection, a list of row
 * numbers picked by field values. m_all tells which: on the whole table a position is a row
 * number, and in a selection it indexes m_view. currentRow() maps a position to a row number for
 * value() and blob(). Subclasses supply tableRows(), valueAt(), blobAt(), fieldNames() and
 * sourceName(). Look-ups by field values go through matching(), which answers whole-table queries
 * from indexes cached per field list in m_indexes and otherwise scans rows, comparing with
 * sameValue().
 */
#include "legacy/row_set_cursor.h"

#include "legacy/legacy_error.h"

#include <QCoreApplication>
#include <QDate>
#include <QDateTime>
#include <QTime>

namespace legacy {

// Bool and the other types left out here count as not numeric, so they reach the later branches of
// sameValue().
static bool isNumber(const QVariant& v) {
    switch (v.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Double:
    case QMetaType::Float:
        return true;
    default:
        return false;
    }
}

// Loose equality used by look-ups: null equals only null, and any two numbers compare as doubles,
// so Int 3 equals Double 3.0.
bool sameValue(const QVariant& a, const QVariant& b) {
    if (a.isNull() || b.isNull()) return a.isNull() && b.isNull();
    if (isNumber(a) && isNumber(b)) return a.toDouble() == b.toDouble();
    if (a.typeId() == QMetaType::QString || b.typeId() == QMetaType::QString) {
        // A number against text compares only if the text parses as a number: "3" equals 3, while
        // "x" never equals a number.
        if (isNumber(a) || isNumber(b)) {
            bool ok1 = false, ok2 = false;
            const double x = a.toDouble(&ok1), y = b.toDouble(&ok2);
            return ok1 && ok2 && x == y;
        }
        // Text against anything that is not a number compares by string form.
        return a.toString() == b.toString();
    }
    if (a.typeId() == b.typeId()) return a == b;
    // A date equals a date-time only when the date-time is at the start of that day.
    if (a.typeId() == QMetaType::QDateTime && b.typeId() == QMetaType::QDate)
        return a.toDateTime() == b.toDate().startOfDay();
    if (b.typeId() == QMetaType::QDateTime && a.typeId() == QMetaType::QDate)
        return b.toDateTime() == a.toDate().startOfDay();
    // Any other mix of types falls back to comparing their string forms.
    return a.toString() == b.toString();
}

// Returns to the whole table at its first row and drops any selection.
void RowSetCursor::reset() {
    m_view.clear();
    m_all = true;
    m_pos = 0;
}

qint64 RowSetCursor::rowCount() {
    return m_all ? tableRows() : qint64(m_view.size());
}

bool RowSetCursor::first() {
    m_pos = 0;
    return !atEnd();
}

// Never moves past the end, so calling next() at the end keeps atEnd() true.
bool RowSetCursor::next() {
    if (!atEnd()) ++m_pos;
    return !atEnd();
}

bool RowSetCursor::atEnd() const {
    return m_pos >= (m_all ? tableRows() : qint64(m_view.size()));
}

// Throws rather than returning an invalid row; in a selection the position is translated through
// m_view.
qint64 RowSetCursor::currentRow() const {
    if (atEnd())
        throw LegacyError(sourceName(), QString(),
                          QCoreApplication::translate("legacy", "no current row (end of the table)"));
    return m_all ? m_pos : m_view[size_t(m_pos)];
}

// Names are compared ignoring case and the first match wins; an unknown name throws with the field
// named in the error.
int RowSetCursor::fieldIndex(const QString& field) const {
    const QStringList names = fieldNames();
    for (int i = 0; i < names.size(); ++i) {
        if (names[i].compare(field, Qt::CaseInsensitive) == 0) return i;
    }
    throw LegacyError(sourceName(), field, QCoreApplication::translate("legacy", "no such field"));
}

namespace {

// The key a value files under in a look-up index; values that sameValue() finds equal and that are of the
// same kind (number, text, date…) get the same key. The first character is the kind.
QString indexKey(const QVariant& v) {
    // Null has its own key, which matching() accepts against any field's kinds.
    if (v.isNull()) return QStringLiteral("0");
    if (isNumber(v)) {
        const double d = v.toDouble();
        // Numbers key by their double value with 17 significant digits, enough to tell any two
        // doubles apart, and -0.0 is folded into 0 because it compares equal; Int 3 and Double 3.0
        // both key as "n3".
        return u'n' + QString::number(d == 0 ? 0.0 : d, 'g', 17);
    }
    // Each other kind gets its own first letter, so text "3" ("s3") never shares a key with the
    // number 3; such cross-kind matches are left to the scan in matching().
    switch (v.typeId()) {
    case QMetaType::QString:
        return u's' + v.toString();
    case QMetaType::QDate:
        return u'd' + v.toDate().toString(Qt::ISODate);
    case QMetaType::QTime:
        return u't' + v.toTime().toString(Qt::ISODateWithMs);
    case QMetaType::QDateTime:
        return u'T' + v.toDateTime().toString(Qt::ISODateWithMs);
    case QMetaType::Bool:
        return v.toBool() ? QStringLiteral("b1") : QStringLiteral("b0");
    case QMetaType::QByteArray:
        return u'x' + QString::fromLatin1(v.toByteArray().toHex());
    default:
        return u'o' + v.toString();
    }
}

} // namespace

// Each row's key is built from its fields' indexKey() parts, each ended by a NUL character so that
// ("ab","c") and ("a","bc") stay distinct, and maps to the rows with that key. kinds[k] records
// which first letters occur in field k. The first look-up by a field list reads every row.
const RowSetCursor::LookupIndex& RowSetCursor::lookupIndex(const QList<int>& fields) const {
    auto found = m_indexes.find(fields);
    if (found != m_indexes.end()) return *found;
    LookupIndex index;
    index.kinds.resize(fields.size());
    const qint64 n = tableRows();
    for (qint64 row = 0; row < n; ++row) {
        QString key;
        for (int k = 0; k < fields.size(); ++k) {
            const QString part = indexKey(valueAt(row, fields[k]));
            if (!index.kinds[k].contains(part.front())) index.kinds[k].append(part.front());
            key += part + QChar(0);
        }
        index.rows[key].push_back(row);
    }
    return *m_indexes.insert(fields, std::move(index));
}

// Returns whole-table row numbers when no selection is active and otherwise positions within the
// selection; find() stores these in m_pos and select() stores them in m_view.
std::vector<qint64> RowSetCursor::matching(const QStringList& fields, const QVariantList& values) const {
    if (fields.size() != values.size())
        throw LegacyError(sourceName(), fields.join(u';'),
                          QCoreApplication::translate("legacy", "as many values as fields are needed"));
    QList<int> indexes;
    // Field names are resolved before anything is read, so an unknown field throws.
    for (const QString& f : fields)
        indexes.append(fieldIndex(f));
    if (m_all) {
        // The whole table: answered by an index of the fields, built at the first look-up by them, unless a
        // value is of another kind than the field's values (a number given as text…), which a scan compares.
        const LookupIndex& index = lookupIndex(indexes);
        QString key;
        bool sameKinds = true;
        for (int k = 0; k < values.size(); ++k) {
            const QString part = indexKey(values[k]);
            // A value whose kind letter never occurs in the field, such as text "3" against a
            // numeric field, cannot hit the index but may still match under sameValue(); sameKinds
            // then turns false and the scan below runs.
            sameKinds = sameKinds && (part.front() == u'0' || index.kinds[k].contains(part.front()));
            key += part + QChar(0);
        }
        const auto hit = index.rows.constFind(key);
        if (hit != index.rows.constEnd()) return *hit;
        // If the key is absent and every value is of a kind the field holds, the scan is skipped
        // and nothing matches.
        if (sameKinds) return {};
    }
    // The scan goes over the selection or over all rows, comparing field by field with sameValue()
    // and stopping at the first mismatch.
    std::vector<qint64> rows;
    const qint64 n = m_all ? tableRows() : qint64(m_view.size());
    for (qint64 i = 0; i < n; ++i) {
        const qint64 row = m_all ? i : m_view[size_t(i)];
        bool all = true;
        for (int k = 0; k < indexes.size() && all; ++k)
            all = sameValue(valueAt(row, indexes[k]), values[k]);
        // Stores the position i rather than the row number; on the whole table the two are the
        // same.
        if (all) rows.push_back(i);
    }
    return rows;
}

void RowSetCursor::select(const QStringList& fields, const QVariantList& values) {
    // Clearing first makes matching() run over the whole table, so the new selection replaces the
    // old one instead of narrowing it, and m_view holds row numbers.
    clearSelection();
    m_view = matching(fields, values); // on the whole table, positions are row numbers
    m_all = false;
    m_pos = 0;
}

void RowSetCursor::clearSelection() {
    m_view.clear();
    m_all = true;
    m_pos = 0;
}

// Moves to the first match without changing the selection; when nothing matches, the position is
// left as it was.
bool RowSetCursor::find(const QStringList& fields, const QVariantList& values) {
    const std::vector<qint64> positions = matching(fields, values);
    if (positions.empty()) return false;
    m_pos = positions.front();
    return true;
}

QVariant RowSetCursor::value(const QString& field) const {
    // The field is checked before the current row, so an unknown field is reported even at the end
    // of the table.
    const int index = fieldIndex(field);
    return valueAt(currentRow(), index);
}

QByteArray RowSetCursor::blob(const QString& field) const {
    const int index = fieldIndex(field);
    return blobAt(currentRow(), index);
}

} // namespace legacy
