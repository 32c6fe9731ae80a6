/*
 * Copies or moves a video into the practice's movies folder under a new numbered name, media<n>
 * plus the source's four-character extension, and returns that name. The next number comes from
 * the Video/LastIndex key of the main settings file. That key is read before the search and
 * rewritten with the number after the one used, once the file is in place. store and storeByMoving
 * both go through place, which reports each failure through the optional error string and returns
 * an empty string. The settings file and the movies folder are found by name under the home
 * folder, ignoring case.
 */
#include "practice/media_store.h"

#include "practice/files.h"
#include "practice/ini_file.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <limits>

namespace practice {
namespace {

// Beyond this many taken numbers in a row the folder is not ours to fill.
constexpr int kMaxTakenInARow = 100000;

// Accepts only a dot followed by exactly three ASCII letters or digits. ".mp4" passes, while
// "mpeg" (the last four characters of "clip.mpeg") fails for lacking the dot, and ".é12" fails as
// non-ASCII.
bool validExtension(const QString& ext) {
    if (ext.size() != 4 || ext[0] != QLatin1Char('.')) return false;
    for (int i = 1; i < 4; ++i)
        if (!ext[i].isLetterOrNumber() || ext[i].unicode() > 127) return false;
    return true;
}

} // namespace

MediaStore::MediaStore(const QString& home)
    : m_home(home) {}

// True only when the case-insensitive lookup finds a regular file; a folder with that name does
// not count.
bool MediaStore::hasSettings() const {
    return QFileInfo(findFileNoCase(m_home, QLatin1String(kMainSettingsFile))).isFile();
}

// Rejects blank or whitespace-only names and any name with a slash, a backslash, "..", a colon, or
// the name "." itself. "a.mp4" passes; "x/../y" and "C:clip" fail.
bool MediaStore::isPlainFileName(const QString& name) {
    return !name.trimmed().isEmpty() && !name.contains(QLatin1Char('/')) &&
           !name.contains(QLatin1Char('\\')) && !name.contains(QLatin1String("..")) &&
           !name.contains(QLatin1Char(':')) && name != QLatin1String(".");
}

QString MediaStore::moviesDir() const {
    return findFileNoCase(m_home, QStringLiteral("movies"));
}

QString MediaStore::store(const QString& sourcePath, QString* error) {
    return place(sourcePath, false, error);
}

QString MediaStore::storeByMoving(const QString& sourcePath, QString* error) {
    return place(sourcePath, true, error);
}

// The checks run in order: settings present, source readable, extension valid, folder made,
// settings loaded. The first one that fails ends the call with its message before any video is
// written.
QString MediaStore::place(const QString& sourcePath, bool move, QString* error) {
    auto fail = [&](const QString& message) {
        if (error) *error = message;
        return QString();
    };
    if (!hasSettings())
        return fail(QCoreApplication::translate("practice::MediaStore",
                                                "%1 is missing from %2: the video is not stored")
                        .arg(QLatin1String(kMainSettingsFile), m_home));
    const QFileInfo source(sourcePath);
    if (!source.isFile() || !source.isReadable())
        return fail(QCoreApplication::translate("practice::MediaStore", "The video %1 cannot be read")
                        .arg(sourcePath));
    // The extension is the last four characters of the file name, dot included, so "clip.mov"
    // gives ".mov".
    const QString ext = source.fileName().right(4);
    if (!validExtension(ext))
        return fail(QCoreApplication::translate("practice::MediaStore",
                                                "The video %1 has no extension of three letters or digits")
                        .arg(sourcePath));

    const QString folder = moviesDir();
    if (!QDir().mkpath(folder))
        return fail(
            QCoreApplication::translate("practice::MediaStore", "The folder %1 cannot be made").arg(folder));

    IniFile ini;
    QString iniError;
    if (!ini.load(findFileNoCase(m_home, QLatin1String(kMainSettingsFile)), &iniError)) return fail(iniError);
    // A missing key gives 1, and zero or negative values are raised to 1, so numbering starts at
    // media1.
    qint64 n = ini.integer(QStringLiteral("Video"), QStringLiteral("LastIndex"), 1);
    if (n < 1) n = 1;

    const QDir dir(folder);
    // At most kMaxTakenInARow numbers are tried, and n stays below the int limit so that n + 1
    // fits the int written back. Example: with LastIndex 5 and media5.mp4 and media6.mp4 present,
    // the video becomes media7.mp4 and LastIndex becomes 8.
    for (int tries = 0; tries < kMaxTakenInARow && n < std::numeric_limits<int>::max(); ++tries, ++n) {
        const QString name = QStringLiteral("media%1%2").arg(n).arg(ext);
        const QString target = dir.filePath(name);
        if (QFileInfo::exists(target)) continue;
        // QFile::rename and QFile::copy never replace an existing file; a file made meanwhile by another
        // program fails them, and the next number is tried. A rename across file systems fails too: the file
        // is copied then.
        bool placed = move && QFile::rename(source.absoluteFilePath(), target);
        if (!placed && !QFileInfo::exists(target)) placed = QFile::copy(source.absoluteFilePath(), target);
        if (!placed) {
            // A target that exists now means another program took this number, so the loop moves
            // on. Otherwise the failure is the copy's own and ends the call.
            if (QFileInfo::exists(target)) continue;
            return fail(
                QCoreApplication::translate("practice::MediaStore", "The video %1 cannot be copied to %2")
                    .arg(sourcePath, target));
        }
        // The stored index is the number after the one just used, so the next call starts its
        // search there.
        ini.setInteger(QStringLiteral("Video"), QStringLiteral("LastIndex"), int(n + 1));
        if (!ini.save(&iniError)) {
            // The placed file is removed when the new index cannot be saved, so the folder and the
            // settings stay in step.
            QFile::remove(target);
            return fail(iniError);
        }
        return name;
    }
    // Reached when every tried number was taken or n reached the int limit.
    return fail(
        QCoreApplication::translate("practice::MediaStore", "No free number for a video in %1").arg(folder));
}

} // namespace practice
