#pragma once
#include "acquisition_parameters.h"
#include "contact_recorder.h"
#include "driver_binding.h"
#include "live_plate.h"

#include <record/acqui.h>
#include <session/engine_session.h>

#include <QImage>
#include <QString>
#include <atomic>
#include <cstdint>
#include <functional>
#include <vector>

namespace pelta::engine::acquisition {

// The flags that the host's buttons set while a run goes on.  They are read and written on the host's
// thread (the run processes the host's events between reads); atomics keep a reader thread honest too.
struct RunFlags {
    std::atomic<bool> stopRequested{true}; // true while no run goes on
    std::atomic<bool> validated{false};
    std::atomic<bool> paused{false};
};

// The windows of a run (parameters and progress).  The windowed layer installs one when a display exists;
// without it the run takes the settings' values and shows no progress.
class RunWindows {
public:
    virtual ~RunWindows() = default;
    // False when the windows cannot be shown now (no display, not the interface thread).
    virtual bool available() const = 0;
    // The dynamic parameter window; false when the user cancelled.  `hideType` hides the walk types.
    virtual bool dynamicParameters(DynamicParameters& p, bool videoAvailable, bool hideType) = 0;
    virtual bool postureParameters(PostureParameters& p) = 0;
    // The progress window: shown with the total, advanced, hidden.  Its "Annuler" sets stopRequested.
    virtual void showProgress(int total) = 0;
    virtual void setProgress(int image, int total) = 0;
    virtual void hideProgress() = 0;
    // The video area of the progress window (taller while shown): `latest` gives the newest camera picture,
    // to be asked from the interface thread. hideVideo() takes the area away.
    virtual void showVideo(std::function<QImage()> latest) { (void)latest; }
    virtual void hideVideo() {}
};

// The coupled run of a pressure plate and the force platform (type 4), installed by the library that owns the
// force platform.  run() takes over after the validated preview: it records, stores the new measurement as
// the current one and returns its identifier, or a CreateResult (−1 for a trial that stores nothing).
class CoupledRun {
public:
    virtual ~CoupledRun() = default;
    virtual int run(EngineSession& s, TAcqui& m, uint8_t threshold, double weight) = 0;
};

// Results of create().
enum CreateResult : int {
    kCreateCancelled = -1,  // the parameters were cancelled or refused
    kCreateNoWindow = -2,   // no drawing target
    kCreateBusy = -3,       // another run goes on, or the preview was cancelled
    kCreateInvalid = -5,    // the reading gave no valid measurement
    kCreateMuxFailed = -6,  // the multiplexer plate did not start
    kCreateNotStarted = -7, // the engine has not started (no tables to store into)
    kCreateNotStored =
        -10,              // recorded, but the database refused it: kept in a rescue file (recording_rescue.h)
    kCreateNotKept = -11, // recorded, refused, and the rescue file could not be written either
};

// The acquisition layer of one engine: the bound driver, the live plate's reading and the run.
class Acquisition final : public PlateHardware {
public:
    static Acquisition& instance();

    void bindDriver(EngineSession& s) override;
    void initPlate(EngineSession& s) override;
    int scanSpeed(EngineSession& s) override;
    int readOneFrame(EngineSession& s, uint8_t* frame) override;
    void reset() override;

    // A run: a preview until the host validates, then the recording of `type` (0 static, 1 dynamic, 2
    // posture, 3 snapshot, 4 coupled with the force platform when the engine started with the coupling
    // flag), stored as a new measurement that becomes the current one.  Returns its
    // identifier or a CreateResult.  videoFlag (may be null) receives 0 when a measurement is stored.
    int create(int type, double weight, int16_t* videoFlag);
    int pause();
    void cancel() { flags.stopRequested = true; }
    void validate() { flags.validated = true; }
    // The host's own continuous reading: 1, or −6 when the multiplexer does not start.
    int startContinuous();
    int stopContinuous();
    bool continuousRunning() const { return continuous_; }
    // Reads one frame of the live plate into `frame` (sensorCount bytes); a LivePlate::ReadResult.
    int readFrame(uint8_t* frame, int scans);

    // The live views' reading.  beginLiveView() makes the engine busy (runs answer −3, PBExit −1) until
    // endLiveView(), and starts the plate: the multiplexer for kind 7, the reader for kind 9.  False, with
    // nothing started, when a run or the continuous reading goes on, the plate is not initialised, or the
    // multiplexer does not start.  endLiveView() stops what begin started and leaves the engine idle; it
    // does nothing without a begin.
    bool beginLiveView();
    void endLiveView();
    bool liveViewRunning() const { return liveView_; }
    // One frame of the live plate averaged over `scans` reads into `m`, as a one-image static reading
    // (normalised as one), with the live threshold and its results computed.  A LivePlate::ReadResult:
    // kRead, or kNoAnswer when nothing could be read (`m` holds no valid image then).
    int readLiveFrame(TAcqui& m, int scans);

    static void setRunWindows(RunWindows* windows);
    static RunWindows* runWindows();
    // The coupled run (not owned; nullptr: type 4 is refused with kCreateInvalid).
    static void setCoupledRun(CoupledRun* run);
    static CoupledRun* coupledRun();

    DriverBinding& driver() { return driver_; }
    LivePlate& livePlate() { return live_; }
    int bindResult() const { return bindResult_; }
    // The moments (ms from the first image) of the images of the last timed reading.
    const std::vector<double>& lastImageTimes() const { return imageTimes_; }
    // The moment (patient clock, ms) of the first image of foot 1 or 2 of the last dynamic reading.
    double firstImageMoment(int foot) const { return firstImageMoments_[foot == 2 ? 1 : 0]; }

    RunFlags flags;

private:
    Acquisition()
        : live_(driver_) {}
    uint8_t liveThreshold(const EngineSession& s, int kind) const;
    bool preview(EngineSession& s, TAcqui& m, uint8_t& threshold, int& failure);
    void drawPreview(EngineSession& s, TAcqui& m, uint8_t threshold);
    int readPlatform(EngineSession& s, TAcqui& m, int type, int count, int frequency, int durationMs,
                     int factor, uint8_t threshold, bool video = false);
    int acquireFoot(EngineSession& s, TAcqui& m, int firstSlot, int perFoot, double periodMs,
                    uint8_t threshold, bool confirm, bool video);
    void normalise(EngineSession& s, TAcqui& m);

    DriverBinding driver_;
    LivePlate live_;
    int bindResult_ = 0;
    bool continuous_ = false;
    bool liveView_ = false;
    ContinuousContactSource contactSource_; // handed to the session while the continuous acquisition runs
    std::vector<double> imageTimes_;
    int videosRecorded_ = 0; // foot files recorded by the last dynamic reading
    double firstImageMoments_[2] = {0.0, 0.0};
};

// Installs the acquisition layer under the engine session.
void installAcquisition();

// True when at least `count` values of frame[1 … length − 1] are above `threshold` (index 0 is not looked
// at); a count of 0 is true at once.
bool hasContact(const uint8_t* frame, int length, uint8_t threshold, int count);

// Message texts of a run.
QString plateSilentText();
QString noContactText();
QString webcamErrorText();

} // namespace pelta::engine::acquisition
