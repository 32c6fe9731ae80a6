// The buffers of PBLoadData and PBLoadDataPost as a host sizes them: PBGetDataSizes gives, for static,
// dynamic, posture and coupled records (10, 40 Hz, and frames past the last kept image), exactly the bytes
// the two loads write, whether the record is loaded or not; the bytes past them stay untouched.  And the
// force range of a reloaded coupled record is checked over every one of its records.
#include <peltabox/peltabox.h>

#include <schema/fresh_database.h>
#include <store/aliases.h>
#include <store/database.h>

#include <QDir>
#include <QtTest>

#include <cmath>
#include <cstring>
#include <limits>
#include <vector>

namespace {

const char* kAlias = "PELTAQOR_BUFFERS";
constexpr int32_t kCouplingOption = PB_INIT_COUPLING;
constexpr int kMat = 48 * 48;      // plate kind 7
constexpr uint8_t kGuard = 0xA5;   // the bytes around a buffer
constexpr size_t kGuardBytes = 64; // after it

// Image k of a recording: every value k + 40 on a block that moves with k (so that each image differs).
std::vector<uint8_t> recordedImages(int count) {
    std::vector<uint8_t> images(static_cast<size_t>(count) * kMat, 0);
    for (int k = 0; k < count; ++k)
        for (int r = 10; r < 30; ++r)
            for (int c = 5 + k % 11; c < 15 + k % 11; ++c)
                images[static_cast<size_t>(k) * kMat + static_cast<size_t>(r * 48 + c)] = uint8_t(40 + k);
    return images;
}

// x then y (mm) of `count` force samples: x = k / 4, y = -k / 8.
std::vector<float> forceSamples(int count) {
    std::vector<float> xy;
    for (int k = 0; k < count; ++k) {
        xy.push_back(float(k) / 4);
        xy.push_back(-float(k) / 8);
    }
    return xy;
}

// A buffer of `size` bytes followed by guard bytes, all set to kGuard.
std::vector<uint8_t> guarded(int32_t size) {
    return std::vector<uint8_t>(static_cast<size_t>(size) + kGuardBytes, kGuard);
}

bool guardKept(const std::vector<uint8_t>& buffer, size_t from) {
    for (size_t i = from; i < buffer.size(); ++i)
        if (buffer[i] != kGuard) return false;
    return true;
}

} // namespace

class TestEngineBuffers : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() {
        const QString home = qEnvironmentVariable("PELTA_HOME");
        QVERIFY2(!home.isEmpty(), "PELTA_HOME must name the test's practice home");
        QDir(home).removeRecursively();
        QVERIFY(QDir().mkpath(home + QStringLiteral("/DATA")));
        store::aliases::add(QString::fromLatin1(kAlias), home + QStringLiteral("/DATA"));
        {
            store::Database db(QString::fromLatin1(kAlias), QStringLiteral("buffers_maker"));
            db.connect(store::Database::OpenMode::Create);
            schema::createFreshDatabase(db);
            db.disconnect();
        }
        QCOMPARE(PBCheckDBVersion(kAlias, 1), 1);
        QCOMPARE(PBInit(nullptr, nullptr, kAlias, kCouplingOption), -6); // no force platform: tables open
    }
    void cleanupTestCase() { PBExit(); }

    void noRecord() {
        int32_t images = 7, force = 7;
        QCOMPARE(PBGetDataSizes(987654, &images, &force), -1);
        QCOMPARE(images, 0);
        QCOMPARE(force, 0);
        QCOMPARE(PBGetDataSizes(987654, nullptr, nullptr), -1);
    }

    // Every kind: the sizes, the same before the record is loaded and once it is the current measurement; the
    // loads write exactly that many bytes, the recorded images and force records as they were stored.
    void sizesAreWhatTheLoadsWrite_data() {
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("images"); // recorded images N (both feet of a dynamic record)
        QTest::addColumn<int>("rate");
        QTest::addColumn<int>("samples"); // force samples of a coupled record
        QTest::newRow("static") << 0 << 1 << 0 << 0;
        QTest::newRow("dynamic: twice the images per foot") << 1 << 30 << 50 << 0;
        QTest::newRow("dynamic of an odd count") << 1 << 31 << 50 << 0;
        QTest::newRow("posture") << 2 << 40 << 10 << 0;
        QTest::newRow("coupled at 10 Hz: two records per image") << 4 << 20 << 10 << 40;
        QTest::newRow("coupled at 40 Hz: eight records per image") << 4 << 10 << 40 << 80;
        QTest::newRow("coupled with frames past the last image") << 4 << 10 << 10 << 23;
    }
    void sizesAreWhatTheLoadsWrite() {
        QFETCH(int, kind);
        QFETCH(int, images);
        QFETCH(int, rate);
        QFETCH(int, samples);
        const std::vector<uint8_t> recorded = recordedImages(images);
        const std::vector<float> xy = forceSamples(samples);
        const int32_t id =
            kind == 4
                ? PBAppendCoupledRecord(images, rate, 7, 70.0, recorded.data(), int32_t(recorded.size()),
                                        xy.data(), samples, "BUFFERS", "0", 0, 40)
                : PBAppendRecord(kind, images, rate, 7, 70.0, recorded.data(), int32_t(recorded.size()));
        QVERIFY2(id > 0, qPrintable(QString::number(id)));
        const int32_t perFoot = PBNbImg(id);

        int32_t imageBytes = -1, forceBytes = -1;
        QCOMPARE(PBGetDataSizes(id, &imageBytes, &forceBytes), 1); // not loaded: from the stored record
        QCOMPARE(imageBytes, images * PBSize(id));
        QCOMPARE(forceBytes, samples * 32);
        if (kind == 1 && images % 2 == 0) QCOMPARE(imageBytes, 2 * perFoot * PBSize(id));
        if (kind == 4 && samples % images == 0) QCOMPARE(forceBytes, perFoot * (rate / 5) * 32);

        for (int pass = 0; pass < 2; ++pass) { // loaded by the first call, already current for the second
            std::vector<uint8_t> buffer = guarded(imageBytes);
            QCOMPARE(PBLoadData(id, buffer.data()), pass == 0 ? images : 0);
            QVERIFY(std::memcmp(buffer.data(), recorded.data(), recorded.size()) == 0);
            QVERIFY(guardKept(buffer, size_t(imageBytes)));

            std::vector<uint8_t> force = guarded(forceBytes);
            QCOMPARE(PBLoadDataPost(id, force.data()), 0);
            for (int k = 0; k < samples; ++k) {
                float f[8];
                std::memcpy(f, force.data() + size_t(k) * 32, sizeof f);
                QCOMPARE(f[6], xy[size_t(2 * k)]);
                QCOMPARE(f[7], xy[size_t(2 * k + 1)]);
            }
            QVERIFY(
                guardKept(force, size_t(forceBytes))); // nothing at all for a record without force samples

            int32_t again = -1, againForce = -1;
            QCOMPARE(PBGetDataSizes(id, &again, &againForce), 1); // the current measurement's
            QCOMPARE(again, imageBytes);
            QCOMPARE(againForce, forceBytes);
        }
    }

    // A coupled record holds one force record per frame, more than its images: a reload clears every
    // out-of-range force coordinate, also those past the first N records.
    void reloadChecksEveryForceRecord() {
        const int images = 10, samples = 20;
        const std::vector<uint8_t> recorded = recordedImages(images);
        std::vector<float> xy = forceSamples(samples);
        xy[2 * 4] = 900.0f;                                       // record 4, x (within the first N)
        xy[2 * 14] = -4000.0f;                                    // record 14, x
        xy[2 * 18 + 1] = std::numeric_limits<float>::quiet_NaN(); // record 18, y
        const int32_t id =
            PBAppendCoupledRecord(images, 10, 7, 70.0, recorded.data(), int32_t(recorded.size()), xy.data(),
                                  samples, "RANGE", "0", 0, 40);
        QVERIFY(id > 0);
        int32_t imageBytes = 0, forceBytes = 0;
        QCOMPARE(PBGetDataSizes(id, &imageBytes, &forceBytes), 1);
        std::vector<uint8_t> force(static_cast<size_t>(forceBytes));
        QVERIFY(PBLoadDataPost(id, force.data()) >= 0);
        for (int k = 0; k < samples; ++k) {
            float f[8];
            std::memcpy(f, force.data() + size_t(k) * 32, sizeof f);
            QCOMPARE(f[6], k == 4 || k == 14 ? 0.0f : xy[size_t(2 * k)]);
            QCOMPARE(f[7], k == 18 ? 0.0f : xy[size_t(2 * k + 1)]);
        }
    }
};

QTEST_GUILESS_MAIN(TestEngineBuffers)
#include "tst_engine_buffers.moc"
