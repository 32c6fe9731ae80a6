#pragma once

#include <array>
#include <cstdint>
#include <string>

namespace sensolink {

// Control requests of the multiplexer's kernel driver.
enum ControlCode : std::uint32_t {
    kResetPipe = 0x80422009u,
    kSetParameter = 0x80422011u,
    kStart = 0x80422014u,
    kStop = 0x80422018u,
    kReadBlock = 0x8042201Eu,
    kGetStatistik = 0x80422020u,
};

// Driver error codes (the last error after a failed operation).
enum DriverError : std::uint32_t {
    kSuccess = 0,
    kCeUsbError = 0xE000A001u,
    kNoKernelMemory = 0xE000A002u,
    kNoPagableMemory = 0xE000A003u,
    kUnknownRequest = 0xE000A004u,
    kInvalidBufferSize = 0xE000A005u,
    kInvalidPipe = 0xE000A011u,
    kPipeNotIsochronous = 0xE000A012u,
    kInvalidPipeHandle = 0xE000A013u,
    kInvalidCaptureMode = 0xE000A021u,
    kInvalidFifoSize = 0xE000A022u,
    kInvalidTriggerListSize = 0xE000A023u,
    kInvalidFrameRate = 0xE000A024u,
    kInvalidTriggerLevel = 0xE000A025u,
    kCaptureRunning = 0xE000A030u,
    kCaptureStopped = 0xE000A031u,
    kFifoEmpty = 0xE000A032u,
};

inline constexpr std::size_t kBlockSize = 4096;    // bytes of one read-block request
inline constexpr std::size_t kFrameSize = 4096;    // bytes of one frame, marker included
inline constexpr std::uint8_t kFrameMarker = 0xFE; // first byte of every frame in the stream
inline constexpr std::size_t kStatisticsSize = 24;
inline constexpr std::size_t kParameterBlockSize = 15;

// Text of a driver error code; codes outside the driver's table are system error numbers (errno) and get the
// system's English text. At most 100 characters.
std::string driverErrorText(std::uint32_t code);

// The parameter block of kSetParameter (15 bytes, little-endian, packed).
struct ParameterBlock {
    bool triggerEnabled = false;
    std::uint8_t frequency = 100;
    std::uint8_t triggerLevel = 0;
    std::int32_t pictures = 0;
    std::int32_t triggerBuffer = 15;
    std::int32_t fifoSize = 100;

    std::array<std::uint8_t, kParameterBlockSize> encode() const;
    static ParameterBlock decode(const std::uint8_t* bytes);
};

// The counts of kGetStatistik (24 bytes on the wire: six little-endian 32-bit counts in this order).
struct DriverStatistics {
    std::uint32_t framesProduced = 0;
    std::uint32_t framesQueued = 0;
    std::uint32_t framesLost = 0;
    std::uint32_t blocksRead = 0;
    std::uint32_t emptyReads = 0;
    std::uint32_t failedRequests = 0;

    std::array<std::uint8_t, kStatisticsSize> encode() const;
    static DriverStatistics decode(const std::uint8_t* bytes);
};

void putLe32(std::uint8_t* to, std::uint32_t value);
std::uint32_t getLe32(const std::uint8_t* from);

} // namespace sensolink
