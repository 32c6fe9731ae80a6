/*
 * Reports whether fieldNames() has the given name, ignoring case, and returns false instead of
 * throwing when it does not.
 */
#include "legacy/source_cursor.h"

namespace legacy {

bool SourceCursor::hasField(const QString& field) const {
    const QStringList names = fieldNames();
    for (const QString& name : names) {
        if (name.compare(field, Qt::CaseInsensitive) == 0) return true;
    }
    return false;
}

} // namespace legacy
