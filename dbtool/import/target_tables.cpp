/*
 * Implements the guarded write and the field copies that the imports use to fill the current
 * database from a source cursor. guardedWrite runs the caller's work either through the database's
 * atomically call or directly. It turns a store or legacy error into a message and a false result,
 * and it cancels any pending insert or edit on the given tables so they can take the next row. The
 * copy functions read through one local lookup that gives a null QVariant for a field the source
 * lacks, so a missing field and a stored null both leave the target untouched.
 */
#include "target_tables.h"

#include "legacy/legacy_error.h"
#include "store/database.h"
#include "store/error.h"

namespace basetool {

bool guardedWrite(store::Database& db, const QString& table, std::initializer_list<store::Table*> tables,
                  const std::function<void()>& work, QString* message, bool savepoint) {
    // Cancels only tables left in Insert or Edit state; a table in any other state is not touched.
    auto dropPending = [&] {
        for (store::Table* t : tables)
            if (t->state() == store::Table::State::Insert || t->state() == store::Table::State::Edit)
                t->cancel();
    };
    try {
        if (savepoint)
            db.atomically(table, work);
        else
            work();
        return true;
    } catch (const store::StoreError& e) {
        *message = e.message();
    } catch (const legacy::LegacyError& e) {
        *message = e.message();
    }
    // Reached only after a caught store or legacy error, with the message already set; an
    // exception of any other type passes through without resetting the tables.
    dropPending();
    return false;
}

namespace {

// A field the source lacks reads as a null QVariant, the same as a stored null, so the typed
// copies below treat both cases alike.
QVariant present(const legacy::SourceCursor& s, const QString& field) {
    if (!s.hasField(field)) return {};
    return s.value(field);
}

} // namespace

void copyText(store::Table& t, const QString& targetField, const legacy::SourceCursor& s,
              const QString& sourceField) {
    const QVariant v = present(s, sourceField);
    if (!v.isNull()) t.setString(targetField, v.toString());
}

void copyInteger(store::Table& t, const QString& targetField, const legacy::SourceCursor& s,
                 const QString& sourceField) {
    const QVariant v = present(s, sourceField);
    if (!v.isNull()) t.setInteger(targetField, v.toInt());
}

void copyFloat(store::Table& t, const QString& targetField, const legacy::SourceCursor& s,
               const QString& sourceField) {
    const QVariant v = present(s, sourceField);
    if (!v.isNull()) t.setFloat(targetField, v.toDouble());
}

void copyDate(store::Table& t, const QString& targetField, const legacy::SourceCursor& s,
              const QString& sourceField) {
    const QVariant v = present(s, sourceField);
    if (v.isNull()) return;
    // A source may give a date field as a QDateTime, of which only the date part is kept; an
    // invalid date is skipped like a null, so the target keeps its value.
    const QDate date = v.typeId() == QMetaType::QDateTime ? v.toDateTime().date() : v.toDate();
    if (date.isValid()) t.setDate(targetField, date);
}

void copyTime(store::Table& t, const QString& targetField, const legacy::SourceCursor& s,
              const QString& sourceField) {
    const QVariant v = present(s, sourceField);
    if (v.isNull()) return;
    // As for dates: a QDateTime gives its time part, and an invalid time leaves the target
    // unchanged.
    const QTime time = v.typeId() == QMetaType::QDateTime ? v.toDateTime().time() : v.toTime();
    if (time.isValid()) t.setTime(targetField, time);
}

void copyLogical(store::Table& t, const QString& targetField, const legacy::SourceCursor& s,
                 const QString& sourceField) {
    const QVariant v = present(s, sourceField);
    if (!v.isNull()) t.setBoolean(targetField, v.toBool());
}

void copyBlob(store::Table& t, const QString& targetField, const legacy::SourceCursor& s,
              const QString& sourceField) {
    // Unlike the other copies, this skips only a missing field; a present field always writes
    // whatever s.blob returns, even an empty or null one.
    if (!s.hasField(sourceField)) return;
    t.setBlob(targetField, s.blob(sourceField));
}

// A null value and a missing field both give an empty QString, so a caller cannot tell them from
// an empty text.
QString sourceText(const legacy::SourceCursor& s, const QString& field) {
    const QVariant v = present(s, field);
    return v.isNull() ? QString() : v.toString();
}

} // namespace basetool
