#include "practice_setup.h"

#include "app_settings.h"
#include "schema/locations.h"
#include "store/database.h"
#include "store/error.h"

#include <practice/database_location.h>
#include <practice/files.h>
#include <practice/ini_file.h>
#include <practice/practice_creation.h>
#include <practice/starter_lists.h>

#include <QDir>
#include <QFileInfo>

namespace pelta {

namespace {

// The new database of `home` gets its first professions and pathologies.
bool addStarterListsTo(const QString& home, QString* error) {
    practice::MainSettings main;
    QString location;
    if (!practice::readMainSettings(home, &main, error) ||
        !practice::defineMainAlias(home, main, &location, error))
        return false;
    try {
        store::Database db(main.aliasName, QStringLiteral("pelta99-starter"));
        db.connect();
        practice::addStarterLists(db);
    } catch (const store::StoreError& e) {
        if (error) *error = e.message();
        return false;
    }
    return true;
}

} // namespace

bool ensurePracticeHome(const QString& home, QString* error, const QString& database) {
    practice::MainSettings settings;
    if (!practice::readMainSettings(home, &settings, error)) return false;
    const QString value = !database.isEmpty()            ? database
                          : !settings.database.isEmpty() ? settings.database
                                                         : QString::fromLatin1(schema::kDataDirName);
    const QString location = practice::databaseLocation(home, value);
    // A server named by the settings is set up by its administrator; a new one is made only when asked.
    const bool exists =
        schema::isServerLocation(location)
            ? database.isEmpty()
            : QFileInfo::exists(QDir(location).filePath(QLatin1String(store::kDatabaseFileName)));
    if (!exists) {
        if (!practice::createPractice(home, database, nullptr, error)) return false;
        if (!addStarterListsTo(home, error)) return false;
    }
    // A new home keeps its backups beside the database.
    AppSettings app(home);
    if (!app.load(error)) return false;
    if (app.text("Options", "RepSauvegarde_Text").isEmpty()) {
        const QString backups = QDir(home).filePath(QStringLiteral("DATA.SAV"));
        QDir().mkpath(backups);
        app.setText("Options", "RepSauvegarde_Text", backups);
    }
    QDir().mkpath(QDir(home).filePath(QStringLiteral("movies")));
    if (!app.save(error)) return false;
    // The simulated 40 x 40 plate behind the stub driver library, until real devices are configured.
    practice::IniFile engine;
    if (!engine.load(practice::findFileNoCase(home, QString::fromLatin1(practice::kEngineSettingsFile)),
                     error))
        return false;
    if (!engine.has(QStringLiteral("PLATE"), QStringLiteral("Interface"))) {
        engine.setText(QStringLiteral("PLATE"), QStringLiteral("Interface"), QStringLiteral("PCI"));
        engine.setText(QStringLiteral("PLATE"), QStringLiteral("NAME"), QStringLiteral("SL40"));
        engine.setText(QStringLiteral("PlatePosturo"), QStringLiteral("PortName"),
                       QDir(home).filePath(QStringLiteral("forceplate.pty")));
        if (!engine.save(error)) return false;
    }
    return true;
}

} // namespace pelta
