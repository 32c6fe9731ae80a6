#pragma once

#include "qrta_channel.h"

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace sensolink {

// The measurement object: device channel, parameters, frame store and reader thread.
//
// The caller's thread runs the public functions (one caller at a time); the reader thread stores frames. The
// frame store, the count and the signal state are guarded by frameStoreMutex(), one lock for the whole
// process, which readers of stored values take too so that no frame is read while it is being replaced.
// Results: booleans, true = success.
class MuxObject {
public:
    static constexpr int kColumns = 64;
    static constexpr int kRows = 64;
    static constexpr int kMaxTimeFilter = 20;
    static constexpr int kMaxPictures = 200000;

    MuxObject();
    explicit MuxObject(QrtaChannel::Opener opener); // a device of the caller's choosing (tests)
    ~MuxObject();                                   // ends any measurement and closes the device
    MuxObject(const MuxObject&) = delete;
    MuxObject& operator=(const MuxObject&) = delete;

    bool loadSettings(const char* file, const char* section);
    bool test();
    bool open();
    bool measure();
    bool close();
    std::int64_t dataSize() const;
    // Writes the export block when `capacity` bytes suffice; `written` receives its size.
    bool getData(void* buffer, std::int64_t capacity, std::int64_t& written) const;
    bool dialog();
    void setFrequency(std::int32_t framesPerSecond);
    bool setPictures(std::int32_t count);
    bool setSeconds(std::int32_t milliseconds);
    void setTrigger(std::int32_t level);
    void setAutoEnd(bool on);
    void setWaitingTime(std::int32_t seconds);
    void setOK(bool on);
    void setThreshold(std::int32_t threshold);
    void setTimeFilter(const std::int32_t* values, std::int32_t count);
    std::int32_t pictures() const; // frames stored so far
    std::int32_t value(std::int32_t frame, std::int32_t row, std::int32_t column) const;

    // Stores one frame as the reader does (public for tests of the storing rules).
    void storeFrame(const std::uint8_t* frame);

    // State, for tests and the settings path.
    std::int32_t frequency() const { return frequency_; }
    std::int32_t requestedPictures() const { return pictures_; }
    std::int32_t capacity() const;
    std::int32_t triggerLevel() const { return triggerLevel_; }
    bool triggerEnabled() const { return triggerEnabled_; }
    std::int32_t triggerBuffer() const { return triggerBuffer_; }
    std::int32_t fifoBuffer() const { return fifoBuffer_; }
    std::int32_t waitingTime() const { return waitingTime_; }
    std::int32_t threshold() const;
    bool autoEnd() const;
    bool startWithOk() const { return startWithOk_; }
    std::int32_t startDelay() const { return startDelay_; }
    bool measuring() const { return measuring_; }
    bool readerRunning() const { return readerRunning_; }
    bool continuousActive() const { return continuousActive_; }
    bool deviceOpen() const { return channel_.isOpen(); }
    const DriverStatistics& statistics() const { return statistics_; }
    void setTriggerBuffer(std::int32_t frames) { triggerBuffer_ = frames; }
    void setFifoBuffer(std::int32_t frames) { fifoBuffer_ = frames; }
    void setStartDelay(std::int32_t seconds) { startDelay_ = seconds; }

    // The process-wide lock around every frame store.
    static std::mutex& frameStoreMutex();

private:
    ParameterBlock parameterBlock() const;
    bool sendParametersAndStart();
    bool startReader();
    void readerLoop();
    void stopReader();  // clears measuring and joins the reader (not from the reader itself)
    void closeDevice(); // qrtaStop when capturing, statistics, close
    void stop();

    QrtaChannel channel_;
    DriverStatistics statistics_;
    std::atomic<bool> readerRunning_{false};
    std::atomic<bool> measuring_{false};
    bool captureStarted_ = false;
    std::int32_t frequency_ = 100;
    std::int32_t pictures_ = 0;
    std::int32_t triggerLevel_ = 0;
    std::int32_t triggerBuffer_ = 15;
    std::int32_t fifoBuffer_ = 100;
    std::uint32_t pipe_ = 0;
    std::string settingsFile_;
    std::string settingsSection_;
    std::int32_t count_ = 0;           // guarded by the lock
    std::vector<std::uint8_t> buffer_; // guarded by the lock; capacity = size / 4096
    std::int32_t waitingTime_ = 20;
    bool triggerEnabled_ = false;
    bool autoEnd_ = false; // guarded by the lock
    bool timeFilterEnabled_ = false;
    std::int32_t timeFilterCount_ = 0;
    std::int32_t timeFilter_[kMaxTimeFilter] = {};
    std::int32_t threshold_ = 0; // guarded by the lock
    bool startWithOk_ = false;
    std::int32_t startDelay_ = 0;
    bool signalSeen_ = false; // guarded by the lock
    bool continuousActive_ = false;
    std::thread reader_;
    std::mutex endMutex_;
    std::condition_variable ended_; // notified when measuring is cleared
};

} // namespace sensolink
