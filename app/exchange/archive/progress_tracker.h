// The progress of an export or an import told to its caller, and whether the caller asked to stop. No
// widgets.
#pragma once

#include <functional>

namespace exchange {

class ProgressTracker {
public:
    // `progress` (fraction done, 0 to 1; false asks to stop) may be empty; it must outlive the tracker.
    explicit ProgressTracker(const std::function<bool(double fraction)>& progress)
        : m_progress(progress) {}
    // Tells the caller; false once it asked to stop (it is not asked again then). On one thread only.
    bool tell(double fraction) {
        if (!m_stopped && m_progress && !m_progress(fraction)) m_stopped = true;
        return !m_stopped;
    }
    bool stopped() const { return m_stopped; }

private:
    const std::function<bool(double fraction)>& m_progress;
    bool m_stopped = false;
};

} // namespace exchange
