// Helpers shared by the imports for writing the current database: a guarded write (its rows written
// together or not at all, the cursors left out of their edit state on failure) and field copies that keep
// a null source value null.
#pragma once

#include "legacy/source_cursor.h"
#include "store/table.h"

#include <QString>
#include <functional>
#include <initializer_list>

namespace store {
class Database;
}

namespace basetool {

// Runs `work` in a savepoint of `db` (a transaction of its own outside one). Returns true when it went
// through; otherwise the changes of `work` are undone, every table of `tables` drops its pending row, and
// `message` receives the error's message (store and legacy errors; anything else is rethrown).
// Without `savepoint` (inside a transaction that the caller rolls back whole at any failure) `work` runs
// as it is: its changes are undone only with that transaction.
bool guardedWrite(store::Database& db, const QString& table, std::initializer_list<store::Table*> tables,
                  const std::function<void()>& work, QString* message, bool savepoint = true);

// The source value of `sourceField` into `targetField`, as text, integer, float, date, time or logical; a
// null value (or a field the source lacks) leaves the target field as it is.
void copyText(store::Table& t, const QString& targetField, const legacy::SourceCursor& s,
              const QString& sourceField);
void copyInteger(store::Table& t, const QString& targetField, const legacy::SourceCursor& s,
                 const QString& sourceField);
void copyFloat(store::Table& t, const QString& targetField, const legacy::SourceCursor& s,
               const QString& sourceField);
void copyDate(store::Table& t, const QString& targetField, const legacy::SourceCursor& s,
              const QString& sourceField);
void copyTime(store::Table& t, const QString& targetField, const legacy::SourceCursor& s,
              const QString& sourceField);
void copyLogical(store::Table& t, const QString& targetField, const legacy::SourceCursor& s,
                 const QString& sourceField);
void copyBlob(store::Table& t, const QString& targetField, const legacy::SourceCursor& s,
              const QString& sourceField);
// The same field name on both sides.
inline void copyText(store::Table& t, const legacy::SourceCursor& s, const QString& f) {
    copyText(t, f, s, f);
}
inline void copyInteger(store::Table& t, const legacy::SourceCursor& s, const QString& f) {
    copyInteger(t, f, s, f);
}
inline void copyFloat(store::Table& t, const legacy::SourceCursor& s, const QString& f) {
    copyFloat(t, f, s, f);
}

// The source value as text ("" for null or a missing field).
QString sourceText(const legacy::SourceCursor& s, const QString& field);

} // namespace basetool
