/*
 * Drives a measurement over the driver channel and keeps its frames in memory. open claims the
 * channel and resets the pipe; measure sends the parameter block, starts capture and runs
 * readerLoop on its own thread, which hands each frame to storeFrame; close or the destructor stop
 * that thread and the capture. With a picture count of zero measure returns at once while the
 * reader keeps overwriting one slot; otherwise it blocks until the store is full, auto-end fires,
 * the waiting time passes or the device fails. Frames and the settings the reader uses share one
 * static mutex, while measuring_, endMutex_ and ended_ signal the end between the threads.
 */
#include "mux_object.h"

#include "ini_text.h"
#include "mux_settings_file.h"
#include "start_dialog.h"

#include <algorithm>
#include <chrono>
#include <climits>
#include <cstring>
#include <new>

namespace sensolink {

// Static, so every MuxObject shares it and frame access of separate objects also takes turns.
std::mutex& MuxObject::frameStoreMutex() {
    static std::mutex mutex;
    return mutex;
}

MuxObject::MuxObject() = default;

MuxObject::MuxObject(QrtaChannel::Opener opener)
    : channel_(std::move(opener)) {}

MuxObject::~MuxObject() {
    // A running reader uses this object: end it before anything is freed.
    stopReader();
    closeDevice();
}

// Frequency and trigger level are narrowed to a byte; their setters clamp them to 10..200 and
// 0..255, so values set through them are not cut.
ParameterBlock MuxObject::parameterBlock() const {
    ParameterBlock block;
    block.triggerEnabled = triggerEnabled_;
    block.frequency = static_cast<std::uint8_t>(frequency_);
    block.triggerLevel = static_cast<std::uint8_t>(triggerLevel_);
    block.pictures = pictures_;
    block.triggerBuffer = triggerBuffer_;
    block.fifoSize = fifoBuffer_;
    return block;
}

bool MuxObject::sendParametersAndStart() {
    if (!channel_.setParameter(parameterBlock()) || !channel_.start()) return false;
    captureStarted_ = true;
    return true;
}

// Probes by opening and closing again; an already open channel counts as present.
bool MuxObject::test() {
    if (channel_.isOpen()) return true; // present, and in use by this object: leave it open
    if (!channel_.open()) return false;
    channel_.close();
    return true;
}

// Clears continuousActive_ so the next measure starts a fresh reader; a failed pipe reset leaves
// the channel closed.
bool MuxObject::open() {
    continuousActive_ = false;
    stopReader(); // a second reader on the same channel would be unsafe
    if (!channel_.open()) return false;
    if (!channel_.resetPipe(pipe_)) {
        channel_.close();
        captureStarted_ = false;
        return false;
    }
    return true;
}

// In continuous mode a repeated call while the reader runs returns true without touching the
// device, and parameters are sent only when no capture is running yet.
bool MuxObject::measure() {
    if (pictures_ == 0) {
        if (continuousActive_ && measuring_) return true;
        continuousActive_ = false;
        stopReader(); // a reader that ended on a device error
        if (!channel_.isOpen()) return false;
        if (!captureStarted_ && !sendParametersAndStart()) {
            closeDevice();
            return false;
        }
        continuousActive_ = startReader();
        return continuousActive_;
    }

    // Fixed count: this thread blocks until the reader ends the measurement or the waiting time
    // passes, then stops the reader and closes the device.
    continuousActive_ = false;
    stopReader();
    if (!channel_.isOpen()) return false;
    if (captureStarted_) {
        // A capture left running (continuous run, cancelled start): the driver refuses new parameters while
        // it runs, so stop it first.
        channel_.stop();
        captureStarted_ = false;
    }
    if (!sendParametersAndStart()) {
        closeDevice();
        return false;
    }
    // Cancelling the start dialog returns false with the device open and capture running, before
    // any reader starts.
    if (startWithOk_ && !ui::runStartDialog(startDelay_)) return false;
    ui::pushWaitCursor();
    const auto started = std::chrono::steady_clock::now();
    const std::int32_t waitingTime = waitingTime_;
    if (!startReader()) {
        ui::popWaitCursor();
        return false;
    }
    while (measuring_) {
        ui::beep();
        // The wait is cut into slices of at most one second so a beep sounds about once a second;
        // with a waiting time the last slice ends 1 ms past the limit so the next pass breaks out,
        // e.g. 300 ms left gives a 301 ms slice.
        auto slice = std::chrono::milliseconds(1000);
        if (waitingTime > 0) {
            const auto limit = started + std::chrono::seconds(waitingTime);
            const auto now = std::chrono::steady_clock::now();
            if (now > limit) break;
            slice = std::min(slice, std::chrono::duration_cast<std::chrono::milliseconds>(limit - now) +
                                        std::chrono::milliseconds(1));
        }
        // The predicate makes the wait return early once the reader or storeFrame clears
        // measuring_ under endMutex_ and notifies ended_.
        std::unique_lock lock(endMutex_);
        ended_.wait_for(lock, slice, [this] { return !measuring_; });
    }
    stop();
    ui::popWaitCursor();
    return true;
}

bool MuxObject::close() {
    stopReader();
    continuousActive_ = false;
    closeDevice();
    return true;
}

// Stops capture only if this object started it, then reads the statistics and closes; it runs from
// the reader thread on a device error and again from later stop or close calls.
void MuxObject::closeDevice() {
    if (captureStarted_) {
        channel_.stop();
        captureStarted_ = false;
    }
    channel_.getStatistik(&statistics_);
    channel_.close();
}

void MuxObject::stop() {
    stopReader();
    closeDevice();
}

// The count and signal flag are reset under the frame lock before the thread exists, and
// measuring_ is set before it starts, so the loop neither sees stale values nor exits at once.
bool MuxObject::startReader() {
    stopReader();
    {
        std::lock_guard lock(frameStoreMutex());
        count_ = 0;
        signalSeen_ = false;
    }
    measuring_ = true;
    try {
        reader_ = std::thread(&MuxObject::readerLoop, this);
    } catch (...) {
        measuring_ = false;
        return false;
    }
    return true;
}

// measuring_ is cleared under endMutex_ so a waiter cannot miss the notification between checking
// its predicate and sleeping; the join is skipped when called from the reader itself, which cannot
// join itself.
void MuxObject::stopReader() {
    {
        std::lock_guard lock(endMutex_);
        measuring_ = false;
    }
    ended_.notify_all();
    if (reader_.joinable() && reader_.get_id() != std::this_thread::get_id()) reader_.join();
}

// readerRunning_ spans the loop; an error other than an empty FIFO ends the measurement, closes
// the device and wakes measure.
void MuxObject::readerLoop() {
    readerRunning_ = true;
    std::uint8_t frame[kFrameSize];
    while (measuring_) {
        if (channel_.readFrame(frame)) {
            storeFrame(frame);
            continue;
        }
        if (QrtaChannel::lastError() == kFifoEmpty)
            continue; // the channel has already waited a little for the device
        // Any other error: the device is gone or refused; end the measurement and close it.
        readerRunning_ = false;
        {
            std::lock_guard lock(endMutex_);
            measuring_ = false;
        }
        closeDevice();
        ended_.notify_all();
        return;
    }
    readerRunning_ = false;
}

// Copies one frame into the next slot, applies the threshold in place and decides whether the
// measurement ends; the end is signalled only after the frame lock is released, so the two locks
// are never held together.
void MuxObject::storeFrame(const std::uint8_t* frame) {
    bool end = false;
    {
        std::lock_guard lock(frameStoreMutex());
        const std::size_t capacity = buffer_.size() / kFrameSize;
        if (capacity == 0) return;
        std::size_t slot = 0;
        // Continuous mode always writes slot 0 and keeps count_ at 1; with a fixed count a frame
        // arriving when all slots are full is dropped and ends the measurement.
        if (capacity == 1 && pictures_ == 0) {
            count_ = 1; // continuous: the newest frame replaces the previous one
        } else {
            if (static_cast<std::size_t>(count_) >= capacity) {
                end = true;
            } else {
                slot = static_cast<std::size_t>(count_);
                ++count_;
            }
        }
        if (!end) {
            std::uint8_t* target = buffer_.data() + slot * kFrameSize;
            std::memcpy(target, frame, kFrameSize);
            bool nonZero = false;
            const int threshold = threshold_;
            // Bytes at or below the threshold, capped at 255, become 0: for threshold 10 a byte of
            // 10 becomes 0 and 11 stays. A negative threshold keeps the frame as read.
            if (threshold >= 0) {
                const std::uint8_t limit = static_cast<std::uint8_t>(std::min(threshold, 255));
                for (std::size_t i = 0; i < kFrameSize; ++i) {
                    if (target[i] <= limit) target[i] = 0;
                    nonZero |= target[i] != 0;
                }
            } else {
                for (std::size_t i = 0; i < kFrameSize; ++i)
                    nonZero |= target[i] != 0;
            }
            // Auto-end waits for a first frame with any nonzero byte, then ends on the first
            // all-zero frame after it.
            if (autoEnd_) {
                if (!signalSeen_)
                    signalSeen_ = nonZero;
                else if (!nonZero)
                    end = true;
            }
        }
    }
    if (end) {
        {
            std::lock_guard lock(endMutex_);
            measuring_ = false;
        }
        ended_.notify_all();
    }
}

// Bytes getData writes: a 76-byte header, a 4-byte time per frame and each frame byte widened to 2
// bytes; 2 frames give 2*(8192+4+38) = 16468.
std::int64_t MuxObject::dataSize() const {
    std::lock_guard lock(frameStoreMutex());
    const std::int64_t count = count_;
    return 2 * (static_cast<std::int64_t>(kFrameSize) * count + 2 * count + 38);
}

bool MuxObject::getData(void* buffer, std::int64_t capacity, std::int64_t& written) const {
    std::lock_guard lock(frameStoreMutex());
    const std::int64_t count = count_;
    const std::int64_t size = 2 * (static_cast<std::int64_t>(kFrameSize) * count + 2 * count + 38);
    // Nothing is written when the buffer is smaller than the full image; written is set only on
    // success.
    if (!buffer || capacity < size) return false;
    auto* out = static_cast<std::uint8_t*>(buffer);
    std::memset(out, 0, 76);
    putLe32(out + 8, 1);
    putLe32(out + 16, kColumns);
    putLe32(out + 20, kRows);
    putLe32(out + 24, static_cast<std::uint32_t>(count));
    std::uint8_t* times = out + 76;
    // Each time is the frame's start in milliseconds at the current frequency: at 50 per second
    // frame 3 is at 60.
    for (std::int64_t i = 0; i < count; ++i)
        putLe32(times + 4 * i, static_cast<std::uint32_t>(i * 1000 / frequency_));
    std::uint8_t* values = times + 4 * count;
    const std::size_t total = static_cast<std::size_t>(count) * kFrameSize;
    // Values are 16-bit little-endian with a zero high byte.
    for (std::size_t i = 0; i < total; ++i) {
        values[2 * i] = buffer_[i];
        values[2 * i + 1] = 0;
    }
    written = size;
    return true;
}

bool MuxObject::dialog() {
    ui::showNotImplemented();
    return true;
}

// For example 5 becomes 10 and 300 becomes 200.
void MuxObject::setFrequency(std::int32_t framesPerSecond) {
    frequency_ = std::clamp(framesPerSecond, 10, 200);
}

// A count of 0 still gets one slot, which storeFrame treats as continuous. The new store is built
// before the lock, so a failed allocation keeps the old frames and count; a successful one
// discards all stored frames.
bool MuxObject::setPictures(std::int32_t count) {
    if (count < 0) count = 0; // a negative count would be neither continuous nor fixed
    if (count > kMaxPictures) return false;
    std::vector<std::uint8_t> fresh;
    try {
        fresh.assign(static_cast<std::size_t>(std::max(count, 1)) * kFrameSize, 0);
    } catch (const std::bad_alloc&) {
        return false;
    }
    {
        std::lock_guard lock(frameStoreMutex());
        buffer_.swap(fresh);
        count_ = 0;
        pictures_ = count;
    }
    return true; // the old store is freed here, outside the lock
}

// Converts at the current frequency, so the frequency must be set first: 2000 ms at 50 per second
// gives 100 frames.
bool MuxObject::setSeconds(std::int32_t milliseconds) {
    const std::int64_t count = static_cast<std::int64_t>(milliseconds) * frequency_ / 1000;
    return setPictures(static_cast<std::int32_t>(std::clamp<std::int64_t>(count, INT32_MIN, INT32_MAX)));
}

// Level 0 disables the trigger; -5 also disables it and 300 becomes 255.
void MuxObject::setTrigger(std::int32_t level) {
    triggerLevel_ = std::clamp(level, 0, 255);
    triggerEnabled_ = triggerLevel_ > 0;
}

void MuxObject::setAutoEnd(bool on) {
    std::lock_guard lock(frameStoreMutex());
    autoEnd_ = on;
}

void MuxObject::setWaitingTime(std::int32_t seconds) {
    waitingTime_ = seconds;
}

void MuxObject::setOK(bool on) {
    startWithOk_ = on;
}

void MuxObject::setThreshold(std::int32_t threshold) {
    std::lock_guard lock(frameStoreMutex());
    threshold_ = threshold;
}

// At most kMaxTimeFilter values are kept while the enabled flag follows the full count; a null
// array counts as 0.
void MuxObject::setTimeFilter(const std::int32_t* values, std::int32_t count) {
    if (!values || count < 0) count = 0;
    timeFilterEnabled_ = count > 0;
    timeFilterCount_ = std::min(count, kMaxTimeFilter);
    for (std::int32_t i = 0; i < timeFilterCount_; ++i)
        timeFilter_[i] = values[i];
}

std::int32_t MuxObject::pictures() const {
    std::lock_guard lock(frameStoreMutex());
    return count_;
}

std::int32_t MuxObject::capacity() const {
    std::lock_guard lock(frameStoreMutex());
    return static_cast<std::int32_t>(buffer_.size() / kFrameSize);
}

std::int32_t MuxObject::threshold() const {
    std::lock_guard lock(frameStoreMutex());
    return threshold_;
}

bool MuxObject::autoEnd() const {
    std::lock_guard lock(frameStoreMutex());
    return autoEnd_;
}

// The index counts whole frames, then rows of kColumns; any index outside the store, negative ones
// included, gives 0 instead of failing.
std::int32_t MuxObject::value(std::int32_t frame, std::int32_t row, std::int32_t column) const {
    const std::int64_t index = static_cast<std::int64_t>(frame) * static_cast<std::int64_t>(kFrameSize) +
                               static_cast<std::int64_t>(row) * kColumns + column;
    std::lock_guard lock(frameStoreMutex());
    if (index < 0 || index >= static_cast<std::int64_t>(buffer_.size())) return 0;
    return buffer_[static_cast<std::size_t>(index)];
}

// Each key is read with the current or a fixed default, so a missing or unparsable key keeps that
// default; the frequency is set before the length, since seconds are converted at it.
bool MuxObject::loadSettings(const char* file, const char* section) {
    if (!file || !*file || !section) return false;
    settingsFile_ = file;
    settingsSection_ = section;
    MuxSettingsFile settings;
    if (!settings.load(settingsFile_)) return false;
    auto integer = [&](const char* key, int fallback) {
        int value = fallback;
        if (auto text = settings.value(settingsSection_, key)) parseInt(*text, value);
        return value;
    };
    auto boolean = [&](const char* key, bool fallback) {
        bool value = fallback;
        if (auto text = settings.value(settingsSection_, key)) parseBool(*text, value);
        return value;
    };
    setThreshold(integer("I_Threshold", threshold()));
    startWithOk_ = boolean("B_Start_Mit_OK_Taste", startWithOk_);
    startDelay_ = std::max(0, integer("B_Start_Delay", 0));
    waitingTime_ = integer("I_Max_Wartezeit", waitingTime_);
    setAutoEnd(boolean("B_Auto_Ende", autoEnd()));

    setFrequency(integer("I_Frequenz", 50));
    const std::int64_t length = integer("I_Max_Messzeit", 2);
    // Below 1: a count of frames (-500 = 500 frames); otherwise seconds at the frequency.
    const std::int64_t frames = length < 1 ? -length : length * frequency_;
    const bool stored = setPictures(static_cast<std::int32_t>(std::min<std::int64_t>(frames, INT32_MAX)));
    setTrigger(integer("I_Min_Signal_Als_Kraft", 10));
    int triggerBuffer = integer("I_Trigger_Puffer", 15);
    // 0 derives the buffer from the frequency, e.g. 50 gives 5, which the clamp then raises to 10.
    if (triggerBuffer == 0) triggerBuffer = frequency_ / 10;
    triggerBuffer_ = std::clamp(triggerBuffer, 10, 64);
    fifoBuffer_ = std::clamp(integer("I_FIFO_Puffer", 100), 64, 1000);
    return stored; // a recording length that cannot be held is reported
}

} // namespace sensolink
