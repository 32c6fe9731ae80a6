// PBReadKiroCG on the simulated board of a practice home (the settings a new home gets), through the engine
// library: one frame read from the plate whether or not the host's continuous reading runs, its centre of
// pressure against that of the board's frame of the same moment, and the codes when a run holds the plate or
// nothing stands on it.
#include <peltabox/peltabox.h>

#include <schema/fresh_database.h>
#include <store/aliases.h>
#include <store/database.h>

#include <QDir>
#include <QFile>
#include <QTimer>
#include <QtTest>

#include <cmath>
#include <dlfcn.h>
#include <vector>

namespace {

const char* kAlias = "PELTAQOR_STEPS_PLATE";
constexpr int kSide = 40; // the board's plate, kind 8

// The stub board's settings: the scene it draws.
bool writeStub(const QString& home, const char* scene) {
    QFile stub(home + QStringLiteral("/platestub.ini"));
    if (!stub.open(QIODevice::WriteOnly)) return false;
    stub.write(QByteArray("[Plate]\nScene=") + scene + "\nFrequency=100\n");
    return true;
}

// Centre of pressure of a stored image (0-based column and row), with the values above the threshold.
bool centreOf(const std::vector<uint8_t>& image, int threshold, double& x, double& y) {
    double total = 0, cx = 0, cy = 0;
    for (int r = 0; r < kSide; ++r)
        for (int c = 0; c < kSide; ++c) {
            const int v = image[size_t(r * kSide + c)];
            if (v <= threshold) continue;
            total += v;
            cx += double(v) * c;
            cy += double(v) * r;
        }
    if (total < 2) return false;
    x = cx / total;
    y = cy / total;
    return true;
}

} // namespace

class TestStepsPlate : public QObject {
    Q_OBJECT
    QString home_;

private slots:
    void initTestCase() {
        home_ = qEnvironmentVariable("PELTA_HOME");
        QVERIFY(!home_.isEmpty());
        QDir(home_).removeRecursively();
        QVERIFY(QDir().mkpath(home_ + QStringLiteral("/DATA")));
        store::aliases::add(QStringLiteral("STEPS_PLATE_MAKER"), home_ + QStringLiteral("/DATA"));
        {
            store::Database db(QStringLiteral("STEPS_PLATE_MAKER"), QStringLiteral("steps_plate_maker"));
            db.connect(store::Database::OpenMode::Create);
            schema::createFreshDatabase(db);
            db.disconnect();
        }
        QFile ini(home_ + QStringLiteral("/PELTABOX.INI"));
        QVERIFY(ini.open(QIODevice::WriteOnly));
        ini.write("[PLATE]\nInterface=PCI\nNAME=SL40\n");
        ini.close();
        QVERIFY(writeStub(home_, "standing"));
        qputenv("PLATESTUB_CONFIG", (home_ + QStringLiteral("/platestub.ini")).toUtf8());
        double x = 5, y = 5;
        QCOMPARE(PBReadKiroCG(&x, &y), -1); // before the start: no plate
        QCOMPARE(x, 0.0);
        QCOMPARE(y, 0.0);
        QCOMPARE(PBCheckDBVersion(kAlias, 1), 1);
        QCOMPARE(PBInit(nullptr, nullptr, kAlias, 0), 1);
        PBInitDraw(nullptr, 0, 0, 200, 200);
    }
    void cleanupTestCase() { PBExit(); }

    // No continuous reading runs: the plate is read for the call.  Its centre of pressure is that of the
    // frame the board gives the test right before or right after (the engine's own copy of the board's
    // library, the same simulated patient), and the current measurement stays the current one.
    void readsOneFrameOfThePlate() {
        void* board = dlopen(PELTA_PLATESTUB_LIB, RTLD_NOW | RTLD_NOLOAD); // loaded by the engine
        QVERIFY2(board, "the engine did not load the board's library");
        using Acquire = int32_t (*)(int32_t, uint8_t*);
        const auto acquire = reinterpret_cast<Acquire>(dlsym(board, "acquisition_image_trellis4040"));
        QVERIFY(acquire);

        QTimer::singleShot(200, qApp, [] { PBValidate(); });
        const int32_t still = PBCreate(0, 70, nullptr);
        QVERIFY(still > 0);
        std::vector<uint8_t> frame(kSide * kSide);
        // The patient sways by a few millimetres (rms): two sensors (20 mm) hold whatever time passes between
        // the two reads on a busy machine.
        for (int order = 0; order < 2; ++order) {
            double x = -1, y = -1, bx = 0, by = 0;
            if (order == 0) QCOMPARE(acquire(0, frame.data()), 0);
            QCOMPARE(PBReadKiroCG(&x, &y), 1);
            if (order == 1) QCOMPARE(acquire(0, frame.data()), 0);
            QVERIFY(centreOf(frame, PBGetFilter(), bx, by));
            QVERIFY2(
                std::fabs(x - bx) <= 2.0 && std::fabs(y - by) <= 2.0,
                qPrintable(QStringLiteral("engine (%1, %2), board (%3, %4)").arg(x).arg(y).arg(bx).arg(by)));
        }
        QCOMPARE(PBLoadData(still, nullptr), 0); // still the current measurement
        dlclose(board);
    }

    // While the host's continuous reading runs, the call takes its next frame.
    void duringTheContinuousReading() {
        QCOMPARE(PBStartAcqContinue(), 1);
        double x = -1, y = -1;
        QCOMPARE(PBReadKiroCG(&x, &y), 1);
        QVERIFY(x > 0 && y > 0);
        QCOMPARE(PBStopAcqContinue(), 1);
    }

    // A run holds the plate: the call says so and gives no position; the run goes on undisturbed.
    void aRunHoldsThePlate() {
        int during = 0;
        double x = 5, y = 5;
        QTimer::singleShot(100, qApp, [&] { during = PBReadKiroCG(&x, &y); });
        QTimer::singleShot(200, qApp, [] { PBValidate(); });
        QVERIFY(PBCreate(0, 70, nullptr) > 0);
        QCOMPARE(during, -3);
        QCOMPARE(x, 0.0);
        QCOMPARE(y, 0.0);
    }

    // Nothing stands on the plate: frames arrive, but there is no centre of pressure to give.
    void emptyPlate() {
        QCOMPARE(PBExit(), 1);
        QVERIFY(writeStub(home_, "empty"));
        QCOMPARE(PBInit(nullptr, nullptr, kAlias, 0), 1);
        double x = 5, y = 5;
        QCOMPARE(PBReadKiroCG(&x, &y), -4);
        QCOMPARE(x, 0.0);
        QCOMPARE(y, 0.0);
    }
};

QTEST_MAIN(TestStepsPlate)
#include "tst_steps_plate.moc"
