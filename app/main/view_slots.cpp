/*
 * Fills, moves and steps through the four view slots that the display shows. Each slot holds an
 * engine record plus text taken from the current rows. load and clear keep a dynamic measurement
 * spread over its slot pair (1-2 or 3-4). The stepping, iso and mode calls apply to both halves of
 * such a pair. repaint and draw turn a slot into engine drawing calls and panel repaints through
 * the callback given at construction.
 */
#include "view_slots.h"

#include "engine_api.h"
#include "translation/number_text.h"

#include <utility>

namespace pelta {

ViewSlots::ViewSlots(EngineApi& engine, std::function<void(int)> repaint)
    : m_engine(engine)
    , m_repaint(std::move(repaint)) {}

void ViewSlots::reset(int n) {
    // A reset slot has id 0, so it reads as empty, and its comparison frame is repainted to blank
    // when a callback is set.
    at(n) = ViewSlot{};
    if (m_repaint) m_repaint(panelOf(n));
}

int ViewSlots::load(int n, int id, int iso1, int iso2, int iso3, const SlotSource& source) {
    if (id <= 0) {
        clear(n);
        return 0;
    }
    // Loading over one half of a dynamic pair first blanks the other half, so no stale foot is
    // left beside the new measurement.
    if (slot(n).type == kDynamic && !slot(n).isEmpty()) reset(partnerOf(n));
    const int r = m_engine.loadData(id);
    // The engine refuses before any field is written, so the slot keeps its earlier content on a
    // negative result.
    if (r < 0) return r;
    ViewSlot& s = at(n);
    s = ViewSlot{};
    s.iso = {iso1, iso2, iso3};
    s.id = id;
    s.type = m_engine.type(id);
    s.imageCount = m_engine.imageCount(id);
    s.duration = m_engine.time(id, s.imageCount);
    s.frequency = m_engine.frequency(id);
    s.foot = s.type == kDynamic ? 1 : 0;
    s.patientText = source.patientText;
    s.examDate = source.examDate;
    s.measureTime = source.measureTime;
    s.note = source.note.section(QLatin1Char('\n'), 0, 0);
    s.patientKey = source.patientKey;
    s.examKey = source.examKey;
    s.measureKey = source.measureKey;
    s.weight = source.weight;
    if (s.type == kDynamic) {
        // The first of a pair shows the left foot, the second the right foot.
        const int first = n % 2 == 1 ? n : n - 1;
        // Both halves come from one load. For example, loading into slot 4 gives first = 3: slot 3
        // takes the data with foot 1, and slot 4 becomes its copy with foot 2 and no note.
        if (first != n) at(first) = s;
        at(first).foot = 1;
        at(first + 1) = at(first);
        at(first + 1).foot = 2;
        at(first + 1).note.clear();
    }
    return r;
}

void ViewSlots::clear(int n) {
    if (slot(n).type == kDynamic && !slot(n).isEmpty()) reset(partnerOf(n));
    reset(n);
}

void ViewSlots::swap(int a, int b) {
    std::swap(at(a), at(b));
}

void ViewSlots::copy(int to, int from) {
    at(to) = slot(from);
}

void ViewSlots::setIso(int n, int iso1, int iso2, int iso3) {
    at(n).iso = {iso1, iso2, iso3};
    if (slot(n).type == kDynamic) at(partnerOf(n)).iso = {iso1, iso2, iso3};
}

void ViewSlots::first(int n) {
    at(n).currentImage = 1;
    if (slot(n).type == kDynamic) at(partnerOf(n)).currentImage = 1;
}

void ViewSlots::previous(int n) {
    const bool pair = slot(n).type == kDynamic;
    const int lead = pair && n % 2 == 0 ? n - 1 : n;
    ViewSlot& s = at(lead);
    // Images run from 1 to imageCount + 1 and wrap at both ends. With imageCount 10, previous from
    // image 1 goes to 11, and next from 11 returns to 1.
    s.currentImage = s.currentImage > 1 ? s.currentImage - 1 : s.imageCount + 1;
    if (pair) at(lead + 1).currentImage = s.currentImage;
}

void ViewSlots::next(int n) {
    const bool pair = slot(n).type == kDynamic;
    const int lead = pair && n % 2 == 0 ? n - 1 : n;
    ViewSlot& s = at(lead);
    s.currentImage = s.currentImage >= s.imageCount + 1 ? 1 : s.currentImage + 1;
    if (pair) at(lead + 1).currentImage = s.currentImage;
}

void ViewSlots::last(int n) {
    if (slot(n).type == kDynamic) {
        const int lead = n % 2 == 0 ? n - 1 : n;
        at(lead).currentImage = slot(lead).imageCount + 1;
        at(lead + 1).currentImage = slot(lead).imageCount + 2;
    } else {
        at(n).currentImage = slot(n).imageCount + 1;
    }
}

void ViewSlots::repaint(int n, int pageCode) {
    if (!m_repaint) return;
    switch (pageCode) {
    case 3:
        m_repaint(1);
        break;
    case 4:
        m_repaint(2);
        break;
    case 5:
        if (slot(n).type == kDynamic) {
            // Before the frames are painted, the partner takes over the slot's display mode, so
            // both feet of a pair always paint in the same mode.
            at(partnerOf(n)).mode = slot(n).mode;
            m_repaint(panelOf(partnerOf(n)));
        }
        m_repaint(panelOf(n));
        break;
    case 7:
        m_repaint(7);
        break;
    default:
        break;
    }
}

int ViewSlots::draw(int n, void* window, const QRect& rect) {
    ViewSlot& s = at(n);
    if (s.isEmpty()) return 0;
    m_engine.setIsoPercentages(s.iso[0], s.iso[1], s.iso[2]);
    m_engine.initDraw(window, rect);
    const int r = m_engine.draw(s.id, s.currentImage, s.foot, s.mode);
    // A failed drawing sets id to -1, so the slot then reads as empty: later draws return 0 and
    // its caption is blank.
    if (r < 0) s.id = -1;
    return r;
}

QString ViewSlots::caption(int n, const QString& weightUnit) const {
    const ViewSlot& s = slot(n);
    if (s.isEmpty()) return {};
    return QStringLiteral("%1 %2 %3 - %4 - %5")
        .arg(s.patientText, engine::shownNumber(s.weight, 1), weightUnit, s.examDate, s.measureTime);
}

} // namespace pelta
