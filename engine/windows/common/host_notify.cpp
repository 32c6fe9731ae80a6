/*
 * Sends the engine windows' messages to the session's host window as WindowMessage events on its
 * QObject. Print requests are sent synchronously, so the caller waits for the host. Measuring-tool
 * changes are queued instead. Without a host window, nothing is sent.
 */
#include "host_notify.h"

#include <peltabox/host_message.h>
#include <session/engine_session.h>

#include <QAbstractButton>
#include <QCoreApplication>
#include <QObject>
#include <QPointer>
#include <QWidget>

namespace pelta::engine::windows {

namespace {
QObject* hostObject() {
    return static_cast<QObject*>(session().hostWindow());
}
} // namespace

bool sendPrintRequest(int kind, qint64 argument, int detail) {
    QObject* host = hostObject();
    if (!host) return false;
    // Only the low byte of each is kept: kind 3 with detail 2 packs to 0x0203.
    WindowMessage message(kMsgPrintRequest, (kind & 0xFF) | ((detail & 0xFF) << 8), argument);
    return QCoreApplication::sendEvent(host, &message);
}

bool askHostToPrint(QWidget* window, QAbstractButton* button, int kind, qint64 argument, int detail) {
    // The host may close the window meanwhile (its messages run their own loops).
    const QPointer<QWidget> guard(window);
    const QPointer<QAbstractButton> buttonGuard(button);
    if (button) button->setEnabled(false);
    const bool handled = sendPrintRequest(kind, argument, detail);
    // Both guards are checked again because the host may delete the window or the button while
    // handling the send.
    if (buttonGuard) buttonGuard->setEnabled(true);
    if (guard && guard->isVisible()) {
        guard->raise();
        guard->activateWindow();
    }
    return handled;
}

void postMeasureChanged() {
    if (QObject* host = hostObject())
        QCoreApplication::postEvent(host, new WindowMessage(kMsgMeasureChanged, 0, 0));
}

} // namespace pelta::engine::windows
