// The board-driver library as the engine binds it: loaded by file name, functions looked up by name.
#include "platestub/platestub.h"

#include "simulation/patient.h"
#include "simulation/scene.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <dlfcn.h>
#include <fstream>

namespace {
using Init = int32_t (*)(int32_t);
using Acquire = int32_t (*)(int32_t, uint8_t*);
} // namespace

class TestPlatestub : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void deliversTheModelsFrames_data();
    void deliversTheModelsFrames();
    void followsWhatTheEngineAsks();
    void lostInitialisation();
    void badSettingsAndArguments();

private:
    void writeSettings(const std::string& text);
    QTemporaryDir dir_;
    void* library_ = nullptr;
    Init init_ = nullptr;
    Acquire acquire4040_ = nullptr;
};

// Binary mode writes the bytes exactly as given, with no newline translation, which matters for
// the raw bytes in badSettingsAndArguments. The temporary stream is flushed and closed at the end
// of the statement, so the file is complete before the next init_ call.
void TestPlatestub::writeSettings(const std::string& text) {
    std::ofstream(dir_.filePath("platestub.ini").toStdString(), std::ios::binary) << text;
}

void TestPlatestub::initTestCase() {
    // Both variables are set before dlopen so that the library sees them whenever it reads them.
    // patient.ini does not exist yet.
    qputenv("PLATESTUB_CONFIG", dir_.filePath("platestub.ini").toUtf8());
    qputenv("PELTA_PATIENT", dir_.filePath("patient.ini").toUtf8()); // no engine: the patient stands
    // RTLD_NOW resolves every symbol at load time, so a missing dependency fails here with
    // dlerror's message rather than at the first call. RTLD_LOCAL keeps the library's symbols out
    // of the process-wide namespace.
    library_ = dlopen(PLATESTUB_LIBRARY, RTLD_NOW | RTLD_LOCAL);
    QVERIFY2(library_, dlerror());
    init_ = reinterpret_cast<Init>(dlsym(library_, "init_interface_trellis"));
    acquire4040_ = reinterpret_cast<Acquire>(dlsym(library_, "acquisition_image_trellis4040"));
    QVERIFY(init_ && acquire4040_);
    // The other entry points the engine binds are only checked to exist; these tests call just the
    // two looked up above.
    for (const char* name : {"acquisition_image_trellis", "init_interface_qor38",
                             "reglage_tension_sortie_qor38", "acquisition_image_qor38"})
        QVERIFY2(dlsym(library_, name), name);
}

void TestPlatestub::cleanupTestCase() {
    if (library_) dlclose(library_);
}

// An empty scene leaves the library to its default, and the model for it is then built as
// "standing". The seed is passed both to the library and to the model, so their frames can match.
void TestPlatestub::deliversTheModelsFrames_data() {
    QTest::addColumn<QString>("scene");
    QTest::addColumn<int>("seed");
    QTest::newRow("standing (default)") << "" << 1;
    QTest::newRow("walking") << "walking" << 5;
    QTest::newRow("empty") << "empty" << 2;
}

void TestPlatestub::deliversTheModelsFrames() {
    QFETCH(QString, scene);
    QFETCH(int, seed);
    // Frequency 0 makes the plate unpaced, so the i-th call returns the model's frame i.
    std::string text = "[Plate]\nFrequency = 0\nSeed = " + std::to_string(seed) + "\n";
    if (!scene.isEmpty()) text += "Scene = " + scene.toStdString() + "\n";
    writeSettings(text);
    QCOMPARE(init_(0), 0);
    const auto model = pelta::sim::makeScene(scene.isEmpty() ? "standing" : scene.toStdString(),
                                             {40, 40, 10.0, 10.0}, 100.0, static_cast<std::uint64_t>(seed));
    QVERIFY(model);
    // The buffer is 16 bytes longer than a 40 x 40 frame and filled with 0xCC, so any write past
    // byte 1599 would change frame[1600].
    std::vector<std::uint8_t> frame(1600 + 16, 0xCC);
    for (int i = 0; i < 60; ++i) {
        QCOMPARE(acquire4040_(0, frame.data()), 0);
        const auto expected = model->frame(i);
        // std::equal reads only as many bytes as the model frame holds. The failing frame index is
        // printed with the failure.
        QVERIFY2(std::equal(expected.begin(), expected.end(), frame.begin()), qPrintable(QString::number(i)));
        QCOMPARE(frame[1600], 0xCC); // nothing past the 40 x 40 frame
    }
}

// The plate plays what the engine last asked of the simulated patient: a new act starts at its own first
// frame (unpaced here, so the frames are the scene's frames in order), then standing comes back.
void TestPlatestub::followsWhatTheEngineAsks() {
    const std::string script = dir_.filePath("patient.ini").toStdString();
    writeSettings("[Plate]\nFrequency = 0\n");
    QCOMPARE(init_(0), 0);
    std::vector<std::uint8_t> frame(1600, 0);
    // One frame is read before the script exists. This shows that the new act below restarts at
    // its own frame 0, whatever has been read before.
    QCOMPARE(acquire4040_(0, frame.data()), 0);
    pelta::sim::PatientScript asked;
    asked.act = pelta::sim::Act::RightFoot;
    asked.since = pelta::sim::patientSeconds();
    QVERIFY(pelta::sim::writePatientScript(script, asked));
    const auto right = pelta::sim::makeScene("right", {40, 40, 10.0, 10.0}, 100.0, 1);
    for (int i = 0; i < 50; ++i) {
        QCOMPARE(acquire4040_(0, frame.data()), 0);
        const auto expected = right->frame(i);
        QVERIFY2(std::equal(expected.begin(), expected.end(), frame.begin()), qPrintable(QString::number(i)));
    }
    // A default PatientScript asks for standing again, and the next read must be standing's frame
    // 0, not a continuation.
    QVERIFY(pelta::sim::writePatientScript(script, pelta::sim::PatientScript{}));
    const auto standing = pelta::sim::makeScene("standing", {40, 40, 10.0, 10.0}, 100.0, 1);
    QCOMPARE(acquire4040_(0, frame.data()), 0);
    const auto expected = standing->frame(0);
    QVERIFY(std::equal(expected.begin(), expected.end(), frame.begin()));
    // Removing the script lets the tests that follow find no script, so the patient stands. The
    // QVERIFY also checks that the file had been written.
    QVERIFY(QFile::remove(dir_.filePath("patient.ini")));
}

void TestPlatestub::lostInitialisation() {
    // With LoseInitAfter = 3, the first three reads succeed and every read after that returns -2.
    writeSettings("[Plate]\nFrequency = 0\nLoseInitAfter = 3\n");
    std::vector<std::uint8_t> frame(1600, 0);
    QCOMPARE(init_(0), 0);
    for (int i = 0; i < 3; ++i)
        QCOMPARE(acquire4040_(0, frame.data()), 0);
    // The buffer is refilled with 0xCC so that any byte written by a failed read would show at
    // frame[800].
    std::fill(frame.begin(), frame.end(), 0xCC);
    QCOMPARE(acquire4040_(0, frame.data()), -2);
    // A second -2 shows that the lost state lasts until init_ is called again; it does not clear
    // by itself.
    QCOMPARE(acquire4040_(0, frame.data()), -2);
    QCOMPARE(frame[800], 0xCC); // untouched
    // The engine's answer: initialise once and read again.
    QCOMPARE(init_(0), 0);
    QCOMPARE(acquire4040_(0, frame.data()), 0);
}

void TestPlatestub::badSettingsAndArguments() {
    // An unknown scene makes init_ fail. The next read then returns -2, even though the previous
    // test had left the library initialised.
    writeSettings("[Plate]\nScene = dancing\n");
    QVERIFY(init_(0) < 0);
    std::vector<std::uint8_t> frame(1600, 0);
    QCOMPARE(acquire4040_(0, frame.data()), -2); // not initialised
    writeSettings(std::string("\x01\xFF garbage\n[Plate\nFrequency = x\nPitchMm = -4\n", 41));
    // Stray bytes, an unclosed section header and a non-numeric frequency still let init_ return
    // 0.
    QCOMPARE(init_(0), 0);
    // A null buffer gives -1 and does not undo the initialisation, as the successful read on the
    // next line shows.
    QCOMPARE(acquire4040_(0, nullptr), -1);
    QCOMPARE(acquire4040_(0, frame.data()), 0);
}

QTEST_GUILESS_MAIN(TestPlatestub)
#include "tst_platestub.moc"
