#include "live_plate.h"

#include <log/engine_log.h>

#include <QCoreApplication>
#include <QElapsedTimer>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <thread>

namespace pelta::engine::acquisition {

namespace {
// The multiplexer's 64 × 64 matrix holds the 48 × 48 mat from row and column 8 on.
constexpr int kMatSide = 48;
constexpr int kMatOffset = 8;
constexpr int kMuxSide = 64;
// Longest wait of a multiplexer read for a frame that differs from the previous one.
constexpr int kMuxFrameWaitMs = 25;
// Most reads of one frame made to find two in a row that agree.
constexpr int kMuxReadTries = 8;
// The board of kind 8 delivers 40 × 40 values.
constexpr int kBoardSide = 40;

// True when the plate's table row describes the frame its device delivers (side × side); otherwise logged:
// the device's frames would not fit the frames sized from the row.
bool describesDeviceFrame(const TPlate& plate, int side) {
    if (plate.columns == side && plate.rows == side) return true;
    logLine(QStringLiteral("Plate : the device of plate kind %1 delivers %2 x %2 sensors, its Plates row "
                           "describes %3 x %4; the plate is not used")
                .arg(plate.kind)
                .arg(side)
                .arg(plate.columns)
                .arg(plate.rows));
    return false;
}
} // namespace

bool LivePlate::init(TPlate& plate, const QString& engineIni) {
    plate.initialised = false;
    switch (plate.kind) {
    case 7: {
        if (!describesDeviceFrame(plate, kMatSide)) return false;
        const MuxFunctions& m = driver_.mux();
        if (!m.test) return false;
        const bool present = m.test() == 0;
        plate.initialised = present && plate.readSensorSettings(engineIni) == 1;
        return plate.initialised;
    }
    case 8: {
        const BoardFunctions& b = driver_.board();
        if (!b.initTrellis || !b.imageTrellis4040 || !describesDeviceFrame(plate, kBoardSide)) return false;
        plate.initialised = b.initTrellis(0) >= 0;
        return plate.initialised;
    }
    case 9:
        plate.initialised = openBulk(plate, engineIni);
        return plate.initialised;
    default:
        return false; // kinds 1–6 have no live acquisition
    }
}

void LivePlate::release() {
    reader_.reset();
    bulk_.reset();
}

bool LivePlate::openBulk(TPlate& plate, const QString& engineIni) {
    release();
    bulk_ = openBulkDevice(BulkDeviceSettings::read(engineIni));
    if (!bulk_) return false;
    uint8_t description[8] = {};
    if (!bulk_->control(1, 0, 0, description, 8)) {
        bulk_.reset();
        return false;
    }
    const bool small = (description[5] & 1) != 0;
    // Sensitivity settings and matrix size of the device; their answers are not needed.
    bulk_->control(3, static_cast<uint16_t>((small ? 110 : 100) * 256), 0, nullptr, 0);
    bulk_->control(4, static_cast<uint16_t>((small ? 104 : 97) * 256), 0, nullptr, 0);
    bulk_->control(7, small ? 0x3030 : 0x4040, 0x0201, nullptr, 0);
    plate.columns = plate.rows = small ? 48 : 64;
    plate.pitchX = plate.pitchY = 6.0f;
    plate.recomputeSensorCount();
    plate.deviceHandle = bulk_.get();
    reader_ = std::make_unique<BulkReader>(*bulk_, plate.sensorCount);
    return true;
}

int LivePlate::startReader(TPlate& plate) {
    if (!plate.initialised || !reader_) return -1;
    reader_->start();
    return 1;
}

int LivePlate::stopReader(TPlate&) {
    if (reader_) reader_->stop();
    return 1;
}

int LivePlate::bulkRead(TPlate& plate, uint8_t* frame, bool direct) {
    if (!bulk_) return kNothing;
    if (!direct && reader_ && reader_->enabled()) {
        const int r = reader_->take(frame, 250);
        return r == 1 ? kRead : kNoAnswer;
    }
    const int n = bulk_->read(frame, plate.sensorCount, 250);
    if (n < 0) return kNoAnswer;
    if (n != plate.sensorCount) std::memset(frame, 0, plate.sensorCount); // a short read is an empty frame
    return kRead;
}

int LivePlate::muxStart(TPlate& plate) {
    if (plate.started) return 1;
    if (!plate.initialised) return -1;
    const MuxFunctions& m = driver_.mux();
    if (!m.open || m.open() != 0) return -3;
    m.setPictures(0);
    plate.started = true;
    m.measure();
    return 1;
}

int LivePlate::muxStop(TPlate&) {
    return 1;
}

int LivePlate::muxReadImage(TPlate& plate, uint8_t* frame, uint8_t positioner) {
    if (!plate.initialised) return kNotStarted;
    if (!plate.started) return kNotStarted;
    const MuxFunctions& m = driver_.mux();
    plate.maxValue = 0;
    const int count = kMatSide * kMatSide;
    std::vector<uint8_t> raw(static_cast<size_t>(count));
    std::vector<uint8_t> again(static_cast<size_t>(count));
    auto readStored = [&](std::vector<uint8_t>& target) {
        for (int i = kMatOffset; i < kMatOffset + kMatSide; ++i)
            for (int j = kMatOffset; j < kMatOffset + kMatSide; ++j) {
                int32_t v = 0;
                m.getWert(0, i, kMuxSide - 1 - j, &v);
                target[static_cast<size_t>((i - kMatOffset) * kMatSide + (j - kMatOffset))] =
                    static_cast<uint8_t>(v & 0xFF);
            }
    };
    QElapsedTimer waited;
    waited.start();
    for (;;) {
        int32_t pictures = 0;
        m.getPictures(&pictures);
        if (pictures >= 1) {
            readStored(raw);
            // The multiplexer keeps its newest frame: a read waits (briefly) for the next one, so that reads
            // follow the plate's own rate.
            if (raw != lastMuxFrame_) {
                // The library answers value by value: a frame stored meanwhile gives a read that is part old,
                // part new.  The frame is taken once two reads in a row agree.
                for (int tries = 0; tries < kMuxReadTries; ++tries) {
                    readStored(again);
                    if (again == raw) break;
                    raw.swap(again);
                }
                if (raw != lastMuxFrame_) break;
            }
        }
        if (waited.elapsed() >= kMuxFrameWaitMs) {
            // Nothing new: either the plate gives the same frame again, or its device is gone and the library
            // only keeps the last frame it stored.  Asking the library to go on measuring is immediate while
            // its reader runs and fails once the device has vanished.
            if (m.measure() != 0) {
                plate.started = false;
                lastMuxFrame_.clear();
                logLine(QStringLiteral("Multiplexer : no device"));
                return kNoAnswer;
            }
            if (pictures < 1) std::fill(raw.begin(), raw.end(), 0); // nothing measured yet
            break;
        }
        std::this_thread::sleep_for(std::chrono::microseconds(500));
    }
    lastMuxFrame_ = raw;
    const int n = std::min<int>(count, plate.sensorCount);
    for (int k = 0; k < n; ++k) {
        if (positionerMasks(positioner, k)) {
            frame[k] = 0;
            continue;
        }
        frame[k] = raw[static_cast<size_t>(k)];
        plate.maxValue = std::max<int32_t>(plate.maxValue, raw[static_cast<size_t>(k)]);
    }
    if (plate.sensorMat.filtered) {
        if (plate.sensorMat.columnFilter) columnFilter(frame, plate.columns, plate.rows);
        if (plate.sensorMat.diagonalFilter && plate.columns == kMatSide && plate.rows == kMatSide)
            diagonalFilter(frame);
    }
    return kRead;
}

int LivePlate::boardRead(const TPlate& plate, uint8_t* frame) {
    const BoardFunctions& b = driver_.board();
    // The board writes its whole 40 × 40 frame: only a plate described so is read.
    if (!b.imageTrellis4040 || plate.sensorCount != boardFrame_.size()) return kNothing;
    if (b.imageTrellis4040(0, boardFrame_.data()) == -2) {
        // The box lost its initialisation: once more after a new one.  A box that still refuses does not
        // answer.
        if (b.initTrellis(0) < 0 || b.imageTrellis4040(0, boardFrame_.data()) == -2) return kNoAnswer;
    }
    std::copy(boardFrame_.begin(), boardFrame_.end(), frame);
    return kRead;
}

int LivePlate::readImage(TPlate& plate, uint8_t* frame, int scans, uint8_t positioner) {
    if (!frame) return kNothing;
    if (plate.kind == 7) return muxReadImage(plate, frame, positioner);
    if ((plate.kind != 8 && plate.kind != 9) || !plate.initialised) return kNothing;
    auto readOne = [&](uint8_t* target) {
        // While the reader runs, every frame comes from it: the pipe has one reader at a time.
        return plate.kind == 9 ? bulkRead(plate, target, false) : boardRead(plate, target);
    };
    if (scans <= 1) return readOne(frame);
    if (scans > 200) return kNothing;
    const size_t size = plate.sensorCount;
    std::vector<uint8_t> one(size);
    std::vector<uint32_t> sum(size, 0);
    for (int s = 0; s < scans; ++s) {
        const int r = readOne(one.data());
        if (r != kRead) return r;
        for (size_t i = 0; i < size; ++i)
            sum[i] += one[i];
    }
    for (size_t i = 0; i < size; ++i)
        frame[i] = static_cast<uint8_t>(sum[i] / static_cast<uint32_t>(scans));
    return kRead;
}

int LivePlate::scanSpeed(TPlate& plate, uint8_t positioner) {
    if (plate.kind == 7) {
        if (!plate.initialised || muxStart(plate) != 1) return 0;
        std::this_thread::sleep_for(std::chrono::milliseconds(30));
    } else if (plate.kind == 8) {
        if (!plate.initialised) {
            const BoardFunctions& b = driver_.board();
            if (!b.initTrellis || plate.columns != kBoardSide || plate.rows != kBoardSide ||
                b.initTrellis(0) < 0)
                return 0;
            plate.initialised = true;
        }
    } else if (plate.kind == 9) {
        if (!plate.initialised || startReader(plate) != 1) return 0;
        std::this_thread::sleep_for(std::chrono::milliseconds(30));
    } else {
        return 0;
    }
    std::vector<uint8_t> frame(plate.sensorCount);
    uint16_t count = 0;
    // The first read gives the frame the plate already holds (or waits for the next one): the half second
    // starts once it is in, and a read that ends after it does not count, so the count is the frames the
    // plate makes in half a second, not one or two more.
    const bool answered = readImage(plate, frame.data(), 1, positioner) == kRead;
    QElapsedTimer timer;
    timer.start();
    // The count stays within 16 bits once doubled.
    while (answered && timer.elapsed() < 500 && count < 32767) {
        // Only frames that arrived count: a plate that stops answering counts nothing more.
        const bool read = readImage(plate, frame.data(), 1, positioner) == kRead;
        if (timer.nsecsElapsed() > 500'000'000) break;
        if (read) ++count;
        if (QCoreApplication::instance()) QCoreApplication::processEvents();
    }
    if (plate.kind == 9) {
        stopReader(plate);
        logLine(QStringLiteral("winsl ") + QString::number(2 * count) + QStringLiteral(" img/sec"));
    }
    return 2 * count;
}

} // namespace pelta::engine::acquisition
