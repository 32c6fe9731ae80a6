/*
 * Implements ContinuousContactSource on top of the Acquisition singleton: it forwards queries to
 * the continuous reading and records a contact-triggered run of frames. recordContact polls single
 * frames until hasContact sees enough loaded sensors. It then fills the rest of the buffer at a
 * fixed interval. Meanwhile it keeps the host's events flowing, so the host's cancel can set
 * stopRequested.
 */
#include "contact_recorder.h"

#include "acquisition.h"

#include <QCoreApplication>
#include <QElapsedTimer>

#include <chrono>
#include <thread>

namespace pelta::engine::acquisition {

namespace {
void processEvents() {
    // Does nothing when no application object exists.
    if (QCoreApplication::instance()) QCoreApplication::processEvents();
}
} // namespace

bool ContinuousContactSource::continuousRunning() const {
    return Acquisition::instance().continuousRunning();
}

int ContinuousContactSource::plateKind() const {
    return session().currentPlate.kind;
}

bool ContinuousContactSource::readFrame(uint8_t* frame, int frameSize) {
    Acquisition& a = Acquisition::instance();
    // The caller's size must equal the plate's sensor count, because readFrame writes sensorCount
    // bytes.
    if (!frame || !a.continuousRunning() || frameSize <= 0 ||
        static_cast<size_t>(frameSize) != session().currentPlate.sensorCount)
        return false;
    return a.readFrame(frame, 1) == LivePlate::kRead;
}

bool ContinuousContactSource::recordContact(uint8_t* buffer, int images, int frameSize, int intervalMs,
                                            uint8_t threshold, int startCount) {
    Acquisition& a = Acquisition::instance();
    if (!buffer || images <= 0 || intervalMs < 0 || !a.continuousRunning()) return false;
    const size_t dim = session().currentPlate.sensorCount;
    if (dim == 0 || static_cast<size_t>(frameSize) != dim) return false;
    // The run flags belong to this recording while it waits and reads; PBCancel sets stopRequested.
    a.flags.stopRequested = false;
    // Sets stopRequested back to true on every exit, including the early false returns, so no run
    // appears to be going on afterwards.
    struct Restore {
        Acquisition& a;
        ~Restore() { a.flags.stopRequested = true; }
    } restore{a};
    // Each polled frame overwrites the buffer's first slot, so slot 0 ends up holding the first
    // frame with contact.
    while (!a.flags.stopRequested) {
        if (a.readFrame(buffer, 1) != LivePlate::kRead) return false;
        if (hasContact(buffer, static_cast<int>(dim), threshold, startCount)) break;
        processEvents();
    }
    QElapsedTimer timer;
    // The timer starts at the contact frame, so frame k is read no earlier than k × intervalMs
    // after it: with 10 ms, frame 3 waits until 30 ms.
    timer.start();
    for (int k = 1; k < images && !a.flags.stopRequested; ++k) {
        while (!a.flags.stopRequested && timer.elapsed() < static_cast<qint64>(k) * intervalMs) {
            processEvents();
            std::this_thread::sleep_for(std::chrono::microseconds(500));
        }
        if (a.flags.stopRequested) break;
        if (a.readFrame(buffer + static_cast<size_t>(k) * dim, 1) != LivePlate::kRead) return false;
        processEvents();
    }
    // A cancelled recording returns false even when frames were read.
    return !a.flags.stopRequested;
}

void ContinuousContactSource::stopMeasurement() {
    Acquisition::instance().stopContinuous();
}

} // namespace pelta::engine::acquisition
