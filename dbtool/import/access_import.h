// Import from the Access file of the older posture product: its patients, and in whole-base mode their
// sequences (each an examination with one posture measurement read from its text file), exercises, and the
// protocols and norms of the sequence types.
#pragma once

#include "import_events.h"
#include "import_summary.h"

#include <QByteArray>
#include <QDate>
#include <QString>
#include <memory>

namespace store {
class Database;
}

namespace basetool {

struct AccessSourceContents {
    qint64 patients = 0, sequences = 0, types = 0, exercises = 0;
};

// The samples of a sequence file.
struct PosFile {
    QByteArray data;       // (x, y) pairs as little-endian 4-byte floats, at least n x 8 bytes
    qint64 pairs = 0;      // pairs read from the file
    qint64 unreadable = 0; // lines that were neither "x,y" nor "x,x,y,y" (skipped)
};

class AccessImport {
public:
    enum class Mode { PatientsOnly, WholeBase };

    // The Access file of the older product, and the folder of the sequence files beside it.
    static QString accessFileName() { return QStringLiteral("Statura2000.mdb"); }
    // The files the wizard lists in a folder: every Access file.
    static QStringList accessFileMask() { return {QStringLiteral("*.mdb")}; }
    static QString sequenceFolderName() { return QStringLiteral("data"); }
    // The short date format of this import: the dates of IMPORT.log lines and the exercise dates written as
    // text. Two-digit years read from text are never in the future.
    static QString shortDateFormat() { return QStringLiteral("dd/MM/yy"); }

    // `target` (connected, outliving this object) is the current practice database; `home` holds
    // IMPORT.log.
    AccessImport(store::Database& target, const QString& home, Mode mode);
    ~AccessImport();
    AccessImport(const AccessImport&) = delete;
    AccessImport& operator=(const AccessImport&) = delete;

    Mode mode() const { return m_mode; }

    // True when `mdbPath` is an Access file that can be read and has every table and field the import reads;
    // otherwise false with `reason` (may be null) naming the file, and the table or field.
    static bool check(const QString& mdbPath, QString* reason);

    // Opens the Access file `mdbPath` (or the file "Statura2000.mdb" of a directory) and counts its tables.
    // Returns false with `error` naming the file, and the table or field, when it cannot be read or lacks a
    // table or field the import reads.
    bool open(const QString& mdbPath, QString* error);
    // The same over a database of the store holding tables shaped like the Access ones (scripts and tests),
    // the sequence files lying in `sequenceDir`.
    bool openStore(const QString& location, const QString& sequenceDir, QString* error);
    bool isOpen() const;
    const AccessSourceContents& contents() const;
    QString sourceLocation() const;

    // The user every created row is given (a PK_USE of the target's users).
    void setUserKey(int key) { m_userKey = key; }
    // The day two-digit years are resolved against (today unless a test says otherwise).
    void setToday(const QDate& today) { m_today = today; }

    // The sequence file of a patient's sequence: the patient code, then the sequence number right-aligned
    // in three characters, then ".pos", every space made "0" ("00012", 5 -> "00012005.pos"). Empty when the
    // number is not a whole number from 0 to 999 or the name would hold "/", "\" or "..".
    static QString sequenceFileName(const QString& patientCode, const QString& sequenceNumber);
    // Reads a sequence file: one sample a line, "x,y" with decimal points, or four comma-separated parts
    // read as two numbers with decimal commas. The data is at least n x 8 bytes (zeros after the last pair
    // of a shorter file). Returns false with `error` when the file cannot be read.
    static bool readPosFile(const QString& path, qint64 n, PosFile* out, QString* error);

    // Runs the import once. Every patient, with its examinations, measurements and exercises, is committed
    // as a whole. Returns false with `error` only when the run could not go on.
    bool run(const ImportEvents& events, QString* error = nullptr);
    const ImportSummary& summary() const;

    // The counters of the progress page in its order: patients, measurements, protocols ("Type(s)"),
    // norms, exercises, patients found existing.
    static QList<qint64> counters(const ImportSummary& summary);

private:
    bool openTables(QString* error);
    struct Impl;
    std::unique_ptr<Impl> d;
    store::Database& m_target;
    QString m_home;
    Mode m_mode;
    int m_userKey = 0;
    QDate m_today;
};

} // namespace basetool
