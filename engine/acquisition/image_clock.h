// The clock of a timed recording: it waits for each image's due time on the monotonic clock.
//
// While enough time is left the host's events are handled (a handler may take a millisecond or two), so
// that pause, cancel and the progress keep working; the last stretch is slept to just before the due time
// with the thread's timer slack at its smallest, then spun, so an image starts within microseconds of its
// time, and a late start does not move the next ones (every due time counts from the start).
//
// For the life of the clock the thread asks for the lowest real-time priority, so that other programs do
// not delay an image by a scheduler tick; where the system refuses (no permission), the recording goes on at
// the ordinary priority.  The thread's priority and timer slack are put back when the clock goes.  One clock
// per recording, used on the thread that made it.
#pragma once

#include <atomic>
#include <chrono>
#include <functional>

namespace pelta::engine::acquisition {

class ImageClock {
public:
    // `events` handles the host's pending events (may be empty).
    explicit ImageClock(std::function<void()> events);
    ~ImageClock();
    ImageClock(const ImageClock&) = delete;
    ImageClock& operator=(const ImageClock&) = delete;

    // Milliseconds since the clock was made.
    double elapsedMs() const;
    // Returns at `dueMs` after the start, at once when that has passed, early when `stop` becomes true.
    void waitUntil(double dueMs, const std::atomic<bool>& stop) const;
    // Whether the system granted the raised priority.
    bool raisedPriority() const { return raised_; }

private:
    using Clock = std::chrono::steady_clock;
    std::function<void()> events_;
    Clock::time_point start_;
    long savedSlack_ = -1;
    bool raised_ = false;
    int savedPolicy_ = 0;
    int savedPriority_ = 0;
};

} // namespace pelta::engine::acquisition
