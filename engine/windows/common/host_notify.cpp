#include "host_notify.h"

#include <peltabox/host_message.h>
#include <session/engine_session.h>

#include <QCoreApplication>
#include <QObject>

namespace pelta::engine::windows {

namespace {
QObject* hostObject() {
    return static_cast<QObject*>(session().hostWindow());
}
} // namespace

bool sendPrintRequest(int kind, qint64 argument, int detail) {
    QObject* host = hostObject();
    if (!host) return false;
    WindowMessage message(kMsgPrintRequest, (kind & 0xFF) | ((detail & 0xFF) << 8), argument);
    return QCoreApplication::sendEvent(host, &message);
}

void postMeasureChanged() {
    if (QObject* host = hostObject())
        QCoreApplication::postEvent(host, new WindowMessage(kMsgMeasureChanged, 0, 0));
}

} // namespace pelta::engine::windows
