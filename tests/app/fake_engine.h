// An engine for the tests: records the calls the program makes and answers with set values.
#pragma once

#include "engine_api.h"

#include <QHash>
#include <QList>
#include <QPair>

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
    int translate(int) override { return 1; }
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
        *a = 25;
        *b = 50;
        *c = 75;
    }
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
    QHash<int, QColor> colors;
};
