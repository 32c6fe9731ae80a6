#pragma once
#include "bulk_reader.h"
#include "bulk_transport.h"
#include "driver_binding.h"

#include <plate/plate.h>

#include <QString>
#include <array>
#include <cstdint>
#include <memory>
#include <vector>

namespace pelta::engine::acquisition {

// Reading frames from the live plate through its bound driver.  Every operation runs on the caller's
// thread and works on the plate given (the session's live plate); nothing here keeps a frame of the caller.
class LivePlate {
public:
    explicit LivePlate(const DriverBinding& driver)
        : driver_(driver) {}

    // Starts the hardware of a plate whose table row was read: kind 7 tests the multiplexer and reads the
    // sensor-mat settings from `engineIni`, kind 8 initialises the board.  Sets and returns `initialised`;
    // false (logged) for kinds 7 and 8 when the row does not describe the device's frame (48 × 48 and
    // 40 × 40).
    bool init(TPlate& plate, const QString& engineIni);

    // Closes the bulk-pipe device and ends its reader.
    void release();

    // Bulk-pipe plate (kind 9): the background reader.  Start: 1, or −1 when the plate is not initialised.
    int startReader(TPlate& plate);
    int stopReader(TPlate& plate);
    // The reader's thread exists (for checks).
    bool readerThreadRunning() const { return reader_ && reader_->threadRunning(); }
    bool readerEnabled() const { return reader_ && reader_->enabled(); }

    // Multiplexer (kind 7): 1 started; −1 not initialised; −3 the library refused to open.
    int muxStart(TPlate& plate);
    // The multiplexer keeps measuring once started; 1.
    int muxStop(TPlate& plate);

    // Results of readImage().
    enum ReadResult : int {
        kRead = 1,        // the frame was filled
        kNothing = 0,     // this kind reads nothing (frame untouched)
        kNoAnswer = -1,   // the plate did not answer: the frame is untouched (a multiplexer whose device
                          // vanished is no longer started: the next start opens the device again)
        kNotStarted = -3, // multiplexer not initialised or not started
    };
    // Fills `frame` (sensorCount bytes of the caller) with one frame averaged over `scans` reads (0 and 1:
    // one read; above 200 nothing is read).  `positioner` is the positioner mode whose sensors read 0.
    int readImage(TPlate& plate, uint8_t* frame, int scans, uint8_t positioner);

    // Frames per second the plate delivers, counted over 500 ms with `processEvents` between reads; 0 when
    // the plate does not answer.
    int scanSpeed(TPlate& plate, uint8_t positioner);

private:
    int muxReadImage(TPlate& plate, uint8_t* frame, uint8_t positioner);
    int boardRead(const TPlate& plate, uint8_t* frame);
    bool openBulk(TPlate& plate, const QString& engineIni);
    int bulkRead(TPlate& plate, uint8_t* frame, bool direct);

    const DriverBinding& driver_;
    std::vector<uint8_t> lastMuxFrame_;
    std::array<uint8_t, 40 * 40> boardFrame_{}; // the board's frame, copied into the caller's
    std::unique_ptr<BulkTransport> bulk_;
    std::unique_ptr<BulkReader> reader_; // declared after bulk_: it ends first
};

} // namespace pelta::engine::acquisition
