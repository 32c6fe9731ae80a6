#pragma once
#include "byte_port.h"

#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>

class QSerialPort;
class QThread;

namespace pelta::engine::forceplate {

// The byte port on a real serial device (QSerialPort).  The QSerialPort lives on a thread of its own that
// this object owns: every call, from whichever thread it comes, runs there and the caller waits for it, so
// the device is never touched from two threads.  Destroying the object closes the device and ends the thread.
// The thread serves a queue of calls under a standard mutex (it runs no event loop: the port is used through
// its blocking calls only), so every hand-over between a caller and the port's thread is one that a thread
// checker sees, and calls are served whether or not the host's application object still exists.
class SerialBytePort final : public BytePort {
public:
    SerialBytePort();
    ~SerialBytePort() override;
    SerialBytePort(const SerialBytePort&) = delete;
    SerialBytePort& operator=(const SerialBytePort&) = delete;

    bool open(const QString& name, int baud) override;
    void close() override;
    bool isOpen() const override;
    bool write(const QByteArray& bytes, int timeoutMs) override;
    QByteArray read(qsizetype maxBytes, int waitMs) override;
    void clear() override;

    // The owner thread's loop: runs the queued calls until the object is destroyed.
    void serveCalls();

private:
    // A call waiting for the owner thread.
    struct Call {
        const std::function<void()>* work;
        bool done = false;
    };

    // Runs `work` on the owner thread and waits for it.
    void onOwner(const std::function<void()>& work) const;
    // After an error that means the device went away: closes it (owner thread only).
    void dropIfGone();

    std::unique_ptr<QThread> thread_;
    QSerialPort* port_ = nullptr; // created, used and deleted on the owner thread
    mutable std::mutex callsMutex_;
    mutable std::condition_variable callsChanged_;
    mutable std::deque<Call*> calls_; // guarded by callsMutex_, as are the two flags
    bool serving_ = false;
    bool quit_ = false;
};

} // namespace pelta::engine::forceplate
