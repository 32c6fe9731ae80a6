/*
 * Keeps the replay position of a posture trace and steps it one image at a time in either
 * direction, wrapping between 1 and N.
 */
#include "trace_replay.h"

#include <algorithm>

namespace pelta::engine::trace {

TraceReplay::TraceReplay(int count)
    : count_(std::max(0, count))
    , current_(count_) {}

void TraceReplay::first() {
    // With an empty trace, first() stays at 0 rather than 1.
    current_ = std::min(1, count_);
}

void TraceReplay::last() {
    current_ = count_;
}

void TraceReplay::prior() {
    forward_ = false;
    tick();
}

void TraceReplay::next() {
    forward_ = true;
    tick();
}

void TraceReplay::tick() {
    // An empty trace never moves.
    if (count_ < 1) return;
    if (forward_)
        current_ = current_ >= count_ ? 1 : current_ + 1;
    else
        current_ = current_ <= 1 ? count_ : current_ - 1;
}

int TraceReplay::interval(int speed) {
    // Speed 0 gives 1001 ms and speed 1000 gives 1 ms; speeds outside 0 … 1000 are clamped first.
    return 1000 - std::clamp(speed, 0, 1000) + 1;
}

} // namespace pelta::engine::trace
