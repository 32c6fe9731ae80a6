/*
 * Compresses, in place, the image blobs of the large records of the Data table. run() checks that
 * the table exists, can be written and has a Zipped field, then lists every record identifier and
 * walks them in batches. readRecord picks the candidates on the calling thread, compressPending
 * deflates and verifies each one on its own async task, and writeRecord stores them in order with
 * a conditional update. zlibStream and inflateStream convert between raw bytes and the bare zlib
 * stream kept in the table by removing or restoring the 4-byte size prefix that qCompress uses.
 * Counts and report lines build up in m_report, which each run resets.
 */
#include "compress_engine.h"

#include "store/database.h"
#include "store/error.h"
#include "store/query.h"
#include "upgrade_log.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLocale>
#include <QThread>
#include <QtEndian>

#include <algorithm>
#include <future>
#include <vector>

namespace basetool {
namespace {

// Translates in the basetool::CompressEngine context, so these strings are looked up separately
// from the command line's.
QString tr(const char* text) {
    return QCoreApplication::translate("basetool::CompressEngine", text);
}

} // namespace

QByteArray zlibStream(const QByteArray& raw) {
    if (raw.isEmpty()) return {};
    // qCompress writes the raw size (4 bytes, big-endian) before the zlib stream made by compress2().
    const QByteArray framed = qCompress(raw, -1);
    // A result of four bytes or fewer has no stream after the prefix, so an empty array is
    // returned.
    return framed.size() > 4 ? framed.mid(4) : QByteArray();
}

QByteArray inflateStream(const QByteArray& stream, qsizetype expectedSize) {
    // The size must fit the 4-byte prefix that qUncompress reads; zero, negative and larger sizes
    // give an empty result.
    if (stream.isEmpty() || expectedSize <= 0 || expectedSize > 0x7fffffff) return {};
    QByteArray framed(4, '\0');
    // Restores the prefix zlibStream removed, e.g. a size of 1000 becomes 00 00 03 E8 in front of
    // the stream.
    qToBigEndian(static_cast<quint32>(expectedSize), framed.data());
    framed += stream;
    const QByteArray raw = qUncompress(framed);
    // A stream that inflates to any other length is treated as damaged.
    return raw.size() == expectedSize ? raw : QByteArray();
}

CompressEngine::CompressEngine(store::Database& db, UpgradeLog* log)
    : m_db(db)
    , m_log(log) {}

QString CompressEngine::finishedText() {
    return tr("Compression terminée");
}

namespace {

// A size in kilobytes, or megabytes from one megabyte on.
QString sizeText(qint64 bytes) {
    const QLocale locale;
    // 1536 bytes print as 1.5 ko and 3145728 as 3.0 Mo, with the decimal separator of the default
    // locale.
    if (bytes >= 1024 * 1024)
        return tr("%1 Mo").arg(locale.toString(double(bytes) / (1024.0 * 1024.0), 'f', 1));
    return tr("%1 ko").arg(locale.toString(double(bytes) / 1024.0, 'f', 1));
}

} // namespace

QStringList CompressEngine::summaryLines(const CompressionReport& r) {
    return {tr("Enregistrements compressés : %1 sur %2")
                .arg(QLocale().toString(r.compressed), QLocale().toString(r.total)),
            tr("Place gagnée : %1 (les images occupaient %2, elles occupent %3)")
                .arg(sizeText(r.rawBytes - r.storedBytes), sizeText(r.rawBytes), sizeText(r.storedBytes))};
}

void CompressEngine::line(const QString& text) {
    m_report.lines << text;
    if (m_log) m_log->entry(text);
}

CommandResult CompressEngine::run() {
    // Reset so that a second run reports only itself.
    m_report = CompressionReport{};
    const QString data = QStringLiteral("Data");
    try {
        if (!m_db.tableExists(data))
            return CommandResult::failure(tr("Table Data not found in the %1").arg(m_db.description()));
        QString first = QStringLiteral("- Blob initial vide");
        bool writable = true;
        // A lock held by another workstation is checked before the file can be tested for writing;
        // either refusal is logged as the first report line before the run fails.
        if (m_db.isLockedByOther(data)) {
            first = QStringLiteral("CanModify = False");
            writable = false;
        } else if (m_db.backend() == store::Backend::SQLite &&
                   !QFileInfo(QDir(m_db.location()).filePath(QString::fromLatin1(store::kDatabaseFileName)))
                        .isWritable()) {
            first = QStringLiteral("ReadOnly = True");
            writable = false;
        }
        line(first);
        if (!writable) return CommandResult::failure(first);
        // A missing Zipped field fails the run without adding a report line.
        if (!m_db.tableDef(data).field(QStringLiteral("Zipped"))) {
            const QString message = tr("Champ Zipped non trouvé");
            return CommandResult::failure(message);
        }

        QList<int> ids;
        {
            // All identifiers are read up front, and the block closes this query before any update
            // runs.
            store::Query q = m_db.query(QStringLiteral("SELECT ID_Acq FROM Data ORDER BY ID_Acq"));
            while (q.next())
                ids << q.value(0).toInt();
        }
        m_report.total = ids.size();
        // Records go in small batches: read one after the other, compressed and checked side by side on the
        // machine's cores, then written one after the other in their order.  The database is only used
        // from this thread.
        const int batchSize = std::max(2, 2 * QThread::idealThreadCount());
        qint64 position = 0;
        for (qsizetype start = 0; start < ids.size(); start += batchSize) {
            std::vector<PendingRecord> batch;
            for (qsizetype i = start; i < std::min<qsizetype>(start + batchSize, ids.size()); ++i) {
                ++position;
                // Progress counts every record, including those that are skipped or already
                // deleted.
                if (m_progress) m_progress(position, m_report.total, ids[i]);
                if (auto pending = readRecord(ids[i])) batch.push_back(std::move(*pending));
            }
            std::vector<std::future<void>> work;
            work.reserve(batch.size());
            for (PendingRecord& record : batch)
                work.push_back(std::async(std::launch::async, [&record] { compressPending(record); }));
            for (auto& w : work)
                w.get();
            for (const PendingRecord& record : batch)
                writeRecord(record);
        }
        m_report.summary = summaryLines(m_report);
        if (m_log)
            for (const QString& text : m_report.summary)
                m_log->entry(text);
    } catch (const store::StoreError& e) {
        line(e.message());
        return CommandResult::failure(e.message());
    }
    return CommandResult::success();
}

// Reads a record to compress; nothing when it is gone, small enough or compressed already.
std::optional<PendingRecord> CompressEngine::readRecord(int id) {
    store::Query q =
        m_db.query(QStringLiteral("SELECT NbImages, DimImage, Zipped FROM Data WHERE ID_Acq = ?"), {id});
    if (!q.next()) return std::nullopt; // deleted meanwhile by another workstation
    ++m_report.examined;
    const qint64 images = q.value(0).toLongLong();
    const qint64 imageSize = q.value(1).toLongLong();
    const QVariant zipped = q.value(2);
    // Counted before the size check; a record with no images never passes that check, so it is
    // never compressed.
    if (images == 0) ++m_report.empty;
    // With the default threshold of 200 the limit is 20000 bytes: 10 images of 2000 bytes stay
    // raw, while 10 of 2001 bytes are compressed.
    if (images * imageSize <= qint64(m_threshold) * 100) return std::nullopt;
    // Only a Zipped value of exactly 0, after trimming spaces, counts as raw; null and any other
    // value are left alone.
    if (zipped.isNull() || zipped.toString().trimmed() != QLatin1String("0")) return std::nullopt;

    // The blob is fetched in a second query, and only for qualifying records, so small and already
    // zipped records are never loaded.
    store::Query blob = m_db.query(QStringLiteral("SELECT Data FROM Data WHERE ID_Acq = ?"), {id});
    if (!blob.next()) return std::nullopt;
    PendingRecord record;
    record.id = id;
    record.raw = blob.value(0).toByteArray();
    return record;
}

// Compresses a record read and checks that the stream inflates back to the very bytes read.  Touches
// nothing but the record: runs on any thread.
void CompressEngine::compressPending(PendingRecord& record) {
    if (record.raw.isEmpty()) {
        record.problem = PendingRecord::Problem::EmptyBlob;
        return;
    }
    record.stream = zlibStream(record.raw);
    if (record.stream.isEmpty()) {
        record.problem = PendingRecord::Problem::EmptyStream;
        return;
    }
    // The check inflates the stream against the raw size and requires identical bytes.
    if (inflateStream(record.stream, record.raw.size()) != record.raw)
        record.problem = PendingRecord::Problem::DoesNotInflate;
}

// A reported problem leaves this record raw; the next record is examined as any other.
void CompressEngine::writeRecord(const PendingRecord& record) {
    const int id = record.id;
    const QString mark = QLatin1Char('*') + QString::number(id);
    // Each problem is counted and reported, and the record keeps its raw bytes.
    switch (record.problem) {
    case PendingRecord::Problem::EmptyBlob:
        ++m_report.problems;
        line(mark + QStringLiteral("- Blob initial vide"));
        return;
    case PendingRecord::Problem::EmptyStream:
        ++m_report.problems;
        line(mark + QStringLiteral("- taille zip 0"));
        return;
    case PendingRecord::Problem::DoesNotInflate:
        ++m_report.problems;
        line(mark + tr("- la compression ne redonne pas les images"));
        return;
    case PendingRecord::Problem::None:
        break;
    }
    if (m_beforeWrite) m_beforeWrite(id);
    // The update applies only while the record is still unzipped and its blob still equals the
    // bytes read, so a record changed since readRecord is left untouched.
    const int written = m_db.execute(
        QStringLiteral("UPDATE Data SET Data = ?, Zipped = 1 WHERE ID_Acq = ? AND Zipped = 0 AND Data = ?"),
        {record.stream, id, record.raw});
    // One updated row means the record was unchanged; any other count is reported as a change made
    // by another workstation.
    if (written == 1) {
        ++m_report.compressed;
        m_report.rawBytes += record.raw.size();
        m_report.storedBytes += record.stream.size();
    } else {
        ++m_report.changed;
        line(mark + tr("- modifié par un autre poste, laissé tel quel"));
    }
}

} // namespace basetool
