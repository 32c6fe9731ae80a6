/*
 * Opens the driver's device node and maps control requests onto poll and read for block reads and
 * onto ioctl for everything else. Failures are reported as errno values or as the driver's
 * kFifoEmpty code. openDevice chooses between this node and a SimulatedDevice from the
 * configuration.
 */
#include "node_device.h"

#include "device_config.h"
#include "driver_codes.h"
#include "simulated_device.h"

#include <cerrno>
#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <unistd.h>

namespace sensolink {

std::unique_ptr<NodeDevice> NodeDevice::open(const std::string& path, int pollMs, std::uint32_t& error) {
    const int fd = ::open(path.c_str(), O_RDWR | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) {
        error = static_cast<std::uint32_t>(errno);
        return nullptr;
    }
    // The advisory exclusive lock makes a second opener fail; EWOULDBLOCK is reported as EBUSY,
    // and the descriptor is closed so it does not leak.
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        error = errno == EWOULDBLOCK ? EBUSY : static_cast<std::uint32_t>(errno);
        ::close(fd);
        return nullptr;
    }
    return std::unique_ptr<NodeDevice>(new NodeDevice(fd, pollMs));
}

NodeDevice::~NodeDevice() {
    ::close(fd_);
}

bool NodeDevice::control(std::uint32_t code, const void* in, std::uint32_t inSize, void* out,
                         std::uint32_t outSize, std::uint32_t& returned, std::uint32_t& error) {
    returned = 0;
    if (code == kReadBlock) {
        pollfd p{fd_, POLLIN, 0};
        const int ready = ::poll(&p, 1, pollMs_);
        // A poll timeout means no block arrived within pollMs and is reported as an empty FIFO
        // rather than a device error.
        if (ready == 0) {
            error = kFifoEmpty;
            return false;
        }
        if (ready < 0 && errno != EINTR) {
            error = static_cast<std::uint32_t>(errno);
            return false;
        }
        const ssize_t got = ::read(fd_, out, outSize);
        if (got < 0) {
            error = errno == EAGAIN || errno == EINTR ? kFifoEmpty : static_cast<std::uint32_t>(errno);
            return false;
        }
        // A zero-byte read with hangup or error flags means the node is gone. A zero-byte read
        // without them succeeds with returned = 0, which readFrame then treats as a short read.
        if (got == 0 && (p.revents & (POLLHUP | POLLERR | POLLNVAL))) {
            error = ENODEV; // the device went away
            return false;
        }
        returned = static_cast<std::uint32_t>(got);
        return true;
    }
    // When both blocks are given, the input block is passed.
    void* argument = inSize > 0 ? const_cast<void*>(in) : (outSize > 0 ? out : nullptr);
    if (::ioctl(fd_, static_cast<unsigned long>(code), argument) < 0) {
        error = errno == EAGAIN ? kFifoEmpty : static_cast<std::uint32_t>(errno);
        return false;
    }
    // The ioctl reports no length, so an output request claims its whole buffer.
    returned = inSize > 0 ? 0 : outSize;
    return true;
}

std::unique_ptr<DeviceHandle> openDevice(const DeviceConfig& config, std::uint32_t& error) {
    if (config.backend == DeviceConfig::Backend::Simulated) {
        // A simulated device flagged absent fails the way a missing node would.
        if (config.simulated.absent) {
            error = ENOENT;
            return nullptr;
        }
        return std::make_unique<SimulatedDevice>(config.simulated);
    }
    return NodeDevice::open(config.node, config.pollMs, error);
}

} // namespace sensolink
