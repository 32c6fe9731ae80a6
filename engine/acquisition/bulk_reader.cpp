/*
 * Runs a background thread that reads frames from a BulkTransport and hands the newest one to
 * callers. One mutex and one condition variable guard all the shared flags. sequence_ counts the
 * frames stored and taken_ marks the last one a caller copied, so take() delivers each stored
 * frame at most once and unread older frames are overwritten.
 */
#include "bulk_reader.h"

#include <algorithm>
#include <chrono>
#include <cstring>

namespace pelta::engine::acquisition {

BulkReader::BulkReader(BulkTransport& transport, int frameSize)
    : transport_(transport)
    , frameSize_(frameSize)
    , newest_(static_cast<size_t>(frameSize), 0) {
    // The thread exists from construction on but sleeps until start() enables it.
    thread_ = std::thread([this] { loop(); });
}

BulkReader::~BulkReader() {
    {
        std::lock_guard lock(mutex_);
        quit_ = true;
        enabled_ = false;
    }
    changed_.notify_all();
    if (thread_.joinable()) thread_.join();
}

void BulkReader::start() {
    {
        std::lock_guard lock(mutex_);
        enabled_ = true;
        // Frames stored before this start count as taken, so the first take waits for a fresh one.
        taken_ = sequence_;
    }
    changed_.notify_all();
}

void BulkReader::stop() {
    std::unique_lock lock(mutex_);
    enabled_ = false;
    changed_.notify_all();
    // Once reading_ drops, the transport is no longer in use by the thread; the pending read ends
    // within its 100 ms timeout.
    changed_.wait(lock, [this] { return !reading_; });
}

bool BulkReader::enabled() const {
    std::lock_guard lock(mutex_);
    return enabled_;
}

void BulkReader::loop() {
    std::vector<uint8_t> buffer(static_cast<size_t>(frameSize_));
    std::unique_lock lock(mutex_);
    for (;;) {
        // Once the device is gone the thread stays asleep until quit.
        changed_.wait(lock, [this] { return quit_ || (enabled_ && !gone_); });
        if (quit_) return;
        reading_ = true;
        lock.unlock();
        // The lock is released during the read, so take and stop are not blocked by it.
        const int n = transport_.read(buffer.data(), frameSize_, 100);
        lock.lock();
        reading_ = false;
        if (n < 0) {
            gone_ = true;
        } else if (n == frameSize_) {
            newest_.swap(buffer);
            ++sequence_;
        }
        changed_.notify_all();
    }
}

int BulkReader::take(uint8_t* frame, int timeoutMs) {
    std::unique_lock lock(mutex_);
    const bool arrived = changed_.wait_for(lock, std::chrono::milliseconds(timeoutMs),
                                           [this] { return gone_ || sequence_ != taken_; });
    // A pending frame is still returned after the device is gone.
    if (sequence_ != taken_) {
        std::memcpy(frame, newest_.data(), newest_.size());
        taken_ = sequence_;
        return 1;
    }
    if (gone_) return -1;
    return arrived ? 1 : 0;
}

} // namespace pelta::engine::acquisition
