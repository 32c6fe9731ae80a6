/*
 * Reads the practice home's command files so that each command runs once: the exchange file is
 * parsed and then replaced by an empty file, while the couplage file stays in place and is
 * recognised by a mark of its size, modification time and SHA-1 of its bytes.
 */
#include "command_files.h"

#include <practice/files.h>

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace pelta::link {

namespace {

// A command file bigger than this is not a command file; only its first lines would count anyway.
constexpr qint64 kMaxCommandBytes = 4 * 1024 * 1024;

// False when opening or reading fails; a longer file yields only its first kMaxCommandBytes, the
// rest being ignored.
bool readAll(const QString& path, QByteArray* bytes) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return false;
    *bytes = f.read(kMaxCommandBytes);
    return f.error() == QFileDevice::NoError;
}

// Builds "size:mtime-ms:sha1-hex", so 120 bytes give "120:<ms>:<40 hex digits>"; a change of
// content or of modification time gives another mark.
QString markOf(const QString& path, const QByteArray& bytes) {
    const QFileInfo info(path);
    return QStringLiteral("%1:%2:%3")
        .arg(bytes.size())
        .arg(info.lastModified().toMSecsSinceEpoch())
        .arg(QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Sha1).toHex()));
}

} // namespace

QString fileMark(const QString& path) {
    QByteArray bytes;
    return readAll(path, &bytes) ? markOf(path, bytes) : QString();
}

TakenCommands takeCommands(const QString& home, const QString& lastCouplageMark) {
    TakenCommands out;
    const QString exchange = practice::findFileNoCase(home, QString::fromLatin1(kExchangeFile));
    // An existing exchange file takes precedence: the couplage file is not looked at in this call,
    // even when the exchange file yields no command.
    if (QFileInfo(exchange).isFile()) {
        out.file = exchange;
        QByteArray bytes;
        if (!readAll(exchange, &bytes)) {
            out.error = QCoreApplication::translate("pelta::link::CommandFiles",
                                                    "Lecture impossible du fichier de commandes %1")
                            .arg(exchange);
            return out;
        }
        const std::optional<QList<LinkCommand>> commands = parseExchangeText(decodeCommandText(bytes));
        if (!commands) return out; // fewer than 12 lines: left as it is
        // Opening for writing and committing with nothing written swaps in an empty file in one
        // step; commands are returned only once that succeeded.
        QSaveFile empty(exchange);
        if (!empty.open(QIODevice::WriteOnly) || !empty.commit()) {
            out.error = QCoreApplication::translate("pelta::link::CommandFiles",
                                                    "Le fichier de commandes %1 ne peut pas être vidé")
                            .arg(exchange);
            return out;
        }
        out.commands = *commands;
        return out;
    }
    const QString couplage = practice::findFileNoCase(home, QString::fromLatin1(kCouplageFile));
    if (!QFileInfo(couplage).isFile()) return out;
    out.file = couplage;
    QByteArray bytes;
    if (!readAll(couplage, &bytes)) {
        out.error = QCoreApplication::translate("pelta::link::CommandFiles",
                                                "Lecture impossible du fichier de commandes %1")
                        .arg(couplage);
        return out;
    }
    const QString mark = markOf(couplage, bytes);
    // An unchanged file returns no command and leaves couplageMark empty, so the caller keeps its
    // previous mark.
    if (mark == lastCouplageMark) return out;
    out.couplageMark = mark;
    out.commands = {parseCouplage(decodeCommandText(bytes))};
    return out;
}

} // namespace pelta::link
