/*
 * Brings a practice home to a usable state. createPracticeHome runs creation, then the starter
 * professions and pathologies, then completion, stopping at the first step that fails.
 * ensurePracticeHome creates only when no database is found, and then completes either way.
 * completePracticeHome fills gaps without overwriting. It sets the backup folder only when that
 * option is blank, makes the movies folder, and writes the plate's simulated defaults only when
 * PLATE has no Interface key.
 */
#include "practice/practice_home.h"

#include "practice/database_location.h"
#include "practice/files.h"
#include "practice/ini_file.h"
#include "practice/starter_lists.h"

#include <schema/locations.h>
#include <store/database.h>
#include <store/error.h>

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

namespace practice {
namespace {

bool fail(QString* error, const QString& message) {
    if (error) *error = message;
    return false;
}

bool makeDir(const QString& path, QString* error) {
    if (QDir().mkpath(path)) return true;
    return fail(error,
                QCoreApplication::translate("practice", "Impossible de créer le dossier %1").arg(path));
}

// The first professions and pathologies of the new database of `home`.
bool addStarterListsTo(const QString& home, QString* error) {
    MainSettings main;
    QString location;
    // Reading the settings and defineMainAlias must both succeed before the database is opened
    // under main.aliasName.
    if (!readMainSettings(home, &main, error) || !defineMainAlias(home, main, &location, error)) return false;
    try {
        store::Database db(main.aliasName, QStringLiteral("practice-starter-lists"));
        // MustExist: the starter lists go only into a database that is already there.
        db.connect(store::Database::OpenMode::MustExist);
        addStarterLists(db);
    } catch (const store::StoreError& e) {
        return fail(error, e.message());
    }
    return true;
}

} // namespace

bool completePracticeHome(const QString& home, QString* error) {
    IniFile main;
    if (!main.load(findFileNoCase(home, QString::fromLatin1(kMainSettingsFile)), error)) return false;
    const QString options = QStringLiteral("Options"), backupKey = QStringLiteral("RepSauvegarde_Text");
    // Only a blank or whitespace-only backup option is filled. The backups folder under the home
    // is made first, so the option never names a missing folder.
    if (main.text(options, backupKey).trimmed().isEmpty()) {
        const QString backups = QDir(home).filePath(QString::fromLatin1(kBackupDirName));
        if (!makeDir(backups, error)) return false;
        main.setText(options, backupKey, backups);
        if (!main.save(error)) return false;
    }
    // Made on every call; mkpath also succeeds when the folder exists.
    if (!makeDir(QDir(home).filePath(QString::fromLatin1(kMoviesDirName)), error)) return false;

    IniFile engine;
    if (!engine.load(findFileNoCase(home, QString::fromLatin1(kEngineSettingsFile)), error)) return false;
    // The PLATE defaults are written as a group only when Interface is absent, so a practice that
    // names its own interface keeps its plate settings.
    if (!engine.has(QStringLiteral("PLATE"), QStringLiteral("Interface"))) {
        engine.setText(QStringLiteral("PLATE"), QStringLiteral("Interface"), QStringLiteral("PCI"));
        engine.setText(QStringLiteral("PLATE"), QStringLiteral("NAME"), QStringLiteral("SL40"));
        // Said in the title bar and the options (devices_in_use.h) until the practice names its own.
        engine.setText(QStringLiteral("PLATE"), QStringLiteral("Simulated"), QStringLiteral("1"));
        const QString section = QStringLiteral("PlatePosturo"), port = QStringLiteral("PortName");
        // The port is set only when blank; an engine file written by createPractice already holds
        // it.
        if (engine.text(section, port).trimmed().isEmpty())
            engine.setText(section, port, QDir(home).filePath(QString::fromLatin1(kForcePlateLinkName)));
        if (!engine.save(error)) return false;
    }
    return true;
}

bool createPracticeHome(const QString& home, const QString& database, CreatedPractice* created,
                        QString* error) {
    // Each step runs only after the one before succeeded, so error holds the message of the first
    // failure.
    return createPractice(home, database, created, error) && addStarterListsTo(home, error) &&
           completePracticeHome(home, error);
}

bool ensurePracticeHome(const QString& home, QString* error, const QString& database) {
    MainSettings settings;
    if (!readMainSettings(home, &settings, error)) return false;
    // An explicit argument wins over the settings' value, which wins over the default data folder
    // name.
    const QString value = !database.isEmpty()            ? database
                          : !settings.database.isEmpty() ? settings.database
                                                         : QString::fromLatin1(schema::kDataDirName);
    const QString location = databaseLocation(home, value);
    // A server named by the settings is set up by its administrator; a new one is made only when asked.
    const bool exists =
        schema::isServerLocation(location)
            ? database.isEmpty()
            : QFileInfo::exists(QDir(location).filePath(QLatin1String(store::kDatabaseFileName)));
    // Creation receives the caller's argument rather than value, and createPractice applies its
    // own fallback. After a creation, completion runs a second time but finds nothing left to
    // fill.
    if (!exists && !createPracticeHome(home, database, nullptr, error)) return false;
    return completePracticeHome(home, error);
}

} // namespace practice
