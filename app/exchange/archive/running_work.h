// An export or an import running on the interface thread of its window: the hourglass shown, the window's
// other controls locked, the progress bar fed, and "&Annuler" kept live so that the user can stop the work.
#pragma once

#include <QList>
#include <QPointer>

class QProgressBar;
class QWidget;

namespace exchange {

class RunningWork {
public:
    // `locked` are disabled while the work runs and enabled again when it ends; `bar` starts at 0. The
    // widgets belong to the window, which outlives this object.
    RunningWork(QProgressBar* bar, const QList<QWidget*>& locked);
    ~RunningWork();
    RunningWork(const RunningWork&) = delete;
    RunningWork& operator=(const RunningWork&) = delete;

    // The progress callback of the work: shows `fraction` (0 to 1); when the bar moves, handles the events
    // waiting (a click on "&Annuler" among them). False once stop() was called: the work then stops.
    bool report(double fraction);
    // Asks the work to stop at its next report.
    void stop() { m_stopped = true; }
    bool stopped() const { return m_stopped; }

private:
    QPointer<QProgressBar> m_bar;
    QList<QPointer<QWidget>> m_locked;
    bool m_stopped = false;
};

} // namespace exchange
