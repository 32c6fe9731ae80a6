#pragma once
#include "byte_port.h"

#include <functional>
#include <memory>

class QSerialPort;
class QThread;
class QObject;

namespace pelta::engine::forceplate {

// The byte port on a real serial device (QSerialPort).  The QSerialPort lives on a thread of its own that
// this object owns: every call, from whichever thread it comes, runs there and the caller waits for it, so
// the device is never touched from two threads.  Destroying the object closes the device and ends the thread.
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

private:
    // Runs `work` on the owner thread and waits for it.
    void onOwner(const std::function<void()>& work) const;
    // After an error that means the device went away: closes it (owner thread only).
    void dropIfGone();

    std::unique_ptr<QThread> thread_;
    QObject* context_ = nullptr;  // lives on the owner thread
    QSerialPort* port_ = nullptr; // created, used and deleted on the owner thread
};

} // namespace pelta::engine::forceplate
