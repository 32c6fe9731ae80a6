// The measurement engine as the practice program sees it. The real implementation calls the C functions of
// libpeltabox (include/peltabox/peltabox.h); tests use a fake that records the calls. Every method returns
// the engine's own result code (positive: success; negative: the error the engine lists); nothing throws.
// Codes, flags, kinds and modes passed here are the named constants of peltabox.h (PB_CONFIG_*, PB_INIT_*,
// PB_TYPE_*, PB_FOOT_*, PB_MODE_* ...).
#pragma once

#include "peltabox/peltabox.h"

#include <QByteArray>
#include <QColor>
#include <QHash>
#include <QList>
#include <QRect>
#include <QString>
#include <QStringList>
#include <array>
#include <memory>

namespace pelta {

// One image's results over a rectangle of sensors: surface in the surface unit, pressures in the pressure
// unit in force.
struct ZoneResult {
    float surface = 0, peakPressure = 0, meanPressure = 0;
};

// One part of a foot (upper or lower half): surface in the surface unit, its share of the image's load in %,
// its share of the two parts' mean pressures in %.
struct PartResult {
    float surface = 0, loadPercent = 0, pressureShare = 0;
};

// The centre-of-pressure trace of a posture measurement: lengths in mm, surfaces in mm², speeds in mm/s,
// variances in (mm/s)², means in cm from the plate centre.
struct PostureResult {
    float pathLength = 0, surface = 0, meanSpeed = 0;
    float meanSpeedX = 0, meanSpeedY = 0, speedVarianceX = 0, speedVarianceY = 0;
    float meanX = 0, meanY = 0;
};

// The walking markers T1-T4 of a foot, as image numbers (0: not set).
using PhaseMarkers = std::array<int, 4>;

// Results of the engine (the C header's PB_NOT_STORED, PB_NOT_KEPT, PB_DELETE_FAILED): create() and
// modifyStep(4, ...) made a recording that the database refused, and the engine kept it in a file of the
// home's rescue folder (or could not even do that); deleteMeasurement() was refused (nothing deleted).
inline constexpr int kEngineNotStored = -10;
inline constexpr int kEngineNotKept = -11;
inline constexpr int kEngineDeleteFailed = -2;

// One foot of a dynamic measurement as pressures in g/cm² (0 where nothing is loaded): `frames` pictures of
// rows x columns, picture after picture, row 0 first; sensor pitch in mm, seconds between pictures.
struct FootPressures {
    int columns = 0, rows = 0, frames = 0;
    double pitchX = 0, pitchY = 0, secondsPerFrame = 0;
    QList<float> values;
};

class EngineApi {
public:
    virtual ~EngineApi() = default;

    // Session.
    virtual int init(void* hostWindow, const QString& alias, int flags) = 0;
    virtual int exit() = 0;
    virtual int checkDbVersion(const QString& alias, bool redefine) = 0;
    virtual int translate(int language) = 0;
    virtual int version() = 0; // engine version x 100, 0 or less when unknown

    // Settings and units.
    virtual int config(int code, int value) = 0;
    virtual int setConfiguration(int code, int value) = 0;
    virtual void saveIni() = 0;
    virtual int unitPressure() = 0;
    virtual int setUnitPressure(int value) = 0;
    virtual int measureSystem() = 0;
    virtual int setLastUser(int user) = 0;
    virtual int lastUser() = 0;
    virtual int setFilter(int filter, int usbFilter) = 0;
    virtual int filter() = 0;
    virtual int usbFilter() = 0;
    virtual int setPhases(int first, int second, int third) = 0;
    // The isopressure percentages of the next pictures (PBIsoGetPc / PBIsoSetPc).
    virtual void isoPercentages(int* a, int* b, int* c) = 0;
    virtual void setIsoPercentages(int a, int b, int c) = 0;
    // Colour slots 0-36.
    virtual QColor color(int slot) = 0;
    virtual void setColor(int slot, const QColor& colour) = 0;
    virtual void initColors() = 0;
    // The measuring tool: hides its window (the items stay) / deletes every item.
    virtual void measureToolHide() = 0;
    virtual void measureToolClear() = 0;

    // Measurement records.
    virtual int loadData(int id) = 0;
    // The recorded images of `id` (every recorded image of the record, both feet of a dynamic one, without
    // the summary images) and its force record (one 32-byte record per recorded frame of a coupled
    // measurement, empty for the others), copied into arrays sized by the engine. `id` becomes the current
    // measurement. Returns the load result (the image count, 0 when it was current already, or the load
    // error, the arrays then empty).
    virtual int recordedData(int id, QByteArray* images, QByteArray* forceRecords) = 0;
    virtual int type(int id) = 0;
    virtual int imageCount(int id) = 0;
    virtual int time(int id, int image) = 0;
    virtual int frequency(int id) = 0;
    // 1; -1 no such record (nothing to delete); kEngineDeleteFailed (storeError() says why).
    virtual int deleteMeasurement(int id) = 0;

    // Recordings the engine kept because the database refused them. setRescueNote(): a line of the
    // program's written into every recording kept from now on (empty: none). storeError(): the database's
    // message of the last refused store or deletion. lastKept(): the name of the recording the last
    // kEngineNotStored kept. keptRecordings(): the names of the kept recordings, oldest first; keptInfo():
    // what one holds, by key (Created, TypeAcq, NbImages, Frequence, Error, Note ...; empty when it is
    // gone). storeKept(): stores one as a new measurement: its id, or < 1 (kEngineNotStored: refused again);
    // the recording stays kept until discardKept() (1, or -1 when it is gone).
    virtual void setRescueNote(const QString& note) = 0;
    virtual QString storeError() = 0;
    virtual QString lastKept() = 0;
    virtual QStringList keptRecordings() = 0;
    virtual QHash<QString, QString> keptInfo(const QString& name) = 0;
    virtual int storeKept(const QString& name) = 0;
    virtual int discardKept(const QString& name) = 0;

    // Acquisition. create() runs a whole acquisition of `type` (0 static, 1 dynamic, 2 posture, 3 platform
    // test) into the last initDraw target and returns only when it is over, processing the program's events
    // meanwhile so that validate(), pause() and cancel() reach it. It returns the new measurement id (> 0)
    // or a value < 1 when the run was cancelled or failed (nothing stored then); *videoRecorded tells
    // whether videos were recorded.
    virtual int create(int type, double weight, bool* videoRecorded) = 0;
    virtual void validate() = 0;
    virtual int pause() = 0; // 1 when the run is now paused
    virtual void cancel() = 0;

    // Pictures: the window (a QWidget*) and its rectangle that the next pictures go to, then one image of a
    // measurement in a display mode (0 preview, 1 normal ... 6 contact duration; foot 1 left, 2 right).
    virtual void initDraw(void* window, const QRect& rect) = 0;
    virtual int draw(int id, int image, int foot, int mode) = 0;

    // Results. plateKind(): the plate kind (1-9) of the measurement last loaded, 0 when none. resultZone():
    // makes `id` the engine's current measurement, then gives one result per image of a foot (1 left: the
    // first half of the images, 2 right: the second) over a 1-based sensor rectangle; returns the number of
    // results, or the load error (< 0).
    virtual int plateKind() = 0;
    virtual int resultZone(int id, int foot, int firstRow, int firstColumn, int rowCount, int columnCount,
                           QList<ZoneResult>* out) = 0;

    // ---- The analysis pages ------------------------------------------------------------------------------
    // Results of one image (foot 0 both, 1 left, 2 right) into *out: 1; -1 cannot load; -2 no load (zeros);
    // -5 invalid image or foot. resultDetail(): the upper and lower part of a foot (1, 2), or the left and
    // right half for foot 0. resultPosture(): the trace of a posture measurement (1; -1 cannot load).
    virtual int result(int id, int image, int foot, ZoneResult* out) = 0;
    virtual int resultDetail(int id, int image, int foot, PartResult* upper, PartResult* lower) = 0;
    virtual int resultPosture(int id, PostureResult* out) = 0;
    // The pressure under pixel (x, y) of the last drawing; 0 below the threshold, negative when there is
    // none.
    virtual double valueAt(int id, int image, int foot, int x, int y) = 0;
    // printf formats of surfaces, pressures and trace values ("%5.1f" and the like).
    virtual QString surfaceFormat() = 0;
    virtual QString pressureFormat() = 0;
    virtual QString traceFormat() = 0;
    // The measuring tool on a window (a QWidget*): placing points and following the pointer in its pixels.
    // measureToolSet() returns the points still to place.
    virtual void measureToolInit(void* window) = 0;
    virtual void measureToolShow(bool fresh) = 0;
    virtual int measureToolSet(int x, int y) = 0;
    virtual void measureToolMove(int x, int y) = 0;
    // Reframing of the current measurement (range 0 all, 1 left foot, 2 right foot; direction 0 left, 1 up,
    // 2 right, 3 down), then saveModif() stores it: 1, or a negative code when nothing changed.
    virtual int move(int range, int direction) = 0;
    virtual int rotateLeft(int range) = 0;
    virtual int rotateRight(int range) = 0;
    virtual int center(int range) = 0;
    virtual int saveModif() = 0;
    // A picture of an image (rectangle in pixels) onto the clipboard or into a file: 1, or 0 when nothing was
    // written.
    virtual int copyToClipboard(int id, int image, int foot, int mode, const QRect& rect) = 0;
    virtual int saveToFile(int id, int image, int foot, int mode, const QRect& rect, const QString& file) = 0;
    // The colour legend drawn on a window (a QWidget*) inside `rect`, every step-th box labelled.
    virtual void colorSample(void* window, const QRect& rect, int step, bool transparent) = 0;
    // The engine's analysis windows. repart(): modal, 1 once closed, else the engine's code.
    virtual int repart(const QString& caption, int id, int image, int foot) = 0;
    virtual void graphDynInit(const QString& caption, int kind, bool diagonal) = 0;
    virtual int graphDynAdd(const QString& legend, int id) = 0;
    virtual void graphDynShow() = 0;
    virtual int graphDynCount() = 0;
    virtual int graphDynSP(int id, int foot, const QString& caption, bool modal) = 0;
    virtual int graphDynLR(int id, int image, int mode, const QString& caption, bool modal) = 0;
    // Writes the current measurement's images as text (the engine asks for the file): 1, or its code.
    virtual int exportMatrixDyn() = 0;
    // The mosaic: images first..last (numbered over both feet) drawn into the last initDraw target.
    virtual int drawMulti(int id, int first, int last) = 0;
    virtual double imageDelay(int id) = 0; // ms between images, negative when it cannot load
    virtual int phaseMarkers(int id, int foot, PhaseMarkers* out) = 0; // 1, or 0 on failure
    virtual int setPhaseMarker(int id, int foot, int marker, int image) = 0;
    virtual void saveConfig() = 0;
    virtual void restoreConfig() = 0;
    // Walking steps on the continuous acquisition (the multiple dynamic window) and the live views.
    // startContinuous()/stopContinuous(): the continuous reading of the plate (1; -6 the multiplexer plate
    // does not start). createStep() waits for one foot contact, processing the program's events, and
    // stores it as a step: the step id (> 0), *foot 1 left or 2 right, *values one result per image of the
    // contact (surface, peak and mean pressure in the units in force); -1 the parameter window of the
    // first step was cancelled, -6 no continuous reading on a plate that records steps, -9 no contact
    // (cancel() ends the wait with it). modifyStep(): 0 delete, 1 make right, 2 make left, 3 load, 4 combine
    // the left step `step` and the right step `second` into a stored dynamic measurement (its id).
    // drawStep(): the step's summary picture into the last initDraw target (kind 1 thumbnail, 3 full view); 1
    // or < 0. live() and electroStabilogram(): the engine's modal live windows, returning once they are
    // closed.
    virtual int startContinuous() = 0;
    virtual int stopContinuous() = 0;
    virtual int createStep(bool first, double weight, int* foot, QList<ZoneResult>* values) = 0;
    virtual int modifyStep(int operation, int step, int second) = 0;
    virtual int drawStep(int kind, int step) = 0;
    virtual int live() = 0;
    virtual int electroStabilogram(int points) = 0;

    // ---- The posture and 3D windows of the analysis pages
    // --------------------------------------------------- All are the engine's modal windows working on their
    // own copy of the measurement; they return once closed. The trace, stabilogram, spectrum and posture
    // comparison read posture measurements of the pressure plate only (type 2). tracePost(): the trace with
    // its parameters when showData; 1, -1 not a posture measurement or cannot load (no window), -4 the
    // program cannot show windows.
    virtual int tracePost(const QString& caption, int id, bool showData) = 0;
    // show3D(): the relief of the summary image of `foot` (dynamic: 1 left, 2 right); `image` (1-based) is
    // only checked. 1; -1 cannot load; -5 no such image; -6 no OpenGL on this computer (nothing shown).
    virtual int show3D(const QString& caption, int id, int image, int foot) = 0;
    // stabilogram(): modal when `show`, else left hidden for the reports. 1; -1 not a posture measurement or
    // cannot load.
    virtual int stabilogram(const QString& caption, int id, bool show) = 0;
    // spectrum(): the power spectra of the engine's current measurement (loadData() makes one current);
    // nothing happens when it is not a posture measurement.
    virtual void spectrum(const QString& caption) = 0;
    // postureComparison(): id1 (eyes closed) against id2 (eyes open) with the ratios id1 / id2; 1, -1 either
    // is not a posture measurement or cannot load.
    virtual int postureComparison(const QString& caption1, const QString& caption2, int id1, int id2) = 0;

    // ---- Several trials
    // One foot (1 left, 2 right) of dynamic measurement `id` into *out, without changing the current
    // measurement: 1; -1 cannot load; -3 not a dynamic measurement; -5 another foot. An engine that cannot
    // give it answers -1.
    virtual int footPressures(int id, int foot, FootPressures* out) {
        Q_UNUSED(id);
        Q_UNUSED(foot);
        if (out) *out = {};
        return -1;
    }
};

// The engine of libpeltabox. Returns an engine whose every call fails (init gives -3) when the program was
// built without the engine library. The caller owns the result.
std::unique_ptr<EngineApi> createPeltaboxEngine();

} // namespace pelta
