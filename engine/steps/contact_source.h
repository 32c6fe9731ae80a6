#pragma once
#include <cstdint>

namespace pelta::engine {

// What the walking-step recorder needs from the continuous acquisition of the configured platform.  The
// acquisition owns the object and hands the session a non-owning pointer while it runs
// (EngineSession::contactSource), clearing it before the object goes away.  Every call runs on the
// caller's thread and may keep the interface alive by processing events.
class ContactSource {
public:
    virtual ~ContactSource() = default;

    // True while the continuous acquisition runs.
    virtual bool continuousRunning() const = 0;
    // The platform kind of the acquisition (7 sensor mat through the multiplexer, 9 bulk-pipe plate, …).
    virtual int plateKind() const = 0;

    // Waits for a foot: reads frames until one shows contact (more than `startCount` values above
    // `threshold`, index 0 not examined), then records `images` consecutive frames starting with that one,
    // waiting `intervalMs` between two reads.  Frame k goes to buffer + k × frameSize; the buffer belongs to
    // the caller and holds at least images × frameSize bytes.  Returns false when no contact could be
    // recorded (stopped, device error, no foot); what was written is then meaningless.
    virtual bool recordContact(uint8_t* buffer, int images, int frameSize, int intervalMs, uint8_t threshold,
                               int startCount) = 0;

    // Reads one frame of frameSize bytes into `frame` (the caller's).  False when nothing could be read.
    virtual bool readFrame(uint8_t* frame, int frameSize) = 0;

    // Ends the multiplexer's measurement cycle (kind 7) after a cancelled first step; nothing for others.
    virtual void stopMeasurement() {}
};

} // namespace pelta::engine
