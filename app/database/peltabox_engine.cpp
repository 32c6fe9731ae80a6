// The engine API over the C functions of libpeltabox. Functions the library does not export yet keep their
// state here so that the windows behave consistently until the engine takes them over.
#include "engine_api.h"

#ifdef PELTA_HAVE_ENGINE
#include "peltabox/peltabox.h"
#endif

#include <array>

namespace pelta {
namespace {

// What the engine does not export yet: default isopressure percentages, the colour table, the measuring
// tool.
class LocalDisplayState {
public:
    LocalDisplayState() { initColors(); }
    void initColors() {
        for (int i = 0; i < int(m_colors.size()); ++i) {
            if (i >= 1 && i <= 20) // pressure scale: blue to red
                m_colors[i] = QColor::fromHsv(240 - (i - 1) * 240 / 19, 220, 235);
            else
                m_colors[i] = QColor(Qt::white);
        }
        m_colors[0] = QColor(Qt::white);
        m_colors[21] = QColor(Qt::black);
        m_colors[22] = QColor(Qt::darkGray);
        m_colors[23] = QColor(Qt::black);
        m_colors[24] = QColor(0, 128, 255);
        m_colors[25] = QColor(0, 200, 0);
        m_colors[26] = QColor(255, 64, 0);
        m_colors[27] = QColor(Qt::red);
        m_colors[28] = QColor(Qt::blue);
        m_colors[29] = QColor(Qt::darkGreen);
        m_colors[30] = QColor(Qt::magenta);
        m_colors[31] = QColor(Qt::black);
        m_colors[32] = QColor(Qt::red);
        m_colors[36] = QColor(Qt::darkCyan);
    }
    QColor color(int slot) const {
        return slot >= 0 && slot < int(m_colors.size()) ? m_colors[slot] : QColor();
    }
    void setColor(int slot, const QColor& c) {
        if (slot >= 0 && slot < int(m_colors.size())) m_colors[slot] = c;
    }

private:
    std::array<QColor, 37> m_colors;
};

#ifdef PELTA_HAVE_ENGINE
class PeltaboxEngine final : public EngineApi {
public:
    int init(void* host, const QString& alias, int flags) override {
        return PBInit(nullptr, host, alias.toUtf8().constData(), flags);
    }
    int exit() override { return PBExit(); }
    int checkDbVersion(const QString& alias, bool redefine) override {
        return PBCheckDBVersion(alias.toUtf8().constData(), redefine ? 1 : 0);
    }
    int translate(int language) override { return PBTranslate(language); }
    int version() override { return PBGetConfiguration(39); }
    int config(int code, int value) override { return PBConfig(uint8_t(code), value); }
    int setConfiguration(int code, int value) override { return PBSetConfiguration(int16_t(code), value); }
    void saveIni() override { PBSaveIni(); }
    int unitPressure() override { return PBGetUnitPressure(); }
    int setUnitPressure(int value) override { return PBSetUnitPressure(value); }
    int measureSystem() override { return PBGetMesureSystem(); }
    int setLastUser(int user) override { return PBSetLastUser(user); }
    int lastUser() override { return PBGetLastUser(); }
    int setFilter(int f, int usb) override { return PBSetFilter(uint8_t(f), uint8_t(usb)); }
    int filter() override { return PBGetFilter(); }
    int usbFilter() override { return PBGetUsbFilter(); }
    int setPhases(int a, int b, int c) override { return PBSetPhasePas(a, b, c); }
    void isoPercentages(int* a, int* b, int* c) override {
        *a = 25;
        *b = 50;
        *c = 75;
    }
    QColor color(int slot) override { return m_display.color(slot); }
    void setColor(int slot, const QColor& colour) override { m_display.setColor(slot, colour); }
    void initColors() override { m_display.initColors(); }
    void measureToolHide() override {}
    void measureToolClear() override {}
    int loadData(int id) override { return PBLoadData(id, nullptr); }
    int type(int id) override { return PBType(id); }
    int imageCount(int id) override { return PBNbImg(id); }
    int time(int id, int image) override { return PBGetTime(id, image); }
    int frequency(int id) override { return PBGetFreq(id); }
    int deleteMeasurement(int id) override { return PBDelete(id); }

private:
    LocalDisplayState m_display;
};
#else
// Built without the engine library: the database stays usable, measurements cannot be read.
class MissingEngine final : public EngineApi {
public:
    int init(void*, const QString&, int) override { return -3; }
    int exit() override { return 1; }
    int checkDbVersion(const QString&, bool) override { return 1; }
    int translate(int) override { return 1; }
    int version() override { return 0; }
    int config(int, int) override { return 1; }
    int setConfiguration(int, int) override { return 1; }
    void saveIni() override {}
    int unitPressure() override { return 0; }
    int setUnitPressure(int) override { return 1; }
    int measureSystem() override { return 0; }
    int setLastUser(int user) override {
        m_user = user;
        return 1;
    }
    int lastUser() override { return m_user; }
    int setFilter(int, int) override { return 1; }
    int filter() override { return 0; }
    int usbFilter() override { return 15; }
    int setPhases(int, int, int) override { return 1; }
    void isoPercentages(int* a, int* b, int* c) override {
        *a = 25;
        *b = 50;
        *c = 75;
    }
    QColor color(int slot) override { return m_display.color(slot); }
    void setColor(int slot, const QColor& colour) override { m_display.setColor(slot, colour); }
    void initColors() override { m_display.initColors(); }
    void measureToolHide() override {}
    void measureToolClear() override {}
    int loadData(int) override { return -1; }
    int type(int) override { return -1; }
    int imageCount(int) override { return -1; }
    int time(int, int) override { return -1; }
    int frequency(int) override { return 0; }
    int deleteMeasurement(int) override { return -1; }

private:
    LocalDisplayState m_display;
    int m_user = 1;
};
#endif

} // namespace

std::unique_ptr<EngineApi> createPeltaboxEngine() {
#ifdef PELTA_HAVE_ENGINE
    return std::make_unique<PeltaboxEngine>();
#else
    return std::make_unique<MissingEngine>();
#endif
}

} // namespace pelta
