/*
 * Emulates the driver's request set under one mutex. kSetParameter validates and stores a
 * parameter block, and kStart builds or reuses the patient model and resets the stream. Each
 * kReadBlock first turns the clock time that has passed into frames (produceDueFrames,
 * appendFrame) and then hands out 4096 stream bytes. Frames are appended to a byte stream whose
 * unread part is the FIFO, and readPos_ marks how far reads have consumed it. Every failure goes
 * through fail(), which counts it, so an empty read counts both as an empty read and as a failed
 * request.
 */
#include "simulated_device.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <thread>

namespace sensolink {

SimulatedDevice::SimulatedDevice(const SimulatedDeviceOptions& options)
    : options_(options) {}

pelta::sim::PlateGeometry SimulatedDevice::geometry() {
    return {64, 64, 8.0, 8.0};
}

bool SimulatedDevice::fail(std::uint32_t code, std::uint32_t& error) {
    error = code;
    ++statistics_.failedRequests;
    return false;
}

pelta::sim::Frame SimulatedDevice::modelFrame(std::int64_t index) const {
    return patient_ && patient_->valid() ? patient_->scene().frame(index, kMaxValue) : pelta::sim::Frame();
}

void SimulatedDevice::appendFrame(std::int64_t index) {
    // The FIFO limit counts unread bytes, lead-in zeros included: with fifoSize 100, a frame is
    // lost once more than 99 frames' worth of bytes is unread.
    if (available() + kFrameSize > static_cast<std::size_t>(parameters_.fifoSize) * kFrameSize) {
        ++statistics_.framesLost;
        return;
    }
    // Drop consumed bytes now and then so the stream does not grow without end.
    if (readPos_ > (1u << 20)) {
        stream_.erase(stream_.begin(), stream_.begin() + static_cast<std::ptrdiff_t>(readPos_));
        readPos_ = 0;
    }
    pelta::sim::Frame model = modelFrame(index);
    // An empty model frame (no valid scene) becomes an all-zero frame.
    model.resize(kFrameSize, 0);
    // The mat sends each row from its right edge to its left.
    constexpr int kSide = 64;
    pelta::sim::Frame frame(kFrameSize, 0);
    // Column c of the model goes to column 63 - c: model cell (r, 0) lands at stream index r * 64
    // + 63.
    for (int r = 0; r < kSide; ++r)
        for (int c = 0; c < kSide; ++c)
            frame[static_cast<std::size_t>(r * kSide + (kSide - 1 - c))] =
                model[static_cast<std::size_t>(r * kSide + c)];
    // The marker is written after mirroring, so it replaces the model's row 0, column 63.
    frame[0] = kFrameMarker;
    stream_.insert(stream_.end(), frame.begin(), frame.end());
    ++statistics_.framesQueued;
}

void SimulatedDevice::produceDueFrames() {
    const double now = pelta::sim::patientSeconds();
    // A new act of the patient (the engine started a run) is seen from its current moment on.
    if (patient_ && patient_->refresh()) firstFrame_ = nextFrame_ = patient_->indexAt(now);
    // indexAt(now) + 1 includes the frame of the current moment.
    const std::int64_t due = patient_ ? patient_->indexAt(now) + 1 : nextFrame_;
    for (; nextFrame_ < due; ++nextFrame_) {
        ++statistics_.framesProduced;
        if (triggered_) {
            appendFrame(nextFrame_);
            continue;
        }
        const pelta::sim::Frame frame = modelFrame(nextFrame_);
        // The trigger test uses the model values before mirroring and before the marker is set;
        // any value at or above triggerLevel fires it.
        const bool reached = std::any_of(frame.begin(), frame.end(),
                                         [&](std::uint8_t v) { return v >= parameters_.triggerLevel; });
        if (!reached) continue;
        triggered_ = true;
        // Delivers the held-back frames and the triggering one: with triggerBuffer 15, the trigger
        // at frame 100 and firstFrame_ 90, frames 90 to 100 are appended. Each frame still obeys
        // the FIFO limit.
        for (std::int64_t j = std::max<std::int64_t>(firstFrame_, nextFrame_ - parameters_.triggerBuffer);
             j <= nextFrame_; ++j)
            appendFrame(j);
    }
}

bool SimulatedDevice::control(std::uint32_t code, const void* in, std::uint32_t inSize, void* out,
                              std::uint32_t outSize, std::uint32_t& returned, std::uint32_t& error) {
    // Every request holds the mutex, except during the sleep in kReadBlock.
    std::unique_lock lock(mutex_);
    returned = 0;
    // Once gone_ is set, every request fails with ENODEV.
    if (gone_) return fail(ENODEV, error);
    switch (code) {
    case kResetPipe: {
        if (inSize != 4 || !in) return fail(kInvalidBufferSize, error);
        // Only pipe 0 exists.
        if (getLe32(static_cast<const std::uint8_t*>(in)) != 0) return fail(kInvalidPipe, error);
        return true;
    }
    case kSetParameter: {
        if (inSize != kParameterBlockSize || !in) return fail(kInvalidBufferSize, error);
        // Parameters can change only while capture is stopped.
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
        // Without an accepted block, the start runs on ParameterBlock defaults.
        if (!haveParameters_) parameters_ = ParameterBlock{};
        const double now = pelta::sim::patientSeconds();
        // The patient is rebuilt only when none exists or its frequency differs; otherwise the
        // existing one is restarted.
        if (!patient_ || patient_->frequency() != parameters_.frequency)
            patient_ = std::make_unique<pelta::sim::SimulatedPatient>(geometry(), parameters_.frequency,
                                                                      options_.scene, options_.seed);
        patient_->restart(now);
        // The lead-in zeros shift frame starts away from block boundaries.
        stream_.assign(static_cast<std::size_t>(options_.leadInBytes), 0);
        readPos_ = 0;
        firstFrame_ = nextFrame_ = patient_->indexAt(now);
        // Without a trigger, frames are delivered from the start.
        triggered_ = !parameters_.triggerEnabled;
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
            const auto nextDue = pelta::sim::patientMoment(patient_->timeOf(nextFrame_));
            const auto until = std::min(nextDue, Clock::now() + std::chrono::milliseconds(options_.waitMs));
            // The lock is released while sleeping so that stop and other requests can run;
            // afterwards gone_ and running_ are checked again, because either may have changed.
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
        // failAfterFrames counts delivered blocks: with 3, the third block is still returned and
        // the fourth request fails with ENODEV.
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
