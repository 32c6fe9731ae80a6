#pragma once
#include <driver_binding.h>
#include <live_plate.h>

#include <plate/plate.h>

#include <cstdint>

namespace pelta::engine::coupled {

// The pressure plate as the coupled worker reads it: its own copy of the live plate's description and of
// the positioner mode, taken on the caller's thread when the run starts, read on the worker's thread through
// the plate's driver.  While the worker runs, nothing here touches the session: the caller's thread may
// handle events (and read or change the session's plate) at the same time.  What the reading changed in
// the plate (the highest value of the last frame, a multiplexer whose device vanished) goes back to the live
// plate with handBack(), on the caller's thread once the worker has ended.
//
// The driver's functions are the process's own: the multiplexer library guards its frame store itself, and
// the board library is called from one thread at a time (the engine is busy while the worker reads).  The
// bulk-pipe plate's device belongs to the live reading (`device`), which is borrowed until the run ends.
class WorkerPlate {
public:
    // `device` is the session's live reading (its driver binding, and for kind 9 its opened device); it
    // must outlive this object.
    explicit WorkerPlate(acquisition::LivePlate& device, const acquisition::DriverBinding& driver);
    WorkerPlate(const WorkerPlate&) = delete;
    WorkerPlate& operator=(const WorkerPlate&) = delete;

    // Copies the live plate and the positioner mode (caller's thread, before the worker starts).
    void take(const TPlate& live, uint8_t positioner);
    // One frame of sensorCount() bytes into `frame`: a LivePlate::ReadResult (worker's thread).
    int read(uint8_t* frame);
    int sensorCount() const { return plate_.sensorCount; }
    // The copy as the reading left it (for checks).
    const TPlate& plate() const { return plate_; }
    // Writes back into the live plate what the reading changed: its highest value, and a multiplexer that
    // is no longer started (caller's thread, after the worker ended).  Nothing before a take().
    void handBack(TPlate& live) const;

private:
    acquisition::LivePlate& device_;
    acquisition::LivePlate own_; // the multiplexer's and the board's reading, with its own last frame
    TPlate plate_;
    uint8_t positioner_ = 0;
    bool taken_ = false;
};

} // namespace pelta::engine::coupled
