// The current measurement through the C interface while other measurements are loaded: every export that
// loads a measurement of its own (saves, copies, mosaic saves) leaves the current measurement's results,
// values and pictures exactly as they were; and pressures read from results follow the unit in force.
// Runs on SQLite and PostgreSQL: the test links the engine's exports directly, so that the database alias
// it defines is the engine's.
#include <peltabox/peltabox.h>
#include <testbackend.h>

#include <schema/fresh_database.h>
#include <store/aliases.h>
#include <store/database.h>

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QtTest>

#include <functional>
#include <vector>

using testsupport::Backend;

namespace {

const char* const kAlias = "PELTAISO";
constexpr int kSide = 40;      // plate kind 8: 40 × 40 sensors of 10 mm, threshold 30
constexpr int kDrawSide = 400; // drawing rectangle: 10 pixels per sensor
constexpr int kFaintRow = 20, kFaintColumn = 12, kFaint = 17; // loaded only under a threshold below 17

// A static footprint on plate kind 8 with one faint sensor: below that plate's threshold (30), above the
// threshold (5) of the sensor mat's measurements.
std::vector<uint8_t> staticImage() {
    std::vector<uint8_t> img(kSide * kSide, 0);
    for (int r = 8; r < 30; ++r)
        for (int c = 6; c < 16; ++c)
            img[static_cast<size_t>(r * kSide + c)] = static_cast<uint8_t>(40 + (r * 7 + c * 3) % 180);
    for (int r = 10; r < 28; ++r)
        for (int c = 24; c < 33; ++c)
            img[static_cast<size_t>(r * kSide + c)] = static_cast<uint8_t>(35 + (r * 5 + c * 11) % 200);
    img[static_cast<size_t>(kFaintRow * kSide + kFaintColumn)] = kFaint;
    img[static_cast<size_t>(12 * kSide + 10)] = 250;
    return img;
}

// A dynamic recording on the 48 × 48 sensor mat (plate kind 7, threshold 5) with faint values.
std::vector<uint8_t> dynamicImages(int n) {
    const int dim = 48 * 48;
    std::vector<uint8_t> images(static_cast<size_t>(n) * dim, 0);
    for (int k = 0; k < n; ++k)
        for (int r = 6 + k % 5; r < 30 + k % 5; ++r)
            for (int c = 4; c < 40; c += 3)
                images[static_cast<size_t>(k * dim + r * 48 + c)] =
                    static_cast<uint8_t>(6 + (r * c + k) % 120);
    return images;
}

// What the host can see of the current measurement without reloading it.
struct Snapshot {
    std::vector<float> results; // PBResult of both feet and the whole, PBResultDet, PBResultRepart
    std::vector<float> values;  // PBGetValue at the faint sensor, the peak and a background point
    QByteArray normal, iso;     // PBDraw pictures (forced to a file by PBDrawCG)
    bool operator==(const Snapshot&) const = default;
};

QByteArray digest(const QString& file) {
    const QImage img(file);
    if (img.isNull()) return {};
    const QImage rgb = img.convertToFormat(QImage::Format_RGB32);
    return QCryptographicHash::hash(
               QByteArrayView(reinterpret_cast<const char*>(rgb.constBits()), rgb.sizeInBytes()),
               QCryptographicHash::Sha256)
        .toHex();
}

float centreOf(int index) {
    const int cell = kDrawSide / kSide;
    return static_cast<float>(index * cell + cell / 2);
}

} // namespace

class TestEngineIsolation : public QObject {
    Q_OBJECT

    QString home_;
    int32_t current_ = -1, other_ = -1;

    QString kinora() const { return QDir(home_).filePath(QStringLiteral("_kinora.bmp")); }

    QByteArray drawCurrent(int mode) {
        // The force-view export sends the next pictures of the drawing exports to "_kinora.bmp".
        QFile::remove(kinora());
        if (PBDrawCG(current_, 0, 0, 0, 1.0f, 0, 1) != 1) return {};
        if (PBDraw(current_, 1, 0, mode) != 1) return {};
        PBDrawCG(current_, 0, 0, 0, 1.0f, 0, 0);
        return digest(kinora());
    }

    Snapshot snapshot() {
        Snapshot s;
        for (int foot : {0, 1, 2}) {
            PBResultValues v{};
            s.results.push_back(float(PBResult(current_, 1, foot, &v)));
            s.results.insert(s.results.end(), {v.Surface, v.PMax, v.PMoy});
        }
        PBDistributionRecord a{}, b{};
        s.results.push_back(float(PBResultDet(current_, 1, 0, &a, &b)));
        s.results.insert(s.results.end(), {a.Surface, a.LoadPercent, a.PressureShare, b.Surface,
                                           b.LoadPercent, b.PressureShare});
        s.results.push_back(float(PBResultRepart(current_, 1, 1, 0.4f, &a, &b)));
        s.results.insert(s.results.end(), {a.Surface, a.LoadPercent, b.Surface, b.LoadPercent});
        s.values = {PBGetValue(current_, 1, 0, int(centreOf(kFaintColumn)), int(centreOf(kFaintRow))),
                    PBGetValue(current_, 1, 0, int(centreOf(10)), int(centreOf(12))),
                    PBGetValue(current_, 1, 0, int(centreOf(2)), int(centreOf(2)))};
        s.normal = drawCurrent(PB_MODE_NORMAL);
        s.iso = drawCurrent(PB_MODE_ISO);
        return s;
    }

    // The current measurement is still the one loaded (PBLoadData answers 0: nothing had to be loaded).
    bool stillCurrent() {
        std::vector<uint8_t> copy(kSide * kSide);
        return PBLoadData(current_, copy.data()) == 0 && copy == staticImage();
    }

private slots:
    void initTestCase() {
        const Backend backend = testsupport::currentBackend();
        home_ = qEnvironmentVariable("PELTA_HOME");
        const QString location = testsupport::freshLocation(backend, QStringLiteral("engine_isolation"));
        store::aliases::add(QString::fromLatin1(kAlias), location);
        {
            store::Database db(QString::fromLatin1(kAlias), QStringLiteral("isolation_create"));
            db.connect(store::Database::OpenMode::Create);
            schema::createFreshDatabase(db);
            db.disconnect();
        }
        QCOMPARE(PBCheckDBVersion(kAlias, 0), 1);
        const int started = PBInit(nullptr, nullptr, kAlias, 0);
        QVERIFY2(started == 1 || started == -5, qPrintable(QString::number(started)));
        const std::vector<uint8_t> img = staticImage();
        current_ = PBAppendRecord(0, 1, 0, 8, 70.0, img.data(), static_cast<int32_t>(img.size()));
        const std::vector<uint8_t> dyn = dynamicImages(20);
        other_ = PBAppendRecord(1, 20, 50, 7, 80.0, dyn.data(), static_cast<int32_t>(dyn.size()));
        QVERIFY(current_ > 0 && other_ > 0);
        PBInitDraw(nullptr, 0, 0, kDrawSide, kDrawSide);
        QCOMPARE(PBLoadData(current_, nullptr), 1);
    }

    void cleanupTestCase() { PBExit(); }

    // The faint sensor lies below the current measurement's threshold: no pressure there.
    void currentMeasurementBaseline() {
        const Snapshot s = snapshot();
        QCOMPARE(s.values[0], 0.0f);
        QVERIFY(s.values[1] > 0.0f);
        QCOMPARE(s.results[0], 1.0f);
        QVERIFY(!s.normal.isEmpty() && !s.iso.isEmpty());
        QVERIFY(s.normal != s.iso);
    }

    void otherMeasurementsLeaveTheCurrentOne_data() {
        QTest::addColumn<int>("export_");
        QTest::newRow("PBSaveToFile") << 0;
        QTest::newRow("PBSaveToFile, iso") << 1;
        QTest::newRow("PBCopyToClipBoard") << 2;
        QTest::newRow("PBDrawMultiSave to a file") << 3;
        QTest::newRow("PBDrawMultiSave to the clipboard") << 4;
        QTest::newRow("PBSaveToFile of the current record") << 5;
    }
    void otherMeasurementsLeaveTheCurrentOne() {
        QFETCH(int, export_);
        QVERIFY(stillCurrent());
        const Snapshot before = snapshot();
        const QByteArray file = QDir(home_).filePath(QStringLiteral("other.bmp")).toUtf8();
        QFile::remove(QString::fromUtf8(file));
        switch (export_) {
        case 0:
            QCOMPARE(PBSaveToFile(other_, 3, 1, PB_MODE_NORMAL, 0, 0, 300, 300, file.constData()), 1);
            break;
        case 1:
            QCOMPARE(PBSaveToFile(other_, 11, 2, PB_MODE_ISO, 0, 0, 300, 300, file.constData()), 1);
            break;
        case 2:
            QCOMPARE(PBCopyToClipBoard(other_, 2, 1, PB_MODE_NORMAL, 0, 0, 200, 200), 1);
            break;
        case 3:
            QCOMPARE(PBDrawMultiSave(other_, 1, 8, 300, 300, file.constData()), 1);
            break;
        case 4:
            QCOMPARE(PBDrawMultiSave(other_, 1, 8, 300, 300, nullptr), 1);
            break;
        case 5:
            QCOMPARE(PBSaveToFile(current_, 1, 0, PB_MODE_NORMAL, 0, 0, 300, 300, file.constData()), 1);
            break;
        }
        if (export_ != 2 && export_ != 4) QVERIFY(!QImage(QString::fromUtf8(file)).isNull());
        QVERIFY(stillCurrent());
        const Snapshot after = snapshot();
        QCOMPARE(after.results, before.results);
        QCOMPARE(after.values, before.values);
        QCOMPARE(after.normal, before.normal);
        QCOMPARE(after.iso, before.iso);
    }

    // Pressures read from results are in the unit in force when they are read, the mean with the peak.
    void unitsFollowTheUnitInForce() {
        PBResultValues g{}, k{};
        QCOMPARE(PBResult(current_, 1, 0, &g), 1);
        const float gValue = PBGetValue(current_, 1, 0, int(centreOf(10)), int(centreOf(12)));
        QVERIFY(g.PMoy <= g.PMax);
        QCOMPARE(PBSetUnitPressure(1), 1);
        PBTranslate(0); // the unit computation
        QCOMPARE(PBResult(current_, 1, 0, &k), 1);
        const float kValue = PBGetValue(current_, 1, 0, int(centreOf(10)), int(centreOf(12)));
        PBSetUnitPressure(0);
        PBTranslate(0);
        QVERIFY(k.PMoy <= k.PMax);
        QVERIFY(qFuzzyCompare(k.PMax, g.PMax * 0.09807f));
        QVERIFY(qFuzzyCompare(k.PMoy, g.PMoy * 0.09807f));
        QVERIFY(qFuzzyCompare(kValue, gValue * 0.09807f));
        QCOMPARE(k.Surface, g.Surface);
        PBResultValues back{};
        QCOMPARE(PBResult(current_, 1, 0, &back), 1);
        QCOMPARE(back.PMoy, g.PMoy);
        QCOMPARE(back.PMax, g.PMax);
    }
};

int main(int argc, char** argv) {
    // The engine takes its practice home from PELTA_HOME at its first call.
    qputenv(
        "PELTA_HOME",
        QDir(testsupport::scratchDir(QStringLiteral("engine_isolation_pelta_home"))).absolutePath().toUtf8());
    QGuiApplication app(argc, argv);
    TestEngineIsolation test;
    return testsupport::runOnBackends(test, argc, argv);
}

#include "tst_engine_isolation.moc"
