/*
 * Reads the [Main] keys of the practice settings, turns a Database value into a location and
 * defines the database alias from them. readMainSettings fills MainSettings, which
 * databaseLocation and defineMainAlias then consume.
 */
#include "main_settings.h"

#include "ini_settings.h"
#include "practice_home.h"
#include "schema/locations.h"
#include "store/aliases.h"
#include "store/error.h"

#include <QDir>
#include <QFileInfo>

namespace basetool {

CommandResult readMainSettings(const QString& home, MainSettings* settings) {
    *settings = MainSettings{};
    // The default alias name is set before the files are looked for, so a home without settings
    // still has a name.
    settings->aliasName = QString::fromLatin1(schema::kMainAlias);
    QString path = findFileNoCase(home, QString::fromLatin1(kMainSettingsFile));
    if (!QFileInfo::exists(path)) path = findFileNoCase(home, QString::fromLatin1(kOlderSettingsFile));
    // With neither file, the result is a success holding the defaults, and settings->file stays
    // empty.
    if (!QFileInfo::exists(path)) return CommandResult::success();

    IniSettings ini;
    QString error;
    if (!ini.load(path, &error)) return CommandResult::failure(error);
    const QString main = QString::fromLatin1(kMainSection);
    settings->file = path;
    settings->createAlias = ini.boolean(main, QStringLiteral("CreateAlias"), true);
    settings->aliasName = ini.text(main, QStringLiteral("NomAlias")).trimmed();
    // A blank or missing NomAlias falls back to the default alias name.
    if (settings->aliasName.isEmpty()) settings->aliasName = QString::fromLatin1(schema::kMainAlias);
    settings->language = ini.integer(main, QStringLiteral("Language"), 12);
    settings->database = ini.text(main, QString::fromLatin1(kDatabaseKey)).trimmed();
    return CommandResult::success();
}

QString databaseLocation(const QString& home, const QString& value) {
    if (schema::isServerLocation(value)) return value;
    // The path is made absolute and normalised, e.g. "../db" against /p/home gives /p/db.
    return QDir::cleanPath(QDir(home).absoluteFilePath(value));
}

CommandResult defineMainAlias(const QString& home, const MainSettings& settings, QString* location) {
    const QString& name = settings.aliasName;
    if (settings.createAlias) {
        *location = settings.database.isEmpty()
                        ? QDir(home).filePath(QString::fromLatin1(schema::kDataDirName))
                        : databaseLocation(home, settings.database);
        store::aliases::remove(name);
        store::aliases::add(name, *location);
        return CommandResult::success();
    }
    // Without CreateAlias the alias is added without being removed first.
    if (!settings.database.isEmpty()) {
        *location = databaseLocation(home, settings.database);
        store::aliases::add(name, *location);
        return CommandResult::success();
    }
    // With no Database key, only an alias already defined in this process can be used.
    if (store::aliases::exists(name)) {
        *location = store::aliases::path(name);
        return CommandResult::success();
    }
    return CommandResult::failure(QStringLiteral("Information BDE : alias %1 non trouvé !").arg(name));
}

} // namespace basetool
