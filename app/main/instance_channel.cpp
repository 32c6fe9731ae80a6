/*
 * Implements the line protocol of the local socket: one newline-ended command per line and one
 * reply line per command. The static helpers each open a short-lived client socket, write, and
 * wait within fixed timeouts. listen() creates the server for a home. Each readable connection has
 * its complete lines parsed by answer(), which handles "raise" itself and passes "msg" lines to
 * the handler the owner set.
 */
#include "instance_channel.h"

#include "link_channel.h"
#include "window_message.h"

#include <QLocalServer>
#include <QLocalSocket>
#include <QPointer>

namespace pelta {

InstanceChannel::InstanceChannel(QObject* parent)
    : QObject(parent) {}

InstanceChannel::~InstanceChannel() = default;

QString InstanceChannel::serverName(const QString& home) {
    return link::channelName(home);
}

InstanceChannel::Reach InstanceChannel::send(const QString& home, const QByteArray& command, int timeoutMs) {
    QLocalSocket socket;
    socket.connectToServer(serverName(home));
    // Failing to connect within the timeout is read as no instance listening for that home.
    if (!socket.waitForConnected(timeoutMs)) return Reach::NoInstance;
    socket.write(command + '\n');
    socket.flush();
    if (!socket.waitForReadyRead(timeoutMs)) return Reach::NoAnswer;
    // Only the exact reply "ok", whitespace trimmed, counts as answered; "busy" or an error line
    // also gives NoAnswer.
    return socket.readLine().trimmed() == "ok" ? Reach::Answered : Reach::NoAnswer;
}

bool InstanceChannel::sendToSibling(int message, qint64 wParam, qint64 lParam) {
    QLocalSocket socket;
    socket.connectToServer(QStringLiteral("TfmKinoraMain"));
    if (!socket.waitForConnected(100)) return false;
    socket.write(QStringLiteral("msg %1 %2 %3\n").arg(message).arg(wParam).arg(lParam).toLatin1());
    // Success only means the bytes left within 500 ms; no reply is read back.
    return socket.waitForBytesWritten(500);
}

bool InstanceChannel::raiseSibling() {
    QLocalSocket socket;
    socket.connectToServer(QStringLiteral("TfmKinoraMain"));
    if (!socket.waitForConnected(100)) return false;
    socket.write("raise\n");
    return socket.waitForBytesWritten(500);
}

bool InstanceChannel::listen(const QString& home) {
    // A second call drops the previous server before listening again.
    delete m_server;
    m_server = new QLocalServer(this);
    // UserAccessOption limits the socket to the user running the program.
    m_server->setSocketOptions(QLocalServer::UserAccessOption);
    const QString name = serverName(home);
    if (!m_server->listen(name)) {
        // Nobody answers on it (checked by the caller): the socket file of a dead instance.
        QLocalServer::removeServer(name);
        if (!m_server->listen(name)) return false;
    }
    connect(m_server, &QLocalServer::newConnection, this, &InstanceChannel::onConnection);
    return true;
}

QByteArray InstanceChannel::answer(const QByteArray& line) {
    const QList<QByteArray> words = line.trimmed().split(' ');
    if (words.value(0) == "raise" && words.size() == 1) {
        emit raiseRequested();
        return "ok";
    }
    // "msg" needs a message number and two or three parameters, so 4 or 5 words in all.
    if (words.value(0) != "msg" || words.size() < 4 || words.size() > 5) return "error unknown request";
    bool ok = false;
    // Base 0 lets a 0x prefix read as hexadecimal and a leading 0 as octal, besides plain decimal.
    const int message = words[1].toInt(&ok, 0);
    if (!ok) return "error unreadable number";
    QList<qint64> parameters;
    for (qsizetype i = 2; i < words.size(); ++i) {
        parameters.append(words[i].toLongLong(&ok, 0));
        if (!ok) return "error unreadable number";
    }
    // Only 0x7F17 has an unpacked form.
    if (parameters.size() == 3 && message != kMsgSelectRecords) return "error unknown request";
    return m_handler ? m_handler(message, parameters) : QByteArray("busy");
}

void InstanceChannel::onConnection() {
    while (QLocalSocket* socket = m_server->nextPendingConnection()) {
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        connect(socket, &QLocalSocket::readyRead, this, [this, socket] {
            // A command file may ask the user a question: the socket can go while that box is open.
            QPointer<QLocalSocket> alive(socket);
            while (alive && alive->canReadLine()) {
                const QByteArray reply = answer(alive->readLine(4096));
                if (!alive) return;
                alive->write(reply + '\n');
                alive->flush();
            }
            // A line without end that keeps growing is not one of ours.
            if (alive && alive->bytesAvailable() > 65536) {
                alive->write("error line too long\n");
                alive->disconnectFromServer();
            }
        });
    }
}

} // namespace pelta
