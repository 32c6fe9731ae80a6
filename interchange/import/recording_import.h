// Other systems' recordings stored in the practice: one new examination of a patient, one measurement per
// file, each on the plates row of its own grid, and a report of what was kept and what was dropped.
#pragma once
#include "recording_measurement.h"

#include <QCoreApplication>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <optional>
#include <stdexcept>
#include <vector>

namespace store {
class Database;
}

namespace pelta::interchange {

struct ImportRequest {
    QStringList files;
    int patient = 0;          // PK_PAT of the patient the examination is for
    int user = 0;             // FK_USE written to the examination and its measurements
    std::optional<Foot> foot; // forced foot; otherwise the one the file or its name tells; otherwise left
    QString title;            // the examination's title; empty: "Enregistrements importés"
};

// What became of one file.
struct FileOutcome {
    QString file, format;
    int columns = 0, rows = 0;
    double pitchXmm = 0, pitchYmm = 0;
    int frames = 0;
    double secondsPerFrame = 0; // as the file gives it
    int storedRate = 0;         // whole pictures per second, as the measurement keeps it
    QString unitText;
    bool absolute = false;  // the file's unit is a pressure (raw counts are not)
    double step = 0;        // g/cm² (raw: counts) per stored byte
    double peak = 0;        // the file's largest value, in g/cm² (raw: counts)
    int64_t cells = 0;      // values of the file inside the outline
    int64_t outside = 0;    // cells marked outside the outline, stored as 0
    int64_t clipped = 0;    // values above 255 steps, stored as 255
    int64_t lostToZero = 0; // loaded values that round to 0
    int plateKind = 0;
    bool plateCreated = false;
    int measurementKind = 0; // TypeAcq: 0 one picture, 1 several (one foot's half)
    Foot foot = Foot::Left;
    enum class FootSource { Request, File, FileName, Assumed };
    FootSource footSource = FootSource::Assumed;
    int dataId = 0;         // ID_Acq of the stored record
    int measurementKey = 0; // PK_MES of its row
    QString readerNote;
};

struct ImportOutcome {
    int patient = 0;
    int exam = 0; // PK_EXA of the new examination
    std::vector<FileOutcome> files;
};

// A failed import; what() and message() name the file and line at fault (or the database's complaint).
// Nothing of the import is stored then.
class ImportFailure : public std::runtime_error {
public:
    explicit ImportFailure(const QString& message)
        : std::runtime_error(message.toStdString())
        , m_message(message) {}
    const QString& message() const noexcept { return m_message; }

private:
    QString m_message;
};

// Reads every file first (one unreadable file stores nothing), then in one transaction of `db`: the plates
// rows of new grids, the examination (dated today, with the patient's weight, height and shoe size), a
// measurement record and a measurement row per file.  Throws ImportFailure; the transaction is rolled back.
// `db` must be connected to a practice database.
ImportOutcome importRecordings(::store::Database& db, const ImportRequest& request);

// The report of an import, one paragraph per file: grid, foot, scale and what was dropped.
class RecordingImport {
    Q_DECLARE_TR_FUNCTIONS(RecordingImport)
public:
    static QString report(const ImportOutcome& outcome);
    static QString fileReport(const FileOutcome& file);
    static QString defaultTitle();
    static QString footSource(FileOutcome::FootSource source);
};

} // namespace pelta::interchange
