#include "image_clock.h"

#include <thread>

#ifdef __linux__
#include <pthread.h>
#include <sched.h>
#include <sys/prctl.h>
#endif

namespace pelta::engine::acquisition {

namespace {
// Events are handled only while this much time is left before the due time.
constexpr auto kEventsMargin = std::chrono::microseconds(2500);
// The last stretch is spun rather than slept: a sleep may end this much late (more on a virtual machine,
// whose idle processor the host may be slow to wake).
constexpr auto kSpin = std::chrono::microseconds(1000);
// Longest single sleep while events are handled, so that they keep flowing.
constexpr auto kEventsSleep = std::chrono::microseconds(1000);
} // namespace

ImageClock::ImageClock(std::function<void()> events)
    : events_(std::move(events)) {
#ifdef __linux__
    const int slack = prctl(PR_GET_TIMERSLACK, 0, 0, 0, 0);
    if (slack >= 0 && prctl(PR_SET_TIMERSLACK, 1UL, 0, 0, 0) == 0) savedSlack_ = slack;
    sched_param current{};
    if (pthread_getschedparam(pthread_self(), &savedPolicy_, &current) == 0) {
        savedPriority_ = current.sched_priority;
        if (savedPolicy_ == SCHED_OTHER) {
            sched_param raised{};
            raised.sched_priority = sched_get_priority_min(SCHED_FIFO);
            raised_ = pthread_setschedparam(pthread_self(), SCHED_FIFO, &raised) == 0;
        }
    }
#endif
    start_ = Clock::now();
}

ImageClock::~ImageClock() {
#ifdef __linux__
    if (raised_) {
        sched_param saved{};
        saved.sched_priority = savedPriority_;
        pthread_setschedparam(pthread_self(), savedPolicy_, &saved);
    }
    if (savedSlack_ >= 0) prctl(PR_SET_TIMERSLACK, static_cast<unsigned long>(savedSlack_), 0, 0, 0);
#endif
}

double ImageClock::elapsedMs() const {
    return std::chrono::duration<double, std::milli>(Clock::now() - start_).count();
}

void ImageClock::waitUntil(double dueMs, const std::atomic<bool>& stop) const {
    const auto due = start_ + std::chrono::duration_cast<Clock::duration>(
                                  std::chrono::duration<double, std::milli>(dueMs));
    while (!stop && due - Clock::now() > kEventsMargin) {
        if (events_) events_();
        const auto left = due - Clock::now() - kEventsMargin;
        if (left > Clock::duration::zero())
            std::this_thread::sleep_for(std::min<Clock::duration>(left, kEventsSleep));
    }
    if (stop) return;
    if (due - Clock::now() > kSpin) std::this_thread::sleep_until(due - kSpin);
    while (Clock::now() < due && !stop) {
    }
}

} // namespace pelta::engine::acquisition
