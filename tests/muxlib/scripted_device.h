#pragma once

#include "device_handle.h"
#include "driver_codes.h"

#include <cerrno>
#include <chrono>
#include <cstring>
#include <deque>
#include <mutex>
#include <thread>
#include <vector>

// A device that hands out prepared blocks (possibly short), then reports an empty FIFO (after a 1 ms pause,
// like a driver waiting briefly), or fails with `failCode` once `failAfterBlocks` blocks were read.
class ScriptedDevice final : public sensolink::DeviceHandle {
public:
    struct Shared {
        std::mutex mutex;
        std::deque<std::vector<std::uint8_t>> blocks;
        int blocksRead = 0;
        int failAfterBlocks = -1;
        std::uint32_t failCode = ENODEV;
        bool refuseParameters = false;
        int starts = 0;
        int stops = 0;
    };

    explicit ScriptedDevice(Shared& shared)
        : shared_(shared) {}

    bool control(std::uint32_t code, const void*, std::uint32_t, void* out, std::uint32_t outSize,
                 std::uint32_t& returned, std::uint32_t& error) override {
        std::unique_lock lock(shared_.mutex);
        returned = 0;
        switch (code) {
        case sensolink::kSetParameter:
            if (shared_.refuseParameters) {
                error = sensolink::kInvalidFrameRate;
                return false;
            }
            return true;
        case sensolink::kStart:
            ++shared_.starts;
            return true;
        case sensolink::kStop:
            ++shared_.stops;
            return true;
        case sensolink::kResetPipe:
            return true;
        case sensolink::kGetStatistik:
            std::memset(out, 0, outSize);
            returned = outSize;
            return true;
        case sensolink::kReadBlock:
            if (shared_.failAfterBlocks >= 0 && shared_.blocksRead >= shared_.failAfterBlocks) {
                error = shared_.failCode;
                return false;
            }
            if (shared_.blocks.empty()) {
                lock.unlock();
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
                error = sensolink::kFifoEmpty;
                return false;
            }
            {
                const auto block = std::move(shared_.blocks.front());
                shared_.blocks.pop_front();
                ++shared_.blocksRead;
                std::memcpy(out, block.data(), std::min<std::size_t>(block.size(), outSize));
                returned = static_cast<std::uint32_t>(std::min<std::size_t>(block.size(), outSize));
            }
            return true;
        default:
            error = sensolink::kUnknownRequest;
            return false;
        }
    }

private:
    Shared& shared_;
};

// A frame of the stream: marker, then `fill` everywhere except byte 1, which holds the frame's number.
inline std::vector<std::uint8_t> streamFrame(int number, std::uint8_t fill) {
    std::vector<std::uint8_t> frame(sensolink::kFrameSize, fill);
    frame[0] = sensolink::kFrameMarker;
    frame[1] = static_cast<std::uint8_t>(number);
    return frame;
}

// Cuts a byte stream into 4096-byte blocks (the last one short when the stream does not fill it).
inline std::deque<std::vector<std::uint8_t>> blocksOf(const std::vector<std::uint8_t>& stream) {
    std::deque<std::vector<std::uint8_t>> blocks;
    for (std::size_t at = 0; at < stream.size(); at += sensolink::kBlockSize)
        blocks.emplace_back(stream.begin() + static_cast<std::ptrdiff_t>(at),
                            stream.begin() + static_cast<std::ptrdiff_t>(
                                                 std::min(stream.size(), at + sensolink::kBlockSize)));
    return blocks;
}
