// The acquisition layer on fresh practice homes: the driver binding and its refusals, runs of every type
// driven by the host's buttons (timers), what is stored and how it follows the patient model, cancels and
// failures at every stage, and storing under SIGKILL.
#include "test_home.h"

#include <contact_recorder.h>
#include <session/engine_session.h>

#include <session/patient_cue.h>
#include <simulation/ground_truth.h>
#include <simulation/patient.h>
#include <simulation/scene.h>

#include <QDir>
#include <QElapsedTimer>
#include <QProcess>
#include <QRandomGenerator>
#include <QThread>
#include <QTimer>
#include <QtTest>

#include <algorithm>
#include <cmath>
#include <csignal>
#include <numeric>
#include <sys/types.h>

using namespace pelta::engine;
using namespace pelta::engine::acquisition;
using acqtest::Home;

namespace {

Acquisition& acq() {
    return Acquisition::instance();
}

// A drawing target without a window: the preview is computed but shown nowhere.
void giveDrawingTarget() {
    EngineSession& s = session();
    s.drawingInitialised = true;
    s.drawingWindow = nullptr;
    s.drawingRect = {0, 0, 200, 200};
}

// Presses a host button after `ms` (the run processes the host's events between reads).
void pressLater(int ms, void (*press)()) {
    QTimer::singleShot(ms, qApp, press);
}
void pressValidate() {
    acq().validate();
}
void pressCancel() {
    acq().cancel();
}

// The 48 × 48 mat in the middle of a model frame of the multiplexer's 64 × 64 matrix (rows and columns
// 8 … 55), as the engine stores it: the device sends the mat as the real one does and the engine reads it
// back the right way round.
pelta::sim::Frame matOf(const pelta::sim::Frame& mux) {
    pelta::sim::Frame mat(48 * 48, 0);
    for (int r = 0; r < 48; ++r)
        for (int c = 0; c < 48; ++c)
            mat[static_cast<size_t>(r * 48 + c)] = mux[static_cast<size_t>((r + 8) * 64 + (c + 8))];
    return mat;
}

struct Cop {
    bool loaded = false;
    double column = 0, row = 0;
};
Cop copOf(const uint8_t* image, int columns, int rows) {
    const pelta::sim::PlateGeometry g{columns, rows, 8.0, 8.0};
    const auto t = pelta::sim::measureFrame(g, pelta::sim::Frame(image, image + columns * rows));
    return {t.loaded, t.copColumn, t.copRow};
}

// The multiplexer's simulated scene (its matrix, 100 frames per second, seed 1).
std::unique_ptr<pelta::sim::Scene> muxScene(const char* name) {
    return pelta::sim::makeScene(name, {64, 64, 8.0, 8.0}, 100.0, 1);
}

// The index of the scene frame whose mat is nearest (by centre of pressure) to `image`, searched in
// [from, to]; `distance` receives that distance in sensors.
int64_t nearestFrame(const pelta::sim::Scene& scene, const uint8_t* image, int64_t from, int64_t to,
                     double& distance) {
    const Cop stored = copOf(image, 48, 48);
    distance = 1e9;
    int64_t best = -1;
    for (int64_t i = from; i <= to; ++i) {
        const auto mat = matOf(scene.frame(i, 0xFD));
        const Cop truth = copOf(mat.data(), 48, 48);
        if (!truth.loaded) continue;
        const double d = std::hypot(truth.column - stored.column, truth.row - stored.row);
        if (d < distance) {
            distance = d;
            best = i;
        }
    }
    return best;
}

// Before a dynamic measurement the patient steps off the plate, and the frames that showed the patient
// standing leave the plate's pipeline (a practitioner takes longer than that to start the measurement).
void patientStepsOff() {
    cuePatient(EngineSession::instance(), PatientCue::Away);
    QElapsedTimer waited;
    waited.start();
    while (waited.elapsed() < 150) {
        QCoreApplication::processEvents();
        QThread::msleep(5);
    }
}

// Threads of this process.
int threadCount() {
    return static_cast<int>(
        QDir(QStringLiteral("/proc/self/task")).entryList(QDir::Dirs | QDir::NoDotAndDotDot).size());
}

bool logHasMessage(const Home& h, const QString& text) {
    return acqtest::readLog(h).contains(QStringLiteral("Message : ") + text);
}

} // namespace

class TestAcquisition : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() {
        acqtest::installEngine();
        qputenv("SENSOLINK_DEVICE", "simulated");
        qunsetenv("SENSOLINK_CONFIG");
    }
    void cleanup() { EngineSession::instance().load(); }

    // A new practice home starts with frames on both simulated plates and no message for the user.
    void freshHomeStarts_data() {
        QTest::addColumn<QString>("interfaceName");
        QTest::addColumn<QString>("plateName");
        QTest::addColumn<QString>("library");
        QTest::addColumn<int>("kind");
        QTest::newRow("multiplexer mat, kind 7") << "USB"
                                                 << "VYR4848S"
                                                 << "sensolink" << 7;
        QTest::newRow("stub board, kind 8 (a new home's settings)") << "PCI"
                                                                    << "SL40"
                                                                    << "platestub" << 8;
        QTest::newRow("lower-case names") << "usb"
                                          << "vyr4848s"
                                          << "sensolink" << 7;
    }
    void freshHomeStarts() {
        QFETCH(QString, interfaceName);
        QFETCH(QString, plateName);
        QFETCH(QString, library);
        QFETCH(int, kind);
        const Home h = acqtest::makeHome(interfaceName, plateName, {library});
        acqtest::configureStub(h.dir, QStringLiteral("standing"));
        QCOMPARE(acqtest::startEngine(h), 1);
        EngineSession& s = session();
        QCOMPARE(s.currentPlate.kind, kind);
        QVERIFY(s.currentPlate.initialised);
        QCOMPARE(acq().bindResult(), 1);
        QVERIFY(acq().driver().libraryPath().startsWith(h.dir)); // found in the practice home
        // The scan counts frames at the plate's own pace (both simulate 100 per second): never more than the
        // plate makes.  How close it comes depends on the machine's load (and a sanitizer's slowness), which
        // is the benchmark's figure; here only that the plate answered.
        QVERIFY2(s.frameRate() > 0 && s.frameRate() <= 150, qPrintable(QString::number(s.frameRate())));
        QVERIFY2(!acqtest::readLog(h).contains(QStringLiteral("Message : ")),
                 qPrintable(acqtest::readLog(h)));
        QCOMPARE(s.exit(), 1);
    }

    // Settings or libraries that cannot give a driver: the message, the code, and a start that reports no
    // frames (the practice program then disables measuring).
    void bindingRefusals_data() {
        QTest::addColumn<QString>("interfaceName");
        QTest::addColumn<QString>("plateName");
        QTest::addColumn<QStringList>("libraries");
        QTest::addColumn<QStringList>("extra");
        QTest::addColumn<QString>("message");
        QTest::addColumn<int>("bindResult");
        const QStringList none;
        QTest::newRow("no multiplexer library") << "USB"
                                                << "VYR4848S" << none << none << "Sensolink load error" << -4;
        QTest::newRow("multiplexer library without its functions")
            << "USB"
            << "VYR4848S" << QStringList{"nosymbol:libsensolink.so"} << none << "Sensolink load error" << -4;
        QTest::newRow("no stub library (PCI)")
            << "PCI"
            << "SL40" << none << none << "libplatestub.so introuvable\r\nlibplatestub.so load error" << -2;
        QTest::newRow("stub library without its functions")
            << "ISA"
            << "SL40" << QStringList{"nosymbol:libplatestub.so"} << none
            << "libplatestub.so introuvable\r\nlibplatestub.so load error" << -2;
        QTest::newRow("USB box, stub library missing")
            << "USB"
            << "SL40" << none << none << "libplatestub.so : erreur chargement - load error" << -3;
        QTest::newRow("USB box driver 2.0, box library missing")
            << "USB"
            << "SL40" << QStringList{"platestub"} << QStringList{"PLATE/UsbBoxDriver=2.0"}
            << "liblinkcell.so : erreur chargement - load error" << -3;
        QTest::newRow("USB with a plate that has no USB path")
            << "USB"
            << "QOR19" << none << none << "Type interface inconnue\r\nunkown interface type" << -1;
        QTest::newRow("unknown interface") << "SERIAL"
                                           << "SL40" << QStringList{"platestub"} << none
                                           << "Unknow Plate Interface - Interface inconnue : SERIAL" << 0;
        QTest::newRow("unknown plate") << "USB"
                                       << "BIGPLATE" << QStringList{"sensolink"} << none
                                       << "Unknow Plateform - Plateforme inconnue" << 0;
    }
    void bindingRefusals() {
        QFETCH(QString, interfaceName);
        QFETCH(QString, plateName);
        QFETCH(QStringList, libraries);
        QFETCH(QStringList, extra);
        QFETCH(QString, message);
        QFETCH(int, bindResult);
        const Home h = acqtest::makeHome(interfaceName, plateName, libraries, extra);
        QCOMPARE(acqtest::startEngine(h), -5);
        QVERIFY2(logHasMessage(h, message), qPrintable(acqtest::readLog(h)));
        QCOMPARE(acq().bindResult(), bindResult);
        QVERIFY(!session().currentPlate.initialised);
        QVERIFY(!acq().driver().libraryLoaded());
        QCOMPARE(session().exit(), 1);
    }

    // Every simulated plate gives the engine the patient the right way round, and the patient does what the
    // run asks. Read as the engine reads the plate, the foot asked for lands on its own half, heel first (the
    // lowest rows) and toes last, and lifts again. A dynamic measurement then stores, for each foot, that
    // foot alone: it touches the plate, and nothing of the other foot is there.
    void simulatedPlatesShowTheFootWhereItIs_data() {
        QTest::addColumn<QString>("interfaceName");
        QTest::addColumn<QString>("plateName");
        QTest::addColumn<QStringList>("libraries");
        QTest::addColumn<QStringList>("extra");
        const QStringList walk{QStringLiteral("DYNAMIC/FreqNorm=20"), QStringLiteral("DYNAMIC/Duration=1")};
        QTest::newRow("multiplexer mat, kind 7") << "USB"
                                                 << "VYR4848S" << QStringList{"sensolink"} << walk;
        QTest::newRow("board stub, kind 8") << "PCI"
                                            << "SL40" << QStringList{"platestub"} << walk;
        QTest::newRow("bulk-pipe plate, kind 9")
            << "USB"
            << "WIN_SL" << QStringList{}
            << walk + QStringList{QStringLiteral("win_sl/Device=simulated"),
                                  QStringLiteral("win_sl/Frequency=100")};
    }
    void simulatedPlatesShowTheFootWhereItIs() {
        QFETCH(QString, interfaceName);
        QFETCH(QString, plateName);
        QFETCH(QStringList, libraries);
        QFETCH(QStringList, extra);
        const Home h = acqtest::makeHome(interfaceName, plateName, libraries, extra);
        acqtest::configureStub(h.dir, QStringLiteral("patient"));
        QCOMPARE(acqtest::startEngine(h), 1);
        EngineSession& s = session();
        const int columns = s.currentPlate.columns, rows = s.currentPlate.rows;
        const double middle = (columns - 1) / 2.0;
        QCOMPARE(acq().startContinuous(), 1);
        std::vector<uint8_t> frame(size_t(columns) * size_t(rows));
        for (const PatientCue cue : {PatientCue::LeftFoot, PatientCue::RightFoot}) {
            const bool leftFoot = cue == PatientCue::LeftFoot;
            cuePatient(s, cue);
            std::vector<Cop> track;
            bool stepped = false;
            for (int i = 0; i < 400; ++i) {
                QCOMPARE(acq().readFrame(frame.data(), 1), int(LivePlate::kRead));
                const Cop c = copOf(frame.data(), columns, rows);
                // The frames read before the foot comes: those already on their way, then the empty plate.
                stepped = stepped || !c.loaded;
                if (!stepped) continue;
                if (!c.loaded && !track.empty()) break; // lifted
                if (!c.loaded) continue;
                track.push_back(c);
                QVERIFY2(leftFoot ? c.column < middle : c.column > middle,
                         qPrintable(QStringLiteral("column %1 of %2").arg(c.column).arg(columns)));
            }
            QVERIFY2(track.size() >= 20 && track.size() < 150, qPrintable(QString::number(track.size())));
            QVERIFY2(track[1].row > track[track.size() - 2].row + 3,
                     qPrintable(QStringLiteral("heel row %1, toes row %2")
                                    .arg(track[1].row)
                                    .arg(track[track.size() - 2].row)));
        }
        QCOMPARE(acq().stopContinuous(), 1);

        giveDrawingTarget();
        patientStepsOff();
        if (s.currentPlate.kind == 8) pressLater(150, pressValidate); // its walk starts after a preview
        const int id = acq().create(1, 70, nullptr);
        QVERIFY2(id > 0, qPrintable(QString::number(id) + acqtest::readLog(h)));
        s.current = TAcqui{};
        QVERIFY(s.ensureLoaded(id, true) > 0);
        const TAcqui& m = s.current;
        const int perFoot = m.NbImages / 2;
        for (int foot = 0; foot < 2; ++foot) {
            int touching = 0;
            for (int k = foot * perFoot; k < (foot + 1) * perFoot; ++k) {
                int first = columns, last = -1;
                for (int i = 0; i < columns * rows; ++i)
                    if (m.image(k)[i] > m.Threshold) {
                        first = std::min(first, i % columns);
                        last = std::max(last, i % columns);
                    }
                if (last < 0) continue;
                ++touching;
                // One foot is about a tenth of a metre wide; two feet side by side are more than a quarter.
                QVERIFY2((last - first + 1) * m.Plate.pitchX < 150,
                         qPrintable(QStringLiteral("image %1: %2 columns").arg(k).arg(last - first + 1)));
            }
            QVERIFY2(
                touching >= 5,
                qPrintable(QStringLiteral("foot %1: %2 of %3 images").arg(foot).arg(touching).arg(perFoot)));
        }
    }

    // Static, dynamic and posture measurements on the multiplexer mat: stored whole, reloaded, and their
    // centres of pressure follow the patient model frame by frame.
    void measurementsFollowTheModel_data() {
        QTest::addColumn<int>("type");
        QTest::addColumn<int>("images");
        QTest::newRow("static") << 0 << 1;
        QTest::newRow("dynamic, 20 images per foot") << 1 << 40;
        QTest::newRow("posture, 30 images") << 2 << 30;
        QTest::newRow("snapshot") << 3 << 1;
    }
    void measurementsFollowTheModel() {
        QFETCH(int, type);
        QFETCH(int, images);
        const Home h = acqtest::makeHome(
            QStringLiteral("USB"), QStringLiteral("VYR4848S"), {QStringLiteral("sensolink")},
            {QStringLiteral("DYNAMIC/FreqNorm=20"), QStringLiteral("DYNAMIC/Duration=1"),
             QStringLiteral("POSTURO/Duration=3"), QStringLiteral("POSTURO/Freq=100"),
             QStringLiteral("POSTURO/ScanFact=10")});
        QCOMPARE(acqtest::startEngine(h), 1);
        giveDrawingTarget();
        const QList<int> before = acqtest::dataIds();
        if (type != 1) pressLater(150, pressValidate); // the mat records walking without a preview
        if (type == 1) patientStepsOff();
        int16_t video = 7;
        const double started = pelta::sim::patientSeconds();
        const int id = acq().create(type, 71.5, &video);
        const double ended = pelta::sim::patientSeconds();
        QVERIFY2(id > 0, qPrintable(QString::number(id) + acqtest::readLog(h)));
        QCOMPARE(video, int16_t(0));
        QCOMPARE(acqtest::dataIds().size(), before.size() + 1);
        QVERIFY(session().idle());
        QVERIFY(acq().flags.stopRequested);

        // Reload from the table, as PBLoadData does.
        session().current = TAcqui{};
        QVERIFY(session().ensureLoaded(id, true) > 0);
        const TAcqui& m = session().current;
        QCOMPARE(int(m.Kind), type == 3 ? 0 : type);
        QVERIFY(m.NbImages <= images && m.NbImages >= (type == 1 ? 2 : images));
        QCOMPARE(m.Weight, 71.5);
        QCOMPARE(int(m.Plate.kind), 7);

        // Standing, the patient is the model on the patient clock during the run; walking, each foot is the
        // model's foot put down on its cue, rolling within its first seconds.
        const auto standing = muxScene("standing");
        const auto left = muxScene("left"), right = muxScene("right");
        const int recorded = m.NbImages;
        const int perFoot = recorded / 2;
        auto sceneOf = [&](int k) -> const pelta::sim::Scene& {
            return type != 1 ? *standing : (k < perFoot ? *left : *right);
        };
        int64_t from = 0, window = 0;
        int loadedImages[2] = {0, 0};
        for (int k = 0; k < recorded; ++k) {
            const Cop stored = copOf(m.image(k), 48, 48);
            if (type == 1) {
                // One foot alone, on its own half of the mat.
                if (!stored.loaded) continue;
                ++loadedImages[k < perFoot ? 0 : 1];
                QVERIFY2(k < perFoot ? stored.column < 23.5 : stored.column > 23.5,
                         qPrintable(QStringLiteral("image %1: column %2").arg(k).arg(stored.column)));
            }
            if (k == 0 || (type == 1 && k == perFoot) || window == 0) {
                from = type == 1 ? 0 : static_cast<int64_t>(started * 100) - 5;
                window = type == 1 ? 300 : static_cast<int64_t>((ended - started) * 100) + 10;
            }
            double distance = 0;
            const int64_t at = nearestFrame(sceneOf(k), m.image(k), from, from + window, distance);
            QVERIFY2(at >= 0 && distance <= 0.5,
                     qPrintable(QStringLiteral("image %1: %2 sensors from the model").arg(k).arg(distance)));
            from = std::max<int64_t>(0, at - 3);
            window = 30;
        }
        if (type == 1) QVERIFY(loadedImages[0] >= 5 && loadedImages[1] >= 5);
        // The stored frame is the model's mat itself (rows and columns 8 … 55), scaled: the loaded sensors
        // are the same. (The image that carries the most, for a foot that rolls.)
        int first = 0;
        auto load = [&](int k) { return std::accumulate(m.image(k), m.image(k) + 48 * 48, 0); };
        for (int k = 1; k < (type == 1 ? perFoot : 1); ++k)
            if (load(k) > load(first)) first = k;
        double distance = 0;
        const int64_t at =
            nearestFrame(sceneOf(first), m.image(first), type == 1 ? 0 : int64_t(started * 100) - 5,
                         type == 1 ? 300 : int64_t(ended * 100) + 5, distance);
        const auto mat = matOf(sceneOf(first).frame(at, 0xFD));
        const double scale =
            static_cast<double>(*std::max_element(m.image(first), m.image(first) + 48 * 48)) /
            *std::max_element(mat.begin() + 1, mat.end());
        // The library may store the next frame while the engine reads the values one by one (its reads take
        // no lock): on a busy machine an image can mix the rows of neighbouring frames. Each value is
        // therefore compared with the model's frames around the nearest one.
        std::vector<pelta::sim::Frame> around;
        for (int64_t f = std::max<int64_t>(0, at - 2); f <= at + 2; ++f)
            around.push_back(matOf(sceneOf(first).frame(f, 0xFD)));
        int differing = 0, loaded = 0;
        for (int i = 1; i < 48 * 48; ++i) {
            const double expected = mat[static_cast<size_t>(i)] * scale;
            loaded += expected > 10 ? 1 : 0;
            const bool matches = std::any_of(around.begin(), around.end(), [&](const auto& near) {
                const double value = near[static_cast<size_t>(i)] * scale;
                return std::abs(value - m.image(first)[i]) <= 0.1 * value + 3;
            });
            differing += matches ? 0 : 1;
        }
        QVERIFY(loaded > 50);
        QVERIFY2(differing < loaded / 10, qPrintable(QStringLiteral("%1 of %2").arg(differing).arg(loaded)));
    }

    // Cancel at each stage, parameters refused, no contact: nothing is stored and the engine is idle again.
    void cancelsAndRefusals_data() {
        QTest::addColumn<int>("type");
        QTest::addColumn<QString>("scene");
        QTest::addColumn<QStringList>("extra");
        QTest::addColumn<int>("validateMs");
        QTest::addColumn<int>("cancelMs");
        QTest::addColumn<int>("result");
        QTest::addColumn<QString>("message");
        const QStringList none;
        QTest::newRow("preview cancelled") << 0 << "standing" << none << -1 << 200 << -3 << QString();
        QTest::newRow("left foot never comes") << 1 << "empty" << none << 100 << 400 << -5 << QString();
        QTest::newRow("posture cancelled")
            << 2 << "standing" << QStringList{"POSTURO/Duration=5"} << 100 << 600 << -5 << QString();
        QTest::newRow("frequency above the maximum")
            << 1 << "standing" << QStringList{"DYNAMIC/FreqNorm=250"} << 100 << -1 << -1
            << "La fréquence maximale est limitée à 200 !";
        QTest::newRow("dynamic duration 0") << 1 << "standing" << QStringList{"DYNAMIC/Duration=0"} << 100
                                            << -1 << -1 << "La durée doit être supérieure à zéro !";
        QTest::newRow("posture duration 0") << 2 << "standing" << QStringList{"POSTURO/Duration=0"} << 100
                                            << -1 << -1 << "La durée doit être supérieure à zéro !";
        QTest::newRow("too many images")
            << 1 << "standing" << QStringList{"DYNAMIC/FreqNorm=150", "DYNAMIC/Duration=2"} << 100 << -1 << -1
            << "Paramètre hors limite";
        QTest::newRow("nobody on the plate")
            << 0 << "empty" << none << 100 << -1 << -5 << "Aucun appui sur la plate-forme !";
    }
    void cancelsAndRefusals() {
        QFETCH(int, type);
        QFETCH(QString, scene);
        QFETCH(QStringList, extra);
        QFETCH(int, validateMs);
        QFETCH(int, cancelMs);
        QFETCH(int, result);
        QFETCH(QString, message);
        const Home h = acqtest::makeHome(QStringLiteral("PCI"), QStringLiteral("SL40"),
                                         {QStringLiteral("platestub")}, extra);
        acqtest::configureStub(h.dir, scene);
        QCOMPARE(acqtest::startEngine(h), 1);
        giveDrawingTarget();
        const QList<int> before = acqtest::dataIds();
        if (validateMs >= 0) pressLater(validateMs, pressValidate);
        if (cancelMs >= 0) pressLater(cancelMs, pressCancel);
        QCOMPARE(acq().create(type, 70, nullptr), result);
        if (!message.isEmpty()) QVERIFY2(logHasMessage(h, message), qPrintable(acqtest::readLog(h)));
        QCOMPARE(acqtest::dataIds(), before);
        QVERIFY(session().idle());
        QVERIFY(acq().flags.stopRequested);
        // The engine takes the next run at once.
        acqtest::configureStub(h.dir, QStringLiteral("standing"));
        QCOMPARE(acqtest::startEngine(h), 1);
        giveDrawingTarget();
        pressLater(100, pressValidate);
        QVERIFY(acq().create(0, 70, nullptr) > 0);
        QCOMPARE(acqtest::dataIds().size(), before.size() + 1);
    }

    // The engine refuses to end, and a second run, while a run goes on; without a drawing target there is
    // no run.
    void busyEngine() {
        const Home h =
            acqtest::makeHome(QStringLiteral("PCI"), QStringLiteral("SL40"), {QStringLiteral("platestub")});
        acqtest::configureStub(h.dir, QStringLiteral("standing"));
        QCOMPARE(acqtest::startEngine(h), 1);
        QCOMPARE(acq().create(0, 70, nullptr), -2);
        giveDrawingTarget();
        int exitResult = 0, secondRun = 0, paused = -1;
        QTimer::singleShot(100, qApp, [&] {
            exitResult = session().exit();
            secondRun = acq().create(0, 70, nullptr);
            paused = acq().pause();
        });
        QTimer::singleShot(250, qApp, [] { acq().pause(); });
        pressLater(300, pressValidate);
        QVERIFY(acq().create(0, 70, nullptr) > 0);
        QCOMPARE(exitResult, -1);
        QCOMPARE(secondRun, -3);
        QCOMPARE(paused, 1);
        QVERIFY(session().initialised());
        QCOMPARE(session().exit(), 1);
    }

    // A board that stops answering in the preview and in the middle of a posture series.
    void plateStopsAnswering_data() {
        QTest::addColumn<int>("type");
        QTest::newRow("preview") << 0;
        QTest::newRow("posture series") << 2;
    }
    void plateStopsAnswering() {
        QFETCH(int, type);
        const Home h =
            acqtest::makeHome(QStringLiteral("PCI"), QStringLiteral("SL40"), {QStringLiteral("platestub")},
                              {QStringLiteral("POSTURO/Duration=3"), QStringLiteral("POSTURO/ScanFact=1")});
        acqtest::configureStub(h.dir, QStringLiteral("standing"), 100, type == 0 ? 80 : 140);
        QCOMPARE(acqtest::startEngine(h), 1);
        // From now on the board cannot be initialised again.
        acqtest::configureStub(h.dir, QStringLiteral("no such scene"), 100, 1);
        giveDrawingTarget();
        const QList<int> before = acqtest::dataIds();
        if (type != 0) pressLater(20, pressValidate);
        QCOMPARE(acq().create(type, 70, nullptr), -5);
        QVERIFY2(logHasMessage(h, QStringLiteral("La plate-forme ne répond plus !")),
                 qPrintable(acqtest::readLog(h)));
        QCOMPARE(acqtest::dataIds(), before);
        QVERIFY(session().idle());
    }

    // The multiplexer's device vanishes a moment after the start (the mat keeps its last frame): the preview,
    // a walking run and the continuous reading end with the plate's message, nothing is stored, the library's
    // reader is gone, and the next run opens the device again.
    void multiplexerVanishes_data() {
        QTest::addColumn<int>("stage"); // 0 preview, 1 walking run, 2 continuous reading
        QTest::newRow("preview") << 0;
        QTest::newRow("walking run") << 1;
        QTest::newRow("continuous reading") << 2;
    }
    void multiplexerVanishes() {
        QFETCH(int, stage);
        struct Device {
            Device() { qputenv("SENSOLINK_DEVICE", "simulated:FailAfterFrames=120"); }
            ~Device() { qputenv("SENSOLINK_DEVICE", "simulated"); }
        } device;
        const Home h = acqtest::makeHome(
            QStringLiteral("USB"), QStringLiteral("VYR4848S"), {QStringLiteral("sensolink")},
            {QStringLiteral("DYNAMIC/FreqNorm=20"), QStringLiteral("DYNAMIC/Duration=4")});
        QCOMPARE(acqtest::startEngine(h), 1); // the scan has started the multiplexer's reader
        giveDrawingTarget();
        const int threads = threadCount();
        const QList<int> before = acqtest::dataIds();
        if (stage < 2) {
            // A run that would go on without its device is cancelled, late, rather than left hanging.
            QTimer lastResort;
            lastResort.setSingleShot(true);
            QObject::connect(&lastResort, &QTimer::timeout, qApp, pressCancel);
            lastResort.start(8000);
            QCOMPARE(acq().create(stage, 70, nullptr), -5);
            lastResort.stop();
            QVERIFY2(logHasMessage(h, plateSilentText()), qPrintable(acqtest::readLog(h)));
        } else {
            QCOMPARE(acq().startContinuous(), 1);
            std::vector<uint8_t> buffer(400 * 48 * 48, 0);
            QVERIFY(!session().contactSource->recordContact(buffer.data(), 400, 48 * 48, 10,
                                                            session().settings.usbFilter, 1));
            QCOMPARE(acq().stopContinuous(), 1);
        }
        QCOMPARE(acqtest::dataIds(), before);
        QVERIFY(session().idle());
        QCOMPARE(threadCount(), threads - 1); // the library's reader ended with its device
        QVERIFY(!session().currentPlate.started);
        // A device that is back takes the next run.
        pressLater(100, pressValidate);
        QVERIFY(acq().create(0, 70, nullptr) > 0);
        QCOMPARE(acqtest::dataIds().size(), before.size() + 1);
    }

    // The bulk-pipe plate through its simulated device: the description gives the 48 × 48 matrix, the
    // background reader serves the scan and the runs, and a device that vanishes ends the run cleanly.
    void bulkPipePlate() {
        const Home h = acqtest::makeHome(
            QStringLiteral("USB"), QStringLiteral("WIN_SL"), {},
            {QStringLiteral("win_sl/Device=simulated"), QStringLiteral("win_sl/Frequency=100"),
             QStringLiteral("DYNAMIC/FreqNorm=20"), QStringLiteral("DYNAMIC/Duration=1")});
        QCOMPARE(acqtest::startEngine(h), 1);
        EngineSession& s = session();
        QCOMPARE(s.currentPlate.kind, 9);
        QCOMPARE(int(s.currentPlate.columns), 48);
        QCOMPARE(s.currentPlate.pitchX, 6.0f);
        // Frames at the device's pace (100 per second), counted whatever the machine's load: see above.
        QVERIFY2(s.frameRate() > 0 && s.frameRate() <= 150, qPrintable(QString::number(s.frameRate())));
        QVERIFY(acqtest::readLog(h).contains(QStringLiteral("winsl ")));
        QVERIFY(acq().livePlate().readerThreadRunning());
        QVERIFY(!acq().livePlate().readerEnabled()); // the reader waits, it does not spin
        giveDrawingTarget();
        pressLater(100, pressValidate);
        const int still = acq().create(0, 70, nullptr);
        QVERIFY(still > 0);
        const int walk = acq().create(1, 70, nullptr); // walking starts without a preview on this plate
        QVERIFY2(walk > 0, qPrintable(acqtest::readLog(h)));
        QVERIFY(!acq().livePlate().readerEnabled());
        s.current = TAcqui{};
        QVERIFY(s.ensureLoaded(walk, true) > 0);
        QCOMPARE(int(s.current.Plate.columns), 48); // the live plate's matrix
        QCOMPARE(int(s.current.Kind), 1);
    }

    void bulkPipeDeviceVanishes() {
        const Home h = acqtest::makeHome(
            QStringLiteral("USB"), QStringLiteral("WIN_SL"), {},
            {QStringLiteral("win_sl/Device=simulated"), QStringLiteral("win_sl/VanishAfter=120"),
             QStringLiteral("DYNAMIC/FreqNorm=50"), QStringLiteral("DYNAMIC/Duration=2")});
        QCOMPARE(acqtest::startEngine(h), 1);
        giveDrawingTarget();
        const QList<int> before = acqtest::dataIds();
        QCOMPARE(acq().create(1, 70, nullptr), -5);
        QVERIFY2(logHasMessage(h, QStringLiteral("La plate-forme ne répond plus !")),
                 qPrintable(acqtest::readLog(h)));
        QCOMPARE(acqtest::dataIds(), before);
        QVERIFY(!acq().livePlate().readerEnabled());
        QVERIFY(session().idle());
    }

    // The continuous reading and one foot contact recorded into the caller's buffer.
    void contactDuringContinuousReading() {
        const Home h = acqtest::makeHome(QStringLiteral("USB"), QStringLiteral("VYR4848S"),
                                         {QStringLiteral("sensolink")});
        QCOMPARE(acqtest::startEngine(h), 1);
        std::vector<uint8_t> buffer(10 * 48 * 48, 0);
        const uint8_t threshold = session().settings.usbFilter;
        const int start = session().settings.nbStart;
        QVERIFY(session().contactSource == nullptr);
        QCOMPARE(acq().startContinuous(), 1);
        ContactSource* source = session().contactSource;
        QVERIFY(source && source->continuousRunning());
        QCOMPARE(source->plateKind(), 7);
        QVERIFY(
            !source->recordContact(buffer.data(), 10, 47 * 48, 10, threshold, start)); // not the plate's size
        QVERIFY(source->recordContact(buffer.data(), 10, 48 * 48, 10, threshold, start));
        for (int k = 0; k < 10; ++k)
            QVERIFY(copOf(buffer.data() + k * 48 * 48, 48, 48).loaded);
        // A run is refused while the host reads continuously.
        giveDrawingTarget();
        QCOMPARE(acq().create(0, 70, nullptr), -3);
        QCOMPARE(acq().stopContinuous(), 1);
        QVERIFY(session().contactSource == nullptr);
        QVERIFY(!source->continuousRunning());
    }

    // Twenty processes killed at a random moment while they store measurements: the database opens and every
    // record in it loads whole.
    void killedWhileStoring() {
        const Home h =
            acqtest::makeHome(QStringLiteral("PCI"), QStringLiteral("SL40"), {QStringLiteral("platestub")},
                              {QStringLiteral("STATIC/NBSCAN=1"), QStringLiteral("DYNAMIC/FreqNorm=50"),
                               QStringLiteral("DYNAMIC/Duration=1")});
        acqtest::configureStub(h.dir, QStringLiteral("standing"), 0);
        int stored = 0;
        for (int run = 0; run < 20; ++run) {
            QProcess helper;
            helper.setProgram(QStringLiteral(PELTA_STORE_HELPER));
            helper.setArguments({h.dir, h.alias});
            helper.start();
            QVERIFY(helper.waitForStarted());
            // Killed at a random moment of its first runs, which store one after another.
            QVERIFY2(helper.waitForReadyRead(60000), "the helper never started storing");
            QCOMPARE(helper.readLine().trimmed(), QByteArray("storing"));
            QTest::qWait(QRandomGenerator::global()->bounded(1200));
            ::kill(static_cast<pid_t>(helper.processId()), SIGKILL);
            QVERIFY(helper.waitForFinished());
        }
        QCOMPARE(acqtest::startEngine(h), 1);
        for (int id : acqtest::dataIds()) {
            session().current = TAcqui{};
            const int n = session().ensureLoaded(id, true);
            QVERIFY2(n > 0, qPrintable(QStringLiteral("record %1: %2").arg(id).arg(n)));
            QCOMPARE(session().current.Images.size(), session().current.expectedStreamSize());
            ++stored;
        }
        QVERIFY2(stored > 0, "no helper stored anything before it was killed");
    }
};

QTEST_MAIN(TestAcquisition)
#include "tst_acquisition.moc"
