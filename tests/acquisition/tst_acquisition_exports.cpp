// The acquisition exports of the engine library as a host calls them: a fresh practice home on the stub
// board (the settings a new home gets), the engine finding the driver on its own, runs of each type steered
// by the host's buttons (timers), and the refusals while a run or the continuous reading goes on.
#include <peltabox/peltabox.h>

#include <schema/fresh_database.h>
#include <store/aliases.h>
#include <store/database.h>
#include <store/table.h>

#include <QDir>
#include <QFile>
#include <QTimer>
#include <QtTest>

namespace {
const char* kAlias = "PELTAQOR_ACQ";
}

class TestAcquisitionExports : public QObject {
    Q_OBJECT
    QString home_;

    // Records of the measurement table, through a connection of the test's own.
    int dataCount() {
        store::Database db(QStringLiteral("ACQ_EXPORTS_CHECK"), QStringLiteral("acq_exports_check"));
        db.connect();
        store::Table t(db, QStringLiteral("Data"));
        t.open();
        int n = 0;
        for (t.first(); !t.eof(); t.next())
            ++n;
        t.close();
        return n;
    }
    static void later(int ms, void (*press)()) { QTimer::singleShot(ms, qApp, press); }

private slots:
    void initTestCase() {
        home_ = qEnvironmentVariable("PELTA_HOME");
        QVERIFY(!home_.isEmpty());
        QDir(home_).removeRecursively();
        QDir().mkpath(home_ + QStringLiteral("/DATA"));
        store::aliases::add(QStringLiteral("ACQ_EXPORTS_CHECK"), home_ + QStringLiteral("/DATA"));
        {
            store::Database db(QStringLiteral("ACQ_EXPORTS_CHECK"), QStringLiteral("maker"));
            db.connect(store::Database::OpenMode::Create);
            schema::createFreshDatabase(db);
            db.disconnect();
        }
        QFile ini(home_ + QStringLiteral("/PELTABOX.INI"));
        QVERIFY(ini.open(QIODevice::WriteOnly));
        ini.write("[PLATE]\nInterface=PCI\nNAME=SL40\n[DYNAMIC]\nFreqNorm=20\nDuration=1\n"
                  "[POSTURO]\nDuration=2\nScanFact=5\n");
        ini.close();
        QFile stub(home_ + QStringLiteral("/platestub.ini"));
        QVERIFY(stub.open(QIODevice::WriteOnly));
        stub.write("[Plate]\nScene=standing\nFrequency=100\n");
        stub.close();
        qputenv("PLATESTUB_CONFIG", (home_ + QStringLiteral("/platestub.ini")).toUtf8());
        QFile::remove(home_ + QStringLiteral("/_peltabox.log"));
    }

    void startsWithFramesAndMeasures() {
        QCOMPARE(PBCheckDBVersion(kAlias, 1), 1);
        QCOMPARE(PBInit(nullptr, nullptr, kAlias, 1023), 1);
        {
            // The board's library comes from the engine library's own run path (it is in no other place
            // searched), whichever object calls the loader.
            QFile log(home_ + QStringLiteral("/_peltabox.log"));
            QVERIFY(log.open(QIODevice::ReadOnly));
            const QString text = QString::fromUtf8(log.readAll());
            QVERIFY2(text.contains(QStringLiteral("BindDriver : 1 ") + QStringLiteral(PELTA_PLATESTUB_LIB)),
                     qPrintable(text));
        }
        const int speed = PBScanSpeed();
        // Its order only: the benchmark measures how close the count comes to the simulated 100 per second.
        QVERIFY2(speed >= 50 && speed <= 150, qPrintable(QString::number(speed)));
        QCOMPARE(PBCreate(0, 70, nullptr), -2); // no drawing target yet
        PBInitDraw(nullptr, 0, 0, 200, 200);

        const int before = dataCount();
        int exitDuringRun = 0;
        QTimer::singleShot(100, qApp, [&] { exitDuringRun = PBExit(); });
        QTimer::singleShot(120, qApp, [] { QCOMPARE(PBPause(), 1); });
        QTimer::singleShot(180, qApp, [] { QCOMPARE(PBPause(), 0); });
        later(250, [] { PBValidate(); });
        int16_t video = 5;
        const int still = PBCreate(0, 70, &video);
        QVERIFY(still > 0);
        QCOMPARE(video, int16_t(0));
        QCOMPARE(exitDuringRun, -1);
        QCOMPARE(PBType(still), 0);
        int32_t imageBytes = 0;
        QCOMPARE(PBGetDataSizes(still, &imageBytes, nullptr), 1);
        QCOMPARE(imageBytes, 1600);
        std::vector<uint8_t> image(static_cast<size_t>(imageBytes));
        QCOMPARE(PBLoadData(still, image.data()), 0); // already the current measurement
        QVERIFY(std::any_of(image.begin(), image.end(), [](uint8_t v) { return v > 30; }));
        PBResultValues values{};
        QCOMPARE(PBResult(still, 1, 0, &values), 1);
        QVERIFY(values.Surface > 0);

        later(100, [] { PBValidate(); });
        const int walk = PBCreate(1, 70, nullptr);
        QVERIFY(walk > 0);
        QCOMPARE(PBType(walk), 1);
        QVERIFY(PBNbImg(walk) >= 2 && PBNbImg(walk) <= 40);

        later(100, [] { PBValidate(); });
        const int sway = PBCreate(2, 70, nullptr);
        QVERIFY(sway > 0);
        QCOMPARE(PBType(sway), 2);
        QCOMPARE(PBNbImg(sway), 40);
        QCOMPARE(dataCount(), before + 3);

        later(100, [] { PBCancel(); });
        QCOMPARE(PBCreate(0, 70, nullptr), -3);
        QCOMPARE(dataCount(), before + 3);
        QCOMPARE(PBType(still), 0); // the stored measurements are untouched
    }

    void continuousReadingExcludesRuns() {
        QCOMPARE(PBStartAcqContinue(), 1);
        QCOMPARE(PBCreate(0, 70, nullptr), -3);
        QCOMPARE(PBScanSpeed(), uint16_t(0));
        QCOMPARE(PBStopAcqContinue(), 1);
        QCOMPARE(PBExit(), 1);
    }
};

QTEST_MAIN(TestAcquisitionExports)
#include "tst_acquisition_exports.moc"
