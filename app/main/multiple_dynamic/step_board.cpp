/*
 * Keeps each foot's steps in arrival order and its reference as a step id rather than a position,
 * so the choice follows the step when earlier ones move or are dropped. Each change is checked
 * against the list bounds and the eight-per-foot limit, and returns false without touching
 * anything when it fails.
 */
#include "step_board.h"

#include <utility>

namespace pelta {

bool StepBoard::add(int foot, HeldStep step) {
    if (full(foot)) return false;
    m_steps[index(foot)].append(std::move(step));
    return true;
}

bool StepBoard::move(int foot, int position) {
    const int from = index(foot);
    // The other foot: index 0 gives 1 and 1 gives 0; any foot value other than 1 counts as left.
    const int to = 1 - from;
    if (position < 0 || position >= count(from) || full(to)) return false;
    HeldStep step = m_steps[from].takeAt(position);
    if (m_selected[from] == step.id) m_selected[from] = 0;
    m_steps[to].append(std::move(step));
    return true;
}

bool StepBoard::remove(int foot, int position) {
    const int f = index(foot);
    if (position < 0 || position >= count(f)) return false;
    if (m_selected[f] == m_steps[f].at(position).id) m_selected[f] = 0;
    m_steps[f].removeAt(position);
    return true;
}

bool StepBoard::select(int foot, int position) {
    const int f = index(foot);
    if (position < 0 || position >= count(f)) return false;
    m_selected[f] = m_steps[f].at(position).id;
    return true;
}

int StepBoard::selected(int foot) const {
    const int f = index(foot);
    for (int i = 0; i < count(f); ++i)
        if (m_steps[f].at(i).id == m_selected[f]) return i;
    return -1;
}

} // namespace pelta
