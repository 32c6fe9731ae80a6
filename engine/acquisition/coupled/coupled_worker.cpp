/*
 * Implements the coupled worker thread and its start and stop on the caller's side. prepare()
 * stops any earlier run, checks the parameters, restarts the pressure plate, opens and starts the
 * force stream, and derives the frame total, force block and pacing; startCoupled() and
 * scanSpeed() then launch run() on a std::thread. run() reads pressure frames into the
 * preallocated store at their due moments and calls readForce() every block frames, which pulls
 * the force stream, counts parsed samples and ends the run through fail() on silence or a frame
 * without contact. stopCoupled() joins the thread, halts and purges the platform, and parses the
 * streamed records into the force pairs. Atomics carry counters and flags between the threads;
 * liveMutex_ guards only a trial's live force copy.
 */
#include "coupled_worker.h"

#include <log/engine_log.h>

#include <QCoreApplication>
#include <QMutexLocker>
#include <QThread>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace pelta::engine::coupled {

namespace {

using namespace std::chrono;
using forceplate::TPlatePosturo;

// A stream that brings no byte for this long has stopped (the blocking read's own time-out).
constexpr int kSilenceMs = TPlatePosturo::kReadTotalMs;
// Value of every sensor of a frame that could not be read.
constexpr uint8_t kUnreadFrameValue = 125;

bool validFrequency(int f) {
    return f == 5 || f == 10 || f == 20 || f == 40;
}

// Records per second that the platform streams at a frequency (at 5 it streams 10 and every second one is
// dropped).
int streamRate(int frequency) {
    // Example: 5 Hz streams 10 records a second, so the lead is 2000 / 10 = 200 ms, the same as at
    // 10 Hz.
    return frequency == 5 ? 10 : frequency;
}

void processCallerEvents() {
    QCoreApplication* app = QCoreApplication::instance();
    // Events are served only from the application's own thread; elsewhere the call does nothing.
    if (app && QThread::currentThread() == app->thread()) QCoreApplication::processEvents();
}

} // namespace

TAcqCouplage::~TAcqCouplage() {
    // quit_ first so run() leaves its loop; otherwise the join would wait on an endless loop.
    quit_ = true;
    join();
}

void TAcqCouplage::join() {
    if (thread_.joinable()) thread_.join();
}

void TAcqCouplage::fail(int code, const QString& log) {
    int none = 0;
    // The exchange keeps the first error: a later fail() leaves error_ alone, while cancelled_ and
    // the stop flag are set again each time.
    error_.compare_exchange_strong(none, code);
    cancelled_ = true;
    logLine(log);
    // Null during scanSpeed, which passes no flag.
    if (stopRequested_) *stopRequested_ = true;
}

std::vector<float> TAcqCouplage::liveForce() const {
    // A copy taken under the lock, so the caller never sees live_ while readForce replaces it.
    QMutexLocker lock(&liveMutex_);
    return live_;
}

int TAcqCouplage::prepare(const CoupledParameters& p, const PressureSide& pressure, TPlatePosturo& force,
                          bool scan) {
    // The previous worker is stopped and joined first, so the counters and stores reset below are
    // never touched by a running thread.
    quit_ = true;
    join();
    error_ = 0;
    cancelled_ = false;
    complete_ = false;
    quit_ = false;
    frameCount_ = 0;
    forceSamples_ = 0;
    framesSinceForce_ = 0;
    p_ = p;
    pressure_ = pressure;
    force_ = &force;
    auto refuse = [&](int code) {
        error_ = code;
        return code;
    };
    if (!validFrequency(p.frequency) || p.durationMs < 1 || p.durationMs > kMaxCoupledDurationMs)
        return refuse(kCoupledBadParameters);
    // Example: 30000 ms at 10 Hz gives 300; 1 ms at 5 Hz rounds to 0 and is refused below.
    total_ = static_cast<int>(std::lround(p.durationMs * 0.001 * p.frequency));
    if (total_ < 1 || pressure.sensorCount <= 0 || !pressure.read || !pressure.restart)
        return refuse(kCoupledBadParameters);
    block_ = p.frequency == 40 ? 60 : 20;
    frameTime_ = std::max(1, p.frequency == 40 ? p.frameTime40Hz : p.frameTime5Hz);
    if (p.testMode) block_ = 1;
    // Spare ms per frame once reads are counted: 30000 ms at 10 Hz with 45 ms reads gives (30000 −
    // 300 × 45) / 300 = 55; at 40 Hz with 25 ms reads it is 0, and any value outside 1 … 600 falls
    // back to 1. run() recomputes it after each frame.
    int period = scan ? 1 : (p.durationMs - total_ * frameTime_) / total_;
    if (period <= 0 || period > 600) period = 1;
    sleepPeriod_ = period;

    // The pressure plate restarts before the force port is checked or opened; a failed restart
    // returns with the port untouched.
    if (pressure.restart() < 0) return refuse(kCoupledPressureFailed);
    if (!force.enabled()) return refuse(kCoupledNoForcePlate);
    const bool blocking = !p.testMode;
    if (!force.isOpen() && !force.open()) return refuse(kCoupledPressureFailed);
    force.configure(blocking);

    // Zero-filled room for every frame; frame k lands at k × sensorCount, and nothing resizes the
    // store while the worker runs.
    frames_.assign(static_cast<size_t>(total_) * static_cast<size_t>(pressure.sensorCount), 0);
    moments_.clear();
    moments_.reserve(static_cast<size_t>(total_));
    force_->freeStream();
    forcePairs_.clear();
    {
        QMutexLocker lock(&liveMutex_);
        live_.clear();
    }
    if (force.startStream(p.frequency, p.durationMs) != forceplate::kPosturoOk)
        return refuse(kCoupledPressureFailed);
    // Taken after the stream starts, so the lead and every frame moment count from the stream's
    // start.
    start_ = Clock::now();
    lastForceByte_ = start_;
    // The platform's first two records are dropped as it settles: the pressure frames start with the third.
    leadMs_ = scan ? 0 : 2000 / streamRate(p.frequency);
    return kCoupledOk;
}

int TAcqCouplage::startCoupled(const CoupledParameters& p, const PressureSide& pressure, TPlatePosturo& force,
                               std::atomic<bool>& stopRequested) {
    // Stored before the thread exists, since fail() on the worker's thread writes through it.
    stopRequested_ = &stopRequested;
    const int r = prepare(p, pressure, force, false);
    if (r != kCoupledOk) return r;
    thread_ = std::thread([this] { run(false); });
    return kCoupledOk;
}

void TAcqCouplage::run(bool scan) {
    const size_t dim = static_cast<size_t>(pressure_.sensorCount);
    // Example: 30000 ms over 300 frames puts due moments 100 ms apart.
    const double periodMs = static_cast<double>(p_.durationMs) / total_;
    double readMsSum = 0;
    while (!quit_) {
        // After a cancel or a failure the loop reads nothing more and only idles until stopCoupled
        // sets quit_.
        if (cancelled_) {
            std::this_thread::sleep_for(milliseconds(3));
            continue;
        }
        if (framesSinceForce_ >= block_) {
            readForce(scan);
            framesSinceForce_ = 0;
            continue;
        }
        const int n = frameCount_.load();
        if (n >= total_) {
            // A scan completes on frames alone; a run also waits for the force samples, which
            // readForce sets to the total when the records do not parse, so this wait always ends.
            if (scan || forceSamples_.load() >= total_) {
                complete_ = true;
                std::this_thread::sleep_for(milliseconds(3));
                continue;
            }
            // Every frame is there: the force platform is read at each turn until its samples are.
            framesSinceForce_ = block_;
            std::this_thread::sleep_for(milliseconds(std::max(1, std::min(sleepPeriod_.load(), 20))));
            continue;
        }
        if (scan) {
            std::this_thread::sleep_for(milliseconds(1));
        } else {
            // Example at 10 Hz: lead 200 ms, frame 3 is due 200 + 3 × 100 = 500 ms after the
            // start, whatever the earlier reads took.
            const auto due =
                start_ + duration_cast<Clock::duration>(duration<double, std::milli>(leadMs_ + n * periodMs));
            // Sleeps in short steps, so that a cancellation or the end is seen at once.
            while (!quit_ && !cancelled_ && Clock::now() < due)
                std::this_thread::sleep_until(std::min(due, Clock::now() + milliseconds(20)));
            if (quit_ || cancelled_) continue;
        }
        uint8_t* frame = frames_.data() + static_cast<size_t>(n) * dim;
        const auto before = Clock::now();
        // Whatever a failed read left in the slot is overwritten with kUnreadFrameValue.
        if (pressure_.read(frame) != 1) std::memset(frame, kUnreadFrameValue, dim);
        const auto after = Clock::now();
        moments_.push_back(duration<double, std::milli>(before - start_).count());
        readMsSum += duration<double, std::milli>(after - before).count();
        // Published after the frame is written, so framesRead() of k means frames 0 … k−1 are
        // complete.
        frameCount_ = n + 1;
        ++framesSinceForce_;
        // The running mean of read times: reads of 40, 50 and 45 ms give 45.
        frameTime_ = std::max(1, static_cast<int>(std::lround(readMsSum / (n + 1))));
        if (!scan) {
            const auto now = Clock::now();
            const int left = total_ - (n + 1);
            if (left > 0) {
                const double untilNext =
                    leadMs_ + (n + 1) * periodMs - duration<double, std::milli>(now - start_).count();
                // The wait until the next due moment, clamped to 1 … 799; pacing itself follows
                // the due moments, and this value is reported and bounds the wait once every frame
                // is read.
                sleepPeriod_ = std::clamp(static_cast<int>(untilNext), 1, 799);
            }
        }
    }
}

void TAcqCouplage::readForce(bool scan) {
    const int r = force_->readChunk();
    const auto now = Clock::now();
    // Only a chunk that brought bytes moves the silence clock.
    if (r > 0) lastForceByte_ = now;
    std::vector<float> xy;
    // The whole stream is parsed at each call, so the sample count covers everything since the
    // start.
    const int parsed = force_->parseStream(xy);
    // Records that do not parse end the waiting for samples; the stop reports them.
    forceSamples_ = parsed < 0 ? total_ : std::max(0, parsed - 1);
    if (p_.testMode) {
        QMutexLocker lock(&liveMutex_);
        live_ = std::move(xy);
    }
    if (scan) return;
    const bool gone = r < 0 && r != forceplate::kPosturoNotEnabled; // −2: the store is full, not a failure
    const bool silent = r == 0 && duration_cast<milliseconds>(now - lastForceByte_).count() >= kSilenceMs;
    // Both end the run only while samples are still missing; once the total is in, a quiet stream
    // is expected.
    if ((gone || silent) && forceSamples_.load() < total_) {
        fail(kCoupledForceStopped, QStringLiteral("ReceiveThAcqPosturo error code ") + QString::number(r));
        return;
    }
    const int n = frameCount_.load();
    // The newest frame must show contact: every block frames in a run, at every frame in a trial.
    if (n > 0) {
        const size_t dim = static_cast<size_t>(pressure_.sensorCount);
        const uint8_t* frame = frames_.data() + static_cast<size_t>(n - 1) * dim;
        const bool contact =
            std::any_of(frame, frame + dim, [&](uint8_t v) { return v > pressure_.activeThreshold; });
        if (!contact)
            fail(kCoupledPressureFailed, QStringLiteral("fsrusb acq err code ") + QString::number(r));
    }
}

int TAcqCouplage::stopCoupled() {
    quit_ = true;
    join();
    TPlatePosturo& force = *force_;
    auto restoreLine = [&] {
        if (p_.testMode) force.configure(true);
    };
    // A failed halt still purges the port and restores a trial's blocking mode; the stream is then
    // neither parsed nor freed here.
    if (force.halt() < 0) {
        force.purge();
        restoreLine();
        return kCoupledForceStopped;
    }
    std::this_thread::sleep_for(milliseconds(8));
    force.purge();
    restoreLine();
    // A cancelled run's records are freed unparsed; the code is fail()'s if one was set, else −7.
    if (cancelled_) {
        force.freeStream();
        return error_ != 0 ? error_.load() : kCoupledCancelled;
    }
    // No frame read: nothing to parse, and the force pairs stay as prepare() cleared them.
    if (frameCount_ == 0) return kCoupledOk;
    forcePairs_.clear();
    const int parsed = force.parseStream(forcePairs_);
    force.freeStream();
    if (parsed < 0) {
        error_ = kCoupledBadRecords;
        return kCoupledBadRecords;
    }
    return kCoupledOk;
}

int TAcqCouplage::scanSpeed(int frequency, const PressureSide& pressure, TPlatePosturo& force) {
    if (frequency != 5 && frequency != 40) return -1;
    CoupledParameters p;
    p.frequency = frequency;
    p.durationMs = 10000;
    // No flag to set: readForce returns before its silence and contact checks during a scan.
    stopRequested_ = nullptr;
    const int r = prepare(p, pressure, force, true);
    if (r != kCoupledOk) return r;
    thread_ = std::thread([this] { run(true); });
    // Waits at most 5 s past the nominal 10 s for the frames.
    const auto limit = start_ + milliseconds(p.durationMs + 5000);
    while (!complete_ && Clock::now() < limit) {
        processCallerEvents();
        std::this_thread::sleep_for(milliseconds(5));
    }
    const double elapsed = duration<double, std::milli>(Clock::now() - start_).count();
    quit_ = true;
    join();
    std::this_thread::sleep_for(milliseconds(5));
    // The last chunk is pulled before the halt.
    force.readChunk();
    if (force.halt() < 0) return kCoupledForceStopped;
    if (frameCount_ > 0) {
        forcePairs_.clear();
        force.parseStream(forcePairs_);
    }
    force.freeStream();
    // Example: 400 frames at 40 Hz over 11200 ms gives 28 ms per frame; the 1 ms sleeps and force
    // reads are counted in.
    return static_cast<int>(std::lround(static_cast<float>(elapsed / total_)));
}

} // namespace pelta::engine::coupled
