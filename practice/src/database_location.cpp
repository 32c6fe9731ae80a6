/*
 * Resolves the practice database's location from the [Main] settings and binds alias names to
 * locations in the process-wide alias store (store::aliases). readMainSettings() turns the
 * settings file into a MainSettings. databaseLocation() and practiceDatabaseLocation() turn its
 * Database key into a location. defineMainAlias() applies CreateAlias, the Database key or an
 * already known alias, in that order of precedence. defineHostAlias() adds an early return for a
 * known alias and a redefine path, and otherwise goes through the settings to defineMainAlias().
 */
#include "practice/database_location.h"

#include "practice/files.h"
#include "practice/ini_file.h"

#include <schema/locations.h>
#include <store/aliases.h>

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

namespace practice {
namespace {

// Message translated under the "practice" context; %1 is replaced by the alias name.
QString aliasNotFound(const QString& name) {
    return QCoreApplication::translate("practice", "Information BDE : alias %1 non trouvé !").arg(name);
}

} // namespace

// Reset first so every exit, including a failed load, leaves the defaults in `settings`.
bool readMainSettings(const QString& home, MainSettings* settings, QString* error) {
    *settings = MainSettings{};
    settings->aliasName = QString::fromLatin1(schema::kMainAlias);
    QString path = findFileNoCase(home, QString::fromLatin1(kMainSettingsFile));
    // The older file is looked up only when the main one is absent, so PELTA.INI wins when both
    // exist.
    if (!QFileInfo::exists(path)) path = findFileNoCase(home, QString::fromLatin1(kOlderSettingsFile));
    // No settings file: success with the defaults and an empty `file`.
    if (!QFileInfo::exists(path)) return true;

    IniFile ini;
    if (!ini.load(path, error)) return false;
    const QString main = QStringLiteral("Main");
    settings->file = path;
    settings->createAlias = ini.boolean(main, QStringLiteral("CreateAlias"), true);
    // NomAlias is trimmed and a blank value falls back to the default alias, so "  " behaves like
    // an absent key.
    settings->aliasName = ini.text(main, QStringLiteral("NomAlias")).trimmed();
    if (settings->aliasName.isEmpty()) settings->aliasName = QString::fromLatin1(schema::kMainAlias);
    settings->language = ini.integer(main, QStringLiteral("Language"), 12);
    settings->database = ini.text(main, QStringLiteral("Database")).trimmed();
    return true;
}

QString databaseLocation(const QString& home, const QString& value) {
    // A server location is returned unchanged. A relative directory is resolved against `home` and
    // cleaned, e.g. home "/h" and "DATA" give "/h/DATA", and "../db" gives "/db". An absolute
    // directory keeps its own path.
    if (schema::isServerLocation(value)) return value;
    return QDir::cleanPath(QDir(home).absoluteFilePath(value));
}

QString practiceDatabaseLocation(const QString& home, const MainSettings& settings) {
    return databaseLocation(home, settings.database.isEmpty() ? QString::fromLatin1(schema::kDataDirName)
                                                              : settings.database);
}

bool defineMainAlias(const QString& home, const MainSettings& settings, QString* location, QString* error) {
    const QString& name = settings.aliasName;
    // With CreateAlias the alias is removed and added again, so it always ends up on the settings'
    // location, whatever it pointed to before.
    if (settings.createAlias) {
        *location = practiceDatabaseLocation(home, settings);
        store::aliases::remove(name);
        store::aliases::add(name, *location);
        return true;
    }
    // Without CreateAlias, a Database key still defines the alias (without removing an earlier
    // definition first).
    if (!settings.database.isEmpty()) {
        *location = databaseLocation(home, settings.database);
        store::aliases::add(name, *location);
        return true;
    }
    // Last resort: an alias defined earlier in this process keeps its location.
    if (store::aliases::exists(name)) {
        *location = store::aliases::path(name);
        return true;
    }
    if (error) *error = aliasNotFound(name);
    return false;
}

bool defineHostAlias(const QString& home, const QString& alias, bool redefine, QString* location,
                     QString* error) {
    // A known alias short-circuits without reading any settings file, unless a redefinition is
    // asked for.
    if (!redefine && store::aliases::exists(alias)) {
        *location = store::aliases::path(alias);
        return true;
    }
    MainSettings settings;
    if (!readMainSettings(home, &settings, error)) return false;
    // Redefinition binds the requested name to the practice database, whatever NomAlias says.
    if (redefine) {
        *location = practiceDatabaseLocation(home, settings);
        store::aliases::remove(alias);
        store::aliases::add(alias, *location);
        return true;
    }
    // Only the alias named by NomAlias can be created from the settings, compared without regard
    // to case; any other unknown name is an error.
    if (settings.aliasName.compare(alias, Qt::CaseInsensitive) != 0) {
        if (error) *error = aliasNotFound(alias);
        return false;
    }
    // The caller's spelling replaces NomAlias's, so the alias is defined under the name that was
    // asked for.
    settings.aliasName = alias;
    return defineMainAlias(home, settings, location, error);
}

QString workstationDatabaseLocation(const QString& home) {
    // Not cleaned or made absolute here: the result is only as absolute as `home` is.
    return QDir(home).filePath(QStringLiteral("LOCAL"));
}

} // namespace practice
