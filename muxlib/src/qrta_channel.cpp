/*
 * Implements the channel. open() builds the device through the test opener or from the
 * configuration. Every control request goes through request(), which records failures in a
 * thread-local last error. readFrame() turns raw blocks into whole frames by carrying the bytes
 * after a block's last marker over to the next block. start() resets that carried state, so bytes
 * left from an earlier capture never join a new one.
 */
#include "qrta_channel.h"

#include <cerrno>
#include <cstring>

namespace sensolink {

namespace {
// Being thread_local, this gives the reader thread and the caller's thread separate error codes.
thread_local std::uint32_t tlsLastError = kSuccess;
} // namespace

std::uint32_t QrtaChannel::lastError(std::string* text) {
    if (text) *text = driverErrorText(tlsLastError);
    return tlsLastError;
}

void QrtaChannel::setLastError(std::uint32_t code) {
    tlsLastError = code;
}

QrtaChannel::QrtaChannel()
    : QrtaChannel(Opener{}) {}

QrtaChannel::QrtaChannel(Opener opener)
    : opener_(std::move(opener)) {}

QrtaChannel::~QrtaChannel() {
    close();
}

std::string QrtaChannel::deviceName() const {
    // Before any open, the name is derived from the current configuration without opening
    // anything.
    if (!name_.empty()) return name_;
    const DeviceConfig config = loadDeviceConfig();
    return config.backend == DeviceConfig::Backend::Simulated ? std::string("simulated:CeUsb-0")
                                                              : config.node;
}

bool QrtaChannel::open() {
    if (device_) return true;
    std::uint32_t error = kSuccess;
    if (opener_) {
        device_ = opener_(error);
        name_ = "custom";
    } else {
        const DeviceConfig config = loadDeviceConfig();
        device_ = openDevice(config, error);
        name_ = config.backend == DeviceConfig::Backend::Simulated ? std::string("simulated:CeUsb-0")
                                                                   : config.node;
    }
    if (!device_) {
        // An opener that returns null without setting an error is reported as ENODEV.
        setLastError(error == kSuccess ? static_cast<std::uint32_t>(ENODEV) : error);
        return false;
    }
    return true;
}

void QrtaChannel::close() {
    device_.reset();
}

bool QrtaChannel::request(std::uint32_t code, const void* in, std::uint32_t inSize, void* out,
                          std::uint32_t outSize, std::uint32_t& returned) {
    returned = 0;
    // Requests on a closed channel fail with kInvalidPipeHandle without touching any device.
    if (!device_) {
        setLastError(kInvalidPipeHandle);
        return false;
    }
    std::uint32_t error = kSuccess;
    if (!device_->control(code, in, inSize, out, outSize, returned, error)) {
        setLastError(error);
        return false;
    }
    return true;
}

bool QrtaChannel::resetPipe(std::uint32_t pipe) {
    std::uint8_t in[4];
    putLe32(in, pipe);
    std::uint32_t returned = 0;
    return request(kResetPipe, in, sizeof in, nullptr, 0, returned);
}

bool QrtaChannel::setParameter(const ParameterBlock& block) {
    const auto bytes = block.encode();
    std::uint32_t returned = 0;
    return request(kSetParameter, bytes.data(), static_cast<std::uint32_t>(bytes.size()), nullptr, 0,
                   returned);
}

bool QrtaChannel::start() {
    pending_ = 0;
    std::memset(reassembly_, 0, sizeof reassembly_);
    std::uint32_t returned = 0;
    return request(kStart, nullptr, 0, nullptr, 0, returned);
}

bool QrtaChannel::stop() {
    std::uint32_t returned = 0;
    return request(kStop, nullptr, 0, nullptr, 0, returned);
}

bool QrtaChannel::getStatistik(DriverStatistics* statistics) {
    std::uint8_t out[kStatisticsSize] = {};
    std::uint32_t returned = 0;
    if (!request(kGetStatistik, nullptr, 0, out, sizeof out, returned)) return false;
    if (statistics) *statistics = DriverStatistics::decode(out);
    return true;
}

bool QrtaChannel::readFrame(std::uint8_t* destination) {
    std::uint32_t got = 0;
    if (!request(kReadBlock, nullptr, 0, block_, sizeof block_, got)) return false;
    // A read shorter than a full block, including a zero-byte one, yields no frame.
    if (got < kBlockSize) {
        setLastError(kFifoEmpty);
        return false;
    }
    const void* firstMarker = std::memchr(block_, kFrameMarker, kBlockSize);
    // A block without any marker cannot be aligned, so the carried bytes are discarded.
    if (!firstMarker) {
        pending_ = 0;
        setLastError(kFifoEmpty);
        return false;
    }
    const std::size_t first = static_cast<const std::uint8_t*>(firstMarker) - block_;
    std::size_t last = kBlockSize - 1;
    // The backward search cannot pass `first`, because a marker is known to sit there.
    while (block_[last] != kFrameMarker)
        --last;
    const std::size_t tail = kBlockSize - last;
    bool complete = false;
    // Example with frames starting 100 bytes into each 4096-byte block: first = last = 100, so
    // 3996 bytes are carried; on the next block 3996 + 100 = 4096 completes the frame. Right after
    // start(), pending_ is 0, so the first block never completes one.
    if (pending_ + first == kFrameSize) {
        // The pending bytes and the block's head make one frame.
        std::memcpy(reassembly_ + pending_, block_, first);
        std::memcpy(destination, reassembly_, kFrameSize);
        destination[0] = 0;
        complete = true;
    }
    // Whether or not a frame completed, the bytes from the last marker on become the start of the
    // next frame; pending bytes that did not add up to a frame are dropped here.
    std::memcpy(reassembly_, block_ + last, tail);
    pending_ = static_cast<std::uint16_t>(tail);
    if (!complete) setLastError(kFifoEmpty);
    return complete;
}

} // namespace sensolink
