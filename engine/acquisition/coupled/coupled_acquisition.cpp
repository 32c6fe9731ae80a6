/*
 * Runs a coupled recording, with the pressure plate and the force platform read together, from the
 * caller's thread. read() starts the TAcqCouplage worker with a pressure side built over a copy of
 * the live plate. It polls the worker while keeping the host's events and progress window alive,
 * then stops it and hands the plate back. merge() turns the worker's frames into the measurement,
 * decimated to five images per second, and pairs each frame's centres of pressure with the force
 * sample of the same index. run() chains read, merge and store, then moves the stored measurement
 * into the session; scanSpeed() reuses the worker to time the plates.
 */
#include "coupled_acquisition.h"

#include <log/engine_log.h>
#include <messages/user_messages.h>
#include <record/situation_digit.h>
#include <results/results.h>
#include <session/recording_rescue.h>
#include <settings/ini_file.h>
#include <store/table.h>

#include <QCoreApplication>
#include <QElapsedTimer>

#include <chrono>
#include <cmath>
#include <thread>

namespace pelta::engine::coupled {

namespace {

using acquisition::Acquisition;

// Handed to Acquisition::create for every coupled run; run() stores whatever weight it is then
// given.
constexpr double kCoupledWeightKg = 80.0;
// Images kept per second of a coupled measurement: the frames are decimated to this rate.
constexpr int kStoredImageRate = 5;

// Only when an application object exists; without one there is no event loop to serve.
void processEvents() {
    if (QCoreApplication::instance()) QCoreApplication::processEvents(QEventLoop::AllEvents);
}

// The counter of the progress window: rounded down to tens (hundreds above 500 frames), at least 1.
int shownCount(int count, int total) {
    // Worked example: 437 frames of 300 shows 430; 437 of 1200 shows 400; 5 frames gives 0, raised
    // to 1 so the counter never reads zero.
    const int step = total > 500 ? 100 : 10;
    return std::max(1, count / step * step);
}

// The pace of a run in the log: the moments of the first and last frames, and the spread of the intervals.
void logPace(const std::vector<double>& moments) {
    // Fewer than two moments give no interval to measure.
    if (moments.size() < 2) return;
    double sum = 0, squares = 0, shortest = 1e9, longest = 0;
    for (size_t i = 1; i < moments.size(); ++i) {
        const double d = moments[i] - moments[i - 1];
        sum += d;
        squares += d * d;
        shortest = std::min(shortest, d);
        longest = std::max(longest, d);
    }
    // n counts intervals, one less than the moments; the spread below is the root of the mean
    // square minus the squared mean, floored at zero because rounding can push that difference
    // just below it.
    const double n = static_cast<double>(moments.size() - 1);
    const double mean = sum / n;
    logLine(QStringLiteral("TH_Couplage - frames from %1 ms to %2 ms, interval %3 ms (sd %4, %5 to %6)")
                .arg(moments.front(), 0, 'f', 1)
                .arg(moments.back(), 0, 'f', 1)
                .arg(mean, 0, 'f', 2)
                .arg(std::sqrt(std::max(0.0, squares / n - mean * mean)), 0, 'f', 2)
                .arg(shortest, 0, 'f', 1)
                .arg(longest, 0, 'f', 1));
}

} // namespace

// Codes −3, −4 and −5 have a text at both moments; −6 has one only at the stop, and −7 shows
// nothing at the stop. Any other code, −2 included, falls through to the generic text followed by
// its number, the stop's version ending in a colon.
QString failureText(int code, bool atStop) {
    switch (code) {
    case kCoupledOk:
        return {};
    case kCoupledPressureFailed:
        return QCoreApplication::translate("CoupledAcquisition", "Erreur init plate KIRO");
    case kCoupledForceStopped:
        return QCoreApplication::translate("CoupledAcquisition", "Erreur init plate POSTURO");
    case kCoupledBadParameters:
        return QCoreApplication::translate("CoupledAcquisition", "Erreur Paramètres incorrects");
    case kCoupledBadRecords:
        if (atStop) return QCoreApplication::translate("CoupledAcquisition", "Erreur traitement data");
        break;
    case kCoupledCancelled:
        if (atStop) return {};
        break;
    default:
        break;
    }
    return atStop ? QCoreApplication::translate("CoupledAcquisition", "Erreur inattendue: ") +
                        QString::number(code)
                  : QCoreApplication::translate("CoupledAcquisition", "Erreur inattendue ") +
                        QString::number(code);
}

// A function-local static: built on the first call, then the same object for every caller.
CoupledAcquisition& CoupledAcquisition::instance() {
    static CoupledAcquisition c;
    return c;
}

void installCoupledRun() {
    // Registers the single instance as the acquisition's coupled run.
    Acquisition::setCoupledRun(&CoupledAcquisition::instance());
}

int CoupledAcquisition::create(const CoupledRequest& request) {
    // Stored first: read(), merge() and run() all take frequency, duration and situation from
    // request_.
    request_ = request;
    const int r = Acquisition::instance().create(kCoupled, kCoupledWeightKg, nullptr);
    return r;
}

PressureSide CoupledAcquisition::pressureSide(EngineSession& s, uint8_t threshold) {
    Acquisition& a = Acquisition::instance();
    // A fresh WorkerPlate per call, shared by both lambdas through the shared_ptr, so it lives as
    // long as the returned PressureSide even after a later call replaces workerPlate_.
    workerPlate_ = std::make_shared<WorkerPlate>(a.livePlate(), a.driver());
    PressureSide p;
    p.sensorCount = s.currentPlate.sensorCount;
    p.activeThreshold = threshold;
    // On the caller's thread, before the worker starts: the live plate is started, then copied.
    p.restart = [&s, frames = workerPlate_] {
        TPlate& plate = s.currentPlate;
        Acquisition& acquisition = Acquisition::instance();
        int r = 1;
        if (plate.kind == 7) {
            // The multiplexer measures from its start on: started again here, its frames and the force
            // platform's stream begin together.
            if (plate.started && acquisition.driver().mux().close) acquisition.driver().mux().close();
            plate.started = false;
            r = acquisition.livePlate().muxStart(plate);
        } else if (!plate.initialised) {
            r = -1;
        }
        // Taken after the restart, so the worker reads the plate in its started state.
        frames->take(plate, s.settings.positioneur);
        return r;
    };
    // On the worker's thread: the worker's own copy of the plate only.
    p.read = [frames = workerPlate_](uint8_t* frame) { return frames->read(frame); };
    return p;
}

void CoupledAcquisition::handBackPlate(EngineSession& s) {
    // Nothing to hand back until some run has built a worker plate.
    if (workerPlate_) workerPlate_->handBack(s.currentPlate);
}

bool CoupledAcquisition::read(EngineSession& s, TAcqui& m, uint8_t threshold) {
    const TPlate& plate = s.currentPlate;
    // The measurement is reset and shaped to the live plate before any check, so even a refused
    // reading leaves `m` empty with the current geometry.
    m.forget();
    m.Plate.assignGeometry(plate);
    m.Plate.sensorMat = plate.sensorMat;
    m.DimImage = plate.sensorCount;
    m.Kind = kCoupled;
    // A negative frequency gives a rate of 0.
    m.Rate = static_cast<float>(std::max(request_.frequency, 0));
    m.updateImageInterval();
    m.Images.clear();
    m.Results.clear();
    // Returns before stopRequested is cleared, so this refusal leaves the run flags untouched.
    if (s.frameRate() == 0 || m.DimImage == 0) return false;

    IniFile ini;
    // Read again for each run, so edited frame times apply at the next run; 45 and 25 ms when the
    // keys are absent.
    ini.load(s.homeFile(QStringLiteral("PELTABOX.INI")));
    CoupledParameters p;
    p.frequency = request_.frequency;
    p.durationMs = request_.durationMs;
    p.testMode = request_.situation == kTestSituation;
    p.frameTime5Hz = ini.integer(QStringLiteral("PlatePosturo"), QStringLiteral("FreqAcq5Hz"), 45);
    p.frameTime40Hz = ini.integer(QStringLiteral("PlatePosturo"), QStringLiteral("FreqAcq40Hz"), 25);

    acquisition::RunFlags& flags = Acquisition::instance().flags;
    // Cleared to mark a run in progress: scanSpeed() treats a cleared flag as busy, and the
    // worker's fail() sets it to end the poll loop below.
    flags.stopRequested = false;
    acquisition::RunWindows* w = Acquisition::runWindows();
    // Example: 30000 ms at 10 Hz gives 300 frames; a zero frequency or duration gives 0 and no
    // progress window.
    const int total = p.frequency > 0 && p.durationMs > 0
                          ? static_cast<int>(std::lround(p.durationMs * 0.001 * p.frequency))
                          : 0;
    if (w && total > 0) w->showProgress(total);
    // Without a force platform nothing starts: the window just opened is closed again and the −2
    // text shown.
    if (!plate_) {
        if (w && total > 0) w->hideProgress();
        UserMessages::show(QCoreApplication::translate("CoupledAcquisition", "Erreur"),
                           failureText(kCoupledNoForcePlate, false));
        flags.stopRequested = true;
        return false;
    }
    logLine(QStringLiteral("TH_Couplage - start %1 Hz, %2 ms").arg(p.frequency).arg(p.durationMs));
    // startCoupled runs the pressure side's restart on this thread before it launches the worker
    // thread.
    const int r = worker_.startCoupled(p, pressureSide(s, threshold), *plate_, flags.stopRequested);
    bool valid = false;
    if (r == kCoupledOk) {
        QElapsedTimer shown;
        shown.start();
        // Ends when the worker has both its frame and force totals, or when stopRequested is set
        // by the user or by the worker's fail(); the counter is refreshed at most every 500 ms.
        while (!flags.stopRequested && !worker_.complete()) {
            processEvents();
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
            if (w && shown.elapsed() >= 500) {
                shown.restart();
                w->setProgress(shownCount(worker_.framesRead(), total), total);
            }
        }
        // A stop that the worker neither asked for nor reached is the user's cancel.
        if (!worker_.complete()) worker_.cancel();
        if (w) w->hideProgress();
        // Stopped before the hand-back: stopCoupled joins the worker, so the copy is no longer
        // being read when it returns to the session.
        const int stopped = worker_.stopCoupled();
        handBackPlate(s);
        logLine(QStringLiteral("TH_Couplage - stop %1, %2 frames, %3 force samples")
                    .arg(stopped)
                    .arg(worker_.framesRead())
                    .arg(worker_.forceXY().size() / 2));
        logPace(worker_.frameMoments());
        if (stopped == kCoupledOk || stopped == kCoupledCancelled) {
            // A cancel arrives here as −7 or as the worker's own code; the first shows no message,
            // and valid stays false for both.
            valid = !worker_.cancelled();
        } else {
            UserMessages::show(QCoreApplication::translate("CoupledAcquisition", "Erreur"),
                               failureText(stopped, true));
        }
    } else {
        if (w && total > 0) w->hideProgress();
        UserMessages::show(QCoreApplication::translate("CoupledAcquisition", "Erreur"),
                           failureText(r, false));
    }
    // Set on every path past the clear above, marking no run in progress again.
    flags.stopRequested = true;
    // The hand-back updated the session's plate, so its maximum is taken from there.
    if (valid) m.Plate.maxValue = s.currentPlate.maxValue;
    // A valid run that read no frame still counts as failed.
    return valid && worker_.framesRead() > 0;
}

void CoupledAcquisition::merge(EngineSession& s, TAcqui& m, uint8_t threshold,
                               std::vector<ForceSample>& samples) {
    const int frames = worker_.framesRead();
    const size_t dim = m.DimImage;
    const std::vector<uint8_t>& store = worker_.frames();
    const int kind = s.currentPlate.kind;
    const bool normalised = kind == 7 || kind == 8 || (kind == 9 && s.settings.mesureEtendue);
    // Shared by the full and the decimated pass: pads Images with zeros to the expected size,
    // normalises the amplitude where the plate kind needs it, and recomputes the maximum images.
    auto complete = [&] {
        m.Images.resize(m.expectedStreamSize(), 0); // room for the summary image
        if (normalised) m.normaliseAmplitude(s.settings.calibrateMinVal);
        m.calcMaxImages();
    };
    m.Threshold = threshold;
    m.NbImages = static_cast<uint16_t>(frames);
    // All recorded frames first, so calcResults gives one result per frame for the centres of
    // pressure below.
    m.Images.assign(store.begin(), store.begin() + static_cast<std::ptrdiff_t>(frames * dim));
    complete();
    m.Loaded = true;
    calcResults(m);

    // One sample per frame: the frame's centres of pressure, then the force platform's of the same index.
    const std::vector<float>& force = worker_.forceXY();
    // A sample with no result or no force pair keeps the default ForceSample values; forceXY holds
    // x and y interleaved, so sample k sits at 2k and 2k+1.
    samples.assign(static_cast<size_t>(frames), ForceSample{});
    for (size_t k = 0; k < samples.size(); ++k) {
        ForceSample& f = samples[k];
        if (k < m.Results.size()) {
            const ResultFields& r = m.Results[k];
            f.cgX = static_cast<float>(r.CG.X);
            f.cgY = static_cast<float>(r.CG.Y);
            f.leftX = static_cast<float>(r.CGLeft.X);
            f.leftY = static_cast<float>(r.CGLeft.Y);
            f.rightX = static_cast<float>(r.CGRight.X);
            f.rightY = static_cast<float>(r.CGRight.Y);
        }
        if (2 * k + 1 < force.size()) {
            f.forceX = force[2 * k];
            f.forceY = force[2 * k + 1];
        }
    }

    // The images are kept at 5 per second: frames 0, g, 2g, … of the frame store.
    const int g = std::max(1, request_.frequency / kStoredImageRate);
    m.NbImages = static_cast<uint16_t>(frames / g);
    if (g != 1) {
        m.Images.assign(m.expectedStreamSize(), 0);
        for (int i = 0; i < m.NbImages; ++i)
            std::copy_n(store.begin() + static_cast<std::ptrdiff_t>(static_cast<size_t>(i) * g * dim), dim,
                        m.image(i));
        complete();
    }
    // run() recomputes the results after the store, with the threshold it then chooses.
    m.Results.clear();
}

int32_t CoupledAcquisition::store(EngineSession& s, TAcqui& m) {
    ::store::Table* posturo = s.posturoTable();
    // A missing or closed posture table, or no data table, refuses before anything is written.
    if (!posturo || !posturo->isOpen() || !s.dataTable()) return acquisition::kCreateInvalid;
    // The force record and the measurement are written together or not at all; a recording the database
    // refuses is kept for a later store.
    const int32_t id = rescue::storeOrKeep(s, m);
    // Only these codes pass through as they are; any other negative from storeOrKeep becomes
    // kCreateInvalid.
    if (id == rescue::kNotStored || id == rescue::kNotKept || id >= 0) return id;
    return acquisition::kCreateInvalid;
}

int CoupledAcquisition::run(EngineSession& s, TAcqui& m, uint8_t threshold, double weight) {
    if (!read(s, m, threshold)) return acquisition::kCreateInvalid;
    // A TEST run is read and logged but neither merged nor stored, and returns the cancelled code.
    if (request_.situation == kTestSituation) return acquisition::kCreateCancelled;
    std::vector<ForceSample> samples;
    merge(s, m, threshold, samples);
    m.Weight = weight;
    m.CodeType = request_.codeType;
    m.Situation = request_.situation;
    // The same reading of the situation text as a later load of the record.
    m.SituationDigit = situationDigit(request_.situation);
    m.TypePatient = static_cast<uint8_t>(request_.patientType);
    m.Pointure = static_cast<int16_t>(request_.shoeSize);
    m.PostureFrequency = request_.frequency;
    m.PostureDuration = request_.durationMs;
    m.CoupledData = samples;
    // False while the store runs; on a failure `m` is left as it is and is not moved into the
    // session.
    m.Loaded = false;
    const int32_t id = store(s, m);
    if (id < 0) return id;
    m.Loaded = true;
    m.CurrentImage = 0;
    m.chooseThreshold(s.thresholds);
    calcResults(m);
    // Leaves the caller's `m` moved-from.
    s.current = std::move(m);
    return id;
}

int CoupledAcquisition::scanSpeed(int frequency) {
    EngineSession& s = session();
    Acquisition& a = Acquisition::instance();
    // −8 when the session is busy, a run is in progress (its stopRequested still false), or the
    // continuous acquisition runs.
    if (!s.idle() || !a.flags.stopRequested || a.continuousRunning()) return -8;
    if (frequency != 5 && frequency != 40) return -1;
    if (!plate_ || !plate_->enabled()) return kCoupledNoForcePlate;
    // The guard's destructor sets the session idle again on each return below.
    s.setIdle(false);
    struct Idle {
        EngineSession& s;
        ~Idle() { s.setIdle(true); }
    } idle{s};
    // The pressure side's threshold here is the usbFilter setting; a scan never reaches the
    // worker's contact check.
    const int r = worker_.scanSpeed(frequency, pressureSide(s, s.settings.usbFilter), *plate_);
    handBackPlate(s);
    return r;
}

} // namespace pelta::engine::coupled
