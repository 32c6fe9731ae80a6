#pragma once

#include <cstdint>
#include <memory>

namespace sensolink {

// An open device of the multiplexer's kernel driver: control requests (driver codes in driver_codes.h),
// reading blocks included. Implementations are used from one thread at a time for reads and another for
// control requests, and must tolerate that.
class DeviceHandle {
public:
    virtual ~DeviceHandle() = default;
    // One request. On success `returned` holds the output bytes written; on failure `error` holds the driver
    // error code (or a system errno) and the output is untouched.
    virtual bool control(std::uint32_t code, const void* in, std::uint32_t inSize, void* out,
                         std::uint32_t outSize, std::uint32_t& returned, std::uint32_t& error) = 0;
};

struct DeviceConfig;

// Opens the device the configuration names (exclusive, existing device only). Null on failure, with `error`
// set. The caller owns the handle.
std::unique_ptr<DeviceHandle> openDevice(const DeviceConfig& config, std::uint32_t& error);

} // namespace sensolink
