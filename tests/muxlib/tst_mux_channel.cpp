// Frame reassembly of the channel and the settings file, on the library's internals.
#include "mux_object.h"
#include "mux_settings_file.h"
#include "qrta_channel.h"
#include "scripted_device.h"
#include "start_dialog.h"

#include <QTemporaryDir>
#include <QTest>

#include <fstream>

using namespace sensolink;

namespace {

// Test fixture: a channel whose device factory hands out a ScriptedDevice over `shared`. `shared`
// is declared before `channel`, so it is constructed first and destroyed last, and stays alive for
// as long as any device the factory made can reach it.
struct Channel {
    ScriptedDevice::Shared shared;
    // The factory never fails: it leaves the error out-parameter untouched and always returns a
    // device bound to the fixture's shared state.
    QrtaChannel channel{[this](std::uint32_t&) { return std::make_unique<ScriptedDevice>(shared); }};
    // Opening and starting here lets each test begin directly with readFrame calls.
    Channel() {
        channel.open();
        channel.start();
    }
    // Reads every queued block; returns the frame numbers (byte 1) of the frames delivered, in order.
    std::vector<int> drain(std::vector<std::vector<std::uint8_t>>* frames = nullptr) {
        // Stops as soon as the queue is empty. Since a frame is delivered by the read after the
        // one that completed it, a frame finished by the last queued block is never returned.
        std::vector<int> numbers;
        std::uint8_t frame[kFrameSize];
        for (;;) {
            {
                // The lock is scoped to the emptiness check and released before readFrame.
                // ScriptedDevice::control locks the same non-recursive mutex, so holding it across
                // the read would deadlock.
                std::lock_guard lock(shared.mutex);
                if (shared.blocks.empty()) return numbers;
            }
            // A false return with kFifoEmpty means a block was consumed without completing a
            // frame, so the loop goes on to the next block.
            if (channel.readFrame(frame)) {
                numbers.push_back(frame[1]);
                if (frames) frames->emplace_back(frame, frame + kFrameSize);
            } else if (QrtaChannel::lastError() != kFifoEmpty) {
                // The empty result makes the callers' size and content checks fail.
                return {}; // no other error is expected here
            }
        }
    }
};

// Binary mode keeps the "\r\n" line ends exactly as the tests write them. The stream is a
// temporary, so it is flushed and closed before the path is returned.
std::string writeFile(const QTemporaryDir& dir, const char* name, const std::string& text) {
    const std::string path = dir.filePath(name).toStdString();
    std::ofstream(path, std::ios::binary) << text;
    return path;
}

} // namespace

class TestMuxChannel : public QObject {
    Q_OBJECT
private slots:
    void reassemblesAnyAlignment_data();
    void reassemblesAnyAlignment();
    void blockWithoutMarkerDropsThePartialFrame();
    void shortReadKeepsThePendingState();
    void blocksFullOfMarkers();
    void deviceErrorsReachTheCaller();
    void settingsFile_data();
    void settingsFile();
    void missingSettingsFileIsCreated();
    void settingsFileGarbageAndSize();
    void countdownText();
    void statisticsAreNamedCounts();
};

// The lead-in shifts every frame's start within the 4096-byte blocks. With 4095, the first block
// ends on frame 0's marker byte.
void TestMuxChannel::reassemblesAnyAlignment_data() {
    QTest::addColumn<int>("leadIn");
    QTest::newRow("frames on block boundaries") << 0;
    QTest::newRow("one byte late") << 1;
    QTest::newRow("1000 bytes late") << 1000;
    QTest::newRow("last byte of a block") << 4095;
}

void TestMuxChannel::reassemblesAnyAlignment() {
    QFETCH(int, leadIn);
    Channel c;
    // Lead-in filler precedes frame 0, so the first block holds `leadIn` filler bytes followed by
    // the head of frame 0.
    std::vector<std::uint8_t> stream(static_cast<std::size_t>(leadIn), 0x11);
    for (int i = 0; i < 20; ++i) {
        // Each frame gets its own fill byte (0x20 + i), so a frame assembled from the wrong pieces
        // would fail the whole-frame comparison below.
        const auto frame = streamFrame(i, static_cast<std::uint8_t>(0x20 + i));
        stream.insert(stream.end(), frame.begin(), frame.end());
    }
    c.shared.blocks = blocksOf(stream);
    // The first read after the start never completes a frame.
    std::uint8_t frame[kFrameSize];
    QVERIFY(!c.channel.readFrame(frame));
    QCOMPARE(QrtaChannel::lastError(), static_cast<std::uint32_t>(kFifoEmpty));
    std::vector<std::vector<std::uint8_t>> frames;
    const auto numbers = c.drain(&frames);
    // A frame is delivered by the read after the one that completed it: all but the last frame arrive, in
    // order, none twice, each whole, with its marker replaced by 0.
    QCOMPARE(static_cast<int>(numbers.size()), 19);
    for (int i = 0; i < 19; ++i) {
        QCOMPARE(numbers[i], i);
        auto expected = streamFrame(i, static_cast<std::uint8_t>(0x20 + i));
        // A delivered frame has byte 0 set to 0 where the stream carried the marker.
        expected[0] = 0;
        QCOMPARE(frames[i], expected);
    }
}

// The stream has 1000 zero bytes, then three frames. Block 0 therefore holds 1000 zeros and the
// first 3096 bytes of frame 0.
void TestMuxChannel::blockWithoutMarkerDropsThePartialFrame() {
    Channel c;
    std::vector<std::uint8_t> stream(1000, 0);
    for (int i = 0; i < 3; ++i) {
        const auto frame = streamFrame(i, 0x30);
        stream.insert(stream.end(), frame.begin(), frame.end());
    }
    auto blocks = blocksOf(stream);
    // A block of noise between the first block (start of frame 0) and the rest.
    blocks.insert(blocks.begin() + 1, std::vector<std::uint8_t>(kBlockSize, 0x01));
    c.shared.blocks = blocks;
    std::uint8_t frame[kFrameSize];
    QVERIFY(!c.channel.readFrame(frame));
    // 3096 = 4096 − 1000: the head of frame 0 waits for its remaining 1000 bytes.
    QCOMPARE(c.channel.pendingLength(), 3096);
    // The noise block inserted at index 1 contains no marker.
    QVERIFY(!c.channel.readFrame(frame));
    QCOMPARE(QrtaChannel::lastError(), static_cast<std::uint32_t>(kFifoEmpty));
    QCOMPARE(c.channel.pendingLength(), 0); // frame 0's head is gone
    // Frame 0 can no longer complete; frame 1 is the first one delivered.
    const auto numbers = c.drain();
    QVERIFY(!numbers.empty());
    QCOMPARE(numbers.front(), 1);
}

// The same layout as the test above, but the inserted block is one byte short and consists
// entirely of markers.
void TestMuxChannel::shortReadKeepsThePendingState() {
    Channel c;
    std::vector<std::uint8_t> stream(1000, 0);
    for (int i = 0; i < 3; ++i) {
        const auto frame = streamFrame(i, 0x40);
        stream.insert(stream.end(), frame.begin(), frame.end());
    }
    auto blocks = blocksOf(stream);
    blocks.insert(blocks.begin() + 1, std::vector<std::uint8_t>(kBlockSize - 1, kFrameMarker)); // 4095 bytes
    c.shared.blocks = blocks;
    std::uint8_t frame[kFrameSize];
    QVERIFY(!c.channel.readFrame(frame));
    QCOMPARE(c.channel.pendingLength(), 3096);
    QVERIFY(!c.channel.readFrame(frame)); // the short block
    QCOMPARE(QrtaChannel::lastError(), static_cast<std::uint32_t>(kFifoEmpty));
    // The short block leaves the 3096 pending bytes exactly as they were.
    QCOMPARE(c.channel.pendingLength(), 3096);
    // The next queued block carries frame 0's last 1000 bytes, so 3096 + 1000 = 4096 completes it.
    QVERIFY(c.channel.readFrame(frame)); // frame 0 completes as if nothing happened
    QCOMPARE(frame[1], 0);
    QCOMPARE(frame[0], 0);
}

// Five blocks made only of markers come first, followed by a 700-byte lead-in and frames 0–3.
void TestMuxChannel::blocksFullOfMarkers() {
    Channel c;
    std::deque<std::vector<std::uint8_t>> blocks;
    for (int i = 0; i < 5; ++i)
        blocks.emplace_back(kBlockSize, kFrameMarker);
    std::vector<std::uint8_t> stream(700, 0);
    for (int i = 0; i < 4; ++i) {
        const auto frame = streamFrame(i, 0x50);
        stream.insert(stream.end(), frame.begin(), frame.end());
    }
    for (auto& block : blocksOf(stream))
        blocks.push_back(block);
    c.shared.blocks = blocks;
    std::vector<std::vector<std::uint8_t>> frames;
    const auto numbers = c.drain(&frames);
    // Whatever the marker blocks produced, every delivered frame is 4096 bytes starting with 0, and the
    // clean stream afterwards is delivered frame by frame.
    QVERIFY(numbers.size() >= 3);
    for (const auto& f : frames)
        QCOMPARE(f[0], 0);
    QCOMPARE(numbers[numbers.size() - 1], 2);
    QCOMPARE(numbers[numbers.size() - 2], 1);
}

void TestMuxChannel::deviceErrorsReachTheCaller() {
    Channel c;
    // With 0, the device fails the very first block read with `failCode`, before it hands out any
    // block.
    c.shared.failAfterBlocks = 0;
    c.shared.failCode = ENODEV;
    std::uint8_t frame[kFrameSize];
    QVERIFY(!c.channel.readFrame(frame));
    std::string text;
    QCOMPARE(QrtaChannel::lastError(&text), static_cast<std::uint32_t>(ENODEV));
    // lastError(&text) also fills in the driver's text for the code.
    QCOMPARE(text, std::string("No such device"));
    QCOMPARE(driverErrorText(kFifoEmpty), std::string("Frame fifo is empty"));
    c.channel.close();
    QVERIFY(!c.channel.readFrame(frame)); // closed: fails without calling the device
    QCOMPARE(QrtaChannel::lastError(), static_cast<std::uint32_t>(kInvalidPipeHandle));
    QCOMPARE(c.shared.blocksRead, 0);
}

// Expected values for each row of settings. For example, "-500" gives 500 pictures, and "3" at 50
// Hz gives 3 × 50 = 150. The default of 100 pictures at 50 matches 400 at 200 and 20 at 10. A
// trigger buffer of 99 becomes 64, a FIFO of 2000 becomes 1000 and one of 10 becomes 64, frequency
// 5 becomes 10, and a trigger of 300 becomes 255.
void TestMuxChannel::settingsFile_data() {
    QTest::addColumn<QString>("entries");
    QTest::addColumn<int>("frequency");
    QTest::addColumn<int>("pictures");
    QTest::addColumn<int>("triggerBuffer");
    QTest::addColumn<int>("fifo");
    QTest::addColumn<int>("trigger");
    QTest::newRow("defaults") << "" << 50 << 100 << 15 << 100 << 10;
    QTest::newRow("-500 frames") << "I_Max_Messzeit = -500" << 50 << 500 << 15 << 100 << 10;
    QTest::newRow("3 seconds") << "I_Max_Messzeit = 3" << 50 << 150 << 15 << 100 << 10;
    QTest::newRow("0 = count of 0 frames") << "I_Max_Messzeit = 0" << 50 << 0 << 15 << 100 << 10;
    QTest::newRow("trigger buffer 0 at 200")
        << "I_Frequenz = 200\r\nI_Trigger_Puffer = 0" << 200 << 400 << 20 << 100 << 10;
    QTest::newRow("trigger buffer 0 at 50") << "I_Trigger_Puffer = 0" << 50 << 100 << 10 << 100 << 10;
    QTest::newRow("trigger buffer 99") << "I_Trigger_Puffer = 99" << 50 << 100 << 64 << 100 << 10;
    QTest::newRow("FIFO 2000") << "I_FIFO_Puffer = 2000" << 50 << 100 << 15 << 1000 << 10;
    QTest::newRow("FIFO 10") << "I_FIFO_Puffer = 10" << 50 << 100 << 15 << 64 << 10;
    QTest::newRow("frequency 5, trigger 300")
        << "I_Frequenz = 5\r\nI_Min_Signal_Als_Kraft = 300" << 10 << 20 << 15 << 100 << 255;
    QTest::newRow("names in any case, comments")
        << "// I_Frequenz = 150\r\ni_frequenz=120" << 120 << 240 << 15 << 100 << 10;
    QTest::newRow("not a number keeps the default") << "I_Frequenz = fast" << 50 << 100 << 15 << 100 << 10;
}

void TestMuxChannel::settingsFile() {
    QFETCH(QString, entries);
    QFETCH(int, frequency);
    QFETCH(int, pictures);
    QFETCH(int, triggerBuffer);
    QFETCH(int, fifo);
    QFETCH(int, trigger);
    QTemporaryDir dir;
    const std::string path = writeFile(
        dir, "mux.ini", "[Other]\r\nI_Frequenz = 77\r\n[Mess]\r\n" + entries.toStdString() + "\r\n");
    // The factory always fails with ENOENT; loading settings is expected to succeed regardless.
    MuxObject object([](std::uint32_t& error) {
        error = ENOENT;
        return std::unique_ptr<DeviceHandle>();
    });
    QVERIFY(object.loadSettings(path.c_str(), "mess"));
    QCOMPARE(object.frequency(), frequency);
    QCOMPARE(object.requestedPictures(), pictures);
    // Capacity is never below 1, so the "0 frames" row still expects a capacity of 1.
    QCOMPARE(object.capacity(), std::max(pictures, 1));
    QCOMPARE(object.triggerBuffer(), triggerBuffer);
    QCOMPARE(object.fifoBuffer(), fifo);
    QCOMPARE(object.triggerLevel(), trigger);
    QCOMPARE(object.triggerEnabled(), trigger > 0);
}

void TestMuxChannel::missingSettingsFileIsCreated() {
    QTemporaryDir dir;
    const std::string path = dir.filePath("new.ini").toStdString();
    MuxObject object;
    object.setThreshold(7);
    object.setWaitingTime(33);
    QVERIFY(object.loadSettings(path.c_str(), "Mess"));
    std::ifstream in(path, std::ios::binary);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // The created file is expected to contain an [Init] section naming its own path and an empty
    // author.
    QVERIFY(text.find("\r\n\r\n[Init]\r\nT_File = " + path + "\r\nT_Author = \r\n\r\n") != std::string::npos);
    // The created file must begin with a "//" comment line.
    QVERIFY(text.rfind("//", 0) == 0);
    // Read back with every default; threshold and waiting time keep the object's values.
    QCOMPARE(object.frequency(), 50);
    QCOMPARE(object.requestedPictures(), 100);
    QCOMPARE(object.threshold(), 7);
    QCOMPARE(object.waitingTime(), 33);
    QCOMPARE(object.triggerLevel(), 10);
    // A file in a folder that does not exist can be neither read nor created.
    QVERIFY(!object.loadSettings(dir.filePath("no/such/folder.ini").toUtf8().constData(), "Mess"));
}

void TestMuxChannel::settingsFileGarbageAndSize() {
    QTemporaryDir dir;
    std::string text = "[Mess]\r\n";
    // The explicit lengths keep the non-ASCII bytes here, and the NUL byte below, inside the
    // strings.
    text += std::string("\x01\x02\xFF\xFE garbage without equals\r\n", 27);
    text += "[unclosed section\r\n= no name\r\n";
    text += std::string("I_Threshold = 4\0\r\n", 18);
    // The lines "4 5 6" and "7 8 9" have no '=' and are not joined to Matrix, whose value stays "1
    // 2 3".
    text += "Matrix = 1 2 3\r\n4 5 6\r\n7 8 9\r\n";
    text += "B_Auto_Ende = yes\r\nB_Start_Mit_OK_Taste = 1\r\nB_Start_Delay = 12\r\n";
    for (int i = 0; i < 5000; ++i)
        text += "K" + std::to_string(i) + " = " + std::to_string(i) + "\r\n";
    text += "I_Frequenz = 150\r\n"; // entry 5007: past the limit, ignored
    const std::string path = writeFile(dir, "big.ini", text);
    MuxSettingsFile file;
    QVERIFY(file.load(path));
    QCOMPARE(file.entryCount(), MuxSettingsFile::kMaxEntries);
    // k1990 is kept while K1995 is past the entry limit. Lookups ignore case in both section and
    // key names.
    QCOMPARE(file.value("mess", "k1990").value_or(""), std::string("1990"));
    QVERIFY(!file.value("mess", "K1995").has_value());
    QCOMPARE(file.value("MESS", "matrix").value_or(""), std::string("1 2 3"));
    MuxObject object;
    QVERIFY(object.loadSettings(path.c_str(), "Mess"));
    QCOMPARE(object.threshold(), 4);
    // "yes" is accepted as true.
    QVERIFY(object.autoEnd());
    QVERIFY(object.startWithOk());
    QCOMPARE(object.startDelay(), 12);
    // Still the default of 50, because the I_Frequenz entry lies past the limit.
    QCOMPARE(object.frequency(), 50);
}

void TestMuxChannel::countdownText() {
    // 3725 s = 1 h 2 min 5 s.
    QCOMPARE(ui::countdownText(3725), std::string("01 : 02 : 05"));
    QCOMPARE(ui::countdownText(0), std::string("00 : 00 : 00"));
    QCOMPARE(ui::countdownText(59), std::string("00 : 00 : 59"));
}

// The driver's statistics travel as six little-endian counts and come back by name.
void TestMuxChannel::statisticsAreNamedCounts() {
    DriverStatistics s;
    s.framesProduced = 1;
    s.framesQueued = 2;
    // framesLost is the third count, so it occupies bytes 8–11. Little-endian order puts 0x04 in
    // byte 8 and 0x01 in byte 11.
    s.framesLost = 0x01020304u;
    s.blocksRead = 4;
    s.emptyReads = 5;
    // The all-ones value checks that the full 32-bit range survives the round trip.
    s.failedRequests = 0xFFFFFFFFu;
    const auto bytes = s.encode();
    QCOMPARE(int(bytes[8]), 0x04); // framesLost, least significant byte first
    QCOMPARE(int(bytes[11]), 0x01);
    const DriverStatistics back = DriverStatistics::decode(bytes.data());
    QCOMPARE(back.framesProduced, 1u);
    QCOMPARE(back.framesQueued, 2u);
    QCOMPARE(back.framesLost, 0x01020304u);
    QCOMPARE(back.blocksRead, 4u);
    QCOMPARE(back.emptyReads, 5u);
    QCOMPARE(back.failedRequests, 0xFFFFFFFFu);
}

QTEST_GUILESS_MAIN(TestMuxChannel)
#include "tst_mux_channel.moc"
