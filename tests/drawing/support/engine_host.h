// What the tests of the engine's windows share: a stand-in for the host window given to PBInit, scratch
// folders under the tests' temporary root, and a stored measurement's images read back as a host reads them.
#pragma once

#include <peltabox/host_message.h>
#include <peltabox/peltabox.h>
#include <session/engine_session.h>

#include <QByteArray>
#include <QDir>
#include <QEvent>
#include <QList>
#include <QObject>
#include <QString>

#include <cstddef>
#include <cstdint>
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

// The images of a stored measurement as the host reads them, and its plate.
struct Stored {
    int n = 0, columns = 0, rows = 0;
    QByteArray images;
    const uint8_t* image(int k) const {
        return reinterpret_cast<const uint8_t*>(images.constData()) + static_cast<size_t>(k) * columns * rows;
    }
};

// Measurement `id` read back through PBLoadData, loaded afresh (so that the count of images is returned); n
// is the engine's result (not positive when it cannot load).  The engine's current measurement becomes `id`.
inline Stored readBack(int32_t id) {
    using pelta::engine::session;
    session().current.forget();
    Stored s;
    s.n = PBLoadData(id, nullptr);
    int32_t bytes = 0;
    if (s.n <= 0 || PBGetDataSizes(id, &bytes, nullptr) != 1) return s;
    s.images.resize(bytes);
    session().current.forget();
    PBLoadData(id, reinterpret_cast<uint8_t*>(s.images.data()));
    s.columns = session().current.Plate.columns;
    s.rows = session().current.Plate.rows;
    return s;
}

} // namespace drawingtest
