#include "instance_channel.h"

#include <QCryptographicHash>
#include <QDir>
#include <QLocalServer>
#include <QLocalSocket>

namespace pelta {

InstanceChannel::InstanceChannel(QObject* parent)
    : QObject(parent) {}

InstanceChannel::~InstanceChannel() = default;

QString InstanceChannel::serverName(const QString& home) {
    const QByteArray hash =
        QCryptographicHash::hash(QDir::cleanPath(home).toUtf8(), QCryptographicHash::Sha1).toHex().left(16);
    return QStringLiteral("pelta99-") + QString::fromLatin1(hash);
}

InstanceChannel::Reach InstanceChannel::send(const QString& home, const QByteArray& command, int timeoutMs) {
    QLocalSocket socket;
    socket.connectToServer(serverName(home));
    if (!socket.waitForConnected(timeoutMs)) return Reach::NoInstance;
    socket.write(command + '\n');
    socket.flush();
    if (!socket.waitForReadyRead(timeoutMs)) return Reach::NoAnswer;
    return socket.readLine().trimmed() == "ok" ? Reach::Answered : Reach::NoAnswer;
}

bool InstanceChannel::sendToSibling(int message, qint64 wParam, qint64 lParam) {
    QLocalSocket socket;
    socket.connectToServer(QStringLiteral("TfmKinoraMain"));
    if (!socket.waitForConnected(100)) return false;
    socket.write(QStringLiteral("msg %1 %2 %3\n").arg(message).arg(wParam).arg(lParam).toLatin1());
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
    delete m_server;
    m_server = new QLocalServer(this);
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

void InstanceChannel::onConnection() {
    while (QLocalSocket* socket = m_server->nextPendingConnection()) {
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        connect(socket, &QLocalSocket::readyRead, this, [this, socket] {
            while (socket->canReadLine()) {
                const QList<QByteArray> words = socket->readLine().trimmed().split(' ');
                bool ok = true;
                if (words.value(0) == "raise") {
                    emit raiseRequested();
                } else if (words.value(0) == "msg" && words.size() == 4) {
                    bool a = false, b = false, c = false;
                    const int message = words[1].toInt(&a, 0);
                    const qint64 w = words[2].toLongLong(&b, 0), l = words[3].toLongLong(&c, 0);
                    ok = a && b && c;
                    if (ok) emit messageReceived(message, w, l);
                } else {
                    ok = false;
                }
                socket->write(ok ? "ok\n" : "error\n");
                socket->flush();
            }
        });
    }
}

} // namespace pelta
