#include "schema/version_table.h"

#include "schema/tables.h"

#include <QtMath>

namespace schema {

QStringList versionRowNames() {
    QStringList names;
    for (const store::TableDef& def : practiceTables()) {
        // The users table is known to the upgrade as "Users".
        names.append(def.name == QLatin1String(kUsers) ? QStringLiteral("Users") : def.name);
    }
    return names;
}

int versionNumber(double storedVersion) {
    const float single = static_cast<float>(storedVersion);
    return qRound(static_cast<double>(single) * 100.0);
}

} // namespace schema
