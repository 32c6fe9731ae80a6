// The steps held by the multiple dynamic window: up to eight per foot in the order they came, each with
// its values per image, and the reference step chosen for each foot. No widgets, no engine.
#pragma once

#include "engine_api.h"

#include <QList>

namespace pelta {

// One recorded step: the engine's step id and one result per image of its contact.
struct HeldStep {
    int id = 0;
    QList<ZoneResult> values;
};

class StepBoard {
public:
    static constexpr int kPerFoot = 8;
    // Feet are 0 left and 1 right.
    static constexpr int kLeft = 0, kRight = 1;

    const QList<HeldStep>& steps(int foot) const { return m_steps[index(foot)]; }
    int count(int foot) const { return int(steps(foot).size()); }
    bool full(int foot) const { return count(foot) >= kPerFoot; }
    // True while either foot has room for another step.
    bool wantsSteps() const { return !full(kLeft) || !full(kRight); }
    bool bothFeetHeld() const { return count(kLeft) > 0 && count(kRight) > 0; }

    // Appends a step to its foot; false (nothing held) when that foot already holds eight.
    bool add(int foot, HeldStep step);
    // Moves step `position` of `foot` to the end of the other foot's list, the steps after it shifting down;
    // false (nothing changes) when the other foot already holds eight or there is no such step. A moved
    // reference step stops being its old foot's reference.
    bool move(int foot, int position);
    // Drops step `position` of `foot` (and its reference choice); false when there is no such step.
    bool remove(int foot, int position);

    // Makes step `position` the reference of its foot; false when there is no such step.
    bool select(int foot, int position);
    // The position of the foot's reference step, -1 when none is chosen.
    int selected(int foot) const;
    // The id of the foot's reference step, 0 when none is chosen.
    int selectedId(int foot) const { return m_selected[index(foot)]; }

private:
    static int index(int foot) { return foot == kRight ? 1 : 0; }
    QList<HeldStep> m_steps[2];
    int m_selected[2] = {0, 0};
};

} // namespace pelta
