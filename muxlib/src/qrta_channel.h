#pragma once

#include "device_config.h"
#include "device_handle.h"
#include "driver_codes.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace sensolink {

// The library's layer over the multiplexer driver: opens the device, sends the control requests, reads raw
// blocks and cuts them into 4096-byte frames.
//
// Failures set the calling thread's last error (lastError()), like the platform's thread error: reads run on
// the reader thread, control requests on the caller's thread, and each sees its own. The channel has no lock:
// its owner closes it only when no read is running.
class QrtaChannel {
public:
    // Opens a device for a configuration; replaceable for tests. Null with `error` set on failure.
    using Opener = std::function<std::unique_ptr<DeviceHandle>(std::uint32_t& error)>;

    QrtaChannel(); // opens what loadDeviceConfig() names, read at each open
    explicit QrtaChannel(Opener opener);
    ~QrtaChannel();
    QrtaChannel(const QrtaChannel&) = delete;
    QrtaChannel& operator=(const QrtaChannel&) = delete;

    // Succeeds at once when open; otherwise opens the device exclusively.
    bool open();
    void close();
    bool isOpen() const { return device_ != nullptr; }
    std::string deviceName() const;

    bool resetPipe(std::uint32_t pipe);
    bool setParameter(const ParameterBlock& block);
    // Empties the reassembly state first.
    bool start();
    bool stop();
    // Reads the driver's counts into `statistics` only on success.
    bool getStatistik(DriverStatistics* statistics);

    // Reads one block and returns true when it completed a frame, copied into `destination` (4096 bytes) with
    // its first byte (the marker) set to 0. On false the last error says why: kFifoEmpty = no complete frame
    // yet.
    bool readFrame(std::uint8_t* destination);

    // The calling thread's last error; with a text buffer, also its text.
    static std::uint32_t lastError(std::string* text = nullptr);
    static void setLastError(std::uint32_t code);

    std::uint16_t pendingLength() const { return pending_; }

private:
    bool request(std::uint32_t code, const void* in, std::uint32_t inSize, void* out, std::uint32_t outSize,
                 std::uint32_t& returned);

    Opener opener_;
    std::unique_ptr<DeviceHandle> device_;
    std::string name_;
    std::uint16_t pending_ = 0;
    std::uint8_t reassembly_[kFrameSize] = {};
    std::uint8_t block_[kBlockSize] = {};
};

} // namespace sensolink
