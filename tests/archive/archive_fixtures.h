// Fixtures of the archive tests: a practice home holding one patient with every kind of measurement,
// checksums of a database and of a movies folder, and zip files built or rewritten entry by entry.
#pragma once

#include "import_fixtures.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <functional>

namespace archivetest {

// What fillSample() wrote into a home.
struct Sample {
    int patient = 0;
    QList<int> exams;        // two examinations
    QList<int> measurements; // "S", "D", "P", "C" in the first examination, "W" in the second
    QStringList videos;      // file names in movies/
};

// A patient with a profession; two examinations with a pathology and a prescriber; measurements "S", "D",
// "P" (with I1..I8 offsets), "C" (its record's VP naming a force-platform record with a norm) and "W"
// (a force-platform record only); videos of `videoBytes` bytes named by the "S" and "C" rows.
Sample fillSample(importtest::TargetHome& home, int videoBytes = 50000);

// Hash of every row of every table of `db` (primary order, BLOBs byte for byte).
QByteArray databaseChecksum(store::Database& db);
// Hash of the names and bytes of the files of `home`/movies.
QByteArray moviesChecksum(const QString& home);

struct ZipEntry {
    QString name;
    QByteArray bytes;
    bool stored = false; // no compression
    bool link = false;   // marked as a symbolic link
};
// The entries of a zip file (empty when it cannot be read).
QList<ZipEntry> readZip(const QString& path);
// Writes a zip file of `entries`; false when libzip fails.
bool writeZip(const QString& path, const QList<ZipEntry>& entries);

// A copy of the archive `from` as `to`, its tables file opened through the store and changed by `change`
// first (`keepManifest` false drops the manifest, as the older program wrote none).
bool rewriteTables(const QString& from, const QString& to,
                   const std::function<void(store::Database&)>& change, bool keepManifest = true);
// A copy of the archive `from` as `to` with its tables as Paradox files "Tmp*.DB" after `change`.
bool rewriteAsParadox(const QString& from, const QString& to,
                      const std::function<void(store::Database&)>& change);

// Rebuilds `table` of `db` without `drop` and with the fields of `renames` (old -> new) renamed, rows kept.
void reshapeTable(store::Database& db, const QString& table, const QStringList& drop,
                  const QHash<QString, QString>& renames);

} // namespace archivetest
