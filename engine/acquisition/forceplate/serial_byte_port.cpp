#include "serial_byte_port.h"

#include <QSerialPort>
#include <QThread>

#include <poll.h>

namespace pelta::engine::forceplate {

namespace {

// The port's own thread: it serves the port's calls.
class PortThread final : public QThread {
public:
    explicit PortThread(SerialBytePort& port)
        : port_(port) {}

protected:
    void run() override { port_.serveCalls(); }

private:
    SerialBytePort& port_;
};

} // namespace

SerialBytePort::SerialBytePort()
    : thread_(std::make_unique<PortThread>(*this)) {
    thread_->setObjectName(QStringLiteral("forceplate serial"));
    thread_->start();
    // The thread has made what it needs to run before the first call is queued.
    std::unique_lock lock(callsMutex_);
    callsChanged_.wait(lock, [this] { return serving_; });
}

SerialBytePort::~SerialBytePort() {
    onOwner([this] {
        delete port_;
        port_ = nullptr;
    });
    // The thread says it is done with this object before it ends (its end is seen through Qt's own wait).
    {
        std::unique_lock lock(callsMutex_);
        quit_ = true;
        callsChanged_.notify_all();
        callsChanged_.wait(lock, [this] { return !serving_; });
    }
    thread_->wait();
}

void SerialBytePort::serveCalls() {
    std::unique_lock lock(callsMutex_);
    serving_ = true;
    callsChanged_.notify_all();
    for (;;) {
        callsChanged_.wait(lock, [this] { return quit_ || !calls_.empty(); });
        if (calls_.empty()) { // quit, with nothing left to do
            serving_ = false;
            callsChanged_.notify_all();
            return;
        }
        Call* call = calls_.front();
        calls_.pop_front();
        lock.unlock();
        (*call->work)();
        lock.lock();
        call->done = true;
        callsChanged_.notify_all();
    }
}

void SerialBytePort::onOwner(const std::function<void()>& work) const {
    if (QThread::currentThread() == thread_.get() || !thread_->isRunning()) {
        work();
        return;
    }
    Call call{&work};
    std::unique_lock lock(callsMutex_);
    calls_.push_back(&call);
    callsChanged_.notify_all();
    callsChanged_.wait(lock, [&] { return call.done; });
}

void SerialBytePort::dropIfGone() {
    if (!port_) return;
    const auto e = port_->error();
    if (e == QSerialPort::ResourceError || e == QSerialPort::PermissionError ||
        e == QSerialPort::DeviceNotFoundError) {
        port_->close();
    }
}

bool SerialBytePort::open(const QString& name, int baud) {
    bool ok = false;
    onOwner([&] {
        if (!port_) port_ = new QSerialPort;
        if (port_->isOpen()) port_->close();
        port_->clearError();
        port_->setPortName(name);
        if (!port_->open(QIODevice::ReadWrite)) return;
        ok = port_->setBaudRate(baud) && port_->setDataBits(QSerialPort::Data8) &&
             port_->setParity(QSerialPort::NoParity) && port_->setStopBits(QSerialPort::OneStop) &&
             port_->setFlowControl(QSerialPort::NoFlowControl);
        if (ok) {
            port_->setReadBufferSize(0);
        } else {
            port_->close();
        }
    });
    return ok;
}

void SerialBytePort::close() {
    // The port object goes with the line: nothing of the device outlives a close (the next open makes a new
    // one).
    onOwner([&] {
        delete port_;
        port_ = nullptr;
    });
}

bool SerialBytePort::isOpen() const {
    bool open = false;
    onOwner([&] { open = port_ && port_->isOpen(); });
    return open;
}

bool SerialBytePort::write(const QByteArray& bytes, int timeoutMs) {
    bool ok = false;
    onOwner([&] {
        if (!port_ || !port_->isOpen()) return;
        ok = port_->write(bytes) == bytes.size();
        while (ok && port_->bytesToWrite() > 0)
            ok = port_->waitForBytesWritten(timeoutMs);
        if (!ok) dropIfGone();
    });
    return ok;
}

QByteArray SerialBytePort::read(qsizetype maxBytes, int waitMs) {
    QByteArray bytes;
    onOwner([&] {
        if (!port_ || !port_->isOpen()) return;
        // Takes in what the system holds already, then waits for the first byte when asked to.
        port_->waitForReadyRead(0);
        if (port_->bytesAvailable() == 0 && waitMs > 0) port_->waitForReadyRead(waitMs);
        bytes = port_->read(maxBytes);
        dropIfGone();
        if (bytes.isEmpty() && port_->isOpen()) {
            // Nothing came: a line that hung up (the device went away) reads nothing for ever.
            pollfd p{static_cast<int>(port_->handle()), POLLIN, 0};
            if (::poll(&p, 1, 0) > 0 && (p.revents & (POLLHUP | POLLERR | POLLNVAL))) port_->close();
        }
    });
    return bytes;
}

void SerialBytePort::clear() {
    onOwner([&] {
        if (!port_ || !port_->isOpen()) return;
        port_->waitForReadyRead(0);
        port_->clear(QSerialPort::AllDirections);
        port_->readAll();
    });
}

} // namespace pelta::engine::forceplate
