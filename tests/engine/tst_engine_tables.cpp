// The engine session on a practice database: start and end, the database check, measurement records
// written and read back (stored form, rewrites, damaged fields), and the record queries.
#include <plate/plate_table.h>
#include <record/image_stream.h>
#include <record/image_utils.h>
#include <results/results.h>
#include <session/engine_session.h>
#include <session/record_queries.h>

#include <schema/fresh_database.h>
#include <store/aliases.h>
#include <store/database.h>
#include <store/table.h>

#include <QDir>
#include <QFile>
#include <QUuid>
#include <QtTest>
#include <zlib.h>

#include <cmath>
#include <limits>
#include <random>

using namespace pelta::engine;

namespace {

QString scratchRoot() {
    const QString base = qEnvironmentVariable("PELTA_TEST_TMP", QDir::tempPath());
    return QDir(base).filePath(QStringLiteral("engine-tables"));
}

// A practice home with a fresh database in DATA/, reached through its own alias.
struct Home {
    QString dir;
    QString alias;
};

Home makeHome() {
    Home h;
    h.dir = QDir(scratchRoot()).filePath(QUuid::createUuid().toString(QUuid::Id128));
    QDir().mkpath(h.dir + QStringLiteral("/DATA"));
    h.alias = QStringLiteral("PBT_") + QUuid::createUuid().toString(QUuid::Id128).left(8);
    store::aliases::add(h.alias, h.dir + QStringLiteral("/DATA"));
    store::Database db(h.alias, QStringLiteral("maker_") + h.alias);
    db.connect(store::Database::OpenMode::Create);
    schema::createFreshDatabase(db);
    db.disconnect();
    return h;
}

QString readLog(const Home& h) {
    QFile f(h.dir + QStringLiteral("/_peltabox.log"));
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

// A measurement on the 48 × 48 sensor mat, images with a moving loaded patch.
TAcqui makeMeasurement(int kind, int n, uint32_t seed = 1) {
    TAcqui a;
    a.Kind = static_cast<uint8_t>(kind);
    a.NbImages = static_cast<uint16_t>(n);
    a.Rate = 50;
    a.Weight = 72.5;
    loadPlateById(a.Plate, 7, *session().platesTable(), nullptr);
    a.DimImage = a.Plate.sensorCount;
    a.Images.assign(static_cast<size_t>(n) * a.DimImage, 0);
    std::mt19937 rng(seed);
    for (int k = 0; k < n; ++k)
        for (int r = 10; r < 30; ++r)
            for (int c = 5 + k % 10; c < 15 + k % 10; ++c)
                a.image(k)[r * 48 + c] = static_cast<uint8_t>(40 + rng() % 200);
    return a;
}

int32_t append(TAcqui a) {
    return a.appendToTable(*session().dataTable());
}

// Rewrites fields of a stored record through the engine's own cursor.
void rewrite(int32_t id, const QVariantMap& fields) {
    store::Table& t = *session().dataTable();
    QVERIFY(t.locate({QStringLiteral("ID_Acq")}, {id}));
    t.edit();
    for (auto it = fields.begin(); it != fields.end(); ++it)
        t.setValue(it.key(), it.value());
    t.post();
    t.flush();
}

// Sets the geometry of a row of the plates table through the engine's own cursor.
void setPlateRow(int kind, int columns, int rows) {
    store::Table& t = *session().platesTable();
    QVERIFY(t.locate({QStringLiteral("ID_Pla")}, {kind}));
    t.edit();
    t.setInteger(QStringLiteral("NbCol"), columns);
    t.setInteger(QStringLiteral("NbLig"), rows);
    t.post();
    t.flush();
}

QByteArray storedData(int32_t id, int* zipped) {
    store::Table& t = *session().dataTable();
    if (!t.locate({QStringLiteral("ID_Acq")}, {id})) return {};
    *zipped = t.asInteger(QStringLiteral("Zipped"));
    return t.asBlob(QStringLiteral("Data"));
}

QByteArray inflate(const QByteArray& z, size_t size) {
    QByteArray out(static_cast<qsizetype>(size), '\0');
    uLongf len = static_cast<uLongf>(size);
    if (uncompress(reinterpret_cast<Bytef*>(out.data()), &len, reinterpret_cast<const Bytef*>(z.constData()),
                   static_cast<uLong>(z.size())) != Z_OK)
        return {};
    out.resize(static_cast<qsizetype>(len));
    return out;
}

} // namespace

class TestEngineTables : public QObject {
    Q_OBJECT
    Home home_;

private slots:
    void initTestCase() {
        home_ = makeHome();
        session().load(home_.dir);
        QCOMPARE(session().checkDbVersion(home_.alias, false), 1);
        QCOMPARE(session().init(nullptr, home_.alias, 0), -5);
    }
    void cleanupTestCase() { session().exit(); }
    // The plates row that tests change is put back, whatever their outcome.
    void cleanup() {
        if (session().platesTable() && session().platesTable()->isOpen()) setPlateRow(2, 32, 32);
    }

    // Without a plate driver the scan finds no frame: the session starts with -5 and every table open.
    // A missing settings file is logged (no display) and the defaults apply.
    void sessionStartAndEnd() {
        QVERIFY(session().initialised());
        QVERIFY(session().dataTable()->isOpen());
        QVERIFY(session().platesTable()->isOpen());
        QVERIFY(session().refTable()->isOpen());
        QVERIFY(session().tmpStepTable()->isOpen());
        QVERIFY(!session().posturoTable());
        QCOMPARE(session().settings.plateName, QStringLiteral("QOR38"));
        QCOMPARE(session().units.pressureFormat, QStringLiteral("%5.0f"));
        const QString log = readLog(home_);
        QVERIFY(log.startsWith(QStringLiteral("Peltabox V2.27\n")));
        for (const char* line : {"Open the engine tables", "Read ini file", "PELTABOX.INI",
                                 "init unit labels", "plate speed : 0", "PBInit --- end"})
            QVERIFY2(log.contains(QLatin1String(line)), line);
        // Nothing is logged for windows that this build never creates.
        QVERIFY(!log.contains(QLatin1String("create form")));

        QCOMPARE(session().init(nullptr, home_.alias, 0), -2);
        session().setIdle(false);
        QCOMPARE(session().exit(), -1); // refused while acquiring: the tables stay open
        QVERIFY(session().dataTable()->isOpen());
        session().setIdle(true);
        QCOMPARE(session().exit(), 1);
        QVERIFY(!session().dataTable());
        QCOMPARE(session().init(nullptr, home_.alias, 0), -5);
        QVERIFY(session().dataTable()->isOpen());
    }

    void startFailsOnAMissingDatabase() {
        const QString alias = QStringLiteral("PBT_NOWHERE");
        store::aliases::add(alias, scratchRoot() + QStringLiteral("/does-not-exist"));
        QCOMPARE(session().exit(), 1);
        QCOMPARE(session().init(nullptr, alias, 0), -3);
        QVERIFY(!session().initialised());
        QVERIFY(readLog(home_).contains(QStringLiteral("Error code -3")));
        QCOMPARE(session().init(nullptr, home_.alias, 0), -5);
    }

    void databaseCheck_data() {
        QTest::addColumn<int>("change");
        QTest::addColumn<int>("result");
        QTest::newRow("2.34 rounds to 23") << 0 << 1;
        QTest::newRow("2.36") << 1 << -4;
        QTest::newRow("no Data row") << 2 << -3;
        QTest::newRow("two tables missing") << 3 << -5;
    }
    void databaseCheck() {
        QFETCH(int, change);
        const Home h = makeHome();
        {
            store::Database db(h.alias, QStringLiteral("edit_") + h.alias);
            db.connect();
            if (change == 0)
                db.execute(QStringLiteral("UPDATE Version SET Version = 2.34 WHERE NomTable = 'Data'"));
            if (change == 1)
                db.execute(QStringLiteral("UPDATE Version SET Version = 2.36 WHERE NomTable = 'Data'"));
            if (change == 2) db.execute(QStringLiteral("DELETE FROM Version WHERE NomTable = 'Data'"));
            if (change == 3) {
                db.dropTable(QStringLiteral("Ville"));
                db.dropTable(QStringLiteral("Jeu"));
            }
        }
        QTEST(session().checkDbVersion(h.alias, false), "result");
        if (change == 3) QCOMPARE(readLog(home_).count(QStringLiteral("Table not found: ")), 2);
    }

    void databaseCheckAlias() {
        QCOMPARE(session().checkDbVersion(QStringLiteral("PBT_UNKNOWN_ALIAS"), false), -1);
        // Redefining points the alias at DATA in the practice home.
        QCOMPARE(session().checkDbVersion(QStringLiteral("PBT_REDEFINED"), true), 1);
        QCOMPARE(QDir(store::aliases::path(QStringLiteral("PBT_REDEFINED"))).canonicalPath(),
                 QDir(home_.dir + QStringLiteral("/DATA")).canonicalPath());
    }

    // Recorded images up to 200 000 bytes are stored raw, longer recordings as one zlib stream; summary
    // images are part of the stream either way.
    void storedForm_data() {
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("n");
        QTest::addColumn<int>("zipped");
        QTest::newRow("static 48x48") << int(kStatic) << 1 << 0;
        QTest::newRow("dynamic 80 (184 320 bytes)") << int(kDynamic) << 80 << 0;
        QTest::newRow("dynamic 86 (198 144 bytes)") << int(kDynamic) << 86 << 0;
        QTest::newRow("dynamic 88 (202 752 bytes)") << int(kDynamic) << 88 << 1;
        QTest::newRow("dynamic 100 (230 400 bytes)") << int(kDynamic) << 100 << 1;
        QTest::newRow("posture 512") << int(kPosture) << 512 << 1;
    }
    void storedForm() {
        QFETCH(int, kind);
        QFETCH(int, n);
        const TAcqui a = makeMeasurement(kind, n);
        const int32_t id = append(a);
        QVERIFY(id > 0);
        int zipped = -1;
        const QByteArray stored = storedData(id, &zipped);
        QTEST(zipped, "zipped");
        const size_t size = static_cast<size_t>(n + summaryImageCount(kind)) * 2304;
        const QByteArray stream = zipped ? inflate(stored, size) : stored;
        QCOMPARE(size_t(stream.size()), size);
        QVERIFY(std::equal(a.Images.begin(), a.Images.end(),
                           reinterpret_cast<const uint8_t*>(stream.constData())));
        if (kind == kDynamic) { // the left maximum, then the right maximum
            std::vector<uint8_t> left(2304), right(2304);
            maxImage(a.Images.data(), left.data(), 2304, static_cast<size_t>(n / 2));
            maxImage(a.Images.data() + static_cast<size_t>(n / 2) * 2304, right.data(), 2304,
                     static_cast<size_t>(n / 2));
            QVERIFY(std::equal(left.begin(), left.end(),
                               reinterpret_cast<const uint8_t*>(stream.constData()) + size_t(n) * 2304));
            QVERIFY(std::equal(right.begin(), right.end(),
                               reinterpret_cast<const uint8_t*>(stream.constData()) + size_t(n + 1) * 2304));
        }
        QCOMPARE(session().ensureLoaded(id, true), n);
        QVERIFY(session().current.Images == std::vector<uint8_t>(stream.begin(), stream.end()));
        QCOMPARE(session().current.Id, id);
    }

    // A record keeps its form: a compressed record shortened below the limit is rewritten compressed, a raw
    // one stays raw.
    void rewriteKeepsTheForm() {
        const int32_t zippedId = append(makeMeasurement(kDynamic, 100));
        QCOMPARE(session().ensureLoaded(zippedId), 100);
        TAcqui& m = session().current;
        for (int k = 10; k < 50; ++k)
            std::fill_n(m.image(k), 2304, 0); // left half active for 10 images
        for (int k = 60; k < 100; ++k)
            std::fill_n(m.image(k), 2304, 0);
        m.trimDynamic();
        m.calcMaxImages();
        QCOMPARE(int(m.NbImages), 20);
        QCOMPARE(m.updateInTable(*session().dataTable()), 1);
        int zipped = -1;
        QByteArray stored = storedData(zippedId, &zipped);
        QCOMPARE(zipped, 1);
        QCOMPARE(inflate(stored, 22 * 2304).size(), qsizetype(22 * 2304));
        QCOMPARE(session().ensureLoaded(zippedId, true), 20);

        const int32_t rawId = append(makeMeasurement(kStatic, 1));
        QCOMPARE(session().ensureLoaded(rawId), 1);
        session().current.image(0)[100] = 222;
        QCOMPARE(session().current.updateInTable(*session().dataTable()), 1);
        stored = storedData(rawId, &zipped);
        QCOMPARE(zipped, 0);
        QCOMPARE(stored.size(), qsizetype(2304));
        QCOMPARE(uint8_t(stored[100]), uint8_t(222));
        session().current.Id = 999999;
        QCOMPARE(session().current.updateInTable(*session().dataTable()), -1);
        session().current.forget();
    }

    // Damaged records give the loader's negative code, a log line, and leave the current measurement without
    // identifier, so that the next call for the same id reads the table again.
    void damagedRecords_data() {
        QTest::addColumn<int>("damage");
        QTest::addColumn<int>("result");
        QTest::newRow("corrupt compressed Data") << 0 << -3;
        QTest::newRow("truncated compressed Data") << 1 << -3;
        QTest::newRow("empty Data") << 2 << -4;
        QTest::newRow("unknown plate kind") << 3 << -2;
        QTest::newRow("raw Data of the wrong size") << 4 << -3;
        QTest::newRow("compressed stream of nothing") << 5 << -4;
        QTest::newRow("unknown measurement kind") << 6 << -3;
        QTest::newRow("image size other than the plate's") << 7 << -3;
        QTest::newRow("absent record") << 8 << -1;
    }
    void damagedRecords() {
        QFETCH(int, damage);
        const int32_t good = append(makeMeasurement(kStatic, 1, 5));
        const int32_t id = append(makeMeasurement(kDynamic, 100, 9));
        int zipped = 0;
        QByteArray z = storedData(id, &zipped);
        QCOMPARE(zipped, 1);
        switch (damage) {
        case 0:
            z[z.size() / 2] = static_cast<char>(z[z.size() / 2] ^ 0x3C);
            rewrite(id, {{"Data", z}});
            break;
        case 1:
            rewrite(id, {{"Data", z.left(z.size() / 3)}});
            break;
        case 2:
            rewrite(id, {{"Data", QByteArray()}});
            break;
        case 3:
            rewrite(id, {{"ID_Pla", 12}});
            break;
        case 4:
            rewrite(id, {{"Data", QByteArray(5000, '\x40')}, {"Zipped", 0}});
            break;
        case 5:
            rewrite(id, {{"Data", zipImageStream(nullptr, 0)}});
            break;
        case 6:
            rewrite(id, {{"TypeAcq", 3}});
            break;
        case 7:
            rewrite(id, {{"DimImage", 1024}});
            break;
        default:
            break;
        }
        const int32_t target = damage == 8 ? 987654 : id;
        QCOMPARE(session().ensureLoaded(good), 1);
        QTEST(session().ensureLoaded(target), "result");
        QCOMPARE(session().current.Id, -1);
        QVERIFY(!session().current.Loaded);
        QVERIFY(session().current.Results.empty());
        QVERIFY(readLog(home_).contains(QStringLiteral("LoadFromTable : record %1").arg(target)));
        QTEST(session().ensureLoaded(target), "result"); // retried, not taken as loaded
        QCOMPARE(session().ensureLoaded(good), 1);
    }

    // A seeded random loop over damaged compressed fields: every load ends in N, −3 or −4, never reads past
    // the stream, and a successful one has the record's exact stream.
    void loaderFuzz() {
        const TAcqui a = makeMeasurement(kDynamic, 100, 3);
        const int32_t id = append(a);
        int zipped = 0;
        const QByteArray good = storedData(id, &zipped);
        std::mt19937 rng(424242);
        int ok = 0;
        for (int i = 0; i < 120; ++i) {
            QByteArray z = good;
            const int flips = 1 + static_cast<int>(rng() % 3);
            if (rng() % 3 == 0)
                z.truncate(static_cast<qsizetype>(rng() % static_cast<unsigned>(z.size())));
            else
                for (int f = 0; f < flips; ++f)
                    z[static_cast<qsizetype>(rng() % static_cast<unsigned>(z.size()))] =
                        static_cast<char>(rng());
            rewrite(id, {{"Data", z}});
            const int r = session().ensureLoaded(id, true);
            QVERIFY2(r == 100 || r == -3 || r == -4, qPrintable(QString::number(r)));
            if (r == 100) {
                ++ok;
                QCOMPARE(session().current.Images.size(), size_t(102) * 2304);
            } else {
                QCOMPARE(session().current.Id, -1);
            }
        }
        QVERIFY(ok < 120);
    }

    void recordQueries() {
        TAcqui odd = makeMeasurement(kDynamic, 41);
        const int32_t oddId = append(odd);
        EngineSession& s = session();
        QCOMPARE(records::nbImg(s, oddId), 20);
        QCOMPARE(records::type(s, oddId), 1);
        QCOMPARE(records::size(s, oddId), 2304);
        QCOMPARE(int(records::freq(s, oddId)), 50);
        QCOMPARE(records::duration(s, oddId), 41.0 / 50);
        QCOMPARE(records::nbImg(s, 999999), -1);
        QCOMPARE(records::type(s, 999999), -1);
        QCOMPARE(int(records::freq(s, 999999)), 0);
        QCOMPARE(records::duration(s, 999999), -1.0);
        const int32_t staticId = append(makeMeasurement(kStatic, 1));
        QCOMPARE(records::duration(s, staticId), 0.0);

        // PBLoadData: N when it had to load, then 0 for the loaded one, and the buffer filled both times.
        std::vector<uint8_t> buffer(41 * 2304, 0xEE);
        QCOMPARE(records::loadData(s, oddId, buffer.data()), 41);
        QVERIFY(std::equal(buffer.begin(), buffer.end(), odd.Images.begin()));
        std::fill(buffer.begin(), buffer.end(), 0xEE);
        QCOMPARE(records::loadData(s, oddId, buffer.data()), 0);
        QVERIFY(std::equal(buffer.begin(), buffer.end(), odd.Images.begin()));
    }

    // Times of images: 1000 / rate × image, the number limited to the foot's length, halves to even.
    void imageTimes_data() {
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("n");
        QTest::addColumn<int>("rate");
        QTest::addColumn<int>("image");
        QTest::addColumn<int>("ms");
        QTest::newRow("dynamic limited to N/2") << int(kDynamic) << 100 << 50 << 500 << 1000;
        QTest::newRow("12.5 to even") << int(kPosture) << 10 << 80 << 1 << 12;
        QTest::newRow("37.5 to even") << int(kPosture) << 10 << 80 << 3 << 38;
        QTest::newRow("posture limited to N") << int(kPosture) << 10 << 80 << 50 << 125;
        QTest::newRow("static") << int(kStatic) << 1 << 0 << 1 << 0;
    }
    void imageTimes() {
        QFETCH(int, kind);
        QFETCH(int, n);
        QFETCH(int, rate);
        TAcqui a = makeMeasurement(kind, n);
        a.Rate = static_cast<float>(rate);
        const int32_t id = append(a);
        QFETCH(int, image);
        QTEST(records::imageTime(session(), id, image), "ms");
        QCOMPARE(records::imageTime(session(), 999999, 1), -1);
    }

    void phaseTimesAreStored() {
        const int32_t id = append(makeMeasurement(kDynamic, 20));
        EngineSession& s = session();
        QVERIFY(records::setTimeDyn(s, id, 1, 1, 12));
        QVERIFY(records::setTimeDyn(s, id, 1, 3, 30));
        QVERIFY(records::setTimeDyn(s, id, 2, 2, 44)); // right foot: I6
        QVERIFY(!records::setTimeDyn(s, id, 1, 5, 1)); // there is no I5 of the left foot
        QCOMPARE(s.ensureLoaded(id, true), 20);
        QCOMPARE(int(s.current.LeftTimes), 1); // I2 is still 0
        int32_t t[4];
        QVERIFY(records::getTimeDyn(s, id, 2, t));
        QCOMPARE(t[1], 44);
        QVERIFY(records::getTimeDyn(s, id, 1, t));
        QCOMPARE(t[0], 12);
        QCOMPARE(t[2], 30);
    }

    // A plates row whose sensor count does not fit a record's frame size (a SMALLINT), or that has no sensor,
    // describes no plate: it loads nothing, stores nothing, and its records do not load (an unknown plate),
    // where a wrapped 16-bit count would size frames smaller than the pictures read.
    void platesRowsThatDescribeNoFrame_data() {
        QTest::addColumn<int>("columns");
        QTest::addColumn<int>("rows");
        QTest::addColumn<bool>("usable");
        QTest::newRow("300 x 300: wraps 16 bits") << 300 << 300 << false;
        QTest::newRow("200 x 200: past the frame size column") << 200 << 200 << false;
        QTest::newRow("negative columns") << -1 << 32 << false;
        QTest::newRow("no rows") << 32 << 0 << false;
        QTest::newRow("181 x 181 fits") << 181 << 181 << true;
    }
    void platesRowsThatDescribeNoFrame() {
        QFETCH(int, columns);
        QFETCH(int, rows);
        QFETCH(bool, usable);
        EngineSession& s = session();
        // A record stored on the row as a fresh database has it (kind 2, 32 x 32).
        std::vector<uint8_t> image(32 * 32, 80);
        const int32_t before = records::appendRecord(s, kStatic, 1, 0, 2, 70.0, image.data(), 32 * 32);
        QVERIFY(before > 0);
        setPlateRow(2, columns, rows);
        TPlate plate;
        QCOMPARE(loadPlateById(plate, 2, *s.platesTable(), nullptr), usable);
        const auto wrapped = static_cast<uint16_t>(columns * rows); // the count a 16-bit product gives
        image.assign(std::max<size_t>(wrapped, 1), 80);
        const int32_t stored = records::appendRecord(s, kStatic, 1, 0, 2, 70.0, image.data(),
                                                     static_cast<int64_t>(image.size()));
        if (usable) {
            QCOMPARE(int(plate.sensorCount), columns * rows);
            QVERIFY(stored > 0);
            QCOMPARE(s.ensureLoaded(stored), 1);
            QCOMPARE(s.ensureLoaded(before), int(kLoadCorrupt)); // its frames are of the old size
        } else {
            QCOMPARE(stored, -2);
            QCOMPARE(s.ensureLoaded(before), int(kLoadBadPlate));
            QVERIFY2(
                readLog(home_).contains(QStringLiteral("décrit %1 x %2 capteurs").arg(columns).arg(rows)),
                qPrintable(readLog(home_)));
        }
        setPlateRow(2, 32, 32);
        QCOMPARE(s.ensureLoaded(before), 1);
    }

    // The start says what in the settings and the plates table it could not take as written: an image
    // limit past what a record holds (the limit is used) and a configured plate whose row describes no frame
    // (no plate is taken).
    void startSaysWhatItLimited() {
        EngineSession& s = session();
        QFile ini(home_.dir + QStringLiteral("/PELTABOX.INI"));
        QVERIFY(ini.open(QIODevice::WriteOnly));
        ini.write("[PLATE]\nNAME=QOR19\n[DYNAMIC]\nNBImgMax=100000\n[POSTURO]\nNBImgMax=70000\n");
        ini.close();
        setPlateRow(2, 300, 300);
        QCOMPARE(s.exit(), 1);
        QCOMPARE(s.init(nullptr, home_.alias, 0), -5);
        const QString log = readLog(home_);
        QVERIFY2(log.contains(QStringLiteral("Message : PELTABOX.INI : [DYNAMIC] NBImgMax = 100000")),
                 qPrintable(log));
        QVERIFY2(log.contains(QStringLiteral("[POSTURO] NBImgMax = 70000")), qPrintable(log));
        QVERIFY2(
            log.contains(QStringLiteral("Message : La plate-forme 2 (QOR19) de la table Plates décrit 300 x "
                                        "300 capteurs")),
            qPrintable(log));
        QCOMPARE(s.settings.dynNbImgMax, 16383);
        QCOMPARE(s.settings.posNbImgMax, 32767);
        QCOMPARE(s.currentPlate.kind, 0);
        QCOMPARE(int(s.currentPlate.sensorCount), 0);

        setPlateRow(2, 32, 32);
        QVERIFY(QFile::remove(home_.dir + QStringLiteral("/PELTABOX.INI")));
        QCOMPARE(s.exit(), 1);
        QCOMPARE(s.init(nullptr, home_.alias, 0), -5);
    }

    // A coupled record holds one force sample per recorded frame, more than its images: the range check of
    // a load covers every sample, not only the first N.
    void everyForceSampleIsChecked() {
        EngineSession& s = session();
        QCOMPARE(s.exit(), 1);
        QCOMPARE(s.init(nullptr, home_.alias, kFlagCoupling), -6);
        std::vector<ForceSample> samples(20); // 10 images recorded at 10 Hz, kept at 5 per second
        for (size_t k = 0; k < samples.size(); ++k)
            samples[k].forceX = samples[k].forceY = float(k);
        samples[3].forceX = 5000.0f;
        samples[15].forceX = -250.0f;
        samples[17].forceY = std::nanf("");
        samples[19].forceY = std::numeric_limits<float>::infinity();
        samples[12].forceX = 199.5f; // in range
        store::Table& p = *s.posturoTable();
        p.append();
        p.setInteger("TypeAcq", 4);
        p.setString("Situation", "0");
        p.setInteger("Frequence", 10);
        p.setInteger("Duree", 2000);
        p.setBlob("Data", QByteArray(reinterpret_cast<const char*>(samples.data()),
                                     qsizetype(samples.size() * sizeof(ForceSample))));
        p.post();
        p.flush();
        TAcqui a = makeMeasurement(kCoupled, 10);
        a.VP = p.asInteger("ID_Acq");
        const int32_t id = append(a);
        QCOMPARE(s.ensureLoaded(id), 10);
        const std::vector<ForceSample>& loaded = s.current.CoupledData;
        QCOMPARE(loaded.size(), size_t(20));
        for (size_t k = 0; k < loaded.size(); ++k) {
            const bool cleared = k == 3 || k == 15 || k == 17 || k == 19;
            const float x = k == 3 || k == 15 ? 0.0f : (k == 12 ? 199.5f : float(k));
            const float y = cleared && (k == 17 || k == 19) ? 0.0f : float(k);
            QCOMPARE(loaded[k].forceX, x);
            QCOMPARE(loaded[k].forceY, y);
        }
        QCOMPARE(s.exit(), 1);
        QCOMPARE(s.init(nullptr, home_.alias, 0), -5);
    }

    // A coupled measurement loads its force record; damaged force coordinates are cleared, a missing force
    // record fails the load.  Every situation text loads: its digit comes first, or second after a letter
    // ("S1", as typed at an acquisition), or is 0 when it has none.
    void coupledRecords_data() {
        QTest::addColumn<QString>("situation");
        QTest::addColumn<bool>("forceRecord");
        QTest::addColumn<int>("result");
        QTest::addColumn<int>("digit");
        QTest::newRow("sound") << "1 pieds" << true << 10 << 1;
        QTest::newRow("letter then digit") << "S1" << true << 10 << 1;
        QTest::newRow("situation without digit") << "X" << true << 10 << 0;
        QTest::newRow("no force record") << "1" << false << -5 << 1;
    }
    void coupledRecords() {
        QFETCH(QString, situation);
        QFETCH(bool, forceRecord);
        EngineSession& s = session();
        QCOMPARE(s.exit(), 1);
        QCOMPARE(s.init(nullptr, home_.alias, kFlagCoupling), -6); // no force platform in this build
        QVERIFY(s.posturoTable() && s.posturoTable()->isOpen());
        int32_t vp = 777777;
        if (forceRecord) {
            QByteArray samples(10 * 32, '\0');
            const float nan = std::nanf(""), ok = 12.5f;
            // The stored form: 32-byte samples, the force coordinates in their last two floats.
            std::memcpy(samples.data() + offsetof(ForceSample, forceX), &nan, 4);
            std::memcpy(samples.data() + 32 + offsetof(ForceSample, forceY), &ok, 4);
            store::Table& p = *s.posturoTable();
            p.append();
            p.setInteger("TypeAcq", 4);
            p.setString("Situation", situation);
            p.setInteger("Frequence", 20);
            p.setInteger("Duree", 500);
            p.setString("Pointure", "42");
            p.setBlob("Data", samples);
            p.post();
            p.flush();
            vp = p.asInteger("ID_Acq");
        }
        TAcqui a = makeMeasurement(kCoupled, 10);
        a.VP = vp;
        const int32_t id = append(a);
        QTEST(s.ensureLoaded(id), "result");
        if (s.current.Loaded) {
            QCOMPARE(s.current.CoupledData.size(), size_t(10));
            QCOMPARE(s.current.CoupledData[0].forceX, 0.0f);
            QCOMPARE(s.current.CoupledData[1].forceY, 12.5f);
            QTEST(int(s.current.SituationDigit), "digit");
            QCOMPARE(int(s.current.Pointure), 42);
        }
        QCOMPARE(s.exit(), 1);
        QCOMPARE(s.init(nullptr, home_.alias, 0), -5);
    }
};

QTEST_GUILESS_MAIN(TestEngineTables)
#include "tst_engine_tables.moc"
