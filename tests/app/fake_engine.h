// An engine for the tests: records the calls the program makes and answers with set values.
#pragma once

#include "engine_api.h"

#include <QCoreApplication>
#include <QHash>
#include <QList>
#include <QMap>
#include <QPair>
#include <QStringList>
#include <QThread>
#include <array>
#include <functional>
#include <utility>

// One PBDraw call with the drawing target and isopressure levels in force at that moment.
struct FakeDraw {
    // The call's own arguments, followed by the window, rectangle and isopressure levels copied
    // from the fake at that moment. A later initDraw() or setIsoPercentages() leaves recorded
    // draws unchanged.
    int id, image, foot, mode;
    void* window;
    QRect rect;
    std::array<int, 3> iso;
    // The defaulted comparison lets QCOMPARE check recorded draws against expected ones member by
    // member.
    bool operator==(const FakeDraw&) const = default;
};

// A stored record as the fake holds it; the defaults are 10 images at 50 Hz of 1600 bytes each.
// The type drives the answers below: 1 doubles the images of recordedData() and is the only type
// graphDynAdd() takes, 2 is a posture record, and 4 adds force records.
struct FakeMeasurement {
    int type = 0;
    int images = 10;
    int frequency = 50;
    int imageSize = 1600; // bytes per image
};

// Each override either logs its arguments into a public list or counter, or answers from a public
// field that the test sets before the call. Most calls that take an id look it up in `records`
// first.
class FakeEngine : public pelta::EngineApi {
public:
    int initResult = 1;
    int exitResult = 1;
    int checkResult = 1;
    int lastUserValue = 1;
    QList<int> deleted;             // PBDelete calls, in order
    QList<QPair<int, int>> configs; // PBConfig calls
    QList<int> loads;               // PBLoadData calls
    // Filled by create(), storeKept() and modifyStep(4), or directly by a test.
    QHash<int, FakeMeasurement> records;
    int saveIniCalls = 0, exitCalls = 0, filterValue = 15, unit = 0;
    QList<int> phasesSet;
    QList<QPair<int, int>> configurations;

    int init(void*, const QString&, int) override { return initResult; }
    int exit() override {
        ++exitCalls;
        return exitResult;
    }
    int checkDbVersion(const QString&, bool) override { return checkResult; }
    int translate(int language) override {
        languages.append(language);
        return 1;
    }
    QList<int> languages; // every language passed to translate(), in order
    int version() override { return 227; }
    int config(int code, int value) override {
        configs.append({code, value});
        return 1;
    }
    int setConfiguration(int code, int value) override {
        configurations.append({code, value});
        return 1;
    }
    void saveIni() override { ++saveIniCalls; }
    int unitPressure() override { return unit; }
    int setUnitPressure(int v) override {
        unit = v;
        return 1;
    }
    int measureSystem() override { return 0; }
    int setLastUser(int user) override {
        lastUserValue = user;
        return 1;
    }
    int lastUser() override { return lastUserValue; }
    // Only the USB value is kept. filter() answers 0 whatever was set, while usbFilter() returns
    // the last USB value, which is 15 before any call.
    int setFilter(int, int usb) override {
        filterValue = usb;
        return 1;
    }
    int filter() override { return 0; }
    int usbFilter() override { return filterValue; }
    int setPhases(int a, int b, int c) override {
        phasesSet = {a, b, c};
        return 1;
    }
    // Writes back the levels that setIsoPercentages() stored (25, 50 and 75 before any call),
    // through the pointers without a null check.
    void isoPercentages(int* a, int* b, int* c) override {
        *a = iso[0];
        *b = iso[1];
        *c = iso[2];
    }
    void setIsoPercentages(int a, int b, int c) override { iso = {a, b, c}; }
    // A slot never set answers white; initColors() empties the map, so every slot answers white
    // again.
    QColor color(int slot) override { return colors.value(slot, QColor(Qt::white)); }
    void setColor(int slot, const QColor& c) override { colors.insert(slot, c); }
    void initColors() override { colors.clear(); }
    void measureToolHide() override {}
    void measureToolClear() override {}
    // Every id is logged in `loads`, even an unknown one. A known id becomes `current`, which
    // spectrum() reports, and answers its image count. An unknown id answers -1 and leaves
    // `current` as it was.
    int loadData(int id) override {
        loads << id;
        if (!records.contains(id)) return -1;
        current = id;
        return records[id].images;
    }
    // The images (image k filled with k), and for a coupled record (type 4) two zeroed 32-byte records per
    // image, as a record made at 10 Hz holds.
    int recordedData(int id, QByteArray* images, QByteArray* forceRecords) override {
        // Both outputs are cleared before the lookup, so an unknown id leaves them empty.
        if (images) images->clear();
        if (forceRecords) forceRecords->clear();
        const int loaded = loadData(id);
        if (loaded < 0) return loaded;
        const FakeMeasurement& m = records[id];
        // Type 1 gives twice the images: 10 images of 1600 bytes give 20 chunks and 32000 bytes,
        // with chunk k filled with the byte k.
        const int n = m.type == 1 ? 2 * m.images : m.images;
        if (images)
            for (int k = 0; k < n; ++k)
                images->append(QByteArray(m.imageSize, char(k)));
        // For type 4 with 10 images this is 2 * 10 * 32 = 640 zero bytes. Other types leave
        // forceRecords empty.
        if (forceRecords && m.type == 4) *forceRecords = QByteArray(2 * m.images * 32, '\0');
        return loaded;
    }
    int type(int id) override { return records.contains(id) ? records[id].type : -1; }
    int imageCount(int id) override { return records.contains(id) ? records[id].images : -1; }
    // Image 3 of any known record answers 60.
    int time(int id, int image) override { return records.contains(id) ? image * 20 : -1; }
    int frequency(int id) override { return records.contains(id) ? records[id].frequency : 0; }
    QHash<int, int> deleteResults; // deleteMeasurement() answers, by id (default 1)
    // The id is logged in any case and `records` is left as is. An answer equal to
    // kEngineDeleteFailed also sets the text that storeError() returns next.
    int deleteMeasurement(int id) override {
        deleted << id;
        const int r = deleteResults.value(id, 1);
        if (r == pelta::kEngineDeleteFailed) storeErrorText = QStringLiteral("database is locked");
        return r;
    }

    // The engine's rescue folder: create() answering kEngineNotStored (and modifyStep(4) with combineResult
    // kEngineNotStored) keeps a recording under a new name with the note in force, as the engine does.
    // storeKept() answers kEngineNotStored while storeRefused is set, else stores it as a new record.
    QMap<QString, QHash<QString, QString>> kept;
    // rescueNote is copied into each entry when keep() runs, so a later setRescueNote() does not
    // change entries already kept.
    QString rescueNote, lastKeptName, storeErrorText;
    bool storeRefused = false;
    // Ids handed out by storeKept(), one per accepted store, counting up from 900.
    int nextKeptRecord = 900;
    QStringList keptStores, keptDiscards; // storeKept() and discardKept() calls
    // The name is numbered from the count of entries already kept, zero-padded to six digits: the
    // first ends in 000000.rec, the second in 000001.rec. After a discardKept() the count shrinks,
    // so the next keep() can reuse a name and replace that entry.
    void keep(int type) {
        lastKeptName = QStringLiteral("20250102-030405-%1.rec").arg(kept.size(), 6, 10, QLatin1Char('0'));
        storeErrorText = QStringLiteral("disk I/O error");
        // keptInfo() returns these five keys. NbImages and Created are the same for every entry;
        // Error is the store error just set.
        kept.insert(lastKeptName,
                    {{QStringLiteral("TypeAcq"), QString::number(type)},
                     {QStringLiteral("NbImages"), QStringLiteral("10")},
                     {QStringLiteral("Created"), QStringLiteral("2025-01-02T03:04:05.000+01:00")},
                     {QStringLiteral("Error"), storeErrorText},
                     {QStringLiteral("Note"), rescueNote}});
    }
    void setRescueNote(const QString& note) override { rescueNote = note; }
    QString storeError() override { return storeErrorText; }
    QString lastKept() override { return lastKeptName; }
    // QMap keys come out sorted by name.
    QStringList keptRecordings() override { return kept.keys(); }
    // An unknown name gives an empty hash.
    QHash<QString, QString> keptInfo(const QString& name) override { return kept.value(name); }
    // Every name is logged. An unknown name answers -1, and any name answers kEngineNotStored
    // while storeRefused is set. Otherwise it adds a record with the kept TypeAcq, 10 images and
    // 50 Hz under the next id. The entry stays in `kept` until discardKept().
    int storeKept(const QString& name) override {
        keptStores << name;
        if (!kept.contains(name)) return -1;
        if (storeRefused) return pelta::kEngineNotStored;
        const int id = nextKeptRecord++;
        records.insert(id, FakeMeasurement{kept[name].value(QStringLiteral("TypeAcq")).toInt(), 10, 50});
        return id;
    }
    // Answers 1 when an entry was removed and -1 when the name was not kept.
    int discardKept(const QString& name) override {
        keptDiscards << name;
        return kept.remove(name) ? 1 : -1;
    }
    // Kept for draw(), which copies them into each FakeDraw, and for drawStep(), which checks the
    // window.
    void initDraw(void* window, const QRect& rect) override {
        drawWindow = window;
        drawRect = rect;
    }
    // -2 before initDraw, -1 for an unknown record, -5 for an image out of 1 .. N + 2, else drawResult.
    int draw(int id, int image, int foot, int mode) override {
        // The call is logged before any check, so refused draws also appear in `draws`.
        draws.append({id, image, foot, mode, drawWindow, drawRect, iso});
        if (!drawWindow) return -2;
        if (!records.contains(id)) return -1;
        // With 10 images, images 1 through 12 are accepted; 0 and 13 give -5.
        if (image < 1 || image > records[id].images + 2) return -5;
        return drawResult;
    }
    // create() answers createResult (a positive id is added to the records with the run's type) and
    // records its arguments; the button calls are counted.
    int create(int type, double weight, bool* videoRecorded) override {
        creates.append({type, weight});
        // Runs before the result is given, so a test can call validate(), pause() or cancel()
        // while the run is in progress.
        if (whileCreating) whileCreating();
        if (videoRecorded) *videoRecorded = videoResult;
        // A positive result adds a record of the run's type with 10 images at 50 Hz;
        // kEngineNotStored keeps the run instead. The default -3 does neither.
        if (createResult > 0) records.insert(createResult, FakeMeasurement{type, 10, 50});
        if (createResult == pelta::kEngineNotStored) keep(type);
        return createResult;
    }
    void validate() override { ++validateCalls; }
    // Alternates between answers: the first call gives 1, the second 0, the third 1.
    int pause() override { return ++pauseCalls % 2; }
    void cancel() override { ++cancelCalls; }
    int createResult = -3;
    bool videoResult = false; // what create() says of the films
    std::function<void()> whileCreating; // runs inside create(), as the host's events do during a run
    QList<QPair<int, double>> creates;
    int validateCalls = 0, pauseCalls = 0, cancelCalls = 0;
    QHash<int, QColor> colors;
    std::array<int, 3> iso{25, 50, 75};
    void* drawWindow = nullptr;
    QRect drawRect;
    QList<FakeDraw> draws;
    int drawResult = 1;

    // Results: the plate kind of the last record loaded, and zone results from a function of the call.
    int plateKindValue = 7;
    // Answers the same kind whichever record was loaded last.
    int plateKind() override { return plateKindValue; }
    struct ZoneCall {
        int id, foot, firstRow, firstColumn, rowCount, columnCount;
        bool operator==(const ZoneCall&) const = default;
    };
    QList<ZoneCall> zoneCalls;
    std::function<QList<pelta::ZoneResult>(const ZoneCall&)> zoneResults;
    // The call is logged both in zoneCalls and in `loads`. An unknown id answers -1. Otherwise it
    // answers the number of values zoneResults() gives, or 0 when no function is set.
    int resultZone(int id, int foot, int r, int c, int nr, int nc, QList<pelta::ZoneResult>* out) override {
        const ZoneCall call{id, foot, r, c, nr, nc};
        zoneCalls << call;
        loads << id;
        if (!records.contains(id)) return -1;
        const QList<pelta::ZoneResult> values = zoneResults ? zoneResults(call) : QList<pelta::ZoneResult>{};
        if (out) *out = values;
        return int(values.size());
    }

    // ---- The analysis pages: every call is logged as text ("name(args)"), answers come from the fields.
    QStringList calls;
    void log(const QString& call) { calls << call; }
    // Counts by prefix, so "result" also matches "resultDetail(...)" and "resultPosture(...)".
    // Include the opening parenthesis to count one kind of call.
    int countOf(const QString& prefix) const {
        int n = 0;
        for (const QString& c : calls)
            if (c.startsWith(prefix)) ++n;
        return n;
    }
    // Results as a function of (id, image, foot); a record not in `records` gives -1.
    std::function<pelta::ZoneResult(int id, int image, int foot)> imageResult;
    std::function<std::pair<pelta::PartResult, pelta::PartResult>(int id, int image, int foot)> partResult;
    pelta::PostureResult posture;
    int resultCode = 1;
    // `out` gets imageResult() when it is set and a default ZoneResult otherwise; the answer is
    // resultCode.
    int result(int id, int image, int foot, pelta::ZoneResult* out) override {
        log(QStringLiteral("result(%1,%2,%3)").arg(id).arg(image).arg(foot));
        if (!records.contains(id)) return -1;
        if (out) *out = imageResult ? imageResult(id, image, foot) : pelta::ZoneResult{};
        return resultCode;
    }
    int resultDetail(int id, int image, int foot, pelta::PartResult* up, pelta::PartResult* low) override {
        log(QStringLiteral("resultDetail(%1,%2,%3)").arg(id).arg(image).arg(foot));
        if (!records.contains(id)) return -1;
        // Unlike result(), this answers 1 for a known id whatever resultCode is set to.
        const auto parts =
            partResult ? partResult(id, image, foot) : std::pair<pelta::PartResult, pelta::PartResult>{};
        if (up) *up = parts.first;
        if (low) *low = parts.second;
        return 1;
    }
    int resultPosture(int id, pelta::PostureResult* out) override {
        log(QStringLiteral("resultPosture(%1)").arg(id));
        if (!records.contains(id)) return -1;
        if (out) *out = posture;
        return 1;
    }
    double cursorValue = 12.5;
    // Answers cursorValue for a known record and -1 otherwise.
    double valueAt(int id, int image, int foot, int x, int y) override {
        log(QStringLiteral("valueAt(%1,%2,%3,%4,%5)").arg(id).arg(image).arg(foot).arg(x).arg(y));
        return records.contains(id) ? cursorValue : -1;
    }
    QString surfaceFormat() override { return QStringLiteral("%5.1f"); }
    QString pressureFormat() override { return QStringLiteral("%5.1f"); }
    QString traceFormat() override { return QStringLiteral("%5.2f"); }
    void measureToolInit(void* window) override {
        toolWindow = window;
        log(QStringLiteral("measureToolInit"));
    }
    void measureToolShow(bool fresh) override { log(QStringLiteral("measureToolShow(%1)").arg(fresh)); }
    int measureToolSet(int x, int y) override {
        log(QStringLiteral("measureToolSet(%1,%2)").arg(x).arg(y));
        return 0;
    }
    void measureToolMove(int x, int y) override {
        log(QStringLiteral("measureToolMove(%1,%2)").arg(x).arg(y));
    }
    void* toolWindow = nullptr;
    int moveResult = 1;
    int move(int range, int direction) override {
        log(QStringLiteral("move(%1,%2)").arg(range).arg(direction));
        return moveResult;
    }
    int rotateLeft(int range) override {
        log(QStringLiteral("rotateLeft(%1)").arg(range));
        return 1;
    }
    int rotateRight(int range) override {
        log(QStringLiteral("rotateRight(%1)").arg(range));
        return 1;
    }
    int center(int range) override {
        log(QStringLiteral("center(%1)").arg(range));
        return 1;
    }
    int saveModif() override {
        log(QStringLiteral("saveModif"));
        return 1;
    }
    int copyToClipboard(int id, int image, int foot, int mode, const QRect& r) override {
        log(QStringLiteral("copyToClipboard(%1,%2,%3,%4,%5x%6)")
                .arg(id)
                .arg(image)
                .arg(foot)
                .arg(mode)
                .arg(r.width())
                .arg(r.height()));
        return 1;
    }
    int saveToFile(int id, int image, int foot, int mode, const QRect& r, const QString& file) override {
        log(QStringLiteral("saveToFile(%1,%2,%3,%4,%5x%6,%7)")
                .arg(id)
                .arg(image)
                .arg(foot)
                .arg(mode)
                .arg(r.width())
                .arg(r.height())
                .arg(file));
        return 1;
    }
    void colorSample(void*, const QRect& r, int step, bool transparent) override {
        log(QStringLiteral("colorSample(%1x%2,%3,%4)")
                .arg(r.width())
                .arg(r.height())
                .arg(step)
                .arg(transparent));
    }
    int repart(const QString& caption, int id, int image, int foot) override {
        log(QStringLiteral("repart(%1,%2,%3,%4)").arg(caption).arg(id).arg(image).arg(foot));
        return 1;
    }
    int curveCount = 0;
    // Resets curveCount, so each new graph starts with no curves.
    void graphDynInit(const QString& caption, int kind, bool diagonal) override {
        curveCount = 0;
        log(QStringLiteral("graphDynInit(%1,%2,%3)").arg(caption).arg(kind).arg(diagonal));
    }
    int graphDynAdd(const QString& legend, int id) override {
        log(QStringLiteral("graphDynAdd(%1,%2)").arg(legend).arg(id));
        // Takes only known type-1 records and at most four curves. A fifth call answers -1 and the
        // count stays at 4; refused calls are still logged.
        if (!records.contains(id) || records[id].type != 1 || curveCount >= 4) return -1;
        ++curveCount;
        return 1;
    }
    void graphDynShow() override { log(QStringLiteral("graphDynShow")); }
    int graphDynCount() override { return curveCount; }
    int graphDynSP(int id, int foot, const QString& caption, bool modal) override {
        log(QStringLiteral("graphDynSP(%1,%2,%3,%4)").arg(id).arg(foot).arg(caption).arg(modal));
        return 1;
    }
    int graphDynLR(int id, int image, int mode, const QString& caption, bool modal) override {
        // The switches in force while the window is open.
        log(QStringLiteral("graphDynLR(%1,%2,%3,%4,%5)")
                .arg(id)
                .arg(image)
                .arg(mode)
                .arg(caption)
                .arg(modal));
        return 1;
    }
    int exportMatrixDyn() override {
        log(QStringLiteral("exportMatrixDyn"));
        return 1;
    }
    int drawMultiResult = 1;
    int drawMulti(int id, int first, int last) override {
        log(QStringLiteral("drawMulti(%1,%2,%3)").arg(id).arg(first).arg(last));
        return drawMultiResult;
    }
    // The delay in ms is 1000 / frequency: 50 Hz gives 20.0.
    double imageDelay(int id) override { return records.contains(id) ? 1000.0 / records[id].frequency : -1; }
    QHash<int, pelta::PhaseMarkers> markers; // by foot
    // An unknown id answers 0 rather than -1. A foot with no markers set gives four zeros.
    int phaseMarkers(int id, int foot, pelta::PhaseMarkers* out) override {
        if (!records.contains(id)) return 0;
        if (out) *out = markers.value(foot, pelta::PhaseMarkers{0, 0, 0, 0});
        return 1;
    }
    int setPhaseMarker(int id, int foot, int marker, int image) override {
        log(QStringLiteral("setPhaseMarker(%1,%2,%3,%4)").arg(id).arg(foot).arg(marker).arg(image));
        if (!records.contains(id) || marker < 1 || marker > 4) return 0;
        pelta::PhaseMarkers m = markers.value(foot, pelta::PhaseMarkers{0, 0, 0, 0});
        // Markers 1 to 4 fill slots 0 to 3: setting marker 2 to image 7 on a foot with none gives
        // {0, 7, 0, 0}.
        m[size_t(marker - 1)] = image;
        markers.insert(foot, m);
        return 1;
    }
    void saveConfig() override { log(QStringLiteral("saveConfig")); }
    void restoreConfig() override { log(QStringLiteral("restoreConfig")); }
    // Walking steps: createStep() hands out the queued steps in order (ids from 1); with none queued it
    // waits as the engine does, processing events, until cancel() is called, and gives -9.
    struct FakeStep {
        int foot = 1;
        QList<pelta::ZoneResult> values;
    };
    QList<FakeStep> queuedSteps;
    QList<bool> stepFirstFlags;          // the `first` argument of every createStep call
    QList<std::array<int, 3>> stepEdits; // modifyStep calls
    QList<QPair<int, int>> stepDraws;    // drawStep calls: kind, step
    int continuousStarts = 0, continuousStops = 0, startContinuousResult = 1, combineResult = 500;
    int liveCalls = 0;
    QList<int> electroCalls;
    int nextStep = 1;
    int startContinuous() override {
        ++continuousStarts;
        return startContinuousResult;
    }
    int stopContinuous() override {
        ++continuousStops;
        return 1;
    }
    // Records `first`, then loops every 2 ms handling the host's events until a step is queued or
    // cancelCalls grows past its value on entry. If nothing queues a step or calls cancel(), the
    // call never returns.
    int createStep(bool first, double, int* foot, QList<pelta::ZoneResult>* values) override {
        stepFirstFlags << first;
        const int cancels = cancelCalls;
        while (cancelCalls == cancels && queuedSteps.isEmpty()) {
            QCoreApplication::processEvents(QEventLoop::AllEvents);
            QThread::msleep(2);
        }
        // A cancel wins even when a step was queued in the same wait: the call answers -9 and the
        // step stays queued.
        if (cancelCalls != cancels) return -9;
        const FakeStep s = queuedSteps.takeFirst();
        if (foot) *foot = s.foot;
        if (values) *values = s.values;
        // Step ids count up from 1 over the fake's whole life, not per run.
        return nextStep++;
    }
    int modifyStep(int operation, int step, int second) override {
        stepEdits.append({operation, step, second});
        // Operation 4 combines steps. kEngineNotStored keeps the result as a type-1 recording, and
        // a positive answer adds a type-1 record with 20 images at 60 Hz. The answer is
        // combineResult, 500 by default. Every other operation is only logged and answers 1.
        if (operation == 4) {
            if (combineResult == pelta::kEngineNotStored)
                keep(1);
            else if (combineResult > 0)
                records.insert(combineResult, FakeMeasurement{1, 20, 60});
            return combineResult;
        }
        return 1;
    }
    int drawStep(int kind, int step) override {
        stepDraws.append({kind, step});
        // Answers -2 until initDraw() has given a window.
        return drawWindow ? 1 : -2;
    }
    int live() override {
        ++liveCalls;
        return 1;
    }
    int electroStabilogram(int points) override {
        electroCalls << points;
        return 1;
    }
    // The posture and 3D windows: logged like the other analysis windows; a record the fake does not hold,
    // or one of another type, is refused as the engine does. The spectrum reads the record last loaded.
    int windowResult = 1; // what an accepted window returns (show3D's -6 without OpenGL, for instance)
    int current = 0;      // the record loadData() made current
    // Type 2 is what tracePost(), stabilogram() and postureComparison() accept; any other type or
    // an unknown id gets -1.
    bool isPostureRecord(int id) const { return records.contains(id) && records[id].type == 2; }
    int tracePost(const QString& caption, int id, bool showData) override {
        log(QStringLiteral("tracePost(%1,%2,%3)").arg(caption).arg(id).arg(showData));
        return isPostureRecord(id) ? windowResult : -1;
    }
    int show3D(const QString& caption, int id, int image, int foot) override {
        log(QStringLiteral("show3D(%1,%2,%3,%4)").arg(caption).arg(id).arg(image).arg(foot));
        if (!records.contains(id)) return -1;
        // Any known record is accepted, with the same image range as draw(): 1 through the image
        // count plus 2.
        return image < 1 || image > records[id].images + 2 ? -5 : windowResult;
    }
    int stabilogram(const QString& caption, int id, bool show) override {
        log(QStringLiteral("stabilogram(%1,%2,%3)").arg(caption).arg(id).arg(show));
        return isPostureRecord(id) ? windowResult : -1;
    }
    void spectrum(const QString& caption) override {
        // `current` is the last id that loadData() accepted, directly or through recordedData().
        // resultZone() logs a load but does not change it.
        log(QStringLiteral("spectrum(%1) on %2").arg(caption).arg(current));
    }
    int postureComparison(const QString& caption1, const QString& caption2, int id1, int id2) override {
        // The two-argument arg() fills %1 and %2 in one call, and the ids then fill %3 and %4.
        log(QStringLiteral("postureComparison(%1,%2,%3,%4)").arg(caption1, caption2).arg(id1).arg(id2));
        return isPostureRecord(id1) && isPostureRecord(id2) ? windowResult : -1;
    }
};
