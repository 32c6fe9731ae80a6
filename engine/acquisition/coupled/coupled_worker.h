#pragma once
#include <plate_posturo.h>

#include <QMutex>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <thread>
#include <vector>

namespace pelta::engine::coupled {

// Results of a coupled run's start and stop, and the errors its worker records.
enum CoupledResult : int {
    kCoupledOk = 1,
    kCoupledNoForcePlate = -2,   // the force platform is not enabled (no coupling flag at the start)
    kCoupledPressureFailed = -3, // the pressure plate or the force port cannot start; a frame without contact
    kCoupledForceStopped = -4,   // the force stream stopped delivering, or its halt failed
    kCoupledBadParameters = -5,  // frequency not 5, 10, 20 or 40; duration not 1 … 102400 ms
    kCoupledBadRecords = -6,     // the force records do not parse
    kCoupledCancelled = -7,      // cancelled without an error
};

constexpr int kMaxCoupledDurationMs = 102400;

// The pressure plate as the coupled worker sees it.  restart() starts it so that its frames and the force
// stream begin together (1, or a negative code), on the caller's thread before the worker starts; read()
// fills one frame of `sensorCount` bytes (1 read) on the worker's thread, and must touch nothing that the
// caller's thread uses meanwhile (it reads the worker's own copy of the plate).
struct PressureSide {
    std::function<int()> restart;
    std::function<int(uint8_t* frame)> read;
    int sensorCount = 0;
    uint8_t activeThreshold = 0; // a frame with no value above it has no contact
};

// What a coupled run records.
struct CoupledParameters {
    int frequency = 10;     // images per second: 5, 10, 20 or 40
    int durationMs = 30000; // 1 … 102400
    bool testMode = false;  // a trial: force read at every frame, the port not blocking
    int frameTime5Hz = 45;  // estimated ms of a pressure read, [PlatePosturo] FreqAcq5Hz
    int frameTime40Hz = 25; // the same at 40 Hz, FreqAcq40Hz
};

// The coupled acquisition's worker: it reads a pressure frame at each of N = round(duration × frequency /
// 1000) moments spread over the duration and, every `block` frames, moves what the force platform streamed
// into the platform's stream store.  Pacing: frame k is read at start + lead + k × duration / N on the
// monotonic clock, the thread sleeping until then, so that a late turn (no real-time scheduling, a busy
// machine) shortens the next wait instead of shifting every frame after it.  The lead is the two records the
// platform streams before its first kept sample, so that pressure frame k and force sample k describe the
// same moment.
//
// One run at a time; start() and stop() on the caller's thread.  While the worker runs, the frame store and
// the force platform are the worker's: the caller reads the counters only, and takes the stores after stop().
class TAcqCouplage {
public:
    TAcqCouplage() = default;
    ~TAcqCouplage();
    TAcqCouplage(const TAcqCouplage&) = delete;
    TAcqCouplage& operator=(const TAcqCouplage&) = delete;

    // Starts a run: 1, or −2, −3, −5 (error() holds it).  `stopRequested` is set by the worker when an error
    // ends the run.  The force platform and the pressure side are borrowed until stop().
    int startCoupled(const CoupledParameters& p, const PressureSide& pressure,
                     forceplate::TPlatePosturo& force, std::atomic<bool>& stopRequested);
    // Ends the run: the worker stops, the force stream halts and is parsed into forceXY().  1; −7 cancelled
    // without an error; the worker's error; −4 the halt failed; −6 the records do not parse.
    int stopCoupled();
    // The caller cancels the run (the progress window's "Annuler", the host's cancel).
    void cancel() { cancelled_ = true; }

    // Measures the pace of the plates: a run of 10 s at `frequency` (5 or 40) with frames read back to back.
    // The measured ms per frame; −1 bad frequency; −2, −3, −4 as for a run.
    int scanSpeed(int frequency, const PressureSide& pressure, forceplate::TPlatePosturo& force);

    // Counters, readable while the worker runs.
    int framesRead() const { return frameCount_.load(); }
    int forceSamples() const { return forceSamples_.load(); }
    int frameTotal() const { return total_; }
    // The worker recorded everything: N frames and N force samples.
    bool complete() const { return complete_.load(); }
    bool cancelled() const { return cancelled_.load(); }
    int error() const { return error_.load(); }
    int block() const { return block_; }
    // ms slept before a turn, and the estimated ms of one pressure read.
    int sleepPeriod() const { return sleepPeriod_.load(); }
    int frameTime() const { return frameTime_.load(); }

    // After stop() (the worker has ended; while it runs they are its own): the frames (framesRead() ×
    // sensorCount bytes), the force pairs (x, y in mm, N pairs at most) and the moments (ms from the start)
    // at which the frames were read.
    const std::vector<uint8_t>& frames() const {
        Q_ASSERT(!thread_.joinable());
        return frames_;
    }
    const std::vector<float>& forceXY() const {
        Q_ASSERT(!thread_.joinable());
        return forcePairs_;
    }
    const std::vector<double>& frameMoments() const {
        Q_ASSERT(!thread_.joinable());
        return moments_;
    }
    // The run's start on the steady clock, in seconds (the clock the simulated devices share as the patient
    // clock): frame k was read at startSeconds() + frameMoments()[k] / 1000.
    double startSeconds() const { return std::chrono::duration<double>(start_.time_since_epoch()).count(); }
    // A trial's force pairs parsed so far (refreshed at each force read).
    std::vector<float> liveForce() const;

private:
    int prepare(const CoupledParameters& p, const PressureSide& pressure, forceplate::TPlatePosturo& force,
                bool scan);
    void run(bool scan);
    void readForce(bool scan);
    void fail(int code, const QString& log);
    void join();

    using Clock = std::chrono::steady_clock;
    CoupledParameters p_;
    PressureSide pressure_;
    forceplate::TPlatePosturo* force_ = nullptr;
    std::atomic<bool>* stopRequested_ = nullptr;
    std::thread thread_;

    int total_ = 0;
    int block_ = 20;
    int leadMs_ = 0;
    int framesSinceForce_ = 0;
    Clock::time_point start_;
    Clock::time_point lastForceByte_;
    std::atomic<int> sleepPeriod_{100};
    std::atomic<int> frameTime_{45};
    std::atomic<int> frameCount_{0};
    std::atomic<int> forceSamples_{0};
    std::atomic<bool> complete_{false};
    std::atomic<bool> cancelled_{false};
    std::atomic<bool> quit_{false};
    std::atomic<int> error_{0};

    std::vector<uint8_t> frames_;
    std::vector<double> moments_;
    std::vector<float> forcePairs_;
    mutable QMutex liveMutex_;
    std::vector<float> live_;
};

} // namespace pelta::engine::coupled
