// The files of the letter page: letter models (".ltr"), produced letters (".txt") and the stock phrases of
// "courrier.ini". Every write goes to a temporary file renamed over the target once complete, so a failed
// write leaves the previous file as it was. No widgets.
#pragma once

#include "result.h"

#include <QStringList>

namespace pelta::letters {

// The largest model read (a letter is a few kilobytes; anything much larger is not a letter).
inline constexpr qint64 kMaxModelBytes = 1024 * 1024;
// The most stock phrases read from "courrier.ini", whatever its count says.
inline constexpr int kMaxPhrases = 1000;

// Reads a letter model: UTF-8, or the Windows-1252 of older models when the bytes are not valid UTF-8;
// line ends become "\n". A missing or unreadable file, a binary file (NUL or other control bytes) or one
// over kMaxModelBytes fails with a message naming it.
Result<QString> readModel(const QString& path);
// Writes `text` as UTF-8 (models and produced letters alike).
Status writeText(const QString& path, const QString& text);

// The user's documents folder (XDG), where produced letters and mailing lists are offered; the home
// folder when the desktop names none.
QString documentsFolder();

// Decodes Windows-1252 (Latin-1 with the printable characters of 0x80-0x9F).
QString fromWindows1252(const QByteArray& bytes);

// The stock phrases of the "[Perso]" section: `nbPhrases`, then keys "0", "1", … A count that is not a
// number or is negative gives none, one above kMaxPhrases is cut there, missing or empty keys are skipped.
struct PhraseFile {
    bool exists = false;
    QStringList phrases;
};
Result<PhraseFile> readPhrases(const QString& path);
// Writes the phrases into the file, only when it exists (`written` tells whether it did); other sections
// and keys are kept, keys left over from a longer list are emptied.
Status writePhrases(const QString& path, const QStringList& phrases, bool* written = nullptr);

} // namespace pelta::letters
