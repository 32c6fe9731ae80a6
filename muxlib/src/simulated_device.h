#pragma once

#include "device_config.h"
#include "device_handle.h"
#include "driver_codes.h"

#include "simulation/patient.h"

#include <memory>
#include <mutex>
#include <vector>

namespace sensolink {

// A multiplexer device without hardware, behaving like its kernel driver: it takes the parameter block,
// starts and stops, and from the start on produces one 64 x 64 frame of the patient model per 1/frequency
// second of the patient clock that every simulated device shares (the frame of each moment, values capped at
// 0xFD, byte 0 replaced by the marker 0xFE). The frame is laid out as the real mat sends it: its columns run
// from the mat's right edge to its left (the model's column c is the stream's column 63 - c). Frames
// go into a FIFO of the configured size (frames that find it full are lost and counted); a read takes 4096
// bytes of the stream, which starts with a lead-in of zero bytes so that blocks and frames never line up. A
// read on an empty FIFO waits for the next frame up to WaitMs, then fails with kFifoEmpty. With a trigger
// level, frames are held back until one reaches the level; the trigger-buffer frames before it are delivered
// too.
//
// Statistics (24 bytes): six little-endian 32-bit counts: frames produced, frames queued, frames lost,
// blocks read, empty reads, failed requests.
class SimulatedDevice final : public DeviceHandle {
public:
    explicit SimulatedDevice(const SimulatedDeviceOptions& options);

    bool control(std::uint32_t code, const void* in, std::uint32_t inSize, void* out, std::uint32_t outSize,
                 std::uint32_t& returned, std::uint32_t& error) override;

    // The matrix the device draws on: 64 x 64 at the 8 mm pitch of the mat (its middle 48 x 48).
    static pelta::sim::PlateGeometry geometry();
    // Highest sensor value the device sends (below the marker).
    static constexpr int kMaxValue = 0xFD;

private:
    using Clock = std::chrono::steady_clock;
    bool fail(std::uint32_t code, std::uint32_t& error);
    void produceDueFrames(); // with mutex_ held
    void appendFrame(std::int64_t index);
    pelta::sim::Frame modelFrame(std::int64_t index) const; // the scene's frame, empty without a scene
    std::size_t available() const { return stream_.size() - readPos_; }

    SimulatedDeviceOptions options_;
    std::mutex mutex_;
    bool running_ = false;
    bool gone_ = false;
    bool haveParameters_ = false;
    ParameterBlock parameters_;
    std::unique_ptr<pelta::sim::SimulatedPatient> patient_;
    std::int64_t firstFrame_ = 0; // the frame of the start (or of the patient's last new act)
    std::int64_t nextFrame_ = 0;  // next frame index the clock will produce
    bool triggered_ = true;
    std::vector<std::uint8_t> stream_;
    std::size_t readPos_ = 0;
    std::int64_t framesRead_ = 0; // whole frames' worth of bytes handed out
    DriverStatistics statistics_;
};

} // namespace sensolink
