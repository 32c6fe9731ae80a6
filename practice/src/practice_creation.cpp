/*
 * Sets up a new practice home in a fixed order. It registers the database alias, creates the
 * database and then its mirror, fills in the main settings, writes the engine settings if they are
 * absent, and finally writes marker icons and thumbnails. createPractice stops at the first
 * failing step and reports it through the optional error string; the icon and thumbnail steps
 * cannot fail it. createDatabase refuses a database that already holds tables. When schema
 * creation fails, it removes only an embedded database file that it made itself.
 */
#include "practice/practice_creation.h"

#include "practice/database_location.h"
#include "practice/files.h"
#include "practice/ini_file.h"
#include "practice/pepites.h"

#include <marker_icons.h>
#include <schema/fresh_database.h>
#include <schema/locations.h>
#include <store/aliases.h>
#include <store/database.h>
#include <store/error.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace practice {
namespace {

// Translates in the "practice" context, which the home-completion messages also use.
QString tr(const char* text) {
    return QCoreApplication::translate("practice", text);
}

bool fail(QString* error, const QString& message) {
    if (error) *error = message;
    return false;
}

// Removes an embedded database file that this creation made, with its journal files.
void removeDatabaseFiles(const QString& directory) {
    // Covers the main file and its -wal, -shm and -journal companions; removing one that is not
    // there has no effect.
    const QString file = QDir(directory).filePath(QLatin1String(store::kDatabaseFileName));
    for (const char* suffix : {"", "-wal", "-shm", "-journal"})
        QFile::remove(file + QLatin1String(suffix));
}

bool createDatabase(const QString& alias, const QString& location, QString* error) {
    // Any location that is not a server location is treated as a folder holding one database file.
    const bool embedded = !schema::isServerLocation(location);
    const QString file = QDir(location).filePath(QLatin1String(store::kDatabaseFileName));
    // Whether the file existed beforehand decides both the open mode and the cleanup: an existing
    // file is opened with MustExist and is never removed.
    const bool fileExisted = embedded && QFileInfo::exists(file);
    store::Database db(alias, QStringLiteral("practice-create"));
    try {
        db.connect(fileExisted ? store::Database::OpenMode::MustExist : store::Database::OpenMode::Create);
    } catch (const store::StoreError& e) {
        if (fileExisted)
            return fail(error,
                        tr("A database file already exists and cannot be used; nothing was changed: %1")
                            .arg(e.message()));
        return fail(error, e.message());
    }
    try {
        // Any table already present stops the call before the schema is written, leaving the
        // existing database as it was.
        if (!db.tableNames().isEmpty())
            return fail(error,
                        tr("A database already exists in the %1; nothing was changed").arg(db.description()));
        schema::createFreshDatabase(db);
    } catch (const store::StoreError& e) {
        // The connection is closed before any file is deleted, and only a file that this call
        // created is removed.
        db.disconnect();
        if (embedded && !fileExisted) removeDatabaseFiles(location);
        return fail(error, e.message());
    }
    return true;
}

bool createMirror(const QString& location, QString* error) {
    const QString alias = QString::fromLatin1(schema::kMirrorAlias);
    // Removing the mirror alias and adding it again makes it point at this location even if it
    // named another before.
    store::aliases::remove(alias);
    store::aliases::add(alias, location);
    store::Database mirror(alias, QStringLiteral("practice-create-mirror"));
    try {
        mirror.connect(store::Database::OpenMode::Create);
        schema::createMirror(mirror);
    } catch (const store::StoreError& e) {
        // The main database stays in place when this fails, and the message says so.
        return fail(error, tr("The database was created but not its mirror: %1").arg(e.message()));
    }
    return true;
}

bool writeSettings(const QString& home, const QString& settingsPath, const QString& databaseValue,
                   QString* error) {
    IniFile main;
    if (!main.load(settingsPath, error)) return false;
    const QString section = QStringLiteral("Main");
    // setDefault writes a key only when the Main section lacks it, so values the practice already
    // has survive. Database, by contrast, is always overwritten.
    auto setDefault = [&](const char* key, const QString& value) {
        if (!main.has(section, QString::fromLatin1(key)))
            main.setText(section, QString::fromLatin1(key), value);
    };
    setDefault("CreateAlias", QStringLiteral("1"));
    setDefault("NomAlias", QString::fromLatin1(schema::kMainAlias));
    setDefault("Language", QStringLiteral("12"));
    main.setText(section, QStringLiteral("Database"), databaseValue);
    if (!main.save(error)) return false;

    // The engine's settings: its keys take their defaults until the engine writes them.
    const QString enginePath = findFileNoCase(home, QString::fromLatin1(kEngineSettingsFile));
    // An existing engine settings file is left untouched. A new one gets an empty PLATE section
    // and the plate's port line.
    if (!QFileInfo::exists(enginePath)) {
        IniFile engine;
        engine.addSection(QStringLiteral("PLATE"));
        // The force platform's line: the link that the force-platform emulator makes in the home.
        engine.setText(QStringLiteral("PlatePosturo"), QStringLiteral("PortName"),
                       QDir(home).filePath(QString::fromLatin1(kForcePlateLinkName)));
        if (!engine.saveAs(enginePath, error)) return false;
    }
    return true;
}

} // namespace

bool createPractice(const QString& home, const QString& database, CreatedPractice* created, QString* error) {
    // The home is made first because every later file is written inside it.
    if (!QDir().mkpath(home)) return fail(error, tr("Cannot create the practice home %1").arg(home));

    MainSettings settings;
    if (!readMainSettings(home, &settings, error)) return false;
    // Only PELTA.INI is written; STATURA.INI belongs to the older product.
    const QString settingsPath = findFileNoCase(home, QString::fromLatin1(kMainSettingsFile));
    QString databaseValue = database;
    // The settings' database value is used only when those settings were read from the main
    // settings file itself; otherwise, or when it is empty, the default data folder name applies.
    if (databaseValue.isEmpty() && settings.file == settingsPath) databaseValue = settings.database;
    if (databaseValue.isEmpty()) databaseValue = QString::fromLatin1(schema::kDataDirName);
    CreatedPractice where;
    where.location = databaseLocation(home, databaseValue);
    where.mirrorLocation = schema::mirrorLocationOf(where.location);

    const QString alias = settings.aliasName;
    // The alias is pointed at the chosen location before createDatabase, which opens the database
    // through that alias.
    store::aliases::remove(alias);
    store::aliases::add(alias, where.location);
    if (!createDatabase(alias, where.location, error)) return false;
    if (!createMirror(where.mirrorLocation, error)) return false;
    if (!writeSettings(home, settingsPath, databaseValue, error)) return false;
    // The measuring tool's marker icons; a home without them still works (the marker list is empty).
    pelta::markers::writeMarkerIcons(home);
    // The report page's thumbnails; without them its palette shows the elements' hints.
    writePepites(home);
    // created is filled only when every step before it succeeded, and icon or thumbnail problems
    // do not change the result.
    if (created) *created = where;
    return true;
}

} // namespace practice
