// The measurement engine as the practice program sees it. The real implementation calls the C functions of
// libpeltabox (include/peltabox/peltabox.h); tests use a fake that records the calls. Every method returns
// the engine's own result code (positive: success; negative: the error the engine lists); nothing throws.
#pragma once

#include <QColor>
#include <QList>
#include <QRect>
#include <QString>
#include <memory>

namespace pelta {

// One image's results over a rectangle of sensors: surface in the surface unit, pressures in the pressure
// unit in force.
struct ZoneResult {
    float surface = 0, peakPressure = 0, meanPressure = 0;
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
    // The measuring tool (the engine does not export it yet: both do nothing).
    virtual void measureToolHide() = 0;
    virtual void measureToolClear() = 0;

    // Measurement records.
    virtual int loadData(int id) = 0;
    virtual int type(int id) = 0;
    virtual int imageCount(int id) = 0;
    virtual int time(int id, int image) = 0;
    virtual int frequency(int id) = 0;
    virtual int deleteMeasurement(int id) = 0;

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
};

// The engine of libpeltabox. Returns an engine whose every call fails (init gives -3) when the program was
// built without the engine library. The caller owns the result.
std::unique_ptr<EngineApi> createPeltaboxEngine();

} // namespace pelta
