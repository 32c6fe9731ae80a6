/*
 * Reads and writes the files of the letter page and builds their failure messages. readModel
 * rejects oversized or binary files before decoding, tries UTF-8, falls back to Windows-1252 for
 * the whole file, then normalises line ends. writeText goes through QSaveFile, so the target is
 * replaced only after a complete write. readPhrases and writePhrases use IniFile on the "Perso"
 * section, and the writer loads the whole file first so that saving keeps what it does not touch.
 */
#include "letter_files.h"

#include "practice/ini_file.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStandardPaths>
#include <QStringDecoder>

namespace pelta::letters {
namespace {

// Uses the same context as the QT_TRANSLATE_NOOP marks below, so the messages they mark are found
// in the translations.
QString tr(const char* text) {
    return QCoreApplication::translate("pelta::letters::Files", text);
}

Failure fileFailure(const char* message, const QString& path, const QString& reason = {}) {
    // The path is shown with the platform's separators, and the system's reason, when given,
    // follows in parentheses.
    QString text = tr(message).arg(QDir::toNativeSeparators(path));
    if (!reason.isEmpty()) text += QStringLiteral(" (%1)").arg(reason);
    return {text, 0, path};
}

// Control bytes other than tab, line ends and form feed: a text file has none.
bool looksBinary(const QByteArray& bytes) {
    for (const char c : bytes) {
        const auto b = static_cast<unsigned char>(c);
        if (b < 0x20 && b != '\t' && b != '\n' && b != '\r' && b != '\f') return true;
    }
    return false;
}

constexpr const char* kSection = "Perso";

} // namespace

QString documentsFolder() {
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    return folder.isEmpty() ? QDir::homePath() : folder;
}

QString fromWindows1252(const QByteArray& bytes) {
    // 0x80-0x9F; U+FFFD for the five bytes the code page leaves undefined.
    static const char16_t high[32] = {0x20AC, 0xFFFD, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                      0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0xFFFD, 0x017D, 0xFFFD,
                                      0xFFFD, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                      0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0xFFFD, 0x017E, 0x0178};
    QString out;
    out.reserve(bytes.size());
    for (const char c : bytes) {
        const auto b = static_cast<unsigned char>(c);
        // Bytes 0x80 to 0x9F go through the table at index b - 0x80; every other byte becomes the
        // code point of the same value.
        out += (b >= 0x80 && b < 0xA0) ? QChar(high[b - 0x80]) : QChar(b);
    }
    return out;
}

Result<QString> readModel(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return fileFailure(QT_TRANSLATE_NOOP("pelta::letters::Files", "Impossible de lire le fichier %1"),
                           path, f.errorString());
    if (f.size() > kMaxModelBytes)
        return fileFailure(
            QT_TRANSLATE_NOOP("pelta::letters::Files",
                              "Le fichier %1 n'est pas un modèle de lettre : il est trop grand."),
            path);
    QByteArray bytes = f.read(kMaxModelBytes + 1);
    if (f.error() != QFileDevice::NoError)
        return fileFailure(QT_TRANSLATE_NOOP("pelta::letters::Files", "Impossible de lire le fichier %1"),
                           path, f.errorString());
    if (looksBinary(bytes))
        return fileFailure(
            QT_TRANSLATE_NOOP("pelta::letters::Files",
                              "Le fichier %1 n'est pas un modèle de lettre : il ne contient pas "
                              "de texte."),
            path);
    if (bytes.startsWith("\xEF\xBB\xBF")) bytes.remove(0, 3);
    // Stateless decoding of the whole buffer sets hasError() on any invalid sequence. In that case
    // the entire file is reread as Windows-1252 rather than mixing the two encodings.
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = utf8.decode(bytes);
    if (utf8.hasError()) text = fromWindows1252(bytes);
    // Pairs are replaced before lone carriage returns; the other order would turn each CRLF into
    // two line breaks.
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return text;
}

Status writeText(const QString& path, const QString& text) {
    QSaveFile f(path);
    if (!f.open(QIODevice::WriteOnly))
        return fileFailure(QT_TRANSLATE_NOOP("pelta::letters::Files", "Impossible d'écrire le fichier %1"),
                           path, f.errorString());
    const QByteArray bytes = text.toUtf8();
    // A short write or a failed commit returns without the temporary file replacing the target, so
    // the target keeps its previous content.
    if (f.write(bytes) != bytes.size() || !f.commit())
        return fileFailure(QT_TRANSLATE_NOOP("pelta::letters::Files", "Impossible d'écrire le fichier %1"),
                           path, f.errorString());
    return {};
}

Result<PhraseFile> readPhrases(const QString& path) {
    practice::IniFile ini;
    QString error;
    if (!ini.load(path, &error)) return Failure{error, 0, path};
    PhraseFile out;
    out.exists = ini.exists();
    // A count at or below zero leaves the loop empty; one above kMaxPhrases is capped there.
    const int count = qMin(ini.integer(QLatin1String(kSection), QStringLiteral("nbPhrases"), 0), kMaxPhrases);
    for (int i = 0; i < count; ++i) {
        const QString phrase = ini.text(QLatin1String(kSection), QString::number(i));
        if (!phrase.isEmpty()) out.phrases << phrase;
    }
    return out;
}

Status writePhrases(const QString& path, const QStringList& phrases, bool* written) {
    if (written) *written = false;
    practice::IniFile ini;
    QString error;
    if (!ini.load(path, &error)) return Failure{error, 0, path};
    // A missing file is not created: the call succeeds with `written` still false.
    if (!ini.exists()) return {};
    const QString section = QLatin1String(kSection);
    const int before = qBound(0, ini.integer(section, QStringLiteral("nbPhrases"), 0), kMaxPhrases);
    ini.setInteger(section, QStringLiteral("nbPhrases"), int(phrases.size()));
    for (int i = 0; i < phrases.size(); ++i)
        ini.setText(section, QString::number(i), phrases[i]);
    // Example: a file holding 5 phrases, saved with 3, has keys 3 and 4 emptied where present, so
    // a later read skips them.
    for (int i = int(phrases.size()); i < before; ++i)
        if (ini.has(section, QString::number(i))) ini.setText(section, QString::number(i), QString());
    if (!ini.save(&error)) return Failure{error, 0, path};
    if (written) *written = true;
    return {};
}

} // namespace pelta::letters
