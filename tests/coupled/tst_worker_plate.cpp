// The coupled worker's own plate: a copy of the live plate taken when the run starts, read on the worker's
// thread through a scripted multiplexer library while the caller's thread changes the session's plate, and
// what the reading changed handed back afterwards.
#include <driver_binding.h>
#include <live_plate.h>
#include <worker_plate.h>

#include <QtTest>

#include <algorithm>
#include <atomic>
#include <thread>

using namespace pelta::engine;
using namespace pelta::engine::acquisition;
using pelta::engine::coupled::WorkerPlate;

namespace {

// The scripted library: every call for the count of stored frames stores a new one, all of whose values
// are `value` (or the frame's number when `value` is 0); measure() answers `measure`.
std::atomic<int> g_frame{0};
std::atomic<int> g_value{0};
std::atomic<int> g_measure{0};

int32_t ok() {
    return 0;
}
int32_t okWith(int32_t) {
    return 0;
}
int32_t measure() {
    return g_measure.load();
}
int32_t pictures(int32_t* count) {
    ++g_frame;
    *count = 1;
    return 0;
}
int32_t value(int32_t, int32_t, int32_t, int32_t* v) {
    const int fixed = g_value.load();
    *v = fixed != 0 ? fixed : 1 + g_frame.load() % 250;
    return 0;
}

MuxFunctions scriptedMux() {
    MuxFunctions m;
    m.test = ok;
    m.open = ok;
    m.measure = measure;
    m.close = ok;
    m.setPictures = okWith;
    m.getPictures = pictures;
    m.getWert = value;
    return m;
}

TPlate startedMat() {
    TPlate p;
    p.kind = 7;
    p.columns = p.rows = 48;
    p.recomputeSensorCount();
    p.initialised = true;
    p.started = true;
    return p;
}

// Indexes of a 48 × 48 frame that positioner mode 1 masks.
int maskedCount() {
    int n = 0;
    for (int k = 0; k < 48 * 48; ++k)
        n += positionerMasks(1, k) ? 1 : 0;
    return n;
}

} // namespace

class TestWorkerPlate : public QObject {
    Q_OBJECT

    DriverBinding binding_;

private slots:
    void init() {
        g_frame = 0;
        g_value = 0;
        g_measure = 0;
        binding_.useMux(scriptedMux());
    }
    void cleanup() { binding_.reset(); }

    // The worker reads with the plate and positioner mode it took, whatever the session's plate becomes;
    // the highest value reaches the live plate only when handed back.
    void readsTheCopyItTook() {
        LivePlate device(binding_);
        TPlate live = startedMat();
        WorkerPlate w(device, binding_);
        w.take(live, 1);
        live = TPlate{}; // the session's plate changes meanwhile (here: forgotten altogether)
        g_value = 200;
        std::vector<uint8_t> frame(48 * 48, 7);
        QCOMPARE(w.read(frame.data()), int(LivePlate::kRead));
        QCOMPARE(int(std::count(frame.begin(), frame.end(), uint8_t(200))), 48 * 48 - maskedCount());
        QCOMPARE(int(std::count(frame.begin(), frame.end(), uint8_t(0))), maskedCount());
        QCOMPARE(w.plate().maxValue, 200);
        QCOMPARE(live.maxValue, 0);
        live = startedMat();
        w.handBack(live);
        QCOMPARE(live.maxValue, 200);
        QVERIFY(live.started);
    }

    // A multiplexer whose device vanished during the run is no longer started once handed back; a plate
    // that was never taken hands nothing back.
    void vanishedDeviceAndNothingTaken() {
        LivePlate device(binding_);
        TPlate live = startedMat();
        live.maxValue = 5;
        WorkerPlate untaken(device, binding_);
        untaken.handBack(live);
        QVERIFY(live.started);
        QCOMPARE(live.maxValue, 5);

        WorkerPlate w(device, binding_);
        w.take(live, 0);
        g_value = 90;
        std::vector<uint8_t> frame(48 * 48);
        QCOMPARE(w.read(frame.data()), int(LivePlate::kRead));
        g_measure = -1; // the same frame again, and the library cannot go on measuring
        QCOMPARE(w.read(frame.data()), int(LivePlate::kNoAnswer));
        QVERIFY(live.started);
        w.handBack(live);
        QVERIFY(!live.started);
    }

    // The worker's thread reads frames while the caller's thread rewrites the session's plate: the frames are
    // whole and nothing is shared (the sanitizer build of the thread tests sees every access).
    void readerThreadSharesNothing() {
        LivePlate device(binding_);
        TPlate live = startedMat();
        WorkerPlate w(device, binding_);
        w.take(live, 0);
        std::atomic<bool> done{false};
        int whole = 0, read = 0;
        std::thread worker([&] {
            std::vector<uint8_t> frame(48 * 48);
            for (int i = 0; i < 40; ++i) {
                if (w.read(frame.data()) != LivePlate::kRead) continue;
                ++read;
                const auto [low, high] = std::minmax_element(frame.begin(), frame.end());
                whole += *low == *high ? 1 : 0;
            }
            done = true;
        });
        for (int i = 0; !done; ++i) {
            live.maxValue = i;
            live.started = i % 2 == 0;
            live.kind = i % 2 == 0 ? 7 : 9;
            std::this_thread::yield();
        }
        worker.join();
        QCOMPARE(read, 40);
        QCOMPARE(whole, 40);
        live = startedMat();
        w.handBack(live);
        QCOMPARE(live.maxValue, w.plate().maxValue);
    }
};

QTEST_GUILESS_MAIN(TestWorkerPlate)
#include "tst_worker_plate.moc"
