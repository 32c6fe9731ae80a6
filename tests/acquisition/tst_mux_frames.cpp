// Frames read from the multiplexer library, which answers value by value while its reader thread may store
// the next frame at any moment: a scripted library stores a new frame (every value = the frame's number)
// after a given count of value reads, and every frame the plate gives must be one whole frame.
#include "driver_binding.h"
#include "live_plate.h"

#include <QtTest>

using namespace pelta::engine;
using namespace pelta::engine::acquisition;

namespace {

// The scripted library: a new frame is stored when the value reads reach the next store point.
struct Script {
    std::vector<long> storeAt; // value-read counts at which a new frame is stored
    long reads = 0;
    int frame = 1;
} g_script;

int32_t ok() {
    return 0;
}
int32_t okWith(int32_t) {
    return 0;
}
int32_t onePicture(int32_t* count) {
    *count = 1;
    return 0;
}
int32_t value(int32_t, int32_t, int32_t, int32_t* v) {
    ++g_script.reads;
    for (long at : g_script.storeAt)
        if (g_script.reads == at) ++g_script.frame;
    *v = g_script.frame;
    return 0;
}

MuxFunctions scriptedMux() {
    MuxFunctions m;
    m.test = ok;
    m.open = ok;
    m.measure = ok;
    m.close = ok;
    m.setPictures = okWith;
    m.getPictures = onePicture;
    m.getWert = value;
    return m;
}

} // namespace

class TestMuxFrames : public QObject {
    Q_OBJECT
private slots:
    void framesAreWhole_data() {
        QTest::addColumn<QList<int>>("storeAt");
        QTest::addColumn<QList<int>>("expected"); // the frame numbers the reads give
        constexpr int kFrame = 48 * 48;
        // A store in the middle of the first read: the read that follows it, whole, is taken.
        QTest::newRow("store during the first read") << QList<int>{1000} << QList<int>{2, 2};
        // A store during the read that was to confirm the first.
        QTest::newRow("store during the confirming read") << QList<int>{kFrame + 10} << QList<int>{2, 2};
        // Stores in two reads in a row before the frames settle.
        QTest::newRow("stores in three reads")
            << QList<int>{500, kFrame + 500, 2 * kFrame + 500} << QList<int>{4, 4};
        // No store: the first frame, then the same one again after the wait for a new one.
        QTest::newRow("no store") << QList<int>{} << QList<int>{1, 1};
    }
    void framesAreWhole() {
        QFETCH(QList<int>, storeAt);
        QFETCH(QList<int>, expected);
        g_script = Script{};
        for (int at : storeAt)
            g_script.storeAt.push_back(at);
        DriverBinding binding;
        binding.useMux(scriptedMux());
        LivePlate live(binding);
        TPlate plate;
        plate.kind = 7;
        plate.columns = plate.rows = 48;
        plate.recomputeSensorCount();
        plate.initialised = true;
        QCOMPARE(live.muxStart(plate), 1);
        std::vector<uint8_t> frame(plate.sensorCount);
        for (int expectedFrame : expected) {
            QCOMPARE(live.readImage(plate, frame.data(), 1, 0), int(LivePlate::kRead));
            const auto [low, high] = std::minmax_element(frame.begin(), frame.end());
            QCOMPARE(int(*low), int(*high)); // one whole frame
            QCOMPARE(int(*low), expectedFrame);
        }
        binding.reset();
    }
};

QTEST_GUILESS_MAIN(TestMuxFrames)
#include "tst_mux_frames.moc"
