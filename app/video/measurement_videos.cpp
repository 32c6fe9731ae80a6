/*
 * Writes a measurement row's per-foot video name and offset fields, copying the film into the
 * home's movies folder through practice::MediaStore, re-encoding it into a work copy first when
 * asked. store() runs the transcode, then MediaStore::store, then the row edit/post/flush inside
 * attempt(), and removes the foot's old film only after the row write succeeded. clear() and
 * setOffset() are plain row writes. storeAcquisitionVideos reads each recorded film's sync tag for
 * its offset, asks for a compression per film, and collects stored names and failure messages
 * instead of stopping at the first error.
 */
#include "measurement_videos.h"

#include "store_guard.h"

#include <practice/media_store.h>
#include <store/table.h>
#include <video/sync_tag.h>
#include <video/video_reader.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <algorithm>

namespace pelta::videos {

namespace {
// Builds a Failure from a message alone, with the other two fields set to zero and an empty
// string.
Failure failure(const QString& message) {
    return Failure{message, 0, QString()};
}
} // namespace

QString nameField(int foot) {
    // Any foot other than 2 maps to the left fields, so 0 or 3 also land in Video_left / FLAG1.
    return foot == 2 ? QStringLiteral("Video_right") : QStringLiteral("Video_left");
}
QString offsetField(int foot) {
    return foot == 2 ? QStringLiteral("FLAG2") : QStringLiteral("FLAG1");
}

MeasurementVideos::MeasurementVideos(store::Table& mes, QString home)
    : m_mes(mes)
    , m_home(std::move(home)) {}

Result<QString> MeasurementVideos::store(const QString& file, int foot, const Compression& compression,
                                         qint64 offsetMs, const QString& workName,
                                         const std::function<void(qint64, qint64)>& progress) {
    const QString work = QDir(m_home).filePath(workName);
    struct RemoveWork {
        QString path;
        bool owned;
        // The destructor runs on every return path, failures included. It deletes the work path
        // only when re-encoding was requested, so a file stored as it is never gets removed here.
        ~RemoveWork() {
            if (owned) QFile::remove(path);
        }
    } removeWork{work, compression.reencode};
    QString source = file;
    if (compression.reencode) {
        video::WriterOptions options;
        options.codec = compression.codec;
        options.quality = compression.quality;
        options.size = QSize();
        options.framesPerSecond = 0;
        QString error;
        const auto report = [&progress](qint64 done, qint64 total) {
            if (progress) progress(done, total);
            // Forwards each report only when progress is set, and returns true on every call.
            return true;
        };
        if (!video::transcode(file, work, options, &error, report))
            return failure(
                QCoreApplication::translate("pelta::videos", "La vidéo %1 n'a pas pu être compressée : %2")
                    .arg(file, error));
        // From here on, the work copy rather than the caller's file is what MediaStore copies into
        // movies/.
        source = work;
    }
    practice::MediaStore media(m_home);
    QString error;
    const QString name = media.store(source, &error);
    // An empty name means MediaStore failed; its error text becomes the failure, and removeWork
    // still deletes the work copy.
    if (name.isEmpty()) return failure(error);
    const QString stored = QDir(media.moviesDir()).filePath(name);
    QString previous;
    const Status written = attempt([&] {
        // The old name is read inside the same attempt, so a throwing read also counts as a failed
        // write.
        previous = m_mes.asString(nameField(foot)).trimmed();
        m_mes.edit();
        m_mes.setString(nameField(foot), name);
        // The clamp keeps the offset within int range: for example, -5 becomes 0 and 3,000,000,000
        // becomes 2,147,483,647.
        m_mes.setInteger(offsetField(foot), int(std::clamp<qint64>(offsetMs, 0, 0x7FFFFFFF)));
        m_mes.post();
        m_mes.flush();
    });
    if (!written) {
        // Cancels the pending edit and deletes the just-stored copy, so the row and movies/ stay
        // as they were before the call. The status of the cancel itself is ignored.
        attempt([&] { m_mes.cancel(); });
        QFile::remove(stored);
        return failure(written.message());
    }
    // The row points at the new file: the old one may go (only a plain name inside movies/).
    if (!previous.isEmpty() && previous.compare(name, Qt::CaseInsensitive) != 0 &&
        practice::MediaStore::isPlainFileName(previous))
        QFile::remove(QDir(media.moviesDir()).filePath(previous));
    return name;
}

Status MeasurementVideos::clear(int foot) {
    return attempt([&] {
        m_mes.edit();
        m_mes.setString(nameField(foot), QString());
        m_mes.setInteger(offsetField(foot), 0);
        m_mes.post();
        m_mes.flush();
    });
}

Status MeasurementVideos::setOffset(int foot, qint64 offsetMs) {
    return attempt([&] {
        m_mes.edit();
        m_mes.setInteger(offsetField(foot), int(std::clamp<qint64>(offsetMs, 0, 0x7FFFFFFF)));
        m_mes.post();
        m_mes.flush();
    });
}

AcquisitionVideos storeAcquisitionVideos(store::Table& mes, const QString& home,
                                         const std::function<std::optional<Compression>()>& askCompression,
                                         const std::function<void(qint64, qint64)>& progress) {
    AcquisitionVideos outcome;
    MeasurementVideos videos(mes, home);
    const struct {
        int foot;
        const char* film;
        const char* work;
    } feet[] = {{1, "_left.avi", "__left.avi"}, {2, "_right.avi", "__right.avi"}};
    for (const auto& f : feet) {
        const QString film = QDir(home).filePath(QLatin1String(f.film));
        // A foot with no recorded film is skipped without a failure message.
        if (!QFileInfo(film).isFile()) continue;
        video::VideoReader reader;
        if (!reader.open(film)) {
            outcome.failures.append(
                QCoreApplication::translate("pelta::videos", "La vidéo %1 ne peut pas être lue : %2")
                    .arg(film, reader.errorText()));
            continue;
        }
        // The offset comes from the film's "comment" tag; a negative result from firstImageOf
        // becomes 0.
        const qint64 offset = std::max<qint64>(0, video::firstImageOf(reader.tag(QStringLiteral("comment"))));
        // The reader is closed before store() reads the same file.
        reader.close();
        // With no asker, each film is stored as it is (reencode false, other fields at their
        // defaults).
        const std::optional<Compression> compression = askCompression ? askCompression() : Compression{false};
        if (!compression) continue; // the user chose not to keep this film
        const Result<QString> stored =
            videos.store(film, f.foot, *compression, offset, QLatin1String(f.work), progress);
        if (stored) {
            outcome.stored.append(stored.value());
        } else {
            outcome.failures.append(stored.message());
            // Only a failure under re-encoding sets compressionFailed, so a plain copy failure
            // does not make the caller ask for a codec again.
            if (compression->reencode) outcome.compressionFailed = true;
        }
    }
    return outcome;
}

} // namespace pelta::videos
