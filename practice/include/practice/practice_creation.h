// A new practice home: its settings files with their defaults, a fresh database and its mirror.
#pragma once

#include <QString>

namespace practice {

struct CreatedPractice {
    QString location;       // where the database went: a directory or a server URL
    QString mirrorLocation; // where its mirror went
};

// Makes `home` when missing, then the database at `database` (a directory or a postgresql:// URL; empty: the
// [Main] Database key of PELTA.INI when present, else DATA in the home) at the current version, its mirror
// beside it, PELTA.INI (missing [Main] keys added, existing ones kept, the Database key recording the
// location) and PELTABOX.INI when it is missing.
// Refuses, changing nothing, when a database with tables already exists at the location or the file there is
// not a readable database. Returns false with `error` naming the file or server on failure; a database whose
// creation failed is removed again. `created` (may be null) receives the locations.
bool createPractice(const QString& home, const QString& database, CreatedPractice* created, QString* error);

} // namespace practice
