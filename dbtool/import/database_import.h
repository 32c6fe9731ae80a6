// Import of another practice database into the current one: a directory of Paradox tables as the older
// programs kept them, another practice home, or a database on a PostgreSQL server. Patients, users,
// professions, pathologies, prescribers, norms, exercises and protocols already present are found by their
// natural keys; examinations and measurements are always added; measurement and force-platform records are
// copied byte for byte and videos under new names.
#pragma once

#include "import_events.h"
#include "import_summary.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <optional>

namespace store {
class Database;
}

namespace basetool {

class SourceTables;

// How a copy of a source's patients goes; the defaults are those of the import of another database.
struct CopyOptions {
    // Everything or nothing: the whole run in one transaction; the first row or video that cannot be written
    // stops it, undoes every row and removes every video stored. Otherwise each patient is committed whole
    // and a row that cannot be written is counted as failed while the run goes on.
    bool wholeOrNothing = false;
    // The user of every row added, instead of the source patient's user found by name or added.
    std::optional<int> user;
    // A new patient keeps the source's FLAG when the source has the field ("A" otherwise, and always when
    // false).
    bool keepFlag = false;
    // The force-platform record of a "C" row is linked to its norm (found by name or added) as that of a "W"
    // row always is.
    bool normForCoupled = false;
    // The source's video files are moved into movies/ rather than copied (files extracted for the copy).
    bool moveVideos = false;
    // IMPORT.log of the home receives the entries (the report callback only when false).
    bool writeLog = true;
    // Asked before a video of the source is looked for in the movies folder, with its name as the row gives
    // it: returns once the file is there (the source's files may still be arriving). A message instead
    // stops the run as a failure of that measurement.
    std::function<QString(const QString& name)> videoWanted;
    // Asked before a whole-or-nothing run commits: a message instead undoes the run with it.
    std::function<QString()> beforeCommit;
};

// The whole-table counts of a source, and what it holds.
struct DatabaseSourceContents {
    qint64 patients = 0, examinations = 0, measurements = 0, prescribers = 0, users = 0, professions = 0,
           pathologies = 0, norms = 0, exercises = 0, protocols = 0;
    bool hasPosturo = false;   // force-platform records, and with them the protocols
    bool hasJeu = false;       // exercises
    bool hasNorme = false;     // norms
    bool videoWarning = false; // the source names videos but its movies folder is missing
};

class DatabaseImport {
public:
    // `target` is the current practice database (connected; outlives this object); `home` holds IMPORT.log,
    // PELTA.INI and movies/. The adult age is read from the home now.
    DatabaseImport(store::Database& target, const QString& home);
    ~DatabaseImport();
    DatabaseImport(const DatabaseImport&) = delete;
    DatabaseImport& operator=(const DatabaseImport&) = delete;

    // The tables a directory of Paradox tables must show: exactly eight of them match.
    static QStringList fileMask();
    // The entries of `dir` that match the mask (whatever their case), sorted.
    static QStringList maskFiles(const QString& dir);

    // True when `source` may be chosen: a Paradox directory showing exactly eight mask files, a practice
    // home, a database directory of the store, or a postgresql:// URL; never the current database itself
    // (the same directory once links are resolved, or the same server, database and schema). Otherwise
    // false with `reason` (may be null).
    bool accepts(const QString& source, QString* reason = nullptr) const;

    // Opens the source and counts its tables. Returns false with `error` (the message to show after
    // "Connection à la base de données %s impossible") when it is refused or cannot be opened.
    bool open(const QString& source, QString* error);
    bool isOpen() const;
    const DatabaseSourceContents& contents() const;
    QString sourceLocation() const; // the database opened (directory or URL)
    QString moviesDir() const;      // where the source's videos lie

    void setImportPractice(bool on) { m_importPractice = on; }
    void setImportProtocols(bool on) { m_importProtocols = on; }
    // The day ages are counted to (today unless a test says otherwise).
    void setToday(const QDate& today) { m_today = today; }
    int adultAge() const { return m_adultAge; }

    // Runs the import once over the opened source. Each source patient, with the examinations, measurements
    // and exercises imported for it, is committed as a whole: a run stopped midway leaves every patient
    // imported whole or not at all. Rows that cannot be written are logged, reported and counted as
    // failed; the run goes on. Returns false, with `error`, only when the run could not go on (the source
    // became unreadable as a whole, or the log of the current database failed); the patients committed so
    // far stay.
    bool run(const ImportEvents& events, QString* error = nullptr);

    const ImportSummary& summary() const;

    // The copy routine of run(), over any source: the patients of `source` (its tables Patient, Examen,
    // Mesure, Data and, when present, Posturo, Prof, Path, Pres, Norme, the users' table, under the names
    // SourceTables maps them to) with their videos found in `movies`, into `target`, under `options`. The
    // adult age is read from `home` (its PELTA.INI also numbers the videos). `summary` receives what was
    // done. Returns false with `error` when the run stopped (with wholeOrNothing: when anything failed, and
    // then nothing stays).
    static bool copyPatients(store::Database& target, const QString& home, SourceTables& source,
                             const QString& movies, const CopyOptions& options, ImportSummary& summary,
                             const ImportEvents& events, QString* error);

    // The eleven counters of the progress page, in its order: patients, examinations, measurements,
    // prescribers, professions, users, pathologies, exercises, norms, protocols, patients found existing.
    static QList<qint64> counters(const ImportSummary& summary);

private:
    struct Impl;
    std::unique_ptr<Impl> d;
    store::Database& m_target;
    QString m_home;
    int m_adultAge = 14;
    QDate m_today;
    bool m_importPractice = false;
    bool m_importProtocols = false;
};

} // namespace basetool
