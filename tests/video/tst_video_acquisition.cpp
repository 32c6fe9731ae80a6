// The engine's camera in a walking acquisition on the simulated mat: each foot filmed by the simulated
// camera into "_left.avi" / "_right.avi", the films complete and decodable, and the place of each foot's
// first pressure image in its film written into the film, so that the film shows the moment of every pressure
// image.
#include "../acquisition/test_home.h"

#include <session/engine_session.h>
#include <session/patient_cue.h>
#include <simulation/patient.h>
#include <video/capture_source.h>
#include <video/frame_stamp.h>
#include <video/sync_tag.h>
#include <video/video_reader.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QThread>
#include <QtTest>
#include <cmath>

using namespace pelta::engine;
using namespace pelta::engine::acquisition;

namespace {

Acquisition& acq() {
    return Acquisition::instance();
}

void writeMainSettings(const QString& home, int frameRate, int capWidth) {
    QFile ini(QDir(home).filePath(QStringLiteral("PELTA.INI")));
    QVERIFY(ini.open(QIODevice::WriteOnly | QIODevice::Text));
    ini.write(QStringLiteral("[Video]\nFrameRate=%1\nCapWidth=%2\n").arg(frameRate).arg(capWidth).toUtf8());
}

void patientStepsOff() {
    cuePatient(EngineSession::instance(), PatientCue::Away);
    QElapsedTimer waited;
    waited.start();
    while (waited.elapsed() < 150) {
        QCoreApplication::processEvents();
        QThread::msleep(5);
    }
}

} // namespace

class TestVideoAcquisition : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() {
        acqtest::installEngine();
        qputenv("SENSOLINK_DEVICE", "simulated");
        qunsetenv("SENSOLINK_CONFIG");
        if (!pelta::video::captureDevices().first().simulated())
            QSKIP("a camera is plugged in: device 0 is not the simulated camera");
    }

    // The engine's tables close while the database driver is still there.
    void cleanup() { EngineSession::instance().load(); }

    void walkingIsFilmedInStep_data() {
        QTest::addColumn<int>("frameRate"); // [Video] FrameRate
        QTest::addColumn<int>("capWidth");  // [Video] CapWidth
        QTest::addColumn<int>("fps");       // the rate filmed
        QTest::addColumn<QSize>("size");
        QTest::newRow("FrameRate 25 → 30, 320 × 240") << 25 << 0 << 30 << QSize(320, 240);
        QTest::newRow("15, 640 × 480") << 15 << 640 << 15 << QSize(640, 480);
    }
    void walkingIsFilmedInStep() {
        QFETCH(int, frameRate);
        QFETCH(int, capWidth);
        QFETCH(int, fps);
        QFETCH(QSize, size);
        EngineSession::instance().load();
        const acqtest::Home h = acqtest::makeHome(
            QStringLiteral("USB"), QStringLiteral("VYR4848S"), {QStringLiteral("sensolink")},
            {QStringLiteral("DYNAMIC/FreqNorm=20"), QStringLiteral("DYNAMIC/Duration=1"),
             QStringLiteral("DYNAMIC/Video=1")});
        writeMainSettings(h.dir, frameRate, capWidth);
        // Films of an earlier run are gone when the next one starts.
        for (const char* stale : {"_left.avi", "_right.avi"}) {
            QFile f(QDir(h.dir).filePath(QLatin1String(stale)));
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write("old");
        }
        QCOMPARE(acqtest::startEngine(h), 1);
        EngineSession& s = session();
        s.drawingInitialised = true;
        s.drawingWindow = nullptr;
        s.drawingRect = {0, 0, 200, 200};
        patientStepsOff();
        int16_t videoFlag = 0;
        const int id = acq().create(1, 70, &videoFlag);
        QVERIFY2(id > 0, qPrintable(QString::number(id) + acqtest::readLog(h)));
        QCOMPARE(videoFlag, int16_t(1));

        for (int foot = 1; foot <= 2; ++foot) {
            const QString film = QDir(h.dir).filePath(foot == 1 ? "_left.avi" : "_right.avi");
            pelta::video::VideoReader reader;
            QVERIFY2(reader.open(film), qPrintable(film + ": " + reader.errorText()));
            QCOMPARE(reader.size(), size);
            QCOMPARE(qRound(reader.frameRate()), fps);
            // Complete: as many pictures as its length at its rate.
            const double expected = reader.lengthMs() * fps / 1000.0;
            QVERIFY2(std::abs(reader.frameCount() - expected) <= 1.0,
                     qPrintable(QStringLiteral("%1 pictures over %2 ms")
                                    .arg(reader.frameCount())
                                    .arg(reader.lengthMs())));
            const qint64 offset = pelta::video::firstImageOf(reader.tag("comment"));
            QVERIFY2(offset >= 0 && offset <= reader.lengthMs(), qPrintable(reader.tag("comment")));
            // The film at a position shows the moment of the patient clock that was filmed there: the last
            // picture taken at or before it, within one picture period (or, where the camera lost
            // pictures on a busy machine, the last one it has: the following picture comes after).
            const double period = 1000.0 / fps;
            auto showsMoment = [&](qint64 position, double moment, const QString& what) {
                const auto shown = pelta::video::readStamp(reader.frameAt(position));
                QVERIFY2(shown, qPrintable(what));
                const auto next = pelta::video::readStamp(reader.nextFrame());
                const double at = double(shown->timeMs);
                const double wrapped = std::fmod(moment, 4294967296.0);
                const bool latest = next && double(next->timeMs) > wrapped - 1;
                QVERIFY2(at <= wrapped + 1 && (wrapped - at <= period + 1 || latest),
                         qPrintable(QStringLiteral("%1: the film shows %2 ms for %3 ms")
                                        .arg(what)
                                        .arg(at, 0, 'f', 0)
                                        .arg(wrapped, 0, 'f', 1)));
            };
            const double firstImage = acq().firstImageMoment(foot);
            showsMoment(offset, firstImage, QStringLiteral("foot %1, first image").arg(foot));
            if (foot != 2) continue;
            // Every image of the last foot: the film at offset + its time shows its moment.
            const std::vector<double>& times = acq().lastImageTimes();
            QVERIFY(times.size() >= 10);
            for (size_t k = 0; k < times.size(); ++k)
                showsMoment(offset + std::llround(times[k]), firstImage + times[k],
                            QStringLiteral("image %1").arg(k));
        }
    }

    // A camera that cannot record a foot (its file cannot be made: a folder stands in its place) is said
    // in the log, and the acquisition goes on; the video flag is set only when a film was really recorded.
    // A camera that vanishes while it films keeps the pictures it took, in a complete film.
    void cameraFailuresNeverStopTheAcquisition_data() {
        QTest::addColumn<QStringList>("blocked");
        QTest::addColumn<int>("failAfter"); // -1: the camera does not vanish
        QTest::addColumn<int>("flag");
        QTest::newRow("left foot's file blocked") << QStringList{"_left.avi"} << -1 << 1;
        QTest::newRow("both blocked") << QStringList{"_left.avi", "_right.avi"} << -1 << 0;
        QTest::newRow("camera vanishes after 5 pictures") << QStringList{} << 5 << 1;
    }
    void cameraFailuresNeverStopTheAcquisition() {
        QFETCH(QStringList, blocked);
        QFETCH(int, failAfter);
        QFETCH(int, flag);
        struct Camera {
            explicit Camera(int n) {
                if (n >= 0) qputenv("PELTA_CAMERA_FAIL_AFTER", QByteArray::number(n));
            }
            ~Camera() { qunsetenv("PELTA_CAMERA_FAIL_AFTER"); }
        } camera(failAfter);
        EngineSession::instance().load();
        const acqtest::Home h = acqtest::makeHome(
            QStringLiteral("USB"), QStringLiteral("VYR4848S"), {QStringLiteral("sensolink")},
            {QStringLiteral("DYNAMIC/FreqNorm=20"), QStringLiteral("DYNAMIC/Duration=1"),
             QStringLiteral("DYNAMIC/Video=1")});
        writeMainSettings(h.dir, 30, 0);
        for (const QString& b : blocked)
            QVERIFY(QDir(h.dir).mkdir(b));
        QFile log(QDir(h.dir).filePath("_peltabox.log"));
        QVERIFY(log.open(QIODevice::WriteOnly)); // the engine writes its log when the file exists
        log.close();
        QCOMPARE(acqtest::startEngine(h), 1);
        EngineSession& s = session();
        s.drawingInitialised = true;
        s.drawingWindow = nullptr;
        s.drawingRect = {0, 0, 200, 200};
        patientStepsOff();
        int16_t videoFlag = 7;
        const int id = acq().create(1, 70, &videoFlag);
        QVERIFY2(id > 0, qPrintable(QString::number(id) + acqtest::readLog(h)));
        QCOMPARE(int(videoFlag), flag);
        QVERIFY(acqtest::readLog(h).contains(QStringLiteral("webcam: ")));
        pelta::video::VideoReader reader;
        QCOMPARE(reader.open(QDir(h.dir).filePath("_right.avi")), flag == 1);
        if (failAfter < 0) return;
        for (const char* film : {"_left.avi", "_right.avi"}) {
            QVERIFY(reader.open(QDir(h.dir).filePath(QLatin1String(film))));
            QCOMPARE(reader.frameCount(), qint64(failAfter));
            for (int n = 0; n < failAfter; ++n)
                QCOMPARE(pelta::video::readStamp(reader.nextFrame())->frame, quint32(n));
        }
        QVERIFY(acqtest::readLog(h).contains(QStringLiteral("stopped answering")));
    }
};

QTEST_MAIN(TestVideoAcquisition)
#include "tst_video_acquisition.moc"
