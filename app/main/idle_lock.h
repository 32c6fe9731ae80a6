// The lock of the practice program after an idle time: no key or mouse action for the time the practice set,
// and the main window and every window open above it are covered while the current user's password is asked.
// What was being typed stays where it was, under the cover, and the field that had the focus gets it back.
#pragma once

#include <QObject>
#include <QPointer>
#include <functional>

class QTimer;
class QWidget;

namespace pelta {

class IdleLock : public QObject {
    Q_OBJECT
public:
    // `window` is covered while locked; `unlock` asks for the password and returns true once it was typed
    // (it is asked again until then). Both outlive the lock. The lock starts switched off.
    IdleLock(QWidget* window, std::function<bool()> unlock, QObject* parent = nullptr);
    ~IdleLock() override;

    // On: locks after `minutes` without a key or mouse action. Off: never locks.
    void setIdleTime(bool on, int minutes);
    bool isOn() const { return m_on; }
    bool isLocked() const { return m_locked; }
    QTimer* timer() const { return m_timer; }
    // Covers the windows and asks the password until it is given.
    void lock();

protected:
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    QWidget* m_window;
    std::function<bool()> m_unlock;
    QTimer* m_timer;
    bool m_on = false;
    bool m_locked = false;
};

} // namespace pelta
