/*
 * Client side of the local socket: the name comes from a hash of the home's path, and request()
 * sends one trimmed line and reads one answer line.
 */
#include "link_channel.h"

#include <QCryptographicHash>
#include <QDir>
#include <QLocalSocket>

namespace pelta::link {

QString channelName(const QString& home) {
    // The same home named relatively or absolutely is one home.
    const QByteArray hash = QCryptographicHash::hash(QDir::cleanPath(QDir(home).absolutePath()).toUtf8(),
                                                     QCryptographicHash::Sha1)
                                .toHex()
                                .left(16);
    return QStringLiteral("pelta99-") + QString::fromLatin1(hash);
}

Reply request(const QString& home, const QByteArray& line, int timeoutMs, int answerMs) {
    Reply reply;
    QLocalSocket socket;
    socket.connectToServer(channelName(home));
    if (!socket.waitForConnected(timeoutMs)) return reply;
    // From here a failure reports NoAnswer, telling a program that accepted the connection apart
    // from no program at all.
    reply.kind = Reply::NoAnswer;
    socket.write(line.trimmed() + '\n');
    if (!socket.waitForBytesWritten(timeoutMs)) return reply;
    // answerMs bounds each wait, not the total, so an answer arriving in pieces can take longer.
    while (!socket.canReadLine())
        if (!socket.waitForReadyRead(answerMs)) return reply;
    reply.kind = Reply::Answered;
    reply.line = socket.readLine().trimmed();
    return reply;
}

} // namespace pelta::link
