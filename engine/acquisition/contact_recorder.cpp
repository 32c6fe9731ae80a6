#include "contact_recorder.h"

#include "acquisition.h"

#include <QCoreApplication>
#include <QElapsedTimer>

#include <chrono>
#include <thread>

namespace pelta::engine::acquisition {

bool continuousRunning() {
    return Acquisition::instance().continuousRunning();
}

bool recordContact(uint8_t* buffer, int images, int intervalMs) {
    Acquisition& a = Acquisition::instance();
    EngineSession& s = session();
    if (!buffer || images <= 0 || intervalMs < 0 || !a.continuousRunning()) return false;
    if (!a.flags.stopRequested || !s.idle()) return false;
    const int kind = s.currentPlate.kind;
    const size_t dim = s.currentPlate.sensorCount;
    if (dim == 0) return false;
    const uint8_t threshold = (kind == 3 || kind == 4 || kind == 8)
                                  ? 0
                                  : (kind == 7 || kind == 9 ? s.settings.usbFilter : s.settings.filter);
    a.flags.stopRequested = false;
    s.setIdle(false);
    struct Restore {
        Acquisition& a;
        EngineSession& s;
        ~Restore() {
            a.flags.stopRequested = true;
            s.setIdle(true);
        }
    } restore{a, s};
    auto events = [] {
        if (QCoreApplication::instance()) QCoreApplication::processEvents();
    };
    while (!a.flags.stopRequested) {
        if (a.readFrame(buffer, 1) != LivePlate::kRead) return false;
        if (hasContact(buffer, static_cast<int>(dim), threshold, s.settings.nbStart)) break;
        events();
    }
    QElapsedTimer timer;
    timer.start();
    for (int k = 1; k < images && !a.flags.stopRequested; ++k) {
        while (!a.flags.stopRequested && timer.elapsed() < static_cast<qint64>(k) * intervalMs) {
            events();
            std::this_thread::sleep_for(std::chrono::microseconds(500));
        }
        if (a.flags.stopRequested) break;
        if (a.readFrame(buffer + static_cast<size_t>(k) * dim, 1) != LivePlate::kRead) return false;
        events();
    }
    return !a.flags.stopRequested;
}

} // namespace pelta::engine::acquisition
