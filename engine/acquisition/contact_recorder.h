#pragma once
#include <contact_source.h>

#include <cstdint>

namespace pelta::engine::acquisition {

// The foot contacts of the host's continuous acquisition (between PBStartAcqContinue and
// PBStopAcqContinue), as the walking-step recorder reads them.  The acquisition owns the one object and hands
// the session a pointer to it (EngineSession::contactSource) while the continuous acquisition runs.  Every
// call runs on the caller's thread and keeps the host's events flowing; PBCancel stops a wait or a recording.
class ContinuousContactSource final : public ContactSource {
public:
    bool continuousRunning() const override;
    int plateKind() const override;
    // Waits for a frame with more than `startCount` values above `threshold`, then records `images` frames,
    // `intervalMs` apart, the first being the contact frame.  False when no continuous acquisition runs, the
    // arguments do not fit the live plate, the caller cancelled, or the plate stopped answering.
    bool recordContact(uint8_t* buffer, int images, int frameSize, int intervalMs, uint8_t threshold,
                       int startCount) override;
    bool readFrame(uint8_t* frame, int frameSize) override;
    // Ends the continuous acquisition (the multiplexer's measurement cycle for the sensor mat).
    void stopMeasurement() override;
};

} // namespace pelta::engine::acquisition
