#include "step_service.h"

#include "contact_source.h"
#include "step_table.h"
#include "step_windows.h"

#include <image_edits.h>
#include <log/engine_log.h>
#include <messages/user_messages.h>
#include <plate/thresholds.h>
#include <record/record_threshold.h>
#include <results/results.h>
#include <session/engine_session.h>
#include <session/patient_cue.h>
#include <session/recording_rescue.h>
#include <store/table.h>

#include <QCoreApplication>
#include <algorithm>
#include <cmath>
#include <cstring>

namespace pelta::engine {

namespace {

QString tr(const char* text) {
    return QCoreApplication::translate("WalkingSteps", text);
}

// The display options and the positioner mode a step changes while it is recorded, put back when the
// recording ends however it ends; the sensor cells are drawn full afterwards.
class StepDisplayGuard {
public:
    explicit StepDisplayGuard(EngineSession& s)
        : s_(s)
        , saved_(s.options)
        , positioner_(s.settings.positioneur) {
        s.options.showLengthGauge = false;
        s.options.showPositioner = false;
        s.options.showPercentages = false;
        s.settings.positioneur = 0;
    }
    ~StepDisplayGuard() {
        DisplayOptions& o = s_.options;
        o.showLengthGauge = saved_.showLengthGauge;
        o.showPositioner = saved_.showPositioner;
        o.showPercentages = saved_.showPercentages;
        o.showMaxLine = saved_.showMaxLine;
        o.showGaitLine = saved_.showGaitLine;
        o.fullCells = true;
        s_.settings.positioneur = positioner_;
    }
    StepDisplayGuard(const StepDisplayGuard&) = delete;
    StepDisplayGuard& operator=(const StepDisplayGuard&) = delete;

private:
    EngineSession& s_;
    DisplayOptions saved_;
    uint8_t positioner_;
};

// The engine is busy for the time of a recording.
class AcquiringGuard {
public:
    explicit AcquiringGuard(EngineSession& s)
        : s_(s)
        , wasIdle_(s.idle()) {
        s.setIdle(false);
    }
    ~AcquiringGuard() { s_.setIdle(wasIdle_); }
    AcquiringGuard(const AcquiringGuard&) = delete;
    AcquiringGuard& operator=(const AcquiringGuard&) = delete;

private:
    EngineSession& s_;
    bool wasIdle_;
};

bool stepPlateKind(int kind) {
    return kind == 7 || kind == 9;
}

// The image stream size of a step of N images on frames of `dim` bytes; 0 when N cannot be a step's.
size_t stepStreamSize(int n, size_t dim) {
    if (n < 0 || n > 65533 || dim == 0) return 0;
    return static_cast<size_t>(n + 2) * dim;
}

// Puts a stored step into `m` on the configured platform; false when its record does not describe a stream
// of that platform.
bool loadStep(EngineSession& s, const StoredStep& step, TAcqui& m) {
    const size_t dim = s.currentPlate.sensorCount;
    const size_t size = stepStreamSize(step.nbImages, dim);
    if (size == 0 || static_cast<size_t>(step.data.size()) != size) {
        logLine(QStringLiteral("ManageStep : step %1 holds %2 bytes for %3 images of %4 sensors")
                    .arg(step.id)
                    .arg(step.data.size())
                    .arg(step.nbImages)
                    .arg(dim));
        return false;
    }
    m.Plate.assignGeometry(s.currentPlate);
    m.Kind = kDynamic;
    m.DimImage = static_cast<uint16_t>(dim);
    m.NbImages = static_cast<uint16_t>(step.nbImages);
    m.Foot = static_cast<uint8_t>(step.foot == 2 ? 2 : 1);
    m.CurrentImage = 0;
    m.Images.assign(step.data.begin(), step.data.end());
    m.Results.clear();
    return true;
}

} // namespace

void scaleStep(uint8_t* images, size_t count, float scale) {
    for (size_t i = 0; i < count; ++i) {
        const double v = std::nearbyint(static_cast<double>(images[i]) * static_cast<double>(scale));
        images[i] = static_cast<uint8_t>(std::min(v, 255.0));
    }
}

int orientStep(TAcqui& m) {
    const int n = m.NbImages;
    if (m.Results.size() < static_cast<size_t>(n) + 2) return 1;
    const TResultPoint p0 = m.Results[0].CG;
    double x1 = 0, y1 = 0;
    const int k = n / 6;
    if (k > 0) {
        x1 = m.Results[1].CG.X;
        y1 = m.Results[1].CG.Y;
        for (int i = k; i >= 1; --i) {
            const TResultPoint& p = m.Results[static_cast<size_t>(i)].CG;
            if (p.Valid) {
                x1 = p.X;
                y1 = p.Y;
                break;
            }
        }
    }
    int foot;
    if (p0.X > x1) {
        // The walk goes towards smaller x: a quarter turn clockwise makes it point up.
        foot = p0.Y > y1 ? 2 : 1;
        rotateImages(m, 1, false);
    } else {
        foot = p0.Y > y1 ? 1 : 2;
        rotateImages(m, 1, true);
    }
    centerVertical(m, 1);
    centerHorizontal(m, 1);
    return foot;
}

int32_t createStep(EngineSession& s, bool first, double weight, uint8_t& foot,
                   std::vector<StepValues>& values) {
    ContactSource* source = s.contactSource;
    const int kind = s.currentPlate.kind;
    if (!source || !source->continuousRunning() || !stepPlateKind(kind) || source->plateKind() != kind ||
        s.currentPlate.sensorCount == 0 || !s.tmpStepTable() || !s.tmpStepTable()->isOpen())
        return kStepUnavailable;

    AcquiringGuard acquiring(s);
    // Steps are recorded and counted with the threshold of the bulk plates.
    const Thresholds& t = s.thresholds;
    const uint8_t threshold = t.usbFilter;

    StepParameters params;
    if (auto fromSettings = stepParametersFromSettings(s.settings)) params = *fromSettings;
    if (first) {
        const WindowAnswer answer = askStepParameters(s.settings, params);
        if (answer == WindowAnswer::Cancel) {
            if (kind == 7) source->stopMeasurement();
            return kStepCancelled;
        }
        cuePatient(s, PatientCue::Walking); // the patient walks across the plate from now on
    }
    // Two steps make a dynamic record: both halves must fit the images a record holds.
    if (params.imagesPerContact < 1 || params.imagesPerContact > kMaxRecordImages / 2 || params.rate <= 0 ||
        !(params.durationSeconds > 0)) {
        logLine(QStringLiteral("PBCreateStepDyn : the dynamic settings give no recording"));
        return kStepCancelled;
    }

    StepDisplayGuard display(s);

    TAcqui& m = s.current;
    m.forget();
    m.Kind = kDynamic;
    m.NbImages = static_cast<uint16_t>(2 * params.imagesPerContact);
    m.Plate.assignGeometry(s.currentPlate);
    m.DimImage = m.Plate.sensorCount;
    m.Rate = static_cast<float>(params.rate);
    m.updateImageInterval();
    m.Weight = weight;
    m.Threshold = threshold;
    m.Foot = 0;
    m.CurrentImage = 0;
    m.Times.fill(-1);
    m.updateTimeCounts();
    m.Images.clear();
    m.Results.clear();

    const int n = m.NbImages;
    const size_t dim = m.DimImage;
    std::vector<uint8_t> raw(static_cast<size_t>(n + 2) * dim, 0);
    // The period of one image less the time one frame takes to read.
    const double readMs = s.frameRate() > 0 ? 1000.0 / s.frameRate() : 0.0;
    const double period = params.durationSeconds * 1000.0 / params.imagesPerContact - readMs;
    const int interval = static_cast<int>(std::max(0.0, std::nearbyint(period)));

    if (!source->recordContact(raw.data(), n / 2, static_cast<int>(dim), interval, threshold,
                               s.settings.nbStart)) {
        logLine(QStringLiteral("PBCreateStepDyn : no contact recorded"));
        return kStepNoContact;
    }

    // The first step of a session sets the scale that every step keeps, with 15 % headroom.  A session
    // whose host never asked for a first step takes it from its first recorded step all the same: a scale
    // of 0 would store empty steps.
    if (first || !(s.stepScale > 0)) {
        m.Images = raw;
        s.stepScale = 0.85f * m.normaliseAmplitude(t.calibrateMinVal);
    }
    m.Images = raw;
    scaleStep(m.Images.data(), static_cast<size_t>(n) * dim, s.stepScale);

    m.calcMaxImages();
    calcResults(m);
    foot = static_cast<uint8_t>(orientStep(m));
    m.Foot = foot;

    for (int i = 0; i < n / 2 && static_cast<size_t>(i) < m.Results.size(); ++i) {
        const ResultFields& r = m.Results[static_cast<size_t>(i)];
        values.push_back(
            {static_cast<float>(r.Surface), static_cast<float>(r.PMax), static_cast<float>(r.PMoy)});
    }

    const int32_t id = appendStep(*s.tmpStepTable(), n, foot, m.Images);
    m.Id = id;
    m.IdSource = IdTable::Step;
    m.Loaded = true;
    return id;
}

int32_t manageStep(EngineSession& s, int operation, int32_t step, int32_t second) {
    ::store::Table* steps = s.tmpStepTable();
    if (!steps || !steps->isOpen()) return -1;
    const std::optional<StoredStep> left = readStep(*steps, step);
    if (!left) return -1;
    TAcqui& m = s.current;
    switch (operation) {
    case 0:
        return removeStep(*steps, step) ? 1 : -1;
    case 1:
        if (left->foot == 1 && !setStepFoot(*steps, step, 2)) return -1;
        return 1;
    case 2:
        if (left->foot == 2 && !setStepFoot(*steps, step, 1)) return -1;
        return 1;
    case 3:
        if (!loadStep(s, *left, m)) return -1;
        m.Threshold = recordThreshold(s.thresholds, m.Plate.kind);
        m.Id = step;
        m.IdSource = IdTable::Step;
        m.Loaded = true;
        return 1;
    case 4: {
        const std::optional<StoredStep> right = readStep(*steps, second);
        if (!right) {
            // The English and the French text on two lines.
            UserMessages::show(QString(), tr("Unable to find 2nd record\nEnregistrement 2 introuvable"));
            return -1;
        }
        if (!s.dataTable() || !loadStep(s, *left, m)) return -1;
        const size_t dim = m.DimImage;
        const int half = m.NbImages / 2;
        // Only the contact images of the right step are taken: a shorter step brings no more than it has.
        const int taken = std::clamp(right->nbImages / 2, 0, half);
        uint8_t* target = m.Images.data() + static_cast<size_t>(half) * dim;
        std::fill(target, target + static_cast<size_t>(half) * dim, uint8_t{0});
        const size_t bytes = std::min(static_cast<size_t>(taken) * dim,
                                      static_cast<size_t>(std::max<qsizetype>(right->data.size(), 0)));
        std::memcpy(target, right->data.constData(), bytes);
        m.Foot = 0;
        m.forget();
        m.Threshold = recordThreshold(s.thresholds, m.Plate.kind);
        m.trimDynamic();
        m.normaliseAmplitude(s.thresholds.calibrateMinVal);
        m.Loaded = true;
        m.calcMaxImages();
        // A combination the database refuses is kept for a later store (rescue::kNotStored), never dropped.
        const int32_t id = rescue::storeOrKeep(s, m);
        if (id < 0) m.forget();
        if (id == rescue::kNotStored || id == rescue::kNotKept) return id;
        return id < 0 ? -1 : id;
    }
    default:
        return -1;
    }
}

int32_t lastValidImage(const EngineSession& s, int half) {
    if (!s.current.Loaded) return -1;
    return s.current.lastActiveImage(half);
}

int32_t readKiroCG(EngineSession& s, double& x, double& y) {
    x = y = 0;
    // A run, a live view or a step being recorded reads the plate: a frame taken now would be one of theirs.
    if (!s.idle()) {
        logLine(QStringLiteral("PBReadKiroCG : the plate is busy"));
        return kReadCGBusy;
    }
    TAcqui snapshot;   // never stored; the current measurement stays as it is
    snapshot.Kind = 3; // a snapshot
    snapshot.NbImages = 1;
    snapshot.Weight = 80.0;
    snapshot.Plate.assignGeometry(s.currentPlate);
    snapshot.DimImage = snapshot.Plate.sensorCount;
    if (snapshot.DimImage == 0) {
        logLine(QStringLiteral("PBReadKiroCG : no plate"));
        return kReadCGNoFrame;
    }
    snapshot.Images.assign(snapshot.DimImage, 0);
    int read = PlateHardware::kSnapshotNoFrame;
    if (s.contactSource) // the continuous reading holds the plate: its next frame
        read = s.contactSource->readFrame(snapshot.Images.data(), snapshot.DimImage)
                   ? PlateHardware::kSnapshotRead
                   : PlateHardware::kSnapshotNoFrame;
    else if (PlateHardware* hardware = EngineSession::plateHardware())
        read = hardware->readOneFrame(s, snapshot.Images.data());
    if (read == PlateHardware::kSnapshotBusy) {
        logLine(QStringLiteral("PBReadKiroCG : the plate is busy"));
        return kReadCGBusy;
    }
    if (read != PlateHardware::kSnapshotRead) {
        logLine(QStringLiteral("PBReadKiroCG : the plate gave no frame"));
        return kReadCGNoFrame;
    }
    snapshot.Loaded = true;
    snapshot.chooseThreshold(s.thresholds);
    TResults r(snapshot);
    r.computeRegion(0, {1, 1, snapshot.Plate.rows, snapshot.Plate.columns});
    // An empty plate has no centre of pressure.
    if (!r.CG.Valid) return kReadCGNoLoad;
    x = r.CG.X;
    y = r.CG.Y;
    return 1;
}

} // namespace pelta::engine
