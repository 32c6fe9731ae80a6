/*
 * Engine side of the force-plate measurements: the single Acquisition object is installed as the
 * session's plate hardware and reads frames through live_ once bindDriver and initPlate have run.
 * create() runs a measurement: it checks the engine is idle, previews frames until the user
 * validates or stops, then reads the run through readPlatform (and acquireFoot for each foot of a
 * dynamic run), checks that something touched the plate and stores the result. The flags
 * stopRequested, validated and paused are shared between these loops and the user's clicks.
 * stopRequested set to true means the plate is free, and every entry point tests it before
 * starting.
 */
#include "acquisition.h"
#include "image_clock.h"
#include "webcam.h"

#include <drawing_service.h>
#include <image_edits.h>
#include <log/engine_log.h>
#include <messages/user_messages.h>
#include <picture_output.h>
#include <pictures.h>
#include <plate/plate_kinds.h>
#include <plate_fit.h>
#include <results/results.h>
#include <session/patient_cue.h>
#include <session/recording_rescue.h>
#include <settings/ini_file.h>
#include <simulation/patient.h>

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <thread>

namespace pelta::engine::acquisition {

namespace {

// Process-wide slot for the run windows; it stays null until setRunWindows, and runWindows() also
// hides windows that are not available.
RunWindows*& windowsSlot() {
    static RunWindows* w = nullptr;
    return w;
}

CoupledRun*& coupledSlot() {
    static CoupledRun* r = nullptr;
    return r;
}

// Lets the GUI deliver the stop, validate and pause clicks while the blocking read loops run; it
// does nothing when no application object exists.
void processEvents() {
    if (QCoreApplication::instance()) QCoreApplication::processEvents(QEventLoop::AllEvents);
}

QString attentionCaption() {
    return QCoreApplication::translate("Acquisition", "Attention...");
}

// The display options a run turns off, kept to be put back.
struct SavedSwitches {
    bool gaitLine, maxLine, lengthGauge, positioner, percentages;
    uint8_t positioneur;
};

} // namespace

QString plateSilentText() {
    return QCoreApplication::translate("Acquisition", "La plate-forme ne répond plus !");
}

QString noContactText() {
    return QCoreApplication::translate("Acquisition", "Aucun appui sur la plate-forme !");
}

QString webcamErrorText() {
    return QCoreApplication::translate("Acquisition", "Erreur init. Webcam");
}

// Counts the bytes above threshold from the end down to index 1 (index 0 is never counted) and
// stops as soon as count is reached. For example, frame {9,0,5,7} with threshold 4 and count 2:
// i=3 gives 7 (n=1), i=2 gives 5 (n=2), so the result is true. A count of 0 or less always means
// contact.
bool hasContact(const uint8_t* frame, int length, uint8_t threshold, int count) {
    if (count <= 0) return true;
    int n = 0;
    for (int i = length - 1; i >= 1; --i)
        if (frame[i] > threshold && ++n >= count) return true;
    return false;
}

Acquisition& Acquisition::instance() {
    static Acquisition a;
    return a;
}

void installAcquisition() {
    EngineSession::setPlateHardware(&Acquisition::instance());
}

void Acquisition::setRunWindows(RunWindows* windows) {
    windowsSlot() = windows;
}

void Acquisition::setCoupledRun(CoupledRun* run) {
    coupledSlot() = run;
}

CoupledRun* Acquisition::coupledRun() {
    return coupledSlot();
}

RunWindows* Acquisition::runWindows() {
    RunWindows* w = windowsSlot();
    return w && w->available() ? w : nullptr;
}

// Drops the live plate and the driver and leaves the flags in the stopped state, the state that
// create, scanSpeed and beginLiveView require before they use the plate.
void Acquisition::reset() {
    live_.release();
    driver_.reset();
    bindResult_ = 0;
    continuous_ = false;
    liveView_ = false;
    flags.stopRequested = true;
    flags.validated = false;
    flags.paused = false;
}

// The USB box driver name comes from section PLATE of PELTABOX.INI in the session home; the bind
// result is kept in bindResult_, and the log line adds the library path only when a library
// loaded.
void Acquisition::bindDriver(EngineSession& s) {
    IniFile ini;
    ini.load(s.homeFile(QStringLiteral("PELTABOX.INI")));
    const QString usbBox = ini.text(QStringLiteral("PLATE"), kUsbBoxDriverKey);
    bindResult_ = driver_.bind(interfaceKindFromName(s.settings.interfaceName),
                               plateKindFromName(s.settings.plateName), usbBox, s.home());
    logLine(QStringLiteral("BindDriver : ") + QString::number(bindResult_) +
            (driver_.libraryLoaded() ? QStringLiteral(" ") + driver_.libraryPath() : QString()));
}

void Acquisition::initPlate(EngineSession& s) {
    live_.init(s.currentPlate, s.homeFile(QStringLiteral("PELTABOX.INI")));
    // The simulated patient is cued to stand, so the first frames read after initialisation show a
    // load.
    cuePatient(s, PatientCue::Standing);
}

int Acquisition::scanSpeed(EngineSession& s) {
    if (!flags.stopRequested || continuous_) return 0; // the plate is busy with a run
    return live_.scanSpeed(s.currentPlate, s.settings.positioneur);
}

// Returns kSnapshotBusy while a live view, a run or a non-idle session holds the plate, and
// kSnapshotNoFrame for a null frame, an uninitialised plate, or a start or read that fails.
int Acquisition::readOneFrame(EngineSession& s, uint8_t* frame) {
    if (!frame) return kSnapshotNoFrame;
    // The host's continuous reading keeps the plate started: its next frame is read.
    if (continuous_) return readFrame(frame, 1) == LivePlate::kRead ? kSnapshotRead : kSnapshotNoFrame;
    if (liveView_ || !flags.stopRequested || !s.idle()) return kSnapshotBusy;
    if (!s.currentPlate.initialised) return kSnapshotNoFrame;
    // Started as for a live view, read once, stopped again.
    if (!beginLiveView()) return kSnapshotNoFrame;
    const int r = readFrame(frame, 1);
    endLiveView();
    return r == LivePlate::kRead ? kSnapshotRead : kSnapshotNoFrame;
}

int Acquisition::readFrame(uint8_t* frame, int scans) {
    EngineSession& s = session();
    return live_.readImage(s.currentPlate, frame, scans, s.settings.positioneur);
}

// The plate is started for frames outside a run: kind 7 needs muxStart to return 1, and kind 9
// starts its reader. The flags and the session are then marked busy, so create and readOneFrame
// refuse until endLiveView.
bool Acquisition::beginLiveView() {
    EngineSession& s = session();
    if (liveView_ || !flags.stopRequested || !s.idle() || continuous_ || !s.currentPlate.initialised)
        return false;
    TPlate& plate = s.currentPlate;
    if (plate.kind == 7 && live_.muxStart(plate) != 1) return false;
    if (plate.kind == 9) live_.startReader(plate);
    liveView_ = true;
    flags.stopRequested = false;
    flags.validated = false;
    flags.paused = false;
    s.setIdle(false);
    return true;
}

void Acquisition::endLiveView() {
    // Nothing was started, so nothing is undone; calling endLiveView twice therefore does no harm.
    if (!liveView_) return;
    EngineSession& s = session();
    TPlate& plate = s.currentPlate;
    if (plate.kind == 7) live_.muxStop(plate);
    if (plate.kind == 9) live_.stopReader(plate);
    liveView_ = false;
    flags.stopRequested = true;
    flags.paused = false;
    s.setIdle(true);
}

// nbScan is set to scans only for this one static read and put back afterwards. On failure the old
// results are cleared, so no stale figures stay on a measurement that failed to read.
int Acquisition::readLiveFrame(TAcqui& m, int scans) {
    EngineSession& s = session();
    // Zeroed before the read, because the kind 7 threshold chosen below compares the maximum the
    // read finds.
    s.currentPlate.maxValue = 0;
    const int saved = s.settings.nbScan;
    s.settings.nbScan = scans;
    const int r = readPlatform(s, m, kStatic, 1, 0, 0, 0, 0);
    s.settings.nbScan = saved;
    if (r != 1) {
        m.Results.clear();
        return LivePlate::kNoAnswer;
    }
    m.Threshold = liveThreshold(s, s.currentPlate.kind);
    calcResults(m);
    return LivePlate::kRead;
}

int Acquisition::pause() {
    // Toggles the pause; the result is the new state (1 = paused), which the preview's inner loop
    // waits on.
    flags.paused = !flags.paused;
    return flags.paused ? 1 : 0;
}

// Kind 7 must start its mux or the call fails with kCreateMuxFailed. The session then takes
// contact from this object, and readOneFrame reads frames directly while continuous_ is set.
int Acquisition::startContinuous() {
    EngineSession& s = session();
    if (s.currentPlate.kind == 7 && live_.muxStart(s.currentPlate) != 1) return kCreateMuxFailed;
    cuePatient(s, PatientCue::Standing);
    continuous_ = true;
    s.contactSource = &contactSource_;
    return 1;
}

int Acquisition::stopContinuous() {
    EngineSession& s = session();
    if (s.currentPlate.kind == 7) live_.muxStop(s.currentPlate);
    continuous_ = false;
    // The contact source is cleared only if it is still this object's, so a source installed by
    // someone else meanwhile stays.
    if (s.contactSource == &contactSource_) s.contactSource = nullptr;
    return 1;
}

// Kind 7 raises the threshold to vyrHightFilter for a filtered weak-frame mat whose maximum stays
// below it, and otherwise uses usbFilter. For example, maxValue 20 with vyrHightFilter 30 gives
// 30. Kind 9 uses usbFilter; every other kind uses filter.
uint8_t Acquisition::liveThreshold(const EngineSession& s, int kind) const {
    const EngineSettings& st = s.settings;
    if (kind == 7) {
        const TPlate& p = s.currentPlate;
        if (p.sensorMat.filtered && p.sensorMat.weakFrame && p.maxValue < st.vyrHightFilter)
            return st.vyrHightFilter;
        return st.usbFilter;
    }
    return kind == 9 ? st.usbFilter : st.filter;
}

void Acquisition::drawPreview(EngineSession& s, TAcqui& m, uint8_t threshold) {
    // Returns quietly when there is no presenter or drawing window, no GUI, an empty rectangle or
    // a null picture.
    if (!hasWindowPresenter() && !s.drawingWindow) return;
    if (!ensureGuiApplication()) return;
    PictureContext ctx = sessionContext(m, false);
    ctx.threshold = threshold;
    const PictureOutput out = sessionOutput();
    if (out.rect.isEmpty()) return;
    // An image index beyond the streamed images falls back to the first image.
    const int index = m.CurrentImage < m.streamImageCount() ? m.CurrentImage : 0;
    // The live frames are not a stored measurement, but they are drawn as one (pictures draw loaded
    // measurements only).
    struct DrawnAsLoaded {
        TAcqui& m;
        const bool was;
        ~DrawnAsLoaded() { m.Loaded = was; }
    } loaded{m, m.Loaded};
    m.Loaded = true;
    // The frame keeps the plate's proportions, centred in the drawing rectangle.
    const TPlate& plate = m.Plate.columns > 0 ? m.Plate : s.currentPlate;
    const QRect area(QPoint(0, 0), out.rect.size());
    const QRect fitted = fittedToPlate(area, plate.columns, plate.rows, plate.pitchX, plate.pitchY);
    // A dynamic measurement is drawn without the cross overlay that the other kinds get.
    const QImage frame = renderPicture(ctx, m, index, m.Kind == kDynamic ? kFrameNone : kFrameCross,
                                       kModeNormal, fitted.size());
    if (frame.isNull()) return;
    // Only the plate's part of the rectangle is drawn: the host's own background shows around it.
    PictureOutput plateOut = out;
    plateOut.rect = fitted.translated(out.rect.topLeft());
    deliverPicture(frame, plateOut);
}

void Acquisition::normalise(EngineSession& s, TAcqui& m) {
    const int kind = s.currentPlate.kind;
    // Only kinds 7 and 8, and kind 9 with the extended measurement, copy the plate's maximum into
    // the measurement and rescale against calibrateMinVal; other kinds keep their raw values.
    if (kind == 7 || kind == 8 || (kind == 9 && s.settings.mesureEtendue)) {
        m.Plate.maxValue = s.currentPlate.maxValue;
        m.normaliseAmplitude(s.settings.calibrateMinVal);
    }
}

// Reads and draws frames until the user validates or stops. The threshold is updated on each pass
// and is the one the caller's run then uses. The result is false only when the plate stops
// answering, and failure then says why.
bool Acquisition::preview(EngineSession& s, TAcqui& m, uint8_t& threshold, int& failure) {
    const int kind = s.currentPlate.kind;
    while (!flags.stopRequested && !flags.validated) {
        s.currentPlate.maxValue = 0;
        const int r = readPlatform(s, m, kStatic, 1, 0, 0, 0, threshold);
        if (r == -1) {
            UserMessages::show(attentionCaption(), plateSilentText());
            failure = kCreateInvalid;
            return false;
        }
        threshold = liveThreshold(s, kind);
        m.Threshold = threshold;
        calcResults(m);
        drawPreview(s, m, threshold);
        // While paused, the loop keeps serving events every 2 ms, so a second pause click or a
        // stop still gets through.
        while (flags.paused && !flags.stopRequested) {
            processEvents();
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        processEvents();
    }
    return true;
}

// Lays out m from the current plate's geometry and fills its images. The result is 1 when read, 0
// when stopped or when there is nothing to read, and -1 when the plate is silent. Type 3 reads one
// frame as a static measurement does, but with a single scan and stored as kind static.
int Acquisition::readPlatform(EngineSession& s, TAcqui& m, int type, int count, int frequency, int durationMs,
                              int factor, uint8_t threshold, bool video) {
    TPlate& plate = s.currentPlate;
    m.forget();
    m.Plate.assignGeometry(plate);
    m.Plate.sensorMat = plate.sensorMat;
    m.DimImage = plate.sensorCount;
    m.NbImages = static_cast<uint16_t>(type == kStatic || type == 3 ? 1 : count);
    m.Rate = static_cast<float>(frequency > 0 ? frequency : 0);
    m.updateImageInterval();
    m.Kind = static_cast<uint8_t>(type == 3 ? kStatic : type);
    m.CurrentImage = 0;
    m.Images.clear();
    m.Results.clear();
    const size_t dim = m.DimImage;
    // A plate with no sensors has nothing to read.
    if (dim == 0) return 0;
    if (type == kStatic || type == 3) {
        m.Images.assign(dim, 0);
        const int r = readFrame(m.Images.data(), type == kStatic ? s.settings.nbScan : 1);
        if (r != LivePlate::kRead) return -1;
        normalise(s, m);
        return 1;
    }
    if (count <= 0 || s.frameRate() == 0) return 0;
    // Milliseconds between images; for example, 2000 ms over 100 images gives 20 ms.
    const double periodMs = static_cast<double>(durationMs) / count;
    if (type == kDynamic) {
        // The left foot fills slots from 0 and the right foot from perFoot, with two spare images
        // in the buffer. For example, count 100 gives perFoot 50, the right foot starting at slot
        // 50, and a buffer of 102 images.
        const int perFoot = count / 2;
        m.Images.assign(static_cast<size_t>(count + 2) * dim, 0);
        flags.stopRequested = false;
        videosRecorded_ = 0;
        for (int foot = 1; foot <= 2 && !flags.stopRequested; ++foot) {
            m.Foot = static_cast<uint8_t>(foot);
            // The foot is retried until acquireFoot returns 1 or a stop arrives. A 0 from a
            // refused confirmation cues the patient again and waits for a new contact.
            for (;;) {
                cuePatient(s, foot == 1 ? PatientCue::LeftFoot : PatientCue::RightFoot);
                UserMessages::show(attentionCaption(),
                                   foot == 1
                                       ? QCoreApplication::translate("Acquisition", "Attente pied gauche")
                                       : QCoreApplication::translate("Acquisition", "Attente pied droit"));
                const int r =
                    acquireFoot(s, m, foot == 1 ? 0 : perFoot, perFoot, periodMs, threshold, true, video);
                if (r == -1) {
                    UserMessages::show(attentionCaption(), plateSilentText());
                    flags.stopRequested = true;
                    return -1;
                }
                if (r == 1 || flags.stopRequested) break;
            }
        }
        // A run the user stopped returns 0 and its images are not kept.
        if (flags.stopRequested) return 0;
        // Setting the flag back marks the plate free again, as the idle state expects.
        flags.stopRequested = true;
        m.Foot = 0;
        normalise(s, m);
        m.trimDynamic();
        m.calcMaxImages();
        return 1;
    }
    if (type == kPosture) {
        m.Images.assign(static_cast<size_t>(count + 1) * dim, 0);
        flags.stopRequested = false;
        UserMessages::show(attentionCaption(),
                           QCoreApplication::translate("Acquisition", "Cliquer pour continuer ..."));
        RunWindows* w = runWindows();
        if (w) w->showProgress(count);
        imageTimes_.clear();
        int r = LivePlate::kRead;
        {
            ImageClock clock(processEvents); // only while the images are taken
            for (int i = 0; i < count && !flags.stopRequested; ++i) {
                // Image i is due i times periodMs after the clock started; with a 20 ms period,
                // image 3 is due at 60 ms.
                clock.waitUntil(i * periodMs, flags.stopRequested);
                if (flags.stopRequested) break;
                imageTimes_.push_back(clock.elapsedMs());
                if (w) w->setProgress(i + 1, count);
                // Each posture image is the sum of factor scans, passed as the scan count.
                r = readFrame(m.image(i), factor);
                if (r != LivePlate::kRead) break;
                processEvents();
            }
        }
        if (w) w->hideProgress();
        if (r != LivePlate::kRead) {
            UserMessages::show(attentionCaption(), plateSilentText());
            flags.stopRequested = true;
            return -1;
        }
        if (flags.stopRequested) return 0;
        flags.stopRequested = true;
        normalise(s, m);
        m.calcMaxImages();
        return 1;
    }
    return 0;
}

// Returns -1 when the plate is silent, 0 when the run was stopped or the user refused the foot,
// and 1 when the foot was accepted (or confirm is false).
int Acquisition::acquireFoot(EngineSession& s, TAcqui& m, int firstSlot, int perFoot, double periodMs,
                             uint8_t threshold, bool confirm, bool video) {
    RunWindows* w = runWindows();
    // The foot is filmed from before its first contact until after its last image; a camera that fails
    // leaves the foot without video, never stops the reading.
    std::unique_ptr<Webcam> camera;
    if (video) {
        camera = std::make_unique<Webcam>(s.home());
        const QString file = QLatin1String(firstSlot == 0 ? "_left.avi" : "_right.avi");
        if (!camera->start(file, s.settings.capture640, s.settings.videoFrameRate)) {
            EngineLog::line(QStringLiteral("webcam: ") + camera->error());
            UserMessages::show(attentionCaption(), webcamErrorText());
            camera.reset();
        }
    }
    if (w) {
        if (camera) {
            Webcam* cam = camera.get();
            w->showVideo([cam] { return cam->preview(); });
        } else {
            w->hideVideo();
        }
        w->showProgress(perFoot);
    }
    // Every way out ends the film: the pictures so far are kept in a complete file.
    auto endFilm = [&] {
        if (!camera) return;
        if (w) w->hideVideo();
        if (camera->stop()) ++videosRecorded_;
        // A camera that vanished keeps its pictures, and says why it stopped.
        if (!camera->error().isEmpty()) EngineLog::line(QStringLiteral("webcam: ") + camera->error());
        camera.reset();
    };
    struct FilmGuard {
        std::function<void()> end;
        ~FilmGuard() { end(); }
    } filmGuard{endFilm};
    const int kind = s.currentPlate.kind;
    // Kinds 3, 4 and 8 trigger on any nonzero sensor; the others need values above the run's
    // threshold.
    const uint8_t trigger = (kind == 3 || kind == 4 || kind == 8) ? 0 : threshold;
    const int length = m.DimImage;
    // Trigger: the first frame that shows contact is the foot's first image.
    while (!flags.stopRequested) {
        // The time taken before and after the read lets the contact moment be placed in the middle
        // of the read.
        const double before = sim::patientSeconds();
        const int r = readFrame(m.image(firstSlot), 1);
        if (r != LivePlate::kRead) {
            if (w) w->hideProgress();
            return -1;
        }
        if (hasContact(m.image(firstSlot), length, trigger, s.settings.nbStart)) {
            // The moment the image shows, for the film's place of the foot's first image.
            const double moment = (before + sim::patientSeconds()) * 500.0;
            firstImageMoments_[firstSlot == 0 ? 0 : 1] = moment;
            if (camera) camera->markFirstImage(moment);
            break;
        }
        processEvents();
    }
    imageTimes_.clear();
    imageTimes_.push_back(0.0);
    {
        ImageClock clock(processEvents); // only while the images are taken
        // Slot firstSlot already holds the trigger image, so counting starts at 1, and the times
        // are measured from a clock started after the trigger.
        for (int k = 1; k < perFoot && !flags.stopRequested; ++k) {
            clock.waitUntil(k * periodMs, flags.stopRequested);
            if (flags.stopRequested) break;
            imageTimes_.push_back(clock.elapsedMs());
            const int r = readFrame(m.image(firstSlot + k), 1);
            if (r != LivePlate::kRead) {
                if (w) w->hideProgress();
                return -1;
            }
            if (w) w->setProgress(k, perFoot);
            processEvents();
        }
    }
    if (camera) {
        // The film runs on a little after the last image.
        std::this_thread::sleep_for(std::chrono::milliseconds(500));
        // endFilm resets the camera, so the guard's later call finds no camera and does nothing.
        endFilm();
    }
    if (w) w->hideProgress();
    if (flags.stopRequested) return 0;
    if (!confirm) return 1;
    // The foot is played back in the preview, then the user says whether it is right.
    if (hasWindowPresenter() && s.drawingWindow) {
        m.Threshold = threshold;
        calcResults(m);
        // Each image of the foot is drawn in turn, 2 ms apart, as a quick replay before the
        // question.
        for (int k = 1; k < perFoot; ++k) {
            m.CurrentImage = static_cast<uint16_t>(firstSlot + k);
            drawPreview(s, m, threshold);
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        m.CurrentImage = 0;
        std::this_thread::sleep_for(std::chrono::milliseconds(500));
    }
    const auto answer = UserMessages::show(
        attentionCaption(), QCoreApplication::translate("Acquisition", "L'acquisition est-elle correcte ?"),
        true);
    // Cancel returns 0, which makes readPlatform cue the same foot and read it again.
    return answer == UserMessages::Cancel ? 0 : 1;
}

// Returns the stored measurement's id, or a negative kCreate code. The order of the checks decides
// which code is returned: busy first, then no window, then not started, then an invalid type.
int Acquisition::create(int type, double weight, int16_t* videoFlag) {
    EngineSession& s = session();
    if (!flags.stopRequested || !s.idle() || continuous_) return kCreateBusy;
    if (!s.drawingInitialised) return kCreateNoWindow;
    if (!s.initialised() || !s.dataTable()) return kCreateNotStarted;
    // Coupled runs need the force platform, which only a start with the coupling flag brings.
    const bool coupled = type == kCoupled && coupledRun() && s.flag(kFlagCoupling);
    // Only types 0 to 3 are accepted, unless the run is coupled.
    if ((type < 0 || type > 3) && !coupled) return kCreateInvalid;
    TPlate& plate = s.currentPlate;
    const int kind = plate.kind;

    // These are marked busy before Restore exists; after this point every return, early ones
    // included, passes through Restore's destructor.
    flags.stopRequested = false;
    flags.validated = false;
    flags.paused = false;
    s.setIdle(false);
    DisplayOptions& o = s.options;
    const SavedSwitches saved{o.showGaitLine,   o.showMaxLine,     o.showLengthGauge,
                              o.showPositioner, o.showPercentages, s.settings.positioneur};
    // Every way out puts the switches back and leaves the engine idle.
    struct Restore {
        EngineSession& s;
        const SavedSwitches& saved;
        RunFlags& flags;
        ~Restore() {
            DisplayOptions& o = s.options;
            o.showGaitLine = saved.gaitLine;
            o.showMaxLine = saved.maxLine;
            o.showLengthGauge = saved.lengthGauge;
            o.showPositioner = saved.positioner;
            o.showPercentages = saved.percentages;
            s.settings.positioneur = saved.positioneur;
            // The kind 9 reader started below is stopped on every way out.
            if (s.currentPlate.kind == 9) live.stopReader(s.currentPlate);
            cuePatient(s, PatientCue::Standing); // the patient stands again after the run
            flags.stopRequested = true;
            flags.validated = false;
            flags.paused = false;
            s.setIdle(true);
        }
        LivePlate& live;
    } restore{s, saved, flags, live_};
    // The patient stands on the plate, or waits beside it for a dynamic measurement.
    cuePatient(s, type == kDynamic ? PatientCue::Away : PatientCue::Standing);

    if (kind == 7 && live_.muxStart(plate) != 1) return kCreateMuxFailed;
    if (kind == 9) live_.startReader(plate);
    // For kinds 7 and 9, a dynamic run skips the preview: with validated already true, preview's
    // loop does not run.
    if ((kind == 7 || kind == 9) && type == kDynamic) flags.validated = true;
    // Videos from an earlier run are removed, so they cannot be taken for this run's film.
    for (const char* video : {"_left.avi", "_right.avi"})
        QFile::remove(QDir(s.home()).filePath(QLatin1String(video)));
    if (type == kDynamic) {
        o.showLengthGauge = false;
        o.showPositioner = false;
        o.showPercentages = false;
        s.settings.positioneur = 0;
    }
    o.showGaitLine = false;
    o.showMaxLine = false;

    uint8_t threshold = liveThreshold(s, kind);
    TAcqui m;
    int failure = 0;
    if (!preview(s, m, threshold, failure)) return failure;
    // The preview ended, so the plate counts as free. readPlatform clears the flag again itself
    // for the dynamic and posture loops.
    flags.stopRequested = true;
    // A preview stopped without validation ends the run with kCreateBusy.
    if (!flags.validated) return kCreateBusy;

    int read = 0;
    bool filmed = false; // a video file was recorded
    QString caption, error;
    switch (type) {
    case kStatic:
        read = readPlatform(s, m, kStatic, 1, 0, 0, 0, threshold);
        if (read == 1 && (kind == 3 || kind == 4 || kind == 8 || s.settings.centerSta)) {
            m.Loaded = true;
            centerVertical(m, 0);
            centerHorizontal(m, 0);
        }
        break;
    case kDynamic: {
        o.showGaitLine = true;
        DynamicParameters p = DynamicParameters::fromSettings(s.settings);
        RunWindows* w = runWindows();
        // The video box is offered only when the camera opens.
        const bool camera =
            Webcam::deviceAvailable(s.home(), s.settings.capture640, s.settings.videoFrameRate);
        if (!camera) p.video = false;
        if (w) {
            if (!w->dynamicParameters(p, camera, kind == 8)) return kCreateCancelled;
            s.settings.dynFreq = p.presets[kWalkCustom]; // kept for the next start
        } else if (!p.validate(&caption, &error)) {
            UserMessages::show(caption, error);
            return kCreateCancelled;
        }
        // The duration is doubled for the two feet and turned into milliseconds. For example, 50
        // images per foot over 1 s gives count 100, durationMs 2000 and a 20 ms period.
        read = readPlatform(s, m, kDynamic, 2 * p.imagesPerFoot, p.frequency, 2 * p.duration * 1000, 0,
                            threshold, p.video && camera);
        // The video flag is set only when the run was read and at least one camera stopped with a
        // recorded file.
        filmed = read == 1 && videosRecorded_ > 0;
        if (read == 1) {
            m.Loaded = true;
            if (s.settings.dynRotation == 2) rotateImages(m, 0, true);
            if (s.settings.dynRotation == 1) rotateImages(m, 0, false);
            if (kind == 3 || kind == 4 || kind == 8 || s.settings.centerDyn)
                for (int part : {1, 2}) {
                    centerVertical(m, part);
                    centerHorizontal(m, part);
                }
        }
        break;
    }
    case kPosture: {
        PostureParameters p = PostureParameters::fromSettings(s.settings);
        RunWindows* w = runWindows();
        if (w) {
            if (!w->postureParameters(p)) return kCreateCancelled;
        } else if (!p.validate(&caption, &error)) {
            UserMessages::show(caption, error);
            return kCreateCancelled;
        }
        read = readPlatform(s, m, kPosture, p.images, p.effectiveFrequency, p.duration * 1000, p.factor,
                            threshold);
        if (read == 1 && kind == 8) {
            m.Loaded = true;
            centerVertical(m, 0);
            centerHorizontal(m, 0);
        }
        break;
    }
    case kCoupled:
        // The coupled run returns its own result directly; Restore still puts the switches back.
        return coupledRun()->run(s, m, threshold, weight);
    default: // snapshot: the last preview frame
        // The snapshot keeps the last frame that preview read into m.
        read = m.Images.size() == m.DimImage && m.DimImage > 0 ? 1 : 0;
        break;
    }
    if (read != 1) return kCreateInvalid;
    // A recording in which nothing touched the plate is no measurement.
    const size_t measured = static_cast<size_t>(m.Kind == kStatic ? 1 : m.NbImages) * m.DimImage;
    // The min keeps the check inside Images when it holds fewer bytes than NbImages times
    // DimImage.
    if (!hasContact(m.Images.data(), static_cast<int>(std::min(measured, m.Images.size())), threshold, 1)) {
        UserMessages::show(attentionCaption(), noContactText());
        return kCreateInvalid;
    }
    m.Weight = weight;
    m.VP = 0;
    if (videoFlag) *videoFlag = filmed ? 1 : 0;
    // A recording the database refuses is kept for a later store (kCreateNotStored), never dropped.
    const int32_t id = rescue::storeOrKeep(s, m);
    // The rescue codes reach the caller unchanged; any other negative id becomes kCreateInvalid.
    if (id == rescue::kNotStored || id == rescue::kNotKept) return id;
    if (id < 0) return kCreateInvalid;
    m.Loaded = true;
    m.CurrentImage = 0;
    // Stored, it counts contact as any measurement of its plate does when loaded.
    m.chooseThreshold(s.thresholds);
    calcResults(m);
    // The measurement moves into the session as the current one; m is not used after this.
    s.current = std::move(m);
    return id;
}

} // namespace pelta::engine::acquisition
