// Where the practice's database is: the [Main] keys of the main settings file that locate it, and the alias
// (a name such as "PELTAQOR") defined on that location in this process's alias table. The engine, the
// practice program and basetool find the database through these functions alone, so that each of them opens
// the same database: the directory DATA of the home, another directory, or a PostgreSQL server.
#pragma once

#include <QString>

namespace practice {

struct MainSettings {
    bool createAlias = true; // CreateAlias
    QString aliasName;       // NomAlias; "PELTAQOR" when absent or blank
    int language = 12;       // Language
    QString database;        // Database, as written; empty when absent
    QString file;            // the settings file read; empty when neither file exists
};

// Reads [Main] of PELTA.INI in `home`, or else of STATURA.INI; the defaults apply to what is missing, and
// entirely without either file. Returns false, with `error` naming the file, only when a file exists but
// cannot be read (`settings` then holds the defaults).
bool readMainSettings(const QString& home, MainSettings* settings, QString* error);

// The location that a [Main] Database value stands for: a server URL as it is, a directory made absolute
// against `home`.
QString databaseLocation(const QString& home, const QString& value);

// The practice database's location as the settings say: their Database key, else DATA in the home.
QString practiceDatabaseLocation(const QString& home, const MainSettings& settings);

// Defines the alias of the practice database (settings.aliasName) for this process: with CreateAlias, on
// practiceDatabaseLocation(); without it, the alias must already be known, from the Database key or defined
// earlier in the process. Otherwise returns false with `error` "Information BDE : alias <name> non trouvé !".
// On success `location` receives the alias's location.
bool defineMainAlias(const QString& home, const MainSettings& settings, QString* location, QString* error);

// The alias a host of the engine asks for. `redefine`: `alias` is (re)defined on the practice database of
// `home`. Otherwise an alias known to this process keeps its location; an unknown one is defined as the
// home's settings say when they name it (defineMainAlias()), and is an error otherwise. Returns false with
// `error` when the settings cannot be read or the alias is unknown; `location` receives its location.
bool defineHostAlias(const QString& home, const QString& alias, bool redefine, QString* location,
                     QString* error);

// The workstation's own database in the home, for the engine's scratch tables (the step table) when the
// practice database is on a server that other workstations share: the directory LOCAL of the home.
QString workstationDatabaseLocation(const QString& home);

} // namespace practice
