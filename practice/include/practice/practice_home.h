// A practice home as every program of the suite makes it: the database with its mirror and first reference
// lists, the settings files, the backup and movies folders, and simulated devices in the engine's settings.
// The practice program, basetool's create_bd and the tools that record on a home all go through here, so a
// home opens the same way whichever of them made it.
#pragma once

#include "practice_creation.h"

#include <QString>

namespace practice {

// The folder a new home keeps its backups in (made, and named by [Options] RepSauvegarde_Text of PELTA.INI).
inline constexpr const char* kBackupDirName = "DATA.SAV";
// The folder of the videos of a home.
inline constexpr const char* kMoviesDirName = "movies";

// Adds what `home` lacks around its database, keeping every value already set:
//  - PELTA.INI [Options] RepSauvegarde_Text: the backup folder DATA.SAV of the home (made when missing);
//  - the folder movies;
//  - PELTABOX.INI without a plate ([PLATE] Interface): the simulated 40 x 40 plate behind the stub driver
//    library (Interface PCI, NAME SL40, Simulated 1), and the force-platform emulator's link in the home as the force
//    platform's port when no port is named.
// Returns false with `error` (may be null) naming the file or folder that could not be written.
bool completePracticeHome(const QString& home, QString* error);

// A new practice: createPractice() (which refuses, changing nothing, when a database already exists at the
// location), the first professions and pathologies in its lists, then completePracticeHome(). Returns false
// with `error` naming the file or server on failure.
bool createPracticeHome(const QString& home, const QString& database, CreatedPractice* created,
                        QString* error);

// The home ready for use: when its database is missing (none at `database`, else at the location its
// settings name, else in DATA), createPracticeHome(); then completePracticeHome(). A database named by the
// settings on a server counts as existing (its administrator sets it up); an existing database is never
// touched. Returns false with `error` naming the file or server.
bool ensurePracticeHome(const QString& home, QString* error, const QString& database = {});

} // namespace practice
