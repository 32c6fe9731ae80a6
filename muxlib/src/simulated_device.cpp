#include "simulated_device.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <thread>

namespace sensolink {

SimulatedDevice::SimulatedDevice(const SimulatedDeviceOptions& options)
    : options_(options) {}

pelta::sim::PlateGeometry SimulatedDevice::geometry() {
    return {64, 64, 7.5, 7.5};
}

bool SimulatedDevice::fail(std::uint32_t code, std::uint32_t& error) {
    error = code;
    ++statistics_.failedRequests;
    return false;
}

void SimulatedDevice::appendFrame(std::int64_t index) {
    if (available() + kFrameSize > static_cast<std::size_t>(parameters_.fifoSize) * kFrameSize) {
        ++statistics_.framesLost;
        return;
    }
    // Drop consumed bytes now and then so the stream does not grow without end.
    if (readPos_ > (1u << 20)) {
        stream_.erase(stream_.begin(), stream_.begin() + static_cast<std::ptrdiff_t>(readPos_));
        readPos_ = 0;
    }
    pelta::sim::Frame frame = scene_ ? scene_->frame(index, kMaxValue) : pelta::sim::Frame(kFrameSize, 0);
    frame.resize(kFrameSize, 0);
    frame[0] = kFrameMarker;
    stream_.insert(stream_.end(), frame.begin(), frame.end());
    ++statistics_.framesQueued;
}

void SimulatedDevice::produceDueFrames() {
    const double elapsed = std::chrono::duration<double>(Clock::now() - start_).count();
    const auto due = static_cast<std::int64_t>(elapsed * parameters_.frequency) + 1;
    for (; nextFrame_ < due; ++nextFrame_) {
        ++statistics_.framesProduced;
        if (triggered_) {
            appendFrame(nextFrame_);
            continue;
        }
        const pelta::sim::Frame frame = scene_ ? scene_->frame(nextFrame_, kMaxValue) : pelta::sim::Frame();
        const bool reached = std::any_of(frame.begin(), frame.end(),
                                         [&](std::uint8_t v) { return v >= parameters_.triggerLevel; });
        if (!reached) continue;
        triggered_ = true;
        for (std::int64_t j = std::max<std::int64_t>(0, nextFrame_ - parameters_.triggerBuffer);
             j <= nextFrame_; ++j)
            appendFrame(j);
    }
}

bool SimulatedDevice::control(std::uint32_t code, const void* in, std::uint32_t inSize, void* out,
                              std::uint32_t outSize, std::uint32_t& returned, std::uint32_t& error) {
    std::unique_lock lock(mutex_);
    returned = 0;
    if (gone_) return fail(ENODEV, error);
    switch (code) {
    case kResetPipe: {
        if (inSize != 4 || !in) return fail(kInvalidBufferSize, error);
        if (getLe32(static_cast<const std::uint8_t*>(in)) != 0) return fail(kInvalidPipe, error);
        return true;
    }
    case kSetParameter: {
        if (inSize != kParameterBlockSize || !in) return fail(kInvalidBufferSize, error);
        if (running_) return fail(kCaptureRunning, error);
        if (options_.refuseParameters) return fail(kCeUsbError, error);
        const ParameterBlock block = ParameterBlock::decode(static_cast<const std::uint8_t*>(in));
        if (block.frequency < 10 || block.frequency > 200) return fail(kInvalidFrameRate, error);
        if (block.fifoSize < 64 || block.fifoSize > 1000) return fail(kInvalidFifoSize, error);
        if (block.triggerBuffer < 10 || block.triggerBuffer > 64) return fail(kInvalidTriggerListSize, error);
        if (block.pictures < 0) return fail(kInvalidCaptureMode, error);
        if (block.triggerEnabled && block.triggerLevel == 0) return fail(kInvalidTriggerLevel, error);
        parameters_ = block;
        haveParameters_ = true;
        return true;
    }
    case kStart: {
        if (running_) return fail(kCaptureRunning, error);
        if (!haveParameters_) parameters_ = ParameterBlock{};
        scene_ = pelta::sim::makeScene(options_.scene, geometry(), parameters_.frequency, options_.seed);
        stream_.assign(static_cast<std::size_t>(options_.leadInBytes), 0);
        readPos_ = 0;
        nextFrame_ = 0;
        triggered_ = !parameters_.triggerEnabled;
        start_ = Clock::now();
        running_ = true;
        return true;
    }
    case kStop:
        if (!running_) return fail(kCaptureStopped, error);
        running_ = false;
        return true;
    case kReadBlock: {
        if (outSize < kBlockSize || !out) return fail(kInvalidBufferSize, error);
        if (!running_) return fail(kCaptureStopped, error);
        produceDueFrames();
        if (available() < kBlockSize && options_.waitMs > 0) {
            // Wait for the frame that will fill the block, but never longer than WaitMs.
            const auto nextDue =
                start_ + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(
                             static_cast<double>(nextFrame_) / parameters_.frequency));
            const auto until = std::min(nextDue, Clock::now() + std::chrono::milliseconds(options_.waitMs));
            lock.unlock();
            std::this_thread::sleep_until(until);
            lock.lock();
            if (gone_) return fail(ENODEV, error);
            if (!running_) return fail(kCaptureStopped, error);
            produceDueFrames();
        }
        if (available() < kBlockSize) {
            ++statistics_.emptyReads;
            return fail(kFifoEmpty, error);
        }
        std::memcpy(out, stream_.data() + readPos_, kBlockSize);
        readPos_ += kBlockSize;
        returned = kBlockSize;
        ++statistics_.blocksRead;
        if (options_.failAfterFrames > 0 && ++framesRead_ >= options_.failAfterFrames)
            gone_ = true; // this block still arrives; the next request finds no device
        return true;
    }
    case kGetStatistik: {
        if (outSize < kStatisticsSize || !out) return fail(kInvalidBufferSize, error);
        const auto bytes = statistics_.encode();
        std::memcpy(out, bytes.data(), bytes.size());
        returned = kStatisticsSize;
        return true;
    }
    default:
        return fail(kUnknownRequest, error);
    }
}

} // namespace sensolink
