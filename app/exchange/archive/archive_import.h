// Reading an exchange archive ".PLX" into the practice database: the archives of this program (one SQLite
// file of exchange tables) and those of the older program (Paradox tables "Tmp*.DB"). No widgets.
#pragma once

#include <QString>
#include <functional>

namespace store {
class Database;
}

namespace exchange {

struct ImportCounts {
    int patientsAdded = 0; // 0 when the patient was found by name, first name and birth date
    int examinations = 0;
    int measurements = 0;
    int videos = 0;
};

// Fraction done, 0 to 1, reported while the archive is read (on the calling thread). Returning false stops
// the import: it then fails with "Importation annulée" and leaves nothing behind (as any failure).
using ImportProgress = std::function<bool(double fraction)>;

// Limits of what an archive may declare before anything is extracted.
struct ArchiveLimits {
    qint64 maxEntrySize = qint64(2) << 30; // bytes of one entry once extracted
    qint64 maxTotalSize = qint64(16) << 30;
    double maxRatio = 500.0; // extracted size over stored size, for entries above 1 MB
    qint64 maxEntries = 10000;
};

// Imports the archive at `path` into `db`, videos into movies/ of `home`, every added row given the user
// `userKey`. The entries are checked first (names leaving their folder, absolute names, links, duplicate
// names, absurd sizes or compression ratios are refused), then extracted into a private temporary folder
// (removed afterwards; never the home's DATA.BAK) with their checksums verified. Everything is written in one
// transaction: on any failure nothing stays in the database and the videos already copied are removed.
// Returns false with `error` then. `counts` may be null.
bool importArchive(store::Database& db, const QString& home, const QString& path, int userKey,
                   const ImportProgress& progress, ImportCounts* counts, QString* error,
                   const ArchiveLimits& limits = {});

} // namespace exchange
