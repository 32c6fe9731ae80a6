// The library's exports on the simulated device: a whole measurement, faults, and the interface class.
#include "sensolink/sensolink.h"

#include "simulation/patient.h"
#include "simulation/scene.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <vector>

namespace {

// Frame i of the simulated device's default scene (the patient standing), as the library stores it: the mat
// sends each row from its right edge to its left, and the marker byte is not a value.
std::vector<std::uint8_t> modelFrame(std::uint64_t seed, int frequency, std::int64_t index) {
    // The scene is built afresh from the same seed and frequency, so a given index always yields
    // the same model frame.
    auto scene = pelta::sim::makeScene("standing", {64, 64, 8.0, 8.0}, frequency, seed);
    const auto model = scene->frame(index, 0xFD);
    std::vector<std::uint8_t> frame(model.size(), 0);
    // Columns are mirrored within each row: model column 0 lands at column 63 of the same row.
    for (int r = 0; r < 64; ++r)
        for (int c = 0; c < 64; ++c)
            frame[std::size_t(r * 64 + 63 - c)] = model[std::size_t(r * 64 + c)];
    // The library stores 0 in the marker's place.
    frame[0] = 0;
    return frame;
}

// The model frame that a measurement's first frame is: the device follows the patient clock, so the first
// frame is the model at the moment the measurement started (-1 when none around it matches).
std::int64_t firstModelFrame(const std::uint8_t* first, std::uint64_t seed, int frequency, double startedAt) {
    // The search starts two frames before the start time and spans four seconds, e.g. a start at
    // 1.5 s at 100 Hz searches frames 148 to 547.
    const auto from = static_cast<std::int64_t>(startedAt * frequency) - 2;
    for (std::int64_t i = from; i < from + 4 * frequency; ++i) {
        const auto expected = modelFrame(seed, frequency, i);
        if (std::equal(expected.begin(), expected.end(), first)) return i;
    }
    return -1;
}

std::vector<std::uint8_t> exportedValues(int count) {
    int32_t size = 0;
    // Any failure returns an empty vector, which the callers' size or search checks then reject.
    if (muxGetDataSize(&size) != 0) return {};
    std::vector<std::uint8_t> block(static_cast<std::size_t>(size));
    // The block is 76 header bytes, 4 bytes per frame and 2 * 4096 bytes per frame, i.e. 2 *
    // (4096n + 2n + 38); for 200 frames that is 1639276.
    if (muxGetData(block.data(), &size) != 0 || size != 2 * (4096 * count + 2 * count + 38)) return {};
    std::vector<std::uint8_t> values(static_cast<std::size_t>(count) * 4096);
    // Values begin after the per-frame words, and only the low byte of each 16-bit value is kept.
    const std::size_t at = 76 + 4 * static_cast<std::size_t>(count);
    for (std::size_t i = 0; i < values.size(); ++i)
        values[i] = block[at + 2 * i];
    return values;
}

} // namespace

class TestMuxExports : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanup();
    void measuresTwoHundredFramesFromTheModel();
    void deviceLostMidRun();
    void refusedParameterBlock();
    void missingDeviceNode();
    void nullPointers();
    void interfaceClass();
    void registration();

private:
    // Holds every settings, registration and device file the tests make, so nothing outside it is
    // touched.
    QTemporaryDir home_;
};

void TestMuxExports::initTestCase() {
    QVERIFY(home_.isValid());
    // No user settings file takes part.
    qputenv("SENSOLINK_CONFIG", home_.filePath("none.ini").toUtf8());
    // Registration writes under this directory; the registration test reads it from config/pelta.
    qputenv("XDG_CONFIG_HOME", home_.filePath("config").toUtf8());
    // No engine asks anything of the simulated patient: it stands.
    qputenv("PELTA_PATIENT", home_.filePath("no-patient.ini").toUtf8());
}

void TestMuxExports::cleanup() {
    // Runs after each test function, so every test must leave the exports' object releasable with
    // 0.
    QCOMPARE(muxRelease(), 0);
}

void TestMuxExports::measuresTwoHundredFramesFromTheModel() {
    // The seed chosen here must match the one passed to modelFrame below.
    qputenv("SENSOLINK_DEVICE", "simulated:Seed=7");
    QCOMPARE(muxTest(), 0);
    QCOMPARE(muxOpen(), 0);
    QCOMPARE(muxSetFrequency(100), 0);
    QCOMPARE(muxSetPictures(200), 0);
    QCOMPARE(muxSetWaitingTime(120), 0); // a safety net only: the run ends on its count
    // The patient clock is read just before measuring; firstModelFrame searches around it for the
    // frame the run began on.
    const double started = pelta::sim::patientSeconds();
    QCOMPARE(muxMeasure(), 0);
    int32_t count = 0;
    QCOMPARE(muxGetPictures(&count), 0);
    QCOMPARE(count, 200);
    // Every frame is the model's frame that follows the one before: none lost, none twice, none torn.
    const auto values = exportedValues(200);
    QCOMPARE(values.size(), std::size_t{200 * 4096});
    const std::int64_t first = firstModelFrame(values.data(), 7, 100, started);
    QVERIFY(first >= 0);
    for (int i = 0; i < 200; ++i) {
        const auto expected = modelFrame(7, 100, first + i);
        QVERIFY2(std::equal(expected.begin(), expected.end(), values.begin() + 4096 * i),
                 qPrintable(QString::number(i)));
    }
    int32_t value = -1;
    // The model frame is already in stored order, so row 40, column 20 is its index 40 * 64 + 20.
    QCOMPARE(muxGetWert(199, 40, 20, &value), 0);
    QCOMPARE(value, static_cast<int32_t>(modelFrame(7, 100, first + 199)[40 * 64 + 20]));
    int32_t columns = 0, rows = 0;
    QCOMPARE(muxGetSize(&columns, &rows), 0);
    QCOMPARE(columns, 64);
    QCOMPARE(rows, 64);
}

void TestMuxExports::deviceLostMidRun() {
    qputenv("SENSOLINK_DEVICE", "simulated:Seed=3,FailAfterFrames=40");
    QCOMPARE(muxOpen(), 0);
    QCOMPARE(muxSetFrequency(200), 0);
    QCOMPARE(muxSetPictures(200), 0);
    QCOMPARE(muxSetWaitingTime(120), 0);
    const double started = pelta::sim::patientSeconds();
    QCOMPARE(muxMeasure(), 0);
    int32_t count = 0;
    QCOMPARE(muxGetPictures(&count), 0);
    // A device failing after 40 frames may leave 38 to 40 stored, depending on when the loss is
    // seen.
    QVERIFY2(count >= 38 && count <= 40, qPrintable(QString::number(count)));
    const auto values = exportedValues(count);
    const std::int64_t first = firstModelFrame(values.data(), 3, 200, started);
    QVERIFY(first >= 0);
    for (int i = 0; i < count; ++i) {
        const auto expected = modelFrame(3, 200, first + i);
        QVERIFY(std::equal(expected.begin(), expected.end(), values.begin() + 4096 * i));
    }
    // The exports return 1 on failure: the lost device was closed, yet the frames stay.
    QCOMPARE(muxMeasure(), 1); // the device was closed
    QCOMPARE(muxGetPictures(&count), 0);
    QVERIFY(count >= 38);
}

void TestMuxExports::refusedParameterBlock() {
    qputenv("SENSOLINK_DEVICE", "simulated:RefuseParameters=1");
    QCOMPARE(muxOpen(), 0);
    // Continuous and fixed-count runs are both refused by the parameter fault.
    QCOMPARE(muxSetPictures(0), 0);
    QCOMPARE(muxMeasure(), 1);
    QCOMPARE(muxSetPictures(10), 0);
    QCOMPARE(muxMeasure(), 1);
    QCOMPARE(muxClose(), 0);
}

void TestMuxExports::missingDeviceNode() {
    // A path in the temporary directory that does not exist: test and open both fail.
    qputenv("SENSOLINK_DEVICE", home_.filePath("dev/CeUsb-0").toUtf8());
    QCOMPARE(muxTest(), 1);
    QCOMPARE(muxOpen(), 1);
    QCOMPARE(muxMeasure(), 1);
    // A file that is not the driver's device refuses the pipe reset: open fails and closes it again.
    QFile plain(home_.filePath("plain"));
    QVERIFY(plain.open(QIODevice::WriteOnly));
    plain.write(QByteArray(8192, '\xFE'));
    plain.close();
    qputenv("SENSOLINK_DEVICE", plain.fileName().toUtf8());
    // The test only needs an existing file, so it passes where open fails.
    QCOMPARE(muxTest(), 0);
    QCOMPARE(muxOpen(), 1);
    QCOMPARE(muxMeasure(), 1);
    // The simulated device can also report itself absent.
    qputenv("SENSOLINK_DEVICE", "simulated:Absent=1");
    QCOMPARE(muxTest(), 1);
}

void TestMuxExports::nullPointers() {
    // Each null out-pointer is refused with 1.
    QCOMPARE(muxGetDataSize(nullptr), 1);
    int32_t size = 100;
    QCOMPARE(muxGetData(nullptr, &size), 1);
    QCOMPARE(muxGetPictures(nullptr), 1);
    QCOMPARE(muxGetWert(0, 0, 0, nullptr), 1);
    QCOMPARE(muxGetSize(nullptr, &size), 1);
    // A null filter is accepted, as is the all-zero one after it.
    QCOMPARE(muxSetTimeFilter(nullptr, 25), 0);
    const int32_t filter[25] = {};
    QCOMPARE(muxSetTimeFilter(filter, 25), 0);
    QCOMPARE(muxGetDataSize(&size), 0);
    // With no frame stored, the block is just its 76-byte header.
    QCOMPARE(size, 76); // no frame yet
    char small[10];
    size = sizeof small;
    // A buffer smaller than the block is refused and the size left as given.
    QCOMPARE(muxGetData(small, &size), 1);
    QCOMPARE(size, 10);
}

void TestMuxExports::interfaceClass() {
    const SensolinkGuid iid = SENSOLINK_IID_MUX_INIT;
    const SensolinkGuid clsid = SENSOLINK_CLSID_MUX_INIT;
    const SensolinkGuid factoryIid = SENSOLINK_IID_CLASSFACTORY_INIT;
    const SensolinkGuid unknownIid = SENSOLINK_IID_UNKNOWN_INIT;
    QCOMPARE(DllCanUnloadNow(), SENSOLINK_S_OK);
    void* object = nullptr;
    // The interface id is not a class id, so no factory is handed out for it; the class id is
    // needed.
    QCOMPARE(DllGetClassObject(&iid, &factoryIid, &object), SENSOLINK_CLASS_E_CLASSNOTAVAILABLE);
    QCOMPARE(DllGetClassObject(&clsid, &factoryIid, &object), SENSOLINK_S_OK);
    auto* factory = static_cast<SensolinkClassFactory*>(object);
    // While the factory is alive the library must not be unloaded.
    QCOMPARE(DllCanUnloadNow(), SENSOLINK_S_FALSE);
    void* instance = nullptr;
    int outer = 0;
    // A non-null outer object is refused, since aggregation is not supported.
    QCOMPARE(factory->vtbl->CreateInstance(factory, &outer, &iid, &instance),
             SENSOLINK_CLASS_E_NOAGGREGATION);
    QCOMPARE(factory->vtbl->CreateInstance(factory, nullptr, &unknownIid, &instance),
             SENSOLINK_E_NOINTERFACE);
    QCOMPARE(factory->vtbl->Release(factory), 0u);
    QCOMPARE(DllCanUnloadNow(), SENSOLINK_S_OK);

    // DllCreateInstance hands out the interface directly, without a factory.
    QCOMPARE(DllCreateInstance(&iid, &instance), SENSOLINK_S_OK);
    auto* mux = static_cast<SensolinkMux*>(instance);
    QCOMPARE(DllCanUnloadNow(), SENSOLINK_S_FALSE);
    // The settings path, then a measurement through the slots on an independent object.
    const QByteArray file = home_.filePath("mess.ini").toUtf8();
    QFile settings(QString::fromUtf8(file));
    QVERIFY(settings.open(QIODevice::WriteOnly));
    // A 200 Hz settings section whose values make the run below 30 frames long.
    settings.write("[Mess]\r\nI_Frequenz = 200\r\nI_Max_Messzeit = -30\r\nI_Min_Signal_Als_Kraft = 0\r\n");
    settings.close();
    // The interface's methods return 1 on success, the opposite of the exports' 0.
    QCOMPARE(mux->vtbl->LoadSettings(mux, file.constData(), "Mess"), 1);
    qputenv("SENSOLINK_DEVICE", "simulated:Seed=11");
    QCOMPARE(mux->vtbl->SetWaitingTime(mux, 120), 1);
    QCOMPARE(mux->vtbl->Open(mux), 1);
    const double started = pelta::sim::patientSeconds();
    QCOMPARE(mux->vtbl->Measure(mux), 1);
    int32_t count = 0;
    QCOMPARE(mux->vtbl->GetPictures(mux, &count), 1);
    QCOMPARE(count, 30);
    std::vector<std::uint8_t> firstFrame(4096);
    // Frame 0 is read value by value, in stored order, so it can be searched for among the model
    // frames.
    for (int i = 0; i < 4096; ++i) {
        int32_t v = -1;
        QCOMPARE(mux->vtbl->GetValue(mux, 0, i / 64, i % 64, &v), 1);
        firstFrame[std::size_t(i)] = static_cast<std::uint8_t>(v);
    }
    const std::int64_t first = firstModelFrame(firstFrame.data(), 11, 200, started);
    QVERIFY(first >= 0);
    int32_t value = -1;
    QCOMPARE(mux->vtbl->GetValue(mux, 29, 40, 20, &value), 1);
    QCOMPARE(value, static_cast<int32_t>(modelFrame(11, 200, first + 29)[40 * 64 + 20]));
    int32_t exportsCount = -1;
    QCOMPARE(muxGetPictures(&exportsCount), 0);
    // The interface's object is separate from the exports' one, which has stored nothing.
    QCOMPARE(exportsCount, 0); // the exports' object is another one
    void* again = nullptr;
    QCOMPARE(mux->vtbl->QueryInterface(mux, &unknownIid, &again), SENSOLINK_S_OK);
    QCOMPARE(again, instance);
    QCOMPARE(mux->vtbl->QueryInterface(mux, &factoryIid, &again), SENSOLINK_E_NOINTERFACE);
    // The instance holds one reference from creation and one from QueryInterface, so AddRef gives
    // 3 and three releases reach 0.
    QCOMPARE(mux->vtbl->AddRef(mux), 3u);
    QCOMPARE(mux->vtbl->Release(mux), 2u);
    QCOMPARE(mux->vtbl->Release(mux), 1u);
    QCOMPARE(mux->vtbl->Release(mux), 0u);
    QCOMPARE(DllCanUnloadNow(), SENSOLINK_S_OK);
}

void TestMuxExports::registration() {
    // XDG_CONFIG_HOME points into the temporary directory, so registration writes this file there.
    const QString path = home_.filePath("config/pelta/sensolink-classes.ini");
    QCOMPARE(DllRegisterServer(), SENSOLINK_S_OK);
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray text = file.readAll();
    file.close();
    QVERIFY(text.contains("[CLSID\\{C9A84D4A-8459-4404-9753-20DCD01ECBC9}]"));
    QVERIFY(text.contains("libsensolink.so"));
    QCOMPARE(DllUnregisterServer(), SENSOLINK_S_OK);
    QVERIFY(file.open(QIODevice::ReadOnly));
    // Unregistering removes the class's section from the file.
    QVERIFY(!file.readAll().contains("C9A84D4A"));
}

QTEST_GUILESS_MAIN(TestMuxExports)
#include "tst_mux_exports.moc"
