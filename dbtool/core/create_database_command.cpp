/*
 * Sets up a practice home with a database, its mirror and default settings. run() creates the
 * home, reads its main settings and fixes m_location and m_mirrorLocation before calling
 * createDatabase, createMirror and writeSettings in that order, because each helper reads those
 * members. The first failing step returns its result and the later steps do not run. Settings are
 * therefore written only once both databases exist. Only a database file that createDatabase
 * itself made is removed when its creation fails.
 */
#include "create_database_command.h"

#include <QCoreApplication>

#include "ini_settings.h"
#include "main_settings.h"
#include "practice_home.h"
#include "schema/fresh_database.h"
#include "schema/locations.h"
#include "store/aliases.h"
#include "store/database.h"
#include "store/error.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace basetool {
namespace {

// Removes an embedded database file that this command made, with its journal files.
void removeDatabaseFiles(const QString& directory) {
    // The database file name inside the directory; the empty suffix removes that file itself, the
    // others its journal companions.
    const QString file = QDir(directory).filePath(QLatin1String(store::kDatabaseFileName));
    for (const char* suffix : {"", "-wal", "-shm", "-journal"})
        QFile::remove(file + QLatin1String(suffix));
}

} // namespace

CreateDatabaseCommand::CreateDatabaseCommand(QString home, QString database)
    : m_home(std::move(home))
    , m_database(std::move(database)) {}

CommandResult CreateDatabaseCommand::run() {
    // mkpath also succeeds when the directory already exists.
    if (!QDir().mkpath(m_home))
        return CommandResult::failure(QCoreApplication::translate("basetool::CreateDatabaseCommand",
                                                                  "Cannot create the practice home %1")
                                          .arg(m_home));

    MainSettings settings;
    // An unreadable settings file stops the command here, before any alias or database is touched.
    if (CommandResult r = readMainSettings(m_home, &settings); !r.ok) return r;
    // Only PELTA.INI is written; STATURA.INI belongs to the older product.
    const QString settingsPath = findFileNoCase(m_home, QString::fromLatin1(kMainSettingsFile));
    QString databaseValue = m_database;
    // settings.file equals settingsPath only when PELTA.INI was the file read, so a Database key
    // found only in STATURA.INI is ignored and the default DATA applies.
    if (databaseValue.isEmpty() && settings.file == settingsPath) databaseValue = settings.database;
    if (databaseValue.isEmpty()) databaseValue = QString::fromLatin1(schema::kDataDirName);
    // A relative value is resolved against the home, e.g. "DATA" gives <home>/DATA; a server URL
    // is kept unchanged.
    m_location = databaseLocation(m_home, databaseValue);
    m_mirrorLocation = schema::mirrorLocationOf(m_location);

    const QString alias = settings.aliasName;
    // Removing first lets the alias be redefined when the process already knew it under another
    // location.
    store::aliases::remove(alias);
    store::aliases::add(alias, m_location);
    if (CommandResult r = createDatabase(alias); !r.ok) return r;
    if (CommandResult r = createMirror(); !r.ok) return r;
    // The value is written as chosen, so a relative directory stays relative in PELTA.INI rather
    // than becoming m_location.
    return writeSettings(settingsPath, databaseValue);
}

CommandResult CreateDatabaseCommand::createDatabase(const QString& alias) {
    // A server location has no local file, so fileExisted is always false for it and nothing is
    // ever deleted there.
    const bool embedded = !schema::isServerLocation(m_location);
    const QString file = QDir(m_location).filePath(QLatin1String(store::kDatabaseFileName));
    const bool fileExisted = embedded && QFileInfo::exists(file);
    store::Database db(alias, QStringLiteral("basetool-create"));
    try {
        // An existing file is opened with MustExist so it is never replaced; only a missing file
        // is created.
        db.connect(fileExisted ? store::Database::OpenMode::MustExist : store::Database::OpenMode::Create);
    } catch (const store::StoreError& e) {
        // The file was there before this call, so the failure is reported as an unusable existing
        // file and the file is left untouched.
        if (fileExisted)
            return CommandResult::failure(
                QCoreApplication::translate(
                    "basetool::CreateDatabaseCommand",
                    "A database file already exists and cannot be used; nothing was changed: %1")
                    .arg(e.message()));
        return CommandResult::failure(e.message());
    }
    try {
        // Any existing table means a database is already present, on a server or in an existing
        // file, and it is left as it is.
        if (!db.tableNames().isEmpty())
            return CommandResult::failure(
                QCoreApplication::translate("basetool::CreateDatabaseCommand",
                                            "A database already exists in the %1; nothing was changed")
                    .arg(db.description()));
        schema::createFreshDatabase(db);
    } catch (const store::StoreError& e) {
        db.disconnect();
        // Only files this call created are removed; the connection is closed first so they can be
        // deleted.
        if (embedded && !fileExisted) removeDatabaseFiles(m_location);
        return CommandResult::failure(e.message());
    }
    return CommandResult::success();
}

CommandResult CreateDatabaseCommand::createMirror() {
    const QString alias = QString::fromLatin1(schema::kMirrorAlias);
    store::aliases::remove(alias);
    // The mirror alias is redefined onto m_mirrorLocation, the value run() derived from
    // m_location.
    store::aliases::add(alias, m_mirrorLocation);
    store::Database mirror(alias, QStringLiteral("basetool-create-mirror"));
    try {
        // The mirror is always opened in Create mode; if it fails, the main database created just
        // before is kept, as the message says.
        mirror.connect(store::Database::OpenMode::Create);
        schema::createMirror(mirror);
    } catch (const store::StoreError& e) {
        return CommandResult::failure(
            QCoreApplication::translate("basetool::CreateDatabaseCommand",
                                        "The database was created but not its mirror: %1")
                .arg(e.message()));
    }
    return CommandResult::success();
}

CommandResult CreateDatabaseCommand::writeSettings(const QString& settingsPath,
                                                   const QString& databaseValue) {
    QString error;
    IniSettings main;
    // A missing PELTA.INI loads as empty settings and is created by the save below.
    if (!main.load(settingsPath, &error)) return CommandResult::failure(error);
    const QString section = QString::fromLatin1(kMainSection);
    // Keys already present keep their values; only missing [Main] keys receive these defaults.
    auto setDefault = [&](const char* key, const QString& value) {
        if (!main.has(section, QString::fromLatin1(key)))
            main.setText(section, QString::fromLatin1(key), value);
    };
    setDefault("CreateAlias", QStringLiteral("1"));
    setDefault("NomAlias", QString::fromLatin1(schema::kMainAlias));
    setDefault("Language", QStringLiteral("12"));
    // Unlike the defaults, Database is always overwritten so it names the location just created.
    main.setText(section, QString::fromLatin1(kDatabaseKey), databaseValue);
    if (!main.save(settingsPath, &error)) return CommandResult::failure(error);

    // The engine's settings: its keys take their defaults until the engine writes them.
    const QString enginePath = findFileNoCase(m_home, QString::fromLatin1(kEngineSettingsFile));
    // An existing engine file is never rewritten; a new one holds only an empty PLATE section.
    if (!QFileInfo::exists(enginePath)) {
        IniSettings engine;
        engine.addSection(QStringLiteral("PLATE"));
        if (!engine.save(enginePath, &error)) return CommandResult::failure(error);
    }
    return CommandResult::success();
}

} // namespace basetool
