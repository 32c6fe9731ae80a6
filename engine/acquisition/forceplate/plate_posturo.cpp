/*
 * Drives a force platform over a serial BytePort using short text commands, each sent with a
 * carriage return. exchange() collects each reply into reply_ under time-outs and records status_.
 * initForcePlate() runs the needed order: open in blocking mode, reset, pause, clear the queues,
 * identify (which may fix the record length), get the calibration from the device memory or the
 * ini file, then tare. The coefficients and offsets in calibration_ feed readSample() and
 * parseStream(). A run goes startStream(), then repeated readChunk() into store_, then
 * parseStream(), and halt() stops it.
 */
#include "plate_posturo.h"

#include <log/engine_log.h>
#include <settings/ini_file.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QThread>

#include <cmath>

namespace pelta::engine::forceplate {

namespace {

const QString kSection = QStringLiteral("PlatePosturo");

QString calibrationKey(size_t cell) {
    return QStringLiteral("CCalibration%1").arg(cell);
}

// Only the low four bits count: 11 gives 'B', and 16 gives '0'.
char hexDigit(int value) {
    return "0123456789ABCDEF"[value & 0xF];
}

} // namespace

PosturoSettings PosturoSettings::fromIni(const QString& iniPath) {
    IniFile ini;
    ini.load(iniPath);
    PosturoSettings s;
    s.iniPath = iniPath;
    s.portComm = ini.integer(kSection, QStringLiteral("PortComm"), 0);
    s.portName = ini.text(kSection, QStringLiteral("PortName")).trimmed();
    // When the keys are absent, the defaults are port 0, an empty name and reading the
    // coefficients from the device.
    s.readCoefficients = ini.boolean(kSection, QStringLiteral("Lecture Coeff"), true);
    return s;
}

QString PosturoSettings::deviceName() const {
    if (!portName.isEmpty()) return portName;
    // A set PortName wins. Otherwise PortComm counts from one: PortComm 1 gives /dev/ttyS0, and 3
    // gives /dev/ttyS2.
    return QStringLiteral("/dev/ttyS%1").arg(portComm - 1);
}

TPlatePosturo::TPlatePosturo(std::unique_ptr<BytePort> port)
    : port_(std::move(port)) {}

TPlatePosturo::~TPlatePosturo() {
    close();
    freeStream();
}

void TPlatePosturo::setSettings(const PosturoSettings& settings) {
    // A change that keeps the same device name keeps the port open. A new name closes the port, so
    // the next open() uses the new device.
    if (open_ && settings.deviceName() != settings_.deviceName()) close();
    settings_ = settings;
}

bool TPlatePosturo::open() {
    // The open_ flag alone is not enough: a port that went away is opened again.
    if (open_ && port_->isOpen()) return true;
    open_ = port_->open(settings_.deviceName(), kBaudRate);
    return open_;
}

bool TPlatePosturo::close() {
    port_->close();
    open_ = false;
    return true;
}

bool TPlatePosturo::configure(bool blocking) {
    // Only the mode is kept here. It picks the wait for the first byte in exchange() and the read
    // wait in readChunk().
    blocking_ = blocking;
    return open_;
}

bool TPlatePosturo::purge() {
    port_->clear();
    return true;
}

int TPlatePosturo::exchange(const QByteArray& command, int expectedLength) {
    // Both are reset on every call, so after an exchange they describe that command alone.
    status_ = kPosturoOk;
    reply_.clear();
    if (!open_ || !port_->isOpen()) {
        open_ = false;
        return status_ = kPosturoNotOpen;
    }
    if (!port_->write(command + '\r', kWriteTotalMs)) {
        // open_ stays true only if the port still reports open, so a vanished device reads as not
        // open in later calls.
        open_ = port_->isOpen();
        return status_ = kPosturoNotOpen;
    }
    if (settleMs_ > 0) QThread::msleep(static_cast<unsigned long>(settleMs_));
    // Collect until the expected length is there (then take what is queued already), or no byte came for the
    // reply time-out; the first byte may take the read time-out in blocking mode.  A reply that grows past
    // 254 bytes is marked and ends the collection, so that a device that never stops cannot hold the caller.
    QElapsedTimer clock;
    clock.start();
    bool any = false;
    qint64 lastByte = 0;
    // An expected length of zero or less skips collection: the reply stays empty and the status
    // ends as kPosturoNoReply.
    while (expectedLength > 0) {
        const bool complete = reply_.size() >= expectedLength;
        // Example, non-blocking: before any byte the limit is replyTimeoutMs_. After a byte at 120
        // ms it becomes 120 + replyTimeoutMs_, so each new byte extends the wait.
        const qint64 limit = any ? lastByte + replyTimeoutMs_ : (blocking_ ? kReadTotalMs : replyTimeoutMs_);
        const qint64 now = clock.elapsed();
        if (!complete && now >= limit) break;
        // This overall cap ends the loop even while bytes keep coming.
        if (now >= kReadTotalMs + replyTimeoutMs_) break;
        // Once enough bytes are in, reads do not wait: only bytes already queued are taken, and
        // the first empty read ends the loop.
        const QByteArray chunk = port_->read(kChunk, complete ? 0 : static_cast<int>(limit - now));
        if (chunk.isEmpty()) {
            if (!port_->isOpen()) {
                open_ = false;
                status_ = kPosturoNotOpen;
                break;
            }
            if (complete) break;
            continue;
        }
        any = true;
        lastByte = clock.elapsed();
        // The chunk that would pass kMaxReply is not appended, so reply_ keeps only what came
        // before it.
        if (reply_.size() + chunk.size() > kMaxReply) {
            status_ = kPosturoTooLong;
            break;
        }
        reply_ += chunk;
    }
    // A reply shorter than expectedLength still counts as kPosturoOk, so callers check its length
    // themselves.
    if (reply_.isEmpty() && status_ == kPosturoOk) status_ = kPosturoNoReply;
    return status_;
}

int TPlatePosturo::reset() {
    if (!open_) return kPosturoNotOpen;
    const int s = exchange("RE", 2 * recordLength_);
    if (s != kPosturoOk) return s;
    // Both words must appear somewhere in the reply, in either order.
    return reply_.contains("BUSY") && reply_.contains("OK") ? kPosturoOk : kPosturoNotUnderstood;
}

int TPlatePosturo::identify() {
    if (!open_) return kPosturoNotOpen;
    const int s = exchange("ST", 35);
    if (s != kPosturoOk) return s;
    // left() and mid() return shorter text on a short reply. Only the status field's length is
    // checked.
    model_ = QString::fromLatin1(reply_.left(4));
    serial_ = QString::fromLatin1(reply_.mid(13, 11));
    uint32_t v = 0;
    if (reply_.size() < 31 || !parseHexUnsigned(QByteArrayView(reply_).sliced(28, 3), v))
        return kPosturoNotUnderstood;
    statusValue_ = v;
    // A nonzero status sets 13-byte records; a zero status leaves the record length as it was.
    if (v != 0) recordLength_ = 13;
    return kPosturoOk;
}

int TPlatePosturo::readCalibration() {
    if (!enabled_) return kPosturoNotEnabled;
    if (!open_) return kPosturoNotOpen;
    QByteArray memory;
    // Twelve one-byte reads, addressed LE000 to LE00B, leave memory holding 24 hex characters.
    for (int i = 0; i < 12; ++i) {
        // The byte follows a line of the record's length: wait for its two characters too.
        const int s = exchange(QByteArray("LE00") + hexDigit(i), recordLength_ > 0 ? recordLength_ + 2 : 0);
        if (s != kPosturoOk) return s;
        uint32_t byte = 0;
        if (!reply_.startsWith("OK") || reply_.size() < 15 ||
            !parseHexUnsigned(QByteArrayView(reply_).sliced(13, 2), byte))
            return kPosturoNotUnderstood;
        memory += reply_.mid(13, 2);
        // Events are processed only on the application's main thread, between the twelve
        // exchanges; from another thread they are skipped.
        if (QCoreApplication::instance() &&
            QThread::currentThread() == QCoreApplication::instance()->thread())
            QCoreApplication::processEvents();
    }
    // Characters 0-5, 6-11 and 12-17 hold three six-digit hex values, each pair already checked.
    // For example, 0001F4 (500) gives 500 × 0.002 = 1.0.
    for (size_t k = 0; k < 3; ++k) {
        uint32_t value = 0;
        parseHexUnsigned(QByteArrayView(memory).sliced(static_cast<qsizetype>(6 * k), 6), value);
        calibration_.coefficients[k] = static_cast<float>(value * 0.002);
    }
    calibrationDate_ =
        QString::fromLatin1(memory.mid(18, 2) + '/' + memory.mid(20, 2) + '/' + memory.mid(22, 2));
    // The save result is ignored, so a failed save still returns kPosturoOk.
    saveCalibration();
    return kPosturoOk;
}

int TPlatePosturo::loadCalibration() {
    IniFile ini;
    ini.load(settings_.iniPath);
    for (size_t k = 0; k < 3; ++k)
        calibration_.coefficients[k] =
            static_cast<float>(ini.integer(kSection, calibrationKey(k), 1000) * 0.001);
    return kPosturoOk;
}

int TPlatePosturo::saveCalibration() {
    IniFile ini;
    // The file is loaded first, so its other keys survive the save.
    ini.load(settings_.iniPath);
    for (size_t k = 0; k < 3; ++k)
        ini.setInteger(kSection, calibrationKey(k),
                       static_cast<int>(std::lround(double(calibration_.coefficients[k]) * 1000.0)));
    QString error;
    if (!ini.save(&error)) {
        // The platform keeps working with the coefficients it gave; only the copy on disk is missing.
        logLine(QStringLiteral("Force platform calibration not saved: ") + error);
        return 0;
    }
    return kPosturoOk;
}

int TPlatePosturo::tare() {
    if (!enabled_) return kPosturoNotEnabled;
    if (!open_) return kPosturoNotOpen;
    // Zeroed offsets make readSample() return raw values, which then become the new offsets.
    calibration_.offsets = {0, 0, 0};
    std::array<int32_t, 3> values{};
    const int s = readSample(values);
    if (s != kPosturoOk) return s;
    calibration_.offsets = values;
    // The offsets are kept even when kPosturoLoaded is returned. Only values above the limit
    // count; negative ones never do.
    for (int32_t v : values)
        if (v > kTareLimit) return kPosturoLoaded;
    return kPosturoOk;
}

int TPlatePosturo::readSample(std::array<int32_t, 3>& values) {
    if (!enabled_) return kPosturoNotEnabled;
    // When the port is closed, it is opened on demand in blocking mode.
    if (!open_ && !(open() && configure(true))) return kPosturoNotOpen;
    const int s = exchange("AU", recordLength_);
    if (s != kPosturoOk) return s;
    const qsizetype end = reply_.indexOf('\r');
    std::array<int32_t, 3> raw{};
    // The record is parsed up to the first carriage return, or over the whole reply when there is
    // none.
    if (!parseRecord(QByteArrayView(reply_).first(end < 0 ? reply_.size() : end), raw))
        return kPosturoNotUnderstood;
    for (size_t k = 0; k < 3; ++k)
        values[k] = raw[k] - calibration_.offsets[k];
    return kPosturoOk;
}

int TPlatePosturo::halt() {
    if (!open_) return kPosturoNotOpen;
    // The reply and status of HA are ignored.
    exchange("HA", recordLength_);
    // Records already on their way are dropped with the queues.
    port_->clear();
    return kPosturoOk;
}

int TPlatePosturo::startStream(int frequency, int durationMs) {
    if (!open_) return kPosturoNotOpen;
    port_->clear();
    QByteArray command;
    // Both 5 and 10 send AC0A, so a 5 Hz run streams at 10 Hz, as streamRate below reflects.
    if (frequency == 5 || frequency == 10)
        command = "AC0A";
    else if (frequency == 20)
        command = "AC14";
    else if (frequency == 40)
        command = "AC28";
    else
        return kPosturoBadFrequency;
    // Room for the records of the run and three seconds more, twice over for "OK" lines.
    const int streamRate = frequency == 5 ? 10 : frequency;
    // Example: 20 Hz for 10000 ms gives 20 × 13000 / 1000 + 64 = 324 records and a capacity of
    // 8424 bytes. A negative duration counts as zero.
    const qsizetype records = qsizetype(streamRate) * (std::max(durationMs, 0) + 3000) / 1000 + 64;
    freeStream();
    storeCapacity_ = records * 13 * 2;
    frequency_ = frequency;
    durationMs_ = durationMs;
    if (!port_->write(command + '\r', kWriteTotalMs)) {
        open_ = port_->isOpen();
        return kPosturoNotOpen;
    }
    // The counter is reset only once the start command has gone out.
    samplesReceived_ = 0;
    return kPosturoOk;
}

int TPlatePosturo::readChunk() {
    if (!open_ || !port_->isOpen()) {
        open_ = false;
        return kPosturoNotOpen;
    }
    // Blocking mode waits up to kReadTotalMs for the first byte; otherwise the read returns at
    // once.
    const QByteArray chunk = port_->read(kStreamChunk, blocking_ ? kReadTotalMs : 0);
    if (chunk.isEmpty()) {
        // Zero means nothing arrived yet while the port is still open, so the caller polls again.
        if (port_->isOpen()) return 0;
        open_ = false;
        return kPosturoNotOpen;
    }
    // Every byte read is kept, however short the read: a dropped piece of a record would shift all the
    // records after it.
    samplesReceived_ += static_cast<int>(chunk.count('\r'));
    // An oversized chunk is refused whole, leaving store_ as it was.
    if (store_.size() + chunk.size() > storeCapacity_) return kPosturoNotEnabled;
    store_ += chunk;
    return static_cast<int>(chunk.size());
}

void TPlatePosturo::freeStream() {
    store_ = QByteArray();
    // A capacity of zero refuses every chunk until startStream() sets it again.
    storeCapacity_ = 0;
}

int TPlatePosturo::parseStream(std::vector<float>& xy) const {
    return forceplate::parseStream(store_, frequency_, durationMs_, calibration_, xy);
}

int TPlatePosturo::initForcePlate() {
    if (!enabled_) return kPosturoNotEnabled;
    if (!open_ && !(open() && configure(true))) return kPosturoNotOpen;
    // The call is repeated so that an already open port is also put in blocking mode.
    configure(true);
    // The reset result is ignored. The 800 ms pause and the clear drop whatever the device sends
    // afterwards, before identify() runs.
    reset();
    QThread::msleep(800);
    port_->clear();
    int s = identify();
    if (s != kPosturoOk) return s;
    s = settings_.readCoefficients ? readCalibration() : loadCalibration();
    if (s != kPosturoOk) return s;
    // Tare comes last, so its result (possibly kPosturoLoaded) is the result of the whole
    // initialisation.
    return tare();
}

} // namespace pelta::engine::forceplate
