#include "worker_plate.h"

namespace pelta::engine::coupled {

using acquisition::LivePlate;

WorkerPlate::WorkerPlate(LivePlate& device, const acquisition::DriverBinding& driver)
    : device_(device)
    , own_(driver) {}

void WorkerPlate::take(const TPlate& live, uint8_t positioner) {
    plate_ = live;
    positioner_ = positioner;
    taken_ = true;
}

int WorkerPlate::read(uint8_t* frame) {
    // The bulk-pipe plate reads through the device the live reading opened; the others through the driver.
    LivePlate& reading = plate_.kind == 9 ? device_ : own_;
    return reading.readImage(plate_, frame, 1, positioner_);
}

void WorkerPlate::handBack(TPlate& live) const {
    if (!taken_) return;
    live.maxValue = plate_.maxValue;
    if (live.kind == 7 && !plate_.started) live.started = false;
}

} // namespace pelta::engine::coupled
