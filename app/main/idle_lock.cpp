#include "idle_lock.h"

#include <QApplication>
#include <QEvent>
#include <QLabel>
#include <QTimer>
#include <QVBoxLayout>

namespace pelta {
namespace {

QString lockedTitle() {
    return QApplication::applicationName() + QStringLiteral(" - ") + IdleLock::tr("Programme verrouillé");
}

// Hides what a window shows until it is deleted: a child over the whole window that follows its size. The
// window's title (the patient's name and weight on the main window) gives way to "locked" until
// restoreTitle(); a title set meanwhile is kept for then.
class Cover : public QWidget {
public:
    explicit Cover(QWidget* window)
        : QWidget(window)
        , m_title(window->windowTitle()) {
        window->setWindowTitle(lockedTitle());
        setObjectName(QStringLiteral("lockCover"));
        setAutoFillBackground(true);
        setGeometry(window->rect());
        auto* layout = new QVBoxLayout(this);
        auto* text = new QLabel(IdleLock::tr("Programme verrouillé"), this);
        text->setAlignment(Qt::AlignCenter);
        layout->addWidget(text);
        window->installEventFilter(this);
        show();
        raise();
    }

protected:
    bool eventFilter(QObject* watched, QEvent* e) override {
        if (watched == parentWidget() && e->type() == QEvent::Resize) setGeometry(parentWidget()->rect());
        // A child shown later (a page built on demand) stays under the cover.
        if (watched == parentWidget() && e->type() == QEvent::ChildAdded) raise();
        if (watched == parentWidget() && e->type() == QEvent::WindowTitleChange && !m_restoring &&
            parentWidget()->windowTitle() != lockedTitle()) {
            m_title = parentWidget()->windowTitle();
            parentWidget()->setWindowTitle(lockedTitle());
        }
        return QWidget::eventFilter(watched, e);
    }

public:
    void restoreTitle() {
        m_restoring = true;
        parentWidget()->setWindowTitle(m_title);
        m_restoring = false;
    }

private:
    QString m_title;
    bool m_restoring = false;
};

// The windows that show something: the main window and every window open above it (dialogs, lists,
// analysis windows), not the short-lived tips.
QList<QWidget*> windowsToCover(QWidget* main) {
    QList<QWidget*> windows{main};
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (w == main || !w->isVisible()) continue;
        const Qt::WindowType type = w->windowType();
        if (type == Qt::ToolTip || type == Qt::SplashScreen || type == Qt::Desktop) continue;
        windows << w;
    }
    return windows;
}

} // namespace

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
    // The covers hide the patient's data in every window; the fields under them keep what was typed.
    const QPointer<QWidget> focus = QApplication::focusWidget();
    // An open menu or list would show above the covers: it closes, as a click elsewhere closes it.
    for (int i = 0; i < 8 && QApplication::activePopupWidget(); ++i)
        QApplication::activePopupWidget()->close();
    QList<QPointer<Cover>> covers;
    for (QWidget* w : windowsToCover(m_window))
        covers << new Cover(w);
    while (!m_unlock()) {
    }
    // A window closed meanwhile took its cover with it.
    for (const QPointer<Cover>& cover : std::as_const(covers)) {
        if (!cover) continue;
        cover->restoreTitle();
        delete cover.data();
    }
    m_locked = false;
    if (focus) focus->setFocus();
    if (m_on) m_timer->start();
}

} // namespace pelta
