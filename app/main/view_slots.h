// The measurements on display: four view slots (1 = the measurement of the current row, 2-4 further
// comparison frames), the selected slot, the page code and the seven display panels they are painted on. A
// dynamic measurement fills a pair of slots (1 with 2, 3 with 4): left foot first, right foot second.
#pragma once

#include "peltabox/peltabox.h"

#include <QRect>
#include <QString>
#include <array>
#include <functional>

namespace pelta {

class EngineApi;

struct ViewSlot {
    int id = 0; // the engine's record (FK_DAT); 0 or less: empty; -1 when drawing failed
    int type = 0;
    int imageCount = 1;
    int currentImage = 1;
    int mode = 1; // 1 normal ... 6 contact duration
    int foot = 0; // 1 left, 2 right for a dynamic pair
    std::array<int, 3> iso{0, 0, 0};
    QString patientText, examDate, measureTime, note;
    int patientKey = 0, examKey = 0, measureKey = 0;
    double weight = 0;
    int duration = 0;
    int frequency = 0;
    bool isEmpty() const { return id <= 0; }
};

// What a slot takes from the current rows when a measurement is loaded.
struct SlotSource {
    QString patientText, examDate, measureTime, note;
    int patientKey = 0, examKey = 0, measureKey = 0;
    double weight = 0;
};

class ViewSlots {
public:
    static constexpr int kDynamic = PB_TYPE_DYNAMIC;
    // `repaint(panel)` paints display panel 1-7 (a blank slot paints blank).
    ViewSlots(EngineApi& engine, std::function<void(int panel)> repaint);

    const ViewSlot& slot(int n) const { return m_slots.at(n - 1); }
    int selected() const { return m_selected; }
    void setSelected(int n) { m_selected = n; }
    int pageCode() const { return m_pageCode; }
    void setPageCode(int code) { m_pageCode = code; }
    int activePanel() const { return m_activePanel; }
    void setActivePanel(int panel) { m_activePanel = panel; }

    // Loads record `id` into slot n; id <= 0 clears the slot. Returns the engine's load result: on a negative
    // result the slot is left as it was.
    int load(int n, int id, int iso1, int iso2, int iso3, const SlotSource& source);
    void clear(int n);
    void swap(int a, int b);
    void copy(int to, int from);
    void setIso(int n, int iso1, int iso2, int iso3);
    // Display mode 1-6 of slot n (a dynamic partner takes it over at its next repaint on the comparison
    // page).
    void setMode(int n, int mode) { at(n).mode = mode; }
    void first(int n);
    void previous(int n);
    void next(int n);
    void last(int n);
    // Page 3: acquisition panel; 4: detail panel; 5: the frame of the slot (and of its partner); 7: video.
    void repaint(int n, int pageCode);
    // Draws slot n into `rect` of `window` (a QWidget*): its isopressure levels, then its current image, foot
    // and mode. Returns the engine's result, 0 for an empty slot (nothing drawn). A failed drawing marks the
    // slot as not drawable (id -1) until another measurement is loaded.
    int draw(int n, void* window, const QRect& rect);
    // The slot a display panel shows: the comparison frames their own slot, every other panel slot 1.
    static int slotOfPanel(int panel) { return panel >= 3 && panel <= 6 ? panel - 2 : 1; }

    // "NOM Prénom 72.5 Kg - date - time", or empty for an empty slot.
    QString caption(int n, const QString& weightUnit = QStringLiteral("Kg")) const;
    static int partnerOf(int n) { return n % 2 == 1 ? n + 1 : n - 1; }
    static int panelOf(int n) { return n + 2; } // the comparison frame of slot n

private:
    ViewSlot& at(int n) { return m_slots.at(n - 1); }
    void reset(int n);
    EngineApi& m_engine;
    std::function<void(int)> m_repaint;
    std::array<ViewSlot, 4> m_slots;
    int m_selected = 1, m_pageCode = 1, m_activePanel = 1;
};

} // namespace pelta
