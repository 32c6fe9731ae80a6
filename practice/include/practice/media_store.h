// The videos of a practice home: files kept in the folder "movies" of the home under the names "media" + N +
// extension, N taken from [Video] LastIndex of PELTA.INI and moved on after every file stored.
#pragma once

#include <QString>

namespace practice {

// Stores files under movies/ of one home. Never overwrites a file: a number whose file is already there is
// skipped and the next one tried. Never writes outside movies/: a name is only ever "media" + N + an
// extension of letters and digits. Used by one thread at a time; two programs storing at once each find the
// other's files taken and move on.
class MediaStore {
public:
    explicit MediaStore(const QString& home);

    // True when the home holds PELTA.INI (without it the numbers cannot be kept, and nothing is stored).
    bool hasSettings() const;

    // A file name from elsewhere that may be looked up in a folder: not empty, no folder part, no "..".
    static bool isPlainFileName(const QString& name);

    // Copies `sourcePath` into movies/ (made when missing) as "media" + N + its extension (the last four
    // characters of the name, the dot included) and returns that name, N being the first number from
    // LastIndex on whose file does not exist yet; LastIndex is then written as N + 1. Returns an empty name,
    // with `error` (may be null) naming the file, when there is no PELTA.INI, the source is missing or
    // unreadable, its extension is not a dot and three letters or digits, or the copy or the settings cannot
    // be written (a copy whose number could not be recorded is removed again).
    QString store(const QString& sourcePath, QString* error = nullptr);

    // As store(), taking the file away instead of copying it when it lies on the same file system (a copy
    // otherwise): for files that are thrown away afterwards, such as those extracted from an archive.
    QString storeByMoving(const QString& sourcePath, QString* error = nullptr);

    // The folder the files go to.
    QString moviesDir() const;

private:
    QString place(const QString& sourcePath, bool move, QString* error);

    QString m_home;
};

} // namespace practice
