// The measurement record in memory: its stored stream, image numbering, summary images, trimming, phase
// times, the image utilities and the plate's frame corrections.
#include <messages/user_messages.h>
#include <plate/plate.h>
#include <record/acqui.h>
#include <record/image_stream.h>
#include <record/image_utils.h>
#include <record/real_list.h>

#include <QtTest>
#include <zlib.h>

#include <cmath>
#include <numbers>
#include <random>

using namespace pelta::engine;

namespace {

// A measurement of `kind` with n recorded images on a square plate of `side` sensors; image k holds the
// value k + 1 at sensor k mod (side²), the rest zero.
TAcqui makeAcqui(int kind, int n, int side) {
    TAcqui a;
    a.Kind = static_cast<uint8_t>(kind);
    a.NbImages = static_cast<uint16_t>(n);
    a.Plate.readRecord({7, "VYR4848S", 0, static_cast<uint16_t>(side), static_cast<uint16_t>(side), 8, 8});
    a.DimImage = a.Plate.sensorCount;
    a.Images.assign(a.expectedStreamSize(), 0);
    for (int k = 0; k < n; ++k)
        a.image(k)[k % a.DimImage] = static_cast<uint8_t>(k + 1);
    a.Loaded = true;
    return a;
}

QByteArray inflateAll(const QByteArray& z, size_t expected) {
    QByteArray out(static_cast<qsizetype>(expected), '\0');
    uLongf len = static_cast<uLongf>(expected);
    const int rc = uncompress(reinterpret_cast<Bytef*>(out.data()), &len,
                              reinterpret_cast<const Bytef*>(z.constData()), static_cast<uLong>(z.size()));
    if (rc != Z_OK) return {};
    out.resize(static_cast<qsizetype>(len));
    return out;
}

} // namespace

class TestEngineRecord : public QObject {
    Q_OBJECT

private slots:
    // The stored form is one plain zlib stream of the whole image stream at the default level.
    void storedStreamIsOneZlibStream() {
        TAcqui a = makeAcqui(kDynamic, 100, 48);
        a.calcMaxImages();
        const QByteArray z = a.zipImages();
        QCOMPARE(uint8_t(z[0]), uint8_t(0x78)); // deflate, 32 KiB window
        QCOMPARE(uint8_t(z[1]), uint8_t(0x9C)); // default level, no preset dictionary
        const QByteArray back = inflateAll(z, a.Images.size());
        QCOMPARE(back.size(), qsizetype(102 * 2304));
        QVERIFY(
            std::equal(a.Images.begin(), a.Images.end(), reinterpret_cast<const uint8_t*>(back.constData())));
        std::vector<uint8_t> out;
        QCOMPARE(unzipImageStream(z, a.Images.size(), out), UnzipStatus::Ok);
        QVERIFY(out == a.Images);
    }

    void unzipRefusesBadStreams_data() {
        QTest::addColumn<QByteArray>("stored");
        QTest::addColumn<int>("expected");
        QTest::addColumn<int>("status");
        const QByteArray data(5000, 'x');
        const QByteArray good = zipImageStream(reinterpret_cast<const uint8_t*>(data.constData()), 5000);
        QByteArray flipped = good;
        flipped[good.size() / 2] = static_cast<char>(flipped[good.size() / 2] ^ 0x55);
        QByteArray badChecksum = good;
        badChecksum[good.size() - 1] = static_cast<char>(badChecksum[good.size() - 1] ^ 1);
        const QByteArray empty = zipImageStream(nullptr, 0);
        QTest::newRow("good") << good << 5000 << int(UnzipStatus::Ok);
        QTest::newRow("empty field") << QByteArray() << 5000 << int(UnzipStatus::Empty);
        QTest::newRow("inflates to nothing") << empty << 5000 << int(UnzipStatus::Empty);
        QTest::newRow("truncated") << good.left(good.size() - 6) << 5000 << int(UnzipStatus::Corrupt);
        QTest::newRow("header only") << good.left(2) << 5000 << int(UnzipStatus::Corrupt);
        QTest::newRow("flipped byte") << flipped << 5000 << int(UnzipStatus::Corrupt);
        QTest::newRow("bad checksum") << badChecksum << 5000 << int(UnzipStatus::Corrupt);
        QTest::newRow("longer than the record") << good << 4000 << int(UnzipStatus::Corrupt);
        QTest::newRow("shorter than the record") << good << 6000 << int(UnzipStatus::Corrupt);
        QTest::newRow("raw bytes") << data << 5000 << int(UnzipStatus::Corrupt);
        // More than one growth step of the output.
        QByteArray big(1536 * 1024, Qt::Uninitialized);
        for (qsizetype i = 0; i < big.size(); ++i)
            big[i] = static_cast<char>((i * 7919) >> 5);
        const QByteArray bigZipped = zipImageStream(reinterpret_cast<const uint8_t*>(big.constData()),
                                                    static_cast<size_t>(big.size()));
        QTest::newRow("1.5 MB") << bigZipped << int(big.size()) << int(UnzipStatus::Ok);
        QTest::newRow("1.5 MB, truncated")
            << bigZipped.left(bigZipped.size() / 2) << int(big.size()) << int(UnzipStatus::Corrupt);
        QTest::newRow("1.5 MB, longer than the record")
            << bigZipped << int(big.size() - 1) << int(UnzipStatus::Corrupt);
    }
    // Whatever the output vector held before (nothing, fewer or more bytes than the record: a reload writes
    // over the previous record's images), it ends holding exactly the stream's bytes, or nothing.
    void unzipRefusesBadStreams() {
        QFETCH(QByteArray, stored);
        QFETCH(int, expected);
        QFETCH(int, status);
        QByteArray plain;
        if (status == int(UnzipStatus::Ok)) {
            plain = inflateAll(stored, expected);
            QCOMPARE(plain.size(), qsizetype(expected));
        }
        for (const size_t before : {size_t{0}, size_t(expected / 3), size_t(expected) + 777}) {
            std::vector<uint8_t> out(before, 0xAB);
            const UnzipStatus st = unzipImageStream(stored, static_cast<size_t>(expected), out);
            QCOMPARE(int(st), status);
            if (st == UnzipStatus::Ok) {
                QCOMPARE(out.size(), size_t(expected));
                QVERIFY(
                    std::equal(out.begin(), out.end(), reinterpret_cast<const uint8_t*>(plain.constData())));
            } else {
                QVERIFY(out.empty());
            }
        }
    }

    // A seeded random loop over damaged streams: a stream is accepted only when it yields exactly the
    // record's bytes, and never more than that is written.
    void unzipFuzz() {
        std::mt19937 rng(20241212);
        std::vector<uint8_t> images(64 * 64 * 12);
        for (auto& v : images)
            v = static_cast<uint8_t>(rng() % 7 == 0 ? rng() % 256 : 0);
        const QByteArray good = zipImageStream(images.data(), images.size());
        int accepted = 0;
        for (int i = 0; i < 2000; ++i) {
            QByteArray z = good;
            switch (rng() % 4) {
            case 0:
                z.truncate(static_cast<qsizetype>(rng() % static_cast<unsigned>(z.size())));
                break;
            case 1:
                for (int f = 0; f < 1 + static_cast<int>(rng() % 4); ++f)
                    z[static_cast<qsizetype>(rng() % static_cast<unsigned>(z.size()))] =
                        static_cast<char>(rng());
                break;
            case 2:
                z.insert(static_cast<qsizetype>(rng() % static_cast<unsigned>(z.size())), char(rng()));
                break;
            default:
                z.append(QByteArray(static_cast<qsizetype>(rng() % 64), char(rng())));
                break;
            }
            std::vector<uint8_t> out;
            if (unzipImageStream(z, images.size(), out) == UnzipStatus::Ok) {
                QCOMPARE(out.size(), images.size());
                ++accepted;
            } else {
                QVERIFY(out.empty());
            }
        }
        QVERIFY(accepted < 2000); // the damage was noticed at least sometimes
    }

    void summaryImagesPerKind_data() {
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("summaries");
        QTest::addColumn<int>("lastValidNumber");
        QTest::newRow("static") << int(kStatic) << 0 << 1;
        QTest::newRow("dynamic") << int(kDynamic) << 2 << 10 + 2;
        QTest::newRow("posture") << int(kPosture) << 1 << 10 + 1;
        QTest::newRow("coupled") << int(kCoupled) << 1 << 10 + 1;
    }
    void summaryImagesPerKind() {
        QFETCH(int, kind);
        QFETCH(int, lastValidNumber);
        const int n = kind == kStatic ? 1 : 10;
        TAcqui a = makeAcqui(kind, n, 8);
        QTEST(summaryImageCount(kind), "summaries");
        a.calcMaxImages();
        if (kind == kDynamic) {
            // Image N is the maximum of the left half (images 0 … 4), N + 1 of the right half (5 … 9).
            for (int k = 0; k < 5; ++k)
                QCOMPARE(int(a.image(10)[k]), k + 1);
            for (int k = 5; k < 10; ++k)
                QCOMPARE(int(a.image(11)[k]), k + 1);
            QCOMPARE(int(a.image(10)[7]), 0);
        } else if (kind != kStatic) {
            for (int k = 0; k < 10; ++k)
                QCOMPARE(int(a.image(10)[k]), k + 1);
        }
        int number = lastValidNumber;
        QVERIFY(a.checkImageNumber(number, "test"));
        number = lastValidNumber + 1;
        QVERIFY(!a.checkImageNumber(number, "test"));
        QCOMPARE(number, 1);
        number = 0;
        QVERIFY(!a.checkImageNumber(number, "test"));
        QCOMPARE(number, 1);
        a.Loaded = false;
        number = 1;
        QVERIFY(!a.checkImageNumber(number, "test"));
    }

    // The message names the number, the function and the measurement, one item a line.
    void invalidImageNumberMessage() {
        QStringList shown;
        UserMessages::setHandler([&](const QString&, const QString& text, bool) {
            shown << text;
            return UserMessages::Ok;
        });
        TAcqui a = makeAcqui(kDynamic, 10, 4);
        a.Id = 17;
        int number = 0;
        QVERIFY(!a.checkImageNumber(number, QStringLiteral("PBDraw")));
        UserMessages::setHandler({});
        QCOMPARE(shown.size(), 1);
        QCOMPARE(shown[0],
                 QStringLiteral("Invalid img nr : 0\n\rFunction       :PBDraw\n\rAcqui ID       :17\n\r"
                                "Acqui type     :1\n\rAcqui NbImg    :10"));
    }

    void trimDynamic_data() {
        QTest::addColumn<int>("n");
        QTest::addColumn<int>("leftActive");  // images 0 … leftActive − 1 of the left half carry load
        QTest::addColumn<int>("rightActive"); // likewise for the right half
        QTest::addColumn<int>("kept");
        QTest::newRow("right longer") << 40 << 11 << 15 << 15;
        QTest::newRow("left longer") << 40 << 18 << 3 << 18;
        QTest::newRow("empty right") << 40 << 6 << 0 << 6;
        QTest::newRow("all active") << 40 << 20 << 20 << 20;
        // An odd stored N never grows: each half keeps at most N div 2 images.
        QTest::newRow("odd N all active") << 41 << 20 << 21 << 20;
    }
    void trimDynamic() {
        QFETCH(int, n);
        QFETCH(int, leftActive);
        QFETCH(int, rightActive);
        QFETCH(int, kept);
        TAcqui a;
        a.Kind = kDynamic;
        a.NbImages = static_cast<uint16_t>(n);
        a.Plate.readRecord({7, "VYR4848S", 0, 4, 4, 8, 8});
        a.DimImage = 16;
        a.Images.assign(a.expectedStreamSize(), 0);
        const int h = n / 2;
        for (int k = 0; k < leftActive; ++k)
            a.image(k)[5] = 200;
        for (int k = 0; k < rightActive; ++k)
            a.image(h + k)[9] = static_cast<uint8_t>(100 + k);
        a.trimDynamic();
        QCOMPARE(int(a.NbImages), 2 * kept);
        QCOMPARE(a.Images.size(), size_t(2 * kept + 2) * 16);
        // The right half now starts at image `kept`, in its order.
        for (int k = 0; k < std::min(rightActive, kept); ++k)
            QCOMPARE(int(a.image(kept + k)[9]), 100 + k);
    }

    void lastActiveImage() {
        TAcqui a = makeAcqui(kDynamic, 20, 4);
        std::fill(a.Images.begin(), a.Images.end(), 0);
        a.image(6)[3] = 31;  // above the threshold 30
        a.image(7)[0] = 255; // index 0 of an image is never examined
        a.image(13)[2] = 30; // at the threshold: no load
        a.image(12)[2] = 31;
        QCOMPARE(a.lastActiveImage(1), 7);
        QCOMPARE(a.lastActiveImage(2), 3);
        QCOMPARE(a.lastActiveImage(3), -1);
        a.Kind = kPosture;
        QCOMPARE(a.lastActiveImage(1), -1);
    }

    void phaseTimeCounts() {
        TAcqui a;
        a.Times = {12, 0, 30, 4, 5, 6, 7, -1};
        a.updateTimeCounts();
        QCOMPARE(int(a.LeftTimes), 1);
        QCOMPARE(int(a.RightTimes), 3);
    }

    void rowAndColumnActivity() {
        TAcqui a = makeAcqui(kStatic, 1, 4);
        std::fill(a.Images.begin(), a.Images.end(), 0);
        a.image(0)[1 * 4 + 3] = 100; // row 1, column 3 (right half)
        a.image(0)[1 * 4 + 0] = 20;  // below the threshold
        QVERIFY(a.rowActive(0, 0, 1));
        QVERIFY(!a.rowActive(0, 1, 1));
        QVERIFY(a.rowActive(0, 2, 1));
        QVERIFY(a.columnActive(0, 3));
        QVERIFY(!a.columnActive(0, 0));
        QCOMPARE(a.rowMean(0, 2, 1), 50.0f); // 100 over the two columns of the half
        QCOMPARE(a.columnMean(0, 3), 25.0f);
        QVERIFY(!a.rowActive(0, 0, 4)); // past the plate
        QVERIFY(!a.rowActive(3, 0, 0)); // no such image
    }

    void imageUtilities() {
        const uint8_t src[6] = {1, 9, 3, 4, 2, 8}; // two images of three bytes
        uint8_t out[3];
        maxImage(src, out, 3, 2);
        QCOMPARE(QByteArray(reinterpret_cast<char*>(out), 3), QByteArray("\x04\x09\x08", 3));
        meanImage(src, out, 3, 2);
        QCOMPARE(QByteArray(reinterpret_cast<char*>(out), 3), QByteArray("\x02\x05\x05", 3));
        const uint8_t buf[5] = {200, 0, 7, 7, 1};
        QCOMPARE(int(maxValue(buf, 5).value), 200);
        QCOMPARE(int(maxValue(buf + 1, 4).index), 1); // the first of equal maxima
        QVERIFY(!countAbove(buf, 5, 100, 1));         // index 0 is not examined
        QVERIFY(countAbove(buf, 5, 5, 2));
        QVERIFY(!countAbove(buf, 5, 5, 3));
        uint8_t c[3] = {3, 4, 5};
        clearBelow(c, 3, 4);
        QCOMPARE(QByteArray(reinterpret_cast<char*>(c), 3), QByteArray("\x00\x04\x05", 3));
    }

    void quarterTurnsOfASquareImage() {
        uint8_t src[9], left[9], right[9];
        for (int i = 0; i < 9; ++i)
            src[i] = static_cast<uint8_t>(i + 1);
        rotateImageLeft(src, left, 3, 3);
        rotateImageRight(src, right, 3, 3);
        for (int r = 0; r < 3; ++r)
            for (int c = 0; c < 3; ++c) {
                QCOMPARE(left[r * 3 + c], src[c * 3 + (2 - r)]);  // counter-clockwise
                QCOMPARE(right[r * 3 + c], src[(2 - c) * 3 + r]); // clockwise
            }
        uint8_t back[9];
        rotateImageRight(left, back, 3, 3);
        QCOMPARE(QByteArray(reinterpret_cast<char*>(back), 9), QByteArray(reinterpret_cast<char*>(src), 9));
    }

    void doubleImage() {
        const uint8_t src[4] = {100, 200, 40, 80}; // 2 × 2
        uint8_t t[16];
        pelta::engine::doubleImage(src, t, 2, 2);
        const uint8_t expected[16] = {100, 150, 200, 100, //
                                      70,  105, 140, 70,  // (100+40)/2, (100+200+40+80)/4, …
                                      40,  60,  80,  40,  //
                                      20,  30,  40,  25}; // last row; the last pair uses t(3,0) = 20
        QCOMPARE(QByteArray(reinterpret_cast<char*>(t), 16),
                 QByteArray(reinterpret_cast<const char*>(expected), 16));
    }

    // The farthest point of each 3° sector, joined in order: points on a circle every degree give the
    // regular 120-gon.
    void envelopeAreaOfACircle() {
        std::vector<double> xs, ys;
        for (int d = 0; d < 360; ++d) {
            xs.push_back(std::cos(d * std::numbers::pi / 180 + 0.001));
            ys.push_back(std::sin(d * std::numbers::pi / 180 + 0.001));
        }
        const double polygon = 120 * 0.5 * std::sin(3 * std::numbers::pi / 180);
        QVERIFY(std::abs(envelopeArea(xs, ys) - polygon) < 1e-3);
        QCOMPARE(envelopeArea({}, {}), 0.0);
    }

    void normaliseAmplitude() {
        TAcqui a = makeAcqui(kPosture, 2, 2);
        a.Images = {100, 50, 1, 0, 0, 0, 0, 0, 100, 50, 1, 0};
        a.normaliseAmplitude(255);
        QCOMPARE(int(a.Images[0]), 255);
        QCOMPARE(int(a.Images[1]), 127); // 50 × 2.5499999 (single precision)
        QCOMPARE(int(a.Images[2]), 3);
        std::fill(a.Images.begin(), a.Images.end(), 0);
        a.normaliseAmplitude(255);
        QVERIFY(std::all_of(a.Images.begin(), a.Images.end(), [](uint8_t v) { return v == 0; }));
    }

    void columnFilterWrapsAt255() {
        uint8_t f[9] = {255, 10, 5, //
                        0,   12, 6, //
                        7,   11, 9};
        columnFilter(f, 3, 3);
        // Column 0: top 255 gives t = 0, so only zeros are "cleared"; column 1: t = 11; column 2: t = 6.
        const uint8_t expected[9] = {255, 0, 0, 0, 12, 0, 7, 0, 9};
        QCOMPARE(QByteArray(reinterpret_cast<char*>(f), 9),
                 QByteArray(reinterpret_cast<const char*>(expected), 9));
    }

    void diagonalFilterEnds() {
        std::vector<uint8_t> f(48 * 48, 0);
        const int p47 = 48 + 47 * 47;
        f[p47 - 48] = 100; // above
        f[p47 + 1] = 50;   // right
        f[p47 - 1] = 200;  // left: not a neighbour for k = 47
        diagonalFilter(f.data());
        QCOMPARE(int(f[p47]), 75);
    }

    void positionerMasks() {
        int mode1 = 0;
        for (int i = 0; i < 48 * 48; ++i)
            mode1 += pelta::engine::positionerMasks(1, i) ? 1 : 0;
        QCOMPARE(mode1, 18);
        QVERIFY(pelta::engine::positionerMasks(1, 10));
        QVERIFY(pelta::engine::positionerMasks(1, 2 * 48 + 36));
        QVERIFY(!pelta::engine::positionerMasks(1, 3 * 48 + 10));
        for (int i : {591, 592, 607, 608, 639, 640, 655, 656})
            QVERIFY(pelta::engine::positionerMasks(2, i));
        QVERIFY(!pelta::engine::positionerMasks(2, 593));
        QVERIFY(!pelta::engine::positionerMasks(0, 10));
    }

    // Centimetres from the plate centre; the sensor mat keeps its own formula.
    void centimetresFromThePlateCentre() {
        TPlate p;
        p.readRecord({9, "WIN_SL", 0, 64, 64, 6, 6});
        QCOMPARE(p.xToCm(31.5), 0.0);
        QCOMPARE(p.yToCm(31.5), 0.0);
        QCOMPARE(p.xToCm(41.5), 6.0);
        QCOMPARE(p.yToCm(41.5), -6.0); // rows grow downwards, y upwards
        p.readRecord({7, "VYR4848S", 0, 48, 48, 8, 10});
        QCOMPARE(p.xToCm(34), 10.0); // (34 − 24) × pitchY × 0.1
        QCOMPARE(p.yToCm(14), 10.0);
    }

    void realListBounds() {
        TRealList l;
        l.add(1.5);
        QCOMPARE(l.get(0), 1.5);
        try {
            l.get(1);
            QFAIL("no range error");
        } catch (const std::out_of_range& e) {
            QCOMPARE(QString::fromLatin1(e.what()), QStringLiteral("RealList : Index out of bounds"));
        }
    }

    // NaN and out-of-range force coordinates of coupled samples become 0; the others stay.
    void posturoDataIsCleaned() {
        TAcqui a;
        a.NbImages = 2;
        a.CoupledData.assign(3, ForceSample{});
        a.CoupledData[0].forceX = std::nanf("");
        a.CoupledData[0].forceY = 150.f;
        a.CoupledData[1].forceX = -250.f;
        a.CoupledData[1].cgX = 999.f;    // not a force coordinate
        a.CoupledData[2].forceX = 900.f; // past the first N records: examined too (one per recorded frame)
        a.CoupledData[2].forceY = -199.f;
        a.checkPosturoData();
        QCOMPARE(a.CoupledData[0].forceX, 0.f);
        QCOMPARE(a.CoupledData[0].forceY, 150.f);
        QCOMPARE(a.CoupledData[1].forceX, 0.f);
        QCOMPARE(a.CoupledData[1].cgX, 999.f);
        QCOMPARE(a.CoupledData[2].forceX, 0.f);
        QCOMPARE(a.CoupledData[2].forceY, -199.f);
    }
};

QTEST_GUILESS_MAIN(TestEngineRecord)
#include "tst_engine_record.moc"
