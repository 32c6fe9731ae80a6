#include "idle_lock.h"

#include <QApplication>
#include <QEvent>
#include <QLabel>
#include <QTimer>
#include <QVBoxLayout>

namespace pelta {

IdleLock::IdleLock(QWidget* window, std::function<bool()> unlock, QObject* parent)
    : QObject(parent)
    , m_window(window)
    , m_unlock(std::move(unlock))
    , m_timer(new QTimer(this)) {
    m_timer->setSingleShot(true);
    connect(m_timer, &QTimer::timeout, this, &IdleLock::lock);
    qApp->installEventFilter(this);
}

IdleLock::~IdleLock() {
    qApp->removeEventFilter(this);
}

void IdleLock::setIdleTime(bool on, int minutes) {
    m_timer->stop();
    m_on = on;
    if (!on) return;
    m_timer->setInterval(qMax(1, minutes) * 60 * 1000);
    m_timer->start();
}

bool IdleLock::eventFilter(QObject* watched, QEvent* e) {
    switch (e->type()) {
    case QEvent::KeyPress:
    case QEvent::MouseButtonPress:
    case QEvent::MouseMove:
    case QEvent::Wheel:
        if (!m_locked && m_timer->isActive()) m_timer->start();
        break;
    default:
        break;
    }
    return QObject::eventFilter(watched, e);
}

void IdleLock::lock() {
    if (m_locked) return;
    m_locked = true;
    m_timer->stop();
    // The cover hides the patient's data; the fields under it keep what was typed.
    const QPointer<QWidget> focus = QApplication::focusWidget();
    auto* cover = new QWidget(m_window);
    cover->setObjectName(QStringLiteral("lockCover"));
    cover->setAutoFillBackground(true);
    cover->setGeometry(m_window->rect());
    auto* layout = new QVBoxLayout(cover);
    auto* text = new QLabel(tr("Programme verrouillé"), cover);
    text->setAlignment(Qt::AlignCenter);
    layout->addWidget(text);
    cover->show();
    cover->raise();
    while (!m_unlock()) {
    }
    delete cover;
    m_locked = false;
    if (focus) focus->setFocus();
    if (m_on) m_timer->start();
}

} // namespace pelta
