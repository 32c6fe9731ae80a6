#include "practice_setup.h"

#include "create_database_command.h"
#include "main_settings.h"
#include "practice_home.h"
#include "schema/locations.h"
#include "store/database.h"

#include <QDir>
#include <QFileInfo>

namespace pelta {

bool ensurePracticeHome(const QString& home, QString* error) {
    basetool::MainSettings settings;
    if (basetool::CommandResult r = basetool::readMainSettings(home, &settings); !r.ok) {
        if (error) *error = r.error;
        return false;
    }
    const QString value =
        settings.database.isEmpty() ? QString::fromLatin1(schema::kDataDirName) : settings.database;
    const QString location = basetool::databaseLocation(home, value);
    // A server is set up by its administrator; only an embedded database is created here.
    if (schema::isServerLocation(location) ||
        QFileInfo::exists(QDir(location).filePath(QLatin1String(store::kDatabaseFileName))))
        return true;
    basetool::CreateDatabaseCommand create(home, QString());
    const basetool::CommandResult r = create.run();
    if (!r.ok && error) *error = r.error;
    return r.ok;
}

} // namespace pelta
