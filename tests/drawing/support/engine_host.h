// What the tests of the engine's windows share: a stand-in for the host window given to PBInit, and scratch
// folders under the tests' temporary root.
#pragma once

#include <peltabox/host_message.h>

#include <QDir>
#include <QEvent>
#include <QList>
#include <QObject>
#include <QString>

#include <functional>
#include <tuple>

namespace drawingtest {

// The host window of the engine: records the messages it receives and runs `onPrint` inside the synchronous
// print request, as a host that saves the window's pictures while it builds its report.
class EngineHost : public QObject {
public:
    QList<std::tuple<int, qint64, qint64>> messages;
    std::function<void()> onPrint;
    bool event(QEvent* e) override {
        if (e->type() != pelta::WindowMessage::eventType()) return QObject::event(e);
        const auto* m = static_cast<pelta::WindowMessage*>(e);
        messages.append({m->message(), m->wParam(), m->lParam()});
        if (m->message() == pelta::kMsgPrintRequest && onPrint) onPrint();
        return true;
    }
};

// An empty folder `folder`/`name` under PELTA_TEST_TMP (else the system's temporary folder), made anew.
inline QString scratchDir(const QString& folder, const QString& name) {
    const QString root = qEnvironmentVariable("PELTA_TEST_TMP", QDir::tempPath());
    QDir dir(QDir(root).filePath(folder + QLatin1Char('/') + name));
    dir.removeRecursively();
    QDir().mkpath(dir.path());
    return dir.path();
}

} // namespace drawingtest
