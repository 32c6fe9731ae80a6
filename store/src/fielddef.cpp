/*
 * Looks a table's fields up by name ignoring case, and reduces a file path or table name to a bare
 * table name.
 */
#include "store/fielddef.h"

namespace store {

const FieldDef* TableDef::field(const QString& fieldName) const {
    for (const FieldDef& f : fields)
        if (f.name.compare(fieldName, Qt::CaseInsensitive) == 0) return &f;
    return nullptr;
}

QString tableNameOf(const QString& fileOrTableName) {
    QString name = fileOrTableName.trimmed();
    // Either separator counts, and the later one wins: "C:\data/Orders.DB" gives "Orders.DB", then
    // "Orders".
    const qsizetype slash = std::max(name.lastIndexOf(QLatin1Char('/')), name.lastIndexOf(QLatin1Char('\\')));
    if (slash >= 0) name = name.mid(slash + 1);
    if (name.endsWith(QLatin1String(".db"), Qt::CaseInsensitive)) name.chop(3);
    return name;
}

} // namespace store
