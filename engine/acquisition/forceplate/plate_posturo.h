#pragma once
#include "byte_port.h"
#include "posturo_records.h"

#include <QByteArray>
#include <QString>

#include <array>
#include <memory>
#include <vector>

namespace pelta::engine::forceplate {

// Results of the force platform's operations.
enum PosturoResult : int {
    kPosturoOk = 1,
    kPosturoLoaded = 2,      // Tare: a load is on the platform (the offsets are kept)
    kPosturoNotEnabled = -2, // the coupling option is off (ReadChunk: the stream store is full)
    kPosturoNotOpen = -3,    // the port is not open or cannot be opened
    kPosturoTooLong = -4,    // a reply longer than 254 bytes
    kPosturoNoReply = -5,
    kPosturoNotUnderstood = -6,
    kPosturoBadFrequency = -7,
};

// Where the platform is and how it is calibrated, from section [PlatePosturo] of the engine settings file.
struct PosturoSettings {
    int portComm = 0;
    QString portName;             // PortName (ours); empty: /dev/ttyS(PortComm − 1)
    bool readCoefficients = true; // "Lecture Coeff"
    QString iniPath;              // the engine settings file that holds the calibration keys

    // Reads the keys of `iniPath`; a missing file gives the defaults.
    static PosturoSettings fromIni(const QString& iniPath);
    // The device to open.
    QString deviceName() const;
};

// The force platform on its serial line: commands, replies, calibration, tare and the sample stream.  Not
// thread-safe: one thread at a time uses an object (the byte port keeps its device on its own thread).
class TPlatePosturo {
public:
    static constexpr int kBaudRate = 19200;
    static constexpr int kReplyTimeoutMs = 300; // no new byte for this long ends a reply
    static constexpr int kReadTotalMs = 1000;   // blocking mode: the longest wait for the first byte
    static constexpr int kWriteTotalMs = 1000;
    static constexpr int kMaxReply = 254;
    static constexpr int kChunk = 81;
    static constexpr int kStreamChunk = 2048;
    static constexpr int kTareLimit = 10000;

    // Takes the port (a real one: SerialBytePort).
    explicit TPlatePosturo(std::unique_ptr<BytePort> port);
    ~TPlatePosturo();
    TPlatePosturo(const TPlatePosturo&) = delete;
    TPlatePosturo& operator=(const TPlatePosturo&) = delete;

    void setSettings(const PosturoSettings& settings);
    const PosturoSettings& settings() const { return settings_; }
    void setEnabled(bool enabled) { enabled_ = enabled; }
    bool enabled() const { return enabled_; }

    // The line.
    bool open();
    bool close();
    // Blocking mode: the first byte of a reply or chunk may take up to 1000 ms; non-blocking: what is queued.
    bool configure(bool blocking);
    bool purge();
    bool isOpen() const { return open_; }

    // Sends `command` with its carriage return and collects the reply (reply()).  1, or −3, −4, −5.
    int exchange(const QByteArray& command, int expectedLength);

    int reset();
    int identify();
    int readCalibration();
    int loadCalibration();
    int saveCalibration();
    int tare();
    int readSample(std::array<int32_t, 3>& values);
    int halt();
    // Starts the stream at 5, 10, 20 or 40 samples per second for `durationMs`.  −7 sends nothing.
    int startStream(int frequency, int durationMs);
    // Moves what the line holds into the stream store: the byte count, 0 when nothing came, −2 when the store
    // is full, −3 when the port is not open.
    int readChunk();
    void freeStream();
    // The stream store as centre-of-pressure pairs (x, y appended to `xy`): samples + 1, or −1.
    int parseStream(std::vector<float>& xy) const;
    // Start-up: open, reset, identify, calibration, tare.  1, 2 (a load on the platform) or an error code.
    int initForcePlate();

    static int computePoint(const std::array<int32_t, 3>& raw, const CellCalibration& calibration, float& x,
                            float& y) {
        return forceplate::computePoint(raw, calibration, x, y);
    }

    // The pause between a command and the collection of its reply (50 ms) and the reply time-out (300 ms);
    // tests that feed replies from memory shorten them.
    void setTimings(int settleMs, int replyTimeoutMs) {
        settleMs_ = settleMs;
        replyTimeoutMs_ = replyTimeoutMs;
    }

    int status() const { return status_; }
    const QByteArray& reply() const { return reply_; }
    int recordLength() const { return recordLength_; }
    const QString& modelText() const { return model_; }
    const QString& serialText() const { return serial_; }
    const QString& calibrationDate() const { return calibrationDate_; }
    uint32_t statusValue() const { return statusValue_; }
    const CellCalibration& calibration() const { return calibration_; }
    void setCalibration(const CellCalibration& c) { calibration_ = c; }
    int frequency() const { return frequency_; }
    int durationMs() const { return durationMs_; }
    const QByteArray& streamStore() const { return store_; }
    int samplesReceived() const { return samplesReceived_; }

private:
    std::unique_ptr<BytePort> port_;
    PosturoSettings settings_;
    int status_ = 1;
    int settleMs_ = 50;
    int replyTimeoutMs_ = kReplyTimeoutMs;
    QByteArray reply_;
    int recordLength_ = 0;
    bool enabled_ = false;
    bool open_ = false;
    bool blocking_ = true;
    QString model_, serial_, calibrationDate_;
    uint32_t statusValue_ = 0;
    CellCalibration calibration_;
    int frequency_ = 0;
    int durationMs_ = 0;
    QByteArray store_;
    qsizetype storeCapacity_ = 0;
    int samplesReceived_ = 0;
};

} // namespace pelta::engine::forceplate
