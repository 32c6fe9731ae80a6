#pragma once
#include <QByteArray>
#include <QString>

namespace pelta::engine::forceplate {

// A serial line as the force platform's protocol sees it: bytes out, bytes in, two queues.  Implementations
// decide on which thread the device is touched; callers may use a port from any one thread at a time.
class BytePort {
public:
    virtual ~BytePort() = default;
    // Opens the device `name` for reading and writing, exclusively, at `baud` with 8 data bits, no parity and
    // one stop bit.  False when the device does not exist, is busy or refuses the settings.
    virtual bool open(const QString& name, int baud) = 0;
    virtual void close() = 0;
    // False once closed, and after the device went away (an input/output error on the line).
    virtual bool isOpen() const = 0;
    // Sends all of `bytes`, waiting at most `timeoutMs` for them to leave.  False on failure.
    virtual bool write(const QByteArray& bytes, int timeoutMs) = 0;
    // Takes at most `maxBytes` received bytes.  When nothing is queued, waits up to `waitMs` (0: not at all)
    // for the first byte to arrive.  Empty when nothing came.
    virtual QByteArray read(qsizetype maxBytes, int waitMs) = 0;
    // Drops what is queued in both directions.
    virtual void clear() = 0;
};

} // namespace pelta::engine::forceplate
