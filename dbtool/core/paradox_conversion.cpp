#include "paradox_conversion.h"

#include <QCoreApplication>
#include <QDir>
#include <algorithm>

namespace basetool {

bool holdsParadoxTables(const QString& dataDir) {
    const QStringList files = QDir(dataDir).entryList(QDir::Files);
    return std::any_of(files.begin(), files.end(), [](const QString& name) {
        return name.endsWith(QLatin1String(".db"), Qt::CaseInsensitive);
    });
}

CommandResult convertParadoxData(const QString& dataDir, store::Database& db) {
    Q_UNUSED(db);
    return CommandResult::failure(
        QCoreApplication::translate("basetool::ParadoxConversion",
                                    "%1 holds Paradox tables: their conversion into the database is not "
                                    "available yet in this version; nothing was changed")
            .arg(QDir::toNativeSeparators(dataDir)));
}

} // namespace basetool
