/*
 * Encodes and decodes the driver's fixed-size byte blocks for acquisition parameters and
 * statistics counters, writing every multi-byte integer little-endian through putLe32() and
 * getLe32(). driverErrorText() turns a result code into English text and falls back to the
 * system's error text for codes the switch does not list.
 */
#include "driver_codes.h"

#include <cstring>

namespace sensolink {

// Writes the least significant byte first, so 0x12345678 becomes 78 56 34 12.
void putLe32(std::uint8_t* to, std::uint32_t value) {
    to[0] = static_cast<std::uint8_t>(value);
    to[1] = static_cast<std::uint8_t>(value >> 8);
    to[2] = static_cast<std::uint8_t>(value >> 16);
    to[3] = static_cast<std::uint8_t>(value >> 24);
}

// Inverse of putLe32(); reads exactly four bytes.
std::uint32_t getLe32(const std::uint8_t* from) {
    return static_cast<std::uint32_t>(from[0]) | static_cast<std::uint32_t>(from[1]) << 8 |
           static_cast<std::uint32_t>(from[2]) << 16 | static_cast<std::uint32_t>(from[3]) << 24;
}

// Layout: byte 0 is the trigger flag (1 or 0), byte 1 the frequency and byte 2 the trigger level.
// pictures, triggerBuffer and fifoSize follow as 32-bit values at offsets 3, 7 and 11, and any
// further bytes are left zero.
std::array<std::uint8_t, kParameterBlockSize> ParameterBlock::encode() const {
    std::array<std::uint8_t, kParameterBlockSize> bytes{};
    bytes[0] = triggerEnabled ? 1 : 0;
    bytes[1] = frequency;
    bytes[2] = triggerLevel;
    putLe32(&bytes[3], static_cast<std::uint32_t>(pictures));
    putLe32(&bytes[7], static_cast<std::uint32_t>(triggerBuffer));
    putLe32(&bytes[11], static_cast<std::uint32_t>(fifoSize));
    return bytes;
}

// Reads the layout that encode() writes, so at least 15 bytes must be readable; any nonzero first
// byte means the trigger is enabled, and the counts are reinterpreted as signed.
ParameterBlock ParameterBlock::decode(const std::uint8_t* bytes) {
    ParameterBlock block;
    block.triggerEnabled = bytes[0] != 0;
    block.frequency = bytes[1];
    block.triggerLevel = bytes[2];
    block.pictures = static_cast<std::int32_t>(getLe32(bytes + 3));
    block.triggerBuffer = static_cast<std::int32_t>(getLe32(bytes + 7));
    block.fifoSize = static_cast<std::int32_t>(getLe32(bytes + 11));
    return block;
}

std::string driverErrorText(std::uint32_t code) {
    switch (code) {
    case kSuccess:
        return "Opertaion successful";
    case kCeUsbError:
        return "CeUsb Error";
    case kNoKernelMemory:
        return "Not enough kernel memory";
    case kNoPagableMemory:
        return "Not enough pagable memory";
    case kUnknownRequest:
        return "Unknown request";
    case kInvalidBufferSize:
        return "Invalid IOCTL buffer size";
    case kInvalidPipe:
        return "Invalid pipe";
    case kPipeNotIsochronous:
        return "Current pipe is not isochronous";
    case kInvalidPipeHandle:
        return "Invalid pipe handle";
    case kInvalidCaptureMode:
        return "Invalid frame capture mode";
    case kInvalidFifoSize:
        return "Invalid frame fifo size";
    case kInvalidTriggerListSize:
        return "Invalid \xC3\xADntermediate trigger list size";
    case kInvalidFrameRate:
        return "Invalid frame rate (frames per second)";
    case kInvalidTriggerLevel:
        return "Invalid trigger level";
    case kCaptureRunning:
        return "Frame capturing is already running";
    case kCaptureStopped:
        return "Frame capture stoppeed";
    case kFifoEmpty:
        return "Frame fifo is empty";
    default:
        break;
    }
    char buffer[128] = {};
    // The GNU strerror_r returns the text (maybe not in buffer); English in every locale for the C messages.
    const char* text = strerror_r(static_cast<int>(code), buffer, sizeof buffer);
    // A null result is replaced with a fixed text, and long messages are cut to 100 bytes.
    std::string result = text ? text : "Unknown error";
    if (result.size() > 100) result.resize(100);
    return result;
}

// Writes the six counters as 32-bit little-endian values at offsets 0, 4, 8, 12, 16 and 20, in the
// order listed.
std::array<std::uint8_t, kStatisticsSize> DriverStatistics::encode() const {
    std::array<std::uint8_t, kStatisticsSize> bytes{};
    const std::uint32_t counts[] = {framesProduced, framesQueued, framesLost,
                                    blocksRead,     emptyReads,   failedRequests};
    for (std::size_t i = 0; i < 6; ++i)
        putLe32(bytes.data() + 4 * i, counts[i]);
    return bytes;
}

// Mirrors encode() and needs at least 24 readable bytes.
DriverStatistics DriverStatistics::decode(const std::uint8_t* bytes) {
    DriverStatistics s;
    s.framesProduced = getLe32(bytes);
    s.framesQueued = getLe32(bytes + 4);
    s.framesLost = getLe32(bytes + 8);
    s.blocksRead = getLe32(bytes + 12);
    s.emptyReads = getLe32(bytes + 16);
    s.failedRequests = getLe32(bytes + 20);
    return s;
}

} // namespace sensolink
