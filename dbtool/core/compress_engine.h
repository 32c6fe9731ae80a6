// Compression of the measurement records: the images of every large raw record of the Data table are stored
// as one zlib stream, the form the engine reads, and the record is marked Zipped = 1.
#pragma once

#include "command_result.h"

#include <QByteArray>
#include <QStringList>
#include <functional>
#include <optional>

namespace store {
class Database;
}

namespace basetool {

class UpgradeLog;

// The stored form of an image stream: one zlib stream (header, deflate at the default level, Adler-32), no
// size prefix. Empty for empty input.
QByteArray zlibStream(const QByteArray& raw);
// The bytes of a zlib stream made by zlibStream(); `expectedSize` is the size of the raw stream. Empty when
// the stream is damaged or does not inflate to exactly `expectedSize` bytes.
QByteArray inflateStream(const QByteArray& stream, qsizetype expectedSize);

struct CompressionReport {
    qint64 total = 0;       // records of the table when the run started
    qint64 examined = 0;    // records looked at (every record still there)
    qint64 compressed = 0;  // records written compressed
    qint64 empty = 0;       // records without images (NbImages 0)
    qint64 problems = 0;    // records reported and left raw
    qint64 changed = 0;     // records another workstation changed meanwhile, left as they are
    qint64 rawBytes = 0;    // the images of the records compressed, before
    qint64 storedBytes = 0; // the same images as stored now
    QStringList lines;      // the report, as shown and logged
    QStringList summary;    // after a complete run: how many records were compressed and the space gained
                            // (also logged)
};

// A record on its way: read, then compressed and checked (on any thread), then written.
struct PendingRecord {
    enum class Problem { None, EmptyBlob, EmptyStream, DoesNotInflate };
    int id = 0;
    QByteArray raw;
    QByteArray stream;
    Problem problem = Problem::None;
};

class CompressEngine {
public:
    // Threshold of the size edit: records whose NbImages x DimImage exceeds threshold x 100 bytes are
    // compressed.
    static constexpr int kDefaultThreshold = 200;

    // `db` is connected and outlives the engine; `log` (may be null) receives each report line.
    CompressEngine(store::Database& db, UpgradeLog* log);

    void setThreshold(int threshold) { m_threshold = threshold; }
    // Called before each record with its 1-based position, the total and its identifier.
    void setProgress(std::function<void(qint64 position, qint64 total, int id)> progress) {
        m_progress = std::move(progress);
    }
    // Test hook: called between reading a record and writing its compressed form.
    void setBeforeWrite(std::function<void(int id)> hook) { m_beforeWrite = std::move(hook); }

    // One pass over the Data table, each record written in its own statement so that other
    // workstations keep working. A record is written only if it is still raw and holds the bytes read
    // (another workstation may have changed it). Fails, with the report's first line, when the table is
    // missing, locked by another workstation ("CanModify = False"), read-only ("ReadOnly = True") or has no
    // Zipped field ("Champ Zipped non trouvé"); a database error while writing ends the run, the records
    // already written staying compressed.
    CommandResult run();
    const CompressionReport& report() const { return m_report; }

    // The text shown when the run is over.
    static QString finishedText();
    // The lines of CompressionReport::summary for `report`, in the interface's language and number format.
    static QStringList summaryLines(const CompressionReport& report);

private:
    void line(const QString& text);
    std::optional<PendingRecord> readRecord(int id);
    static void compressPending(PendingRecord& record);
    void writeRecord(const PendingRecord& record);

    store::Database& m_db;
    UpgradeLog* m_log;
    int m_threshold = kDefaultThreshold;
    CompressionReport m_report;
    std::function<void(qint64, qint64, int)> m_progress;
    std::function<void(int)> m_beforeWrite;
};

} // namespace basetool
