#include "archive_import.h"

#include "exchange_tables.h"
#include "progress_tracker.h"
#include "zip_support.h"

#include "database_import.h"
#include "legacy/legacy_error.h"
#include "source_tables.h"
#include "store/database.h"
#include "store/error.h"

#include <practice/files.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QSet>
#include <QStorageInfo>
#include <QTemporaryDir>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <sys/stat.h>
#include <system_error>
#include <thread>

namespace exchange {
namespace {

struct Failure {
    QString message;
};

// Share of an import's progress taken by the extraction; the copy into the database takes the rest.
constexpr double kExtractionShare = 0.5;

Failure cancelled() {
    return Failure{QCoreApplication::translate("exchange::ArchiveImport", "Importation annulée")};
}

struct Entry {
    zip_uint64_t index = 0;
    QString name; // the file name it is extracted under
    qint64 size = 0;
    bool table = false; // an exchange table or the manifest; otherwise a video
};

// The name an entry is extracted under, or a refusal: names that climb out of the folder, absolute names
// (with slashes or backslashes, or a drive), and control characters are refused; a folder part is dropped.
QString entryFileName(const QString& raw) {
    if (raw.isEmpty())
        throw Failure{
            QCoreApplication::translate("exchange::ArchiveImport", "Une entrée de l'archive n'a pas de nom")};
    for (const QChar ch : raw)
        if (ch.unicode() < 0x20)
            throw Failure{
                QCoreApplication::translate("exchange::ArchiveImport", "Nom d'entrée refusé : %1").arg(raw)};
    if (raw.startsWith(QLatin1Char('/')) || raw.startsWith(QLatin1Char('\\')) ||
        (raw.size() >= 2 && raw[1] == QLatin1Char(':')))
        throw Failure{
            QCoreApplication::translate("exchange::ArchiveImport", "Nom d'entrée absolu refusé : %1")
                .arg(raw)};
    const QStringList parts = raw.split(QRegularExpression(QStringLiteral("[/\\\\]")));
    for (const QString& p : parts)
        if (p == QLatin1String(".."))
            throw Failure{
                QCoreApplication::translate("exchange::ArchiveImport", "Nom d'entrée refusé : %1").arg(raw)};
    return parts.last();
}

bool isLink(zip_t* z, zip_uint64_t index) {
    zip_uint8_t system = 0;
    zip_uint32_t attributes = 0;
    if (zip_file_get_external_attributes(z, index, 0, &system, &attributes) < 0) return false;
    return system == ZIP_OPSYS_UNIX && ((attributes >> 16) & S_IFMT) == S_IFLNK;
}

bool isTableEntry(const QString& name) {
    return name.startsWith(QLatin1String("Tmp"), Qt::CaseInsensitive) ||
           name.compare(QLatin1String(kManifestEntry), Qt::CaseInsensitive) == 0;
}

// Every entry checked before one byte is written.
QList<Entry> checkedEntries(zip_t* z, const ArchiveLimits& limits, qint64* total) {
    QList<Entry> entries;
    QSet<QString> seen;
    *total = 0;
    const zip_int64_t count = zip_get_num_entries(z, 0);
    if (count > limits.maxEntries)
        throw Failure{QCoreApplication::translate("exchange::ArchiveImport", "L'archive contient %1 entrées")
                          .arg(count)};
    for (zip_int64_t i = 0; i < count; ++i) {
        zip_stat_t st;
        zip_stat_init(&st);
        if (zip_stat_index(z, zip_uint64_t(i), ZIP_FL_ENC_GUESS, &st) < 0 || !(st.valid & ZIP_STAT_NAME))
            throw Failure{QCoreApplication::translate("exchange::ArchiveImport", "Entrée %1 illisible : %2")
                              .arg(i)
                              .arg(zipMessage(z))};
        const QString raw = QString::fromUtf8(st.name);
        const QString name = entryFileName(raw);
        if (isLink(z, zip_uint64_t(i)))
            throw Failure{
                QCoreApplication::translate("exchange::ArchiveImport", "Lien refusé : %1").arg(raw)};
        if (name.isEmpty()) continue; // a folder
        if (name == QLatin1String("."))
            throw Failure{
                QCoreApplication::translate("exchange::ArchiveImport", "Nom d'entrée refusé : %1").arg(raw)};
        if (seen.contains(name.toLower()))
            throw Failure{QCoreApplication::translate("exchange::ArchiveImport",
                                                      "Nom présent deux fois dans l'archive : %1")
                              .arg(name)};
        seen.insert(name.toLower());
        if ((st.valid & ZIP_STAT_ENCRYPTION_METHOD) && st.encryption_method != ZIP_EM_NONE)
            throw Failure{
                QCoreApplication::translate("exchange::ArchiveImport", "Entrée chiffrée refusée : %1")
                    .arg(raw)};
        const qint64 size = qint64(std::min<zip_uint64_t>(st.size, zip_uint64_t(1) << 62));
        const qint64 stored = qint64(std::min<zip_uint64_t>(st.comp_size, zip_uint64_t(1) << 62));
        if (size > limits.maxEntrySize)
            throw Failure{
                QCoreApplication::translate("exchange::ArchiveImport", "Taille déclarée démesurée : %1")
                    .arg(raw)};
        if (size > (qint64(1) << 20) && (stored <= 0 || double(size) / double(stored) > limits.maxRatio))
            throw Failure{
                QCoreApplication::translate("exchange::ArchiveImport", "Taux de compression démesuré : %1")
                    .arg(raw)};
        *total += size;
        if (*total > limits.maxTotalSize)
            throw Failure{
                QCoreApplication::translate("exchange::ArchiveImport", "Taille totale déclarée démesurée")};
        entries << Entry{zip_uint64_t(i), name, size, isTableEntry(name)};
    }
    return entries;
}

// Extracts one entry into `dir` as a new file, its checksum verified; never more bytes than declared.
// `advanced` is told the bytes written after each write (it may throw to stop).
void extract(zip_t* z, const Entry& e, const QString& dir, const std::function<void(qint64)>& advanced) {
    ZipFile in(zip_fopen_index(z, e.index, 0));
    if (!in.get())
        throw Failure{QCoreApplication::translate("exchange::ArchiveImport", "Impossible de lire %1 : %2")
                          .arg(e.name, zipMessage(z))};
    QFile out(QDir(dir).filePath(e.name));
    if (!out.open(QIODevice::WriteOnly | QIODevice::NewOnly))
        throw Failure{QCoreApplication::translate("exchange::ArchiveImport", "Impossible d'extraire %1 : %2")
                          .arg(e.name, out.errorString())};
    QByteArray buffer(1 << 20, Qt::Uninitialized); // large writes: ext4 pays for each one
    qint64 written = 0;
    for (;;) {
        const zip_int64_t n = zip_fread(in.get(), buffer.data(), zip_uint64_t(buffer.size()));
        if (n < 0)
            throw Failure{QCoreApplication::translate("exchange::ArchiveImport", "Entrée %1 endommagée : %2")
                              .arg(e.name, QString::fromUtf8(zip_file_strerror(in.get())))};
        if (n == 0) break;
        written += n;
        if (written > e.size)
            throw Failure{
                QCoreApplication::translate("exchange::ArchiveImport", "Entrée %1 plus longue que déclarée")
                    .arg(e.name)};
        if (out.write(buffer.constData(), n) != n)
            throw Failure{
                QCoreApplication::translate("exchange::ArchiveImport", "Impossible d'extraire %1 : %2")
                    .arg(e.name, out.errorString())};
        advanced(n);
    }
    if (written != e.size)
        throw Failure{
            QCoreApplication::translate("exchange::ArchiveImport", "Entrée %1 tronquée").arg(e.name)};
    if (!out.flush())
        throw Failure{QCoreApplication::translate("exchange::ArchiveImport", "Impossible d'extraire %1 : %2")
                          .arg(e.name, out.errorString())};
}

// The videos extracted on a thread of their own while the rows are copied: the copy waits for a video
// only when it needs it, and for all of them before it commits. A libzip archive serves one thread at a
// time: `archive` is the thread's alone from the start to the end of this object (opening the archive
// again there would read its directory again, converting its times in the C library's time zone code
// while the copy converts its own). Destroying this stops the thread and waits for it.
class VideoExtraction {
public:
    VideoExtraction(zip_t* archive, const QList<Entry>& entries, const QString& dir)
        : m_archive(archive)
        , m_entries(entries)
        , m_dir(dir) {
        for (const Entry& e : entries)
            m_names.insert(e.name.toLower());
        if (entries.isEmpty()) return;
        try {
            m_thread = std::thread([this] { run(); });
        } catch (const std::system_error& x) {
            throw Failure{
                QCoreApplication::translate("exchange::ArchiveImport", "Impossible d'extraire %1 : %2")
                    .arg(entries.first().name, QString::fromLocal8Bit(x.what()))};
        }
    }
    ~VideoExtraction() {
        m_stop = true;
        if (m_thread.joinable()) m_thread.join();
    }
    VideoExtraction(const VideoExtraction&) = delete;
    VideoExtraction& operator=(const VideoExtraction&) = delete;

    // Waits until the video `name` is extracted (any case; a name the archive does not hold at once), then
    // returns an empty text; otherwise the failure of the extraction. `keepWaiting` is asked about every
    // 50 ms (on the calling thread); false stops the extraction.
    QString waitFor(const QString& name, const std::function<bool()>& keepWaiting) {
        const QString key = name.toLower();
        if (!m_names.contains(key)) return {};
        return waitUntil([&] { return m_ready.contains(key); }, keepWaiting);
    }
    // Waits until every video is extracted; an empty text then, else the failure.
    QString waitForAll(const std::function<bool()>& keepWaiting) {
        return waitUntil([&] { return m_ready.size() == m_names.size(); }, keepWaiting);
    }
    // The failure of the extraction, empty while none.
    QString failure() {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_failure;
    }
    qint64 bytesDone() const { return m_done; }

private:
    QString waitUntil(const std::function<bool()>& done, const std::function<bool()>& keepWaiting) {
        std::unique_lock<std::mutex> lock(m_mutex);
        for (;;) {
            if (!m_failure.isEmpty()) return m_failure;
            if (done()) return {};
            if (m_cv.wait_for(lock, std::chrono::milliseconds(50)) == std::cv_status::timeout) {
                lock.unlock();
                const bool go = keepWaiting();
                lock.lock();
                if (!go) {
                    m_stop = true;
                    return cancelled().message;
                }
            }
        }
    }
    void run() {
        try {
            for (const Entry& e : m_entries) {
                m_current = e.name;
                extract(m_archive, e, m_dir, [&](qint64 n) {
                    m_done += n;
                    if (m_stop) throw cancelled();
                });
                std::lock_guard<std::mutex> lock(m_mutex);
                m_ready.insert(e.name.toLower());
                m_cv.notify_all();
            }
        } catch (const Failure& f) {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_failure = f.message.isEmpty() ? cancelled().message : f.message;
            m_cv.notify_all();
        } catch (const std::exception& x) {
            // Out of memory, say: the import fails rather than the program.
            std::lock_guard<std::mutex> lock(m_mutex);
            m_failure =
                QCoreApplication::translate("exchange::ArchiveImport", "Impossible d'extraire %1 : %2")
                    .arg(m_current, QString::fromLocal8Bit(x.what()));
            m_cv.notify_all();
        }
    }

    zip_t* const m_archive;
    const QList<Entry> m_entries;
    const QString m_dir;
    QSet<QString> m_names; // lower-case, set before the thread starts
    std::mutex m_mutex;
    std::condition_variable m_cv;
    QSet<QString> m_ready; // lower-case names extracted whole (under m_mutex)
    QString m_failure;     // under m_mutex
    std::atomic<bool> m_stop{false};
    std::atomic<qint64> m_done{0};
    QString m_current; // the entry being extracted (the thread's own)
    std::thread m_thread;
};

QString sourceAlias() {
    static std::atomic<int> counter{0};
    return QStringLiteral("PELTA_EXCHANGE_IN_%1_%2").arg(QCoreApplication::applicationPid()).arg(++counter);
}

// The exchange tables extracted in `dir`: one SQLite file of ours, or Paradox tables of the older program.
std::unique_ptr<basetool::SourceTables> openTables(const QString& dir) {
    const QString ours = practice::findFileNoCase(dir, QLatin1String(kTablesEntry));
    std::unique_ptr<basetool::SourceTables> source;
    if (QFileInfo(ours).isFile()) {
        const QString dbDir = QDir(dir).filePath(QStringLiteral("db"));
        if (!QDir().mkpath(dbDir) ||
            !QFile::rename(ours, QDir(dbDir).filePath(QLatin1String(store::kDatabaseFileName))))
            throw Failure{QCoreApplication::translate("exchange::ArchiveImport",
                                                      "Impossible de préparer les tables d'échange")};
        source = basetool::SourceTables::storeDatabase(dbDir, sourceAlias());
    } else if (QFileInfo(practice::findFileNoCase(dir, QStringLiteral("TmpPat.DB"))).isFile()) {
        source = basetool::SourceTables::paradoxDirectory(dir);
    } else {
        throw Failure{QCoreApplication::translate("exchange::ArchiveImport",
                                                  "Une table d'échange manque ou est illisible : TmpPat")};
    }
    source->setTableNames(exchangeNames());
    return source;
}

void checkTables(basetool::SourceTables& source, const QString& manifestPath) {
    for (const char* t : {"Patient", "Examen", "Mesure", "Data"})
        if (!source.has(QLatin1String(t)))
            throw Failure{QCoreApplication::translate("exchange::ArchiveImport",
                                                      "Une table d'échange manque ou est illisible : %1")
                              .arg(exchangeNames().value(QString::fromLatin1(t).toLower()))};
    const qint64 patients = source.open(QStringLiteral("Patient"))->rowCount();
    if (patients != 1)
        throw Failure{QCoreApplication::translate("exchange::ArchiveImport",
                                                  "L'archive doit contenir un patient, elle en contient %1")
                          .arg(patients)};
    if (!QFileInfo(manifestPath).isFile()) return; // the older program wrote none
    QFile f(manifestPath);
    if (!f.open(QIODevice::ReadOnly))
        throw Failure{QCoreApplication::translate("exchange::ArchiveImport",
                                                  "Le manifeste de l'archive est illisible")};
    const QJsonObject m = QJsonDocument::fromJson(f.read(1 << 20)).object();
    if (m.isEmpty() || !m.contains(QStringLiteral("format")))
        throw Failure{QCoreApplication::translate("exchange::ArchiveImport",
                                                  "Le manifeste de l'archive est illisible")};
    if (m.value(QStringLiteral("format")).toInt() > kArchiveFormat)
        throw Failure{QCoreApplication::translate("exchange::ArchiveImport",
                                                  "L'archive vient d'une version plus récente du programme")};
    const qint64 exams = source.open(QStringLiteral("Examen"))->rowCount();
    const qint64 measures = source.open(QStringLiteral("Mesure"))->rowCount();
    if (m.value(QStringLiteral("examinations")).toInt(-1) != exams ||
        m.value(QStringLiteral("measurements")).toInt(-1) != measures)
        throw Failure{QCoreApplication::translate("exchange::ArchiveImport",
                                                  "Les tables d'échange ne correspondent pas au manifeste")};
}

} // namespace

bool importArchive(store::Database& db, const QString& home, const QString& path, int userKey,
                   const ImportProgress& progress, ImportCounts* countsOut, QString* error,
                   const ArchiveLimits& limits) {
    ImportCounts counts;
    ProgressTracker tracker(progress);
    try {
        if (!QFileInfo(path).isFile())
            throw Failure{QCoreApplication::translate("exchange::ArchiveImport", "Le fichier %1 n'existe pas")
                              .arg(path)};
        if (!path.endsWith(QLatin1String(".PLX"), Qt::CaseInsensitive))
            throw Failure{
                QCoreApplication::translate("exchange::ArchiveImport", "Le fichier doit finir par .PLX")};
        int code = 0;
        ZipHandle z(zip_open(QFile::encodeName(path).constData(), ZIP_RDONLY | ZIP_CHECKCONS, &code));
        if (!z.get())
            throw Failure{QCoreApplication::translate("exchange::ArchiveImport", "Archive illisible : %1")
                              .arg(zipMessage(code))};
        qint64 total = 0;
        const QList<Entry> entries = checkedEntries(z.get(), limits, &total);

        // A private folder in the home, on the file system of movies/: the videos are moved from it, not
        // copied again. Never DATA.BAK.
        QTemporaryDir work(QDir(home).filePath(QStringLiteral(".exchange-XXXXXX")));
        if (!work.isValid())
            throw Failure{QCoreApplication::translate("exchange::ArchiveImport",
                                                      "Impossible de créer un dossier temporaire : %1")
                              .arg(work.errorString())};
        if (QStorageInfo(work.path()).bytesAvailable() < total)
            throw Failure{QCoreApplication::translate("exchange::ArchiveImport",
                                                      "Place insuffisante pour extraire l'archive")};
        const QString tables = QDir(work.path()).filePath(QStringLiteral("tables"));
        const QString videos = QDir(work.path()).filePath(QStringLiteral("videos"));
        if (!QDir().mkpath(tables) || !QDir().mkpath(videos))
            throw Failure{QCoreApplication::translate("exchange::ArchiveImport",
                                                      "Impossible de créer un dossier temporaire : %1")
                              .arg(work.path())};
        // The tables first, here; then the videos on a thread of their own while the rows are copied.
        qint64 tableBytes = 0;
        QList<Entry> videoEntries;
        for (const Entry& e : entries) {
            if (!e.table) {
                videoEntries << e;
                continue;
            }
            extract(z.get(), e, tables, [&](qint64 n) {
                tableBytes += n;
                if (!tracker.tell(kExtractionShare * double(tableBytes) / double(std::max<qint64>(1, total))))
                    throw cancelled();
            });
        }
        std::unique_ptr<basetool::SourceTables> source = openTables(tables);
        checkTables(*source, practice::findFileNoCase(tables, QLatin1String(kManifestEntry)));
        // The copy's share of the progress goes by the measurements it writes.
        const qint64 measurements = std::max<qint64>(1, source->open(QStringLiteral("Mesure"))->rowCount());
        qint64 written = 0;
        VideoExtraction extraction(z.get(), videoEntries, videos); // `z` is the thread's from here
        auto tell = [&] {
            const double extracted =
                double(tableBytes + extraction.bytesDone()) / double(std::max<qint64>(1, total));
            return tracker.tell(kExtractionShare * std::min(1.0, extracted) +
                                (1.0 - kExtractionShare) *
                                    std::min(1.0, double(written) / double(measurements)));
        };

        basetool::CopyOptions options;
        options.wholeOrNothing = true;
        options.user = userKey;
        options.keepFlag = true;
        options.normForCoupled = true;
        options.moveVideos = true;
        options.writeLog = false;
        options.videoWanted = [&](const QString& name) { return extraction.waitFor(name, tell); };
        options.beforeCommit = [&] { return tell() ? extraction.waitForAll(tell) : cancelled().message; };
        basetool::ImportEvents events;
        events.counted = [&](const basetool::ImportSummary& s) {
            written = s[basetool::ImportKind::Measurement].created;
            tell();
        };
        events.cancelled = [&] { return tracker.stopped(); };
        basetool::ImportSummary summary;
        QString message;
        if (!basetool::DatabaseImport::copyPatients(db, home, *source, videos, options, summary, events,
                                                    &message)) {
            if (tracker.stopped()) throw cancelled();
            // A failed extraction is the cause to tell, whatever the copy then stumbled on.
            const QString extractionFailure = extraction.failure();
            throw Failure{extractionFailure.isEmpty() ? message : extractionFailure};
        }
        counts.patientsAdded = int(summary[basetool::ImportKind::Patient].created);
        counts.examinations = int(summary[basetool::ImportKind::Examination].created);
        counts.measurements = int(summary[basetool::ImportKind::Measurement].created);
        counts.videos = int(summary[basetool::ImportKind::Video].created);
        tracker.tell(1.0);
    } catch (const Failure& f) {
        if (error) *error = f.message;
        return false;
    } catch (const legacy::LegacyError& e) {
        if (error) *error = e.message();
        return false;
    } catch (const store::StoreError& e) {
        if (error) *error = e.message();
        return false;
    }
    if (countsOut) *countsOut = counts;
    return true;
}

} // namespace exchange
