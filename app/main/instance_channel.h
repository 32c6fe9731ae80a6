// One running program per practice home: the first instance listens on a local socket named after the
// program and the home; a second start asks it to come forward and ends. Other programs reach the main
// window through the same socket (the lines of link_channel.h).
#pragma once

#include <QList>
#include <QObject>
#include <QString>
#include <functional>

class QLocalServer;

namespace pelta {

class InstanceChannel : public QObject {
    Q_OBJECT
public:
    explicit InstanceChannel(QObject* parent = nullptr);
    ~InstanceChannel() override;

    static QString serverName(const QString& home);
    enum class Reach { NoInstance, Answered, NoAnswer };
    // Sends one command line ("raise", "msg 32531 12 0") to the instance of `home` and waits for its answer.
    static Reach send(const QString& home, const QByteArray& command, int timeoutMs = 3000);
    // Sends a message to the sibling gait program when it runs (it listens as "TfmKinoraMain"); false when
    // it does not.
    static bool sendToSibling(int message, qint64 wParam, qint64 lParam);
    // Asks the sibling gait program to come forward; false when it does not run.
    static bool raiseSibling();

    // Answers the window messages of other programs: the parameters as sent (wParam and lParam, or the three
    // keys of the unpacked 0x7F17), the answer line returned ("ok", "busy", "error <reason>"). Until a
    // handler is set (the program is still starting) every message is answered "busy".
    using MessageHandler = std::function<QByteArray(int message, const QList<qint64>& parameters)>;
    void setMessageHandler(MessageHandler handler) { m_handler = std::move(handler); }

    // Starts listening for `home`; a stale socket of a dead instance is removed. False when it cannot.
    bool listen(const QString& home);

signals:
    void raiseRequested();

private:
    void onConnection();
    QByteArray answer(const QByteArray& line);
    QLocalServer* m_server = nullptr;
    MessageHandler m_handler;
};

} // namespace pelta
