// The replay of a posture trace image by image: the current image (1 … N) and the direction.
#pragma once

namespace pelta::engine::trace {

class TraceReplay {
public:
    // A trace of `count` images starts on the last one (the whole trace), going forwards.
    explicit TraceReplay(int count = 0);

    int count() const { return count_; }
    int current() const { return current_; }
    bool forward() const { return forward_; }

    void first();
    void last();
    // Sets the direction backwards and steps back; image 1 wraps to N.
    void prior();
    // Sets the direction forwards and steps on; image N wraps to 1.
    void next();
    // One replay step in the current direction, wrapping at both ends.
    void tick();

    // Milliseconds between replay steps for a "Speed" position 0 … 1000: 1000 − position + 1.
    static int interval(int speed);

private:
    int count_ = 0;
    int current_ = 0;
    bool forward_ = true;
};

} // namespace pelta::engine::trace
