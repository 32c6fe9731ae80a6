// An engine for the tests: records the calls the program makes and answers with set values.
#pragma once

#include "engine_api.h"

#include <QCoreApplication>
#include <QHash>
#include <QList>
#include <QPair>
#include <QThread>
#include <array>
#include <functional>

// One PBDraw call with the drawing target and isopressure levels in force at that moment.
struct FakeDraw {
    int id, image, foot, mode;
    void* window;
    QRect rect;
    std::array<int, 3> iso;
    bool operator==(const FakeDraw&) const = default;
};

struct FakeMeasurement {
    int type = 0;
    int images = 10;
    int frequency = 50;
};

class FakeEngine : public pelta::EngineApi {
public:
    int initResult = 1;
    int exitResult = 1;
    int checkResult = 1;
    int lastUserValue = 1;
    QList<int> deleted;             // PBDelete calls, in order
    QList<QPair<int, int>> configs; // PBConfig calls
    QList<int> loads;               // PBLoadData calls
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
    void isoPercentages(int* a, int* b, int* c) override {
        *a = iso[0];
        *b = iso[1];
        *c = iso[2];
    }
    void setIsoPercentages(int a, int b, int c) override { iso = {a, b, c}; }
    QColor color(int slot) override { return colors.value(slot, QColor(Qt::white)); }
    void setColor(int slot, const QColor& c) override { colors.insert(slot, c); }
    void initColors() override { colors.clear(); }
    void measureToolHide() override {}
    void measureToolClear() override {}
    int loadData(int id) override {
        loads << id;
        return records.contains(id) ? records[id].images : -1;
    }
    int type(int id) override { return records.contains(id) ? records[id].type : -1; }
    int imageCount(int id) override { return records.contains(id) ? records[id].images : -1; }
    int time(int id, int image) override { return records.contains(id) ? image * 20 : -1; }
    int frequency(int id) override { return records.contains(id) ? records[id].frequency : 0; }
    int deleteMeasurement(int id) override {
        deleted << id;
        return 1;
    }
    void initDraw(void* window, const QRect& rect) override {
        drawWindow = window;
        drawRect = rect;
    }
    // -2 before initDraw, -1 for an unknown record, -5 for an image out of 1 .. N + 2, else drawResult.
    int draw(int id, int image, int foot, int mode) override {
        draws.append({id, image, foot, mode, drawWindow, drawRect, iso});
        if (!drawWindow) return -2;
        if (!records.contains(id)) return -1;
        if (image < 1 || image > records[id].images + 2) return -5;
        return drawResult;
    }
    // create() answers createResult (a positive id is added to the records with the run's type) and
    // records its arguments; the button calls are counted.
    int create(int type, double weight, bool* videoRecorded) override {
        creates.append({type, weight});
        if (whileCreating) whileCreating();
        if (videoRecorded) *videoRecorded = false;
        if (createResult > 0) records.insert(createResult, FakeMeasurement{type, 10, 50});
        return createResult;
    }
    void validate() override { ++validateCalls; }
    int pause() override { return ++pauseCalls % 2; }
    void cancel() override { ++cancelCalls; }
    int createResult = -3;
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
    int plateKind() override { return plateKindValue; }
    struct ZoneCall {
        int id, foot, firstRow, firstColumn, rowCount, columnCount;
        bool operator==(const ZoneCall&) const = default;
    };
    QList<ZoneCall> zoneCalls;
    std::function<QList<pelta::ZoneResult>(const ZoneCall&)> zoneResults;
    int resultZone(int id, int foot, int r, int c, int nr, int nc, QList<pelta::ZoneResult>* out) override {
        const ZoneCall call{id, foot, r, c, nr, nc};
        zoneCalls << call;
        loads << id;
        if (!records.contains(id)) return -1;
        const QList<pelta::ZoneResult> values = zoneResults ? zoneResults(call) : QList<pelta::ZoneResult>{};
        if (out) *out = values;
        return int(values.size());
    }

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
    int createStep(bool first, double, int* foot, QList<pelta::ZoneResult>* values) override {
        stepFirstFlags << first;
        const int cancels = cancelCalls;
        while (cancelCalls == cancels && queuedSteps.isEmpty()) {
            QCoreApplication::processEvents(QEventLoop::AllEvents);
            QThread::msleep(2);
        }
        if (cancelCalls != cancels) return -9;
        const FakeStep s = queuedSteps.takeFirst();
        if (foot) *foot = s.foot;
        if (values) *values = s.values;
        return nextStep++;
    }
    int modifyStep(int operation, int step, int second) override {
        stepEdits.append({operation, step, second});
        if (operation == 4) {
            records.insert(combineResult, FakeMeasurement{1, 20, 60});
            return combineResult;
        }
        return 1;
    }
    int drawStep(int kind, int step) override {
        stepDraws.append({kind, step});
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
};
