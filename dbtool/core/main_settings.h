// The [Main] keys of the main settings file that locate the practice database, and the alias built from them.
#pragma once

#include "command_result.h"

#include <QString>

namespace basetool {

inline constexpr const char* kMainSettingsFile = "PELTA.INI";
inline constexpr const char* kEngineSettingsFile = "PELTABOX.INI";
// Settings file of the older posture product, read when PELTA.INI is absent.
inline constexpr const char* kOlderSettingsFile = "STATURA.INI";
inline constexpr const char* kMainSection = "Main";
// Our key: the database location (a directory, relative to the home when not absolute, or a postgresql://
// URL).
inline constexpr const char* kDatabaseKey = "Database";

struct MainSettings {
    bool createAlias = true; // CreateAlias
    QString aliasName;       // NomAlias
    int language = 12;       // Language
    QString database;        // Database, as written; empty when absent
    QString file;            // the settings file read; empty when neither file exists
};

// Reads [Main] of PELTA.INI in `home`, or else of STATURA.INI; the defaults apply to what is missing, and
// entirely without either file. Fails (with the file named) only when a file exists but cannot be read.
CommandResult readMainSettings(const QString& home, MainSettings* settings);

// The location that a [Main] Database value stands for: a server URL as it is, a directory made absolute
// against `home`.
QString databaseLocation(const QString& home, const QString& value);

// Defines the alias of the practice database for this process, as the settings say: with CreateAlias, the
// alias is (re)defined on the Database location, or on DATA in the home when there is none; without it, the
// alias must already be known: from the Database key, or defined earlier in the process. Otherwise fails with
// "Information BDE : alias <name> non trouvé !". On success `location` receives the alias's location.
CommandResult defineMainAlias(const QString& home, const MainSettings& settings, QString* location);

} // namespace basetool
