// The measurement cycle of the measurement object on a scripted device: storing rules, ends, faults.
#include "mux_object.h"
#include "scripted_device.h"

#include <QTest>

#include <climits>

using namespace sensolink;

namespace {

// A measurement object on a scripted device; frames are queued aligned on block boundaries, so frame i is
// delivered by block i + 1.
struct Rig {
    ScriptedDevice::Shared shared;
    // The device reads and counts through this shared state; the tests set its fault switches
    // (failAfterBlocks, refuseParameters) and read back its starts and stops.
    MuxObject object{[this](std::uint32_t&) { return std::make_unique<ScriptedDevice>(shared); }};

    // The lock is held because the object's reader may be taking blocks while frames are queued,
    // as the continuous test does mid-run.
    void queue(const std::vector<std::vector<std::uint8_t>>& frames) {
        std::lock_guard lock(shared.mutex);
        for (const auto& frame : frames)
            shared.blocks.push_back(frame);
    }
    // Frame i carries its number at row 0, column 1 and the fill everywhere else, so stored frames
    // can be matched to queued ones; e.g. queueNumbered(3, 0x44) queues frames numbered 0, 1 and
    // 2.
    void queueNumbered(int count, std::uint8_t fill = 0x33) {
        std::vector<std::vector<std::uint8_t>> frames;
        for (int i = 0; i < count; ++i)
            frames.push_back(streamFrame(i, fill));
        queue(frames);
    }
    // Lets a test wait until the device has taken every queued block.
    bool queueEmpty() {
        std::lock_guard lock(shared.mutex);
        return shared.blocks.empty();
    }
};

} // namespace

class TestMuxCycle : public QObject {
    Q_OBJECT
private slots:
    void frequencyAndLengthClamps_data();
    void frequencyAndLengthClamps();
    void fixedCountStoresExactlyItsFrames_data();
    void fixedCountStoresExactlyItsFrames();
    void autoEndAfterTheSignalDisappears();
    void thresholdZeroesLowValues();
    void continuousKeepsTheNewestFrame();
    void deviceDisappearingKeepsStoredFrames();
    void refusedParametersCloseTheDevice();
    void missingDevice();
    void valueOutsideTheStore_data();
    void valueOutsideTheStore();
    void exportBlock();
};

// Frequencies are clamped into 10..200 Hz and the picture count is milliseconds * frequency /
// 1000, truncated: 2000 ms at 200 Hz gives 400, 150 ms at the clamped 10 Hz gives 1 (1.5), and 5
// ms at 100 Hz gives 0.
void TestMuxCycle::frequencyAndLengthClamps_data() {
    QTest::addColumn<int>("frequency");
    QTest::addColumn<int>("expected");
    QTest::addColumn<int>("milliseconds");
    QTest::addColumn<int>("pictures");
    QTest::newRow("5 -> 10") << 5 << 10 << 2000 << 20;
    QTest::newRow("500 -> 200") << 500 << 200 << 2000 << 400;
    QTest::newRow("100") << 100 << 100 << 2000 << 200;
    QTest::newRow("negative") << -3 << 10 << 150 << 1;
    QTest::newRow("seconds below one frame") << 100 << 100 << 5 << 0;
}

void TestMuxCycle::frequencyAndLengthClamps() {
    QFETCH(int, frequency);
    QFETCH(int, expected);
    QFETCH(int, milliseconds);
    QFETCH(int, pictures);
    MuxObject object;
    object.setFrequency(frequency);
    QCOMPARE(object.frequency(), expected);
    QVERIFY(object.setSeconds(milliseconds));
    QCOMPARE(object.requestedPictures(), pictures);
    // A requested count of zero still reserves one frame of storage.
    QCOMPARE(object.capacity(), std::max(1, pictures));
    // Lengths the export block could not describe are refused and change nothing.
    QVERIFY(!object.setSeconds(INT_MAX));
    QVERIFY(!object.setPictures(MuxObject::kMaxPictures + 1));
    // Both refused lengths left the count that setSeconds set.
    QCOMPARE(object.requestedPictures(), pictures);
}

void TestMuxCycle::fixedCountStoresExactlyItsFrames_data() {
    QTest::addColumn<int>("pictures");
    QTest::newRow("three") << 3;
    QTest::newRow("one") << 1; // a fixed count of one ends after its frame
}

void TestMuxCycle::fixedCountStoresExactlyItsFrames() {
    QFETCH(int, pictures);
    Rig rig;
    // Five extra frames make sure a frame arrives after the last one wanted.
    rig.queueNumbered(pictures + 5);
    rig.object.setWaitingTime(120); // only a safety net: the run must end on its count
    QVERIFY(rig.object.open());
    QVERIFY(rig.object.setPictures(pictures));
    // For a fixed count, measure returns only when the run has ended.
    QVERIFY(rig.object.measure());
    QCOMPARE(rig.object.pictures(), pictures);
    for (int i = 0; i < pictures; ++i) {
        // The marker byte is stored as 0, not as its sent value.
        QCOMPARE(rig.object.value(i, 0, 0), 0); // the marker's place
        QCOMPARE(rig.object.value(i, 0, 1), i);
        QCOMPARE(rig.object.value(i, 63, 63), 0x33);
    }
    // The next frame ended the run and was not stored (there is no room for it).
    QCOMPARE(rig.object.value(pictures, 0, 1), 0);
    QVERIFY(!rig.object.measuring());
    QVERIFY(!rig.object.deviceOpen());
    // Ending on the count stopped the device exactly once and closed it.
    QCOMPARE(rig.shared.stops, 1);
}

void TestMuxCycle::autoEndAfterTheSignalDisappears() {
    Rig rig;
    const auto empty = streamFrame(0, 0);
    // Frames 0 and 1 are empty, 2 and 3 carry a signal, and empty frame 4 ends the run, so frames
    // 5 to 7 are never stored and the count is 5.
    rig.queue({empty, empty, streamFrame(2, 9), streamFrame(3, 9), empty, streamFrame(5, 9),
               streamFrame(6, 9), empty});
    rig.object.setWaitingTime(120);
    rig.object.setAutoEnd(true);
    QVERIFY(rig.object.open());
    QVERIFY(rig.object.setPictures(20));
    QVERIFY(rig.object.measure());
    // Leading empty frames did not end it; the first empty one after the signal did (and is stored).
    QCOMPARE(rig.object.pictures(), 5);
    QCOMPARE(rig.object.value(3, 0, 1), 3);
    QCOMPARE(rig.object.value(4, 10, 10), 0);
    // Frame 5 is past the five stored frames and reads 0.
    QCOMPARE(rig.object.value(5, 0, 1), 0);
}

void TestMuxCycle::thresholdZeroesLowValues() {
    Rig rig;
    auto frame = streamFrame(9, 5);
    // Byte 100 is row 1, column 36; the fill 5 equals the threshold and 6 is just above it.
    frame[100] = 6;
    rig.queue({frame, streamFrame(1, 5), streamFrame(2, 5)});
    rig.object.setWaitingTime(120);
    rig.object.setThreshold(5);
    QVERIFY(rig.object.open());
    QVERIFY(rig.object.setPictures(1));
    QVERIFY(rig.object.measure());
    QCOMPARE(rig.object.value(0, 0, 1), 9);
    // 6 and the frame number 9 lie above the threshold and survive, while every fill value of 5
    // reads 0, so values at the threshold are zeroed too.
    QCOMPARE(rig.object.value(0, 1, 36), 6);
    QCOMPARE(rig.object.value(0, 1, 37), 0);
    QCOMPARE(rig.object.value(0, 63, 63), 0);
}

void TestMuxCycle::continuousKeepsTheNewestFrame() {
    Rig rig;
    QVERIFY(rig.object.open());
    // Zero pictures selects continuous mode, whose store is one frame that each new frame
    // overwrites.
    QVERIFY(rig.object.setPictures(0));
    QCOMPARE(rig.object.capacity(), 1);
    QVERIFY(rig.object.measure()); // returns at once
    QVERIFY(rig.object.continuousActive());
    QCOMPARE(rig.object.pictures(), 0);
    rig.queueNumbered(2);
    // QTRY polls because the reader stores frames on its own.
    QTRY_COMPARE(rig.object.pictures(), 1);
    QTRY_COMPARE(rig.object.value(0, 0, 1), 0);
    // Seven more frames numbered 0 to 6; since frame i arrives with block i + 1, the last one
    // delivered is frame 5, which is why 5 is expected below.
    rig.queueNumbered(7);
    QTRY_VERIFY(rig.queueEmpty());
    // Later frames replace the first one; the count stays 1.
    QTRY_COMPARE(rig.object.value(0, 0, 1), 5);
    QCOMPARE(rig.object.pictures(), 1);
    // A second measure while the reader runs returns true without starting the device again.
    QVERIFY(rig.object.measure()); // running: no effect
    QCOMPARE(rig.shared.starts, 1);
    // Closing stops the reader and the device but keeps the stored frame.
    QVERIFY(rig.object.close());
    QVERIFY(!rig.object.readerRunning());
    QVERIFY(!rig.object.deviceOpen());
    QCOMPARE(rig.object.value(0, 0, 1), 5);
}

void TestMuxCycle::deviceDisappearingKeepsStoredFrames() {
    Rig rig;
    rig.queueNumbered(20);
    // The device fails after four blocks, well before ten frames.
    rig.shared.failAfterBlocks = 4;
    rig.object.setWaitingTime(120);
    QVERIFY(rig.object.open());
    QVERIFY(rig.object.setPictures(10));
    // A run cut short by the device still counts as completed and returns true.
    QVERIFY(rig.object.measure()); // completed, short
    QCOMPARE(rig.object.pictures(), 3);
    for (int i = 0; i < 3; ++i)
        QCOMPARE(rig.object.value(i, 0, 1), i);
    QVERIFY(!rig.object.deviceOpen());
    QVERIFY(!rig.object.readerRunning());
    // Without the device a new measurement fails, and the frames stay.
    QVERIFY(!rig.object.measure());
    QCOMPARE(rig.object.pictures(), 3);
}

void TestMuxCycle::refusedParametersCloseTheDevice() {
    // Both the continuous (0) and the fixed-count path must refuse.
    for (int pictures : {0, 5}) {
        Rig rig;
        rig.shared.refuseParameters = true;
        QVERIFY(rig.object.open());
        QVERIFY(rig.object.setPictures(pictures));
        // The refused parameters close the device before it is ever started.
        QVERIFY(!rig.object.measure());
        QVERIFY(!rig.object.deviceOpen());
        QCOMPARE(rig.shared.starts, 0);
        rig.shared.refuseParameters = false;
        // Clearing the refusal does not reopen the device.
        QVERIFY(!rig.object.measure()); // still closed
    }
}

void TestMuxCycle::missingDevice() {
    // The factory reports ENOENT through its out-parameter and returns no device.
    MuxObject object([](std::uint32_t& error) {
        error = ENOENT;
        return std::unique_ptr<DeviceHandle>();
    });
    QVERIFY(!object.test());
    QVERIFY(!object.open());
    QVERIFY(!object.measure());
    // The factory's error code becomes the channel's last error.
    QCOMPARE(QrtaChannel::lastError(), static_cast<std::uint32_t>(ENOENT));
    // Closing when nothing is open still succeeds.
    QVERIFY(object.close());
}

void TestMuxCycle::valueOutsideTheStore_data() {
    QTest::addColumn<int>("frame");
    QTest::addColumn<int>("row");
    QTest::addColumn<int>("column");
    QTest::addColumn<int>("expected");
    // A one-frame store filled with 0x44: only indices inside frame 0's 64 by 64 values read data;
    // every other index, including row 64 whose flat offset would be frame 1, reads 0.
    QTest::newRow("last value of frame 0") << 0 << 63 << 63 << 0x44;
    QTest::newRow("frame 1 of a one-frame store") << 1 << 0 << 0 << 0;
    QTest::newRow("row 64 runs into the next frame") << 0 << 64 << 0 << 0;
    QTest::newRow("negative column") << 0 << 0 << -1 << 0;
    QTest::newRow("negative frame") << -1 << 63 << 63 << 0;
    QTest::newRow("huge frame") << INT_MAX << INT_MAX << INT_MAX << 0;
    QTest::newRow("most negative") << INT_MIN << INT_MIN << INT_MIN << 0;
}

void TestMuxCycle::valueOutsideTheStore() {
    QFETCH(int, frame);
    QFETCH(int, row);
    QFETCH(int, column);
    QFETCH(int, expected);
    Rig rig;
    rig.queueNumbered(3, 0x44);
    rig.object.setWaitingTime(120);
    QVERIFY(rig.object.open());
    QVERIFY(rig.object.setPictures(1));
    QVERIFY(rig.object.measure());
    QCOMPARE(rig.object.value(frame, row, column), expected);
}

void TestMuxCycle::exportBlock() {
    Rig rig;
    rig.queueNumbered(4, 0x7A);
    rig.object.setWaitingTime(120);
    rig.object.setFrequency(30);
    QVERIFY(rig.object.open());
    QVERIFY(rig.object.setPictures(2));
    QVERIFY(rig.object.measure());
    // 84 header bytes (76 fixed plus 4 per frame) and 2 frames * 4096 values * 2 bytes = 16384
    // value bytes make 16468.
    QCOMPARE(rig.object.dataSize(), 16468);
    std::vector<std::uint8_t> block(16468 + 10, 0xAB);
    std::int64_t written = -1;
    // A buffer one byte short is refused, leaving both the count and the buffer untouched.
    QVERIFY(!rig.object.getData(block.data(), 16467, written));
    QCOMPARE(written, -1);
    QCOMPARE(block[0], 0xAB); // nothing written
    QVERIFY(rig.object.getData(block.data(), static_cast<std::int64_t>(block.size()), written));
    QCOMPARE(written, 16468);
    // The fixed header fields are little-endian 32-bit words: 1, then 64 and 64, then the frame
    // count.
    QCOMPARE(getLe32(&block[8]), 1u);
    QCOMPARE(getLe32(&block[16]), 64u);
    QCOMPARE(getLe32(&block[20]), 64u);
    QCOMPARE(getLe32(&block[24]), 2u);
    for (int i = 28; i < 76; ++i)
        QCOMPARE(block[i], 0);
    // One word per frame follows from offset 76: 0 for frame 0, 33 for frame 1.
    QCOMPARE(getLe32(&block[76]), 0u);
    QCOMPARE(getLe32(&block[80]), 33u); // 1000 / 30, truncated
    // Values start at 84 as 16-bit little-endian words, so each high byte is 0.
    const std::size_t values = 84;
    QCOMPARE(block[values + 2 * 1], 0); // frame 0, value 1 = its number 0
    QCOMPARE(block[values + 2 * 4095], 0x7A);
    QCOMPARE(block[values + 2 * 4095 + 1], 0);
    // Value 1 of frame 1, at 4096 + 1 words in, is that frame's number.
    QCOMPARE(block[values + 2 * (4096 + 1)], 1);
    QCOMPARE(block[16468], 0xAB); // nothing past the block
}

QTEST_GUILESS_MAIN(TestMuxCycle)
#include "tst_mux_cycle.moc"
