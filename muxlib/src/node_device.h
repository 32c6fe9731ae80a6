#pragma once

#include "device_handle.h"

#include <string>

namespace sensolink {

// The kernel driver's character device node. Control requests are ioctls whose argument points at the input
// block (or at the output block for requests that return one); blocks are read with read(2). A read first
// waits up to pollMs for data and reports an empty FIFO when none came.
class NodeDevice final : public DeviceHandle {
public:
    // Opens an existing node for reading and writing, exclusively (a second open fails with EBUSY).
    // Null on failure with `error` = errno.
    static std::unique_ptr<NodeDevice> open(const std::string& path, int pollMs, std::uint32_t& error);
    ~NodeDevice() override;

    bool control(std::uint32_t code, const void* in, std::uint32_t inSize, void* out, std::uint32_t outSize,
                 std::uint32_t& returned, std::uint32_t& error) override;

private:
    NodeDevice(int fd, int pollMs)
        : fd_(fd)
        , pollMs_(pollMs) {}
    int fd_;
    int pollMs_;
};

} // namespace sensolink
