// create_bd: makes a practice home with its default settings, a fresh database and its mirror.
#pragma once

#include "command_result.h"

#include <QString>

namespace basetool {

class CreateDatabaseCommand {
public:
    // `home`: the practice home (created when missing). `database`: where to create the database, a directory
    // or a postgresql:// URL; empty: the [Main] Database key of PELTA.INI when present, else DATA in the
    // home.
    CreateDatabaseCommand(QString home, QString database);

    // Refuses, changing nothing, when a database with tables already exists at the location (or the file
    // there is not a readable database). Otherwise creates the database at version 2.3 and the mirror beside
    // it, then writes PELTA.INI (missing [Main] keys are added, existing ones kept; the Database key records
    // the location) and PELTABOX.INI when it is missing. A failure is reported with the file or server named;
    // a database whose creation failed is rolled back.
    CommandResult run();

    // Where the database went (after run()).
    const QString& location() const { return m_location; }
    const QString& mirrorLocation() const { return m_mirrorLocation; }

private:
    CommandResult createDatabase(const QString& alias);
    CommandResult createMirror();
    CommandResult writeSettings(const QString& settingsPath, const QString& databaseValue);

    QString m_home;
    QString m_database;
    QString m_location;
    QString m_mirrorLocation;
};

} // namespace basetool
