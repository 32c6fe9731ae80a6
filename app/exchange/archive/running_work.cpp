#include "running_work.h"

#include <QApplication>
#include <QProgressBar>
#include <QWidget>
#include <algorithm>

namespace exchange {

RunningWork::RunningWork(QProgressBar* bar, const QList<QWidget*>& locked)
    : m_bar(bar) {
    for (QWidget* w : locked) {
        m_locked << w;
        w->setEnabled(false);
    }
    QApplication::setOverrideCursor(Qt::WaitCursor);
    if (m_bar) m_bar->setValue(0);
}

RunningWork::~RunningWork() {
    QApplication::restoreOverrideCursor();
    for (const QPointer<QWidget>& w : std::as_const(m_locked))
        if (w) w->setEnabled(true);
}

bool RunningWork::report(double fraction) {
    if (m_stopped) return false;
    const int value = int(std::clamp(fraction, 0.0, 1.0) * 100.0 + 0.5);
    if (m_bar && value != m_bar->value()) {
        m_bar->setValue(value);
        // The window's other controls are locked (and it is modal when run by the program): a click on its
        // cancel button is the input this lets through.
        QCoreApplication::processEvents();
    }
    return !m_stopped;
}

} // namespace exchange
