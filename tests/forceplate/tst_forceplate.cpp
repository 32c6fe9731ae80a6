// The force platform: the protocol class against the emulator on a pseudo-terminal (through QSerialPort),
// its record and stream parsers, and the engine's start-up and exports.
#include <forceplate_sim/emulator.h>
#include <plate_posturo.h>
#include <posturo_records.h>
#include <serial_byte_port.h>
#include <settings/ini_file.h>

#include <peltabox/peltabox.h>
#include <schema/fresh_database.h>
#include <store/aliases.h>
#include <store/database.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QRegularExpression>
#include <QSerialPort>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

#include <cmath>
#include <random>

using namespace pelta::engine;
using namespace pelta::engine::forceplate;
using forceplate_sim::Emulator;
using forceplate_sim::EmulatorOptions;
using forceplate_sim::Fault;

Q_DECLARE_METATYPE(Fault)

namespace {

const QString kAlias = QStringLiteral("PELTAQOR");
constexpr int32_t kCouplingOption = 1024;

// The longest a failing start-up may take: the reset is sent without waiting, the 800 ms pause, then one
// exchange that gives up (its 50 ms pause, 1000 ms for a first byte, 300 ms without a further one).
constexpr qint64 kFailingStartUpMs = 50 + 800 + 2 * (50 + 1000 + 300);

// An emulator with its link in a directory of the test.
struct Platform {
    explicit Platform(const QString& dir, EmulatorOptions options = {}) {
        link = QDir(dir).filePath(QStringLiteral("forceplate.pty"));
        options.link = link.toStdString();
        emulator = std::make_unique<Emulator>(std::move(options));
        std::string error;
        started = emulator->start(&error);
        if (!started) qWarning("emulator: %s", error.c_str());
    }
    QString link;
    std::unique_ptr<Emulator> emulator;
    bool started = false;
};

std::unique_ptr<TPlatePosturo> plateOn(const QString& link, const QString& iniPath,
                                       bool readCoefficients = true) {
    auto plate = std::make_unique<TPlatePosturo>(std::make_unique<SerialBytePort>());
    PosturoSettings s;
    s.portName = link;
    s.iniPath = iniPath;
    s.readCoefficients = readCoefficients;
    plate->setSettings(s);
    plate->setEnabled(true);
    return plate;
}

// Opens the line, identifies the platform, takes the calibration from the settings file and tares: the
// start-up without its reset pause.
int quickStart(TPlatePosturo& plate) {
    if (!plate.open() || !plate.configure(true)) return kPosturoNotOpen;
    int r = plate.identify();
    if (r == kPosturoOk) r = plate.loadCalibration();
    if (r == kPosturoOk) r = plate.tare();
    return r;
}

// Streams at `frequency` and keeps reading for `readMs`.
void record(TPlatePosturo& plate, int frequency, int durationMs, int readMs) {
    QCOMPARE(plate.startStream(frequency, durationMs), int(kPosturoOk));
    QElapsedTimer clock;
    clock.start();
    plate.configure(false);
    while (clock.elapsed() < readMs) {
        QVERIFY(plate.readChunk() >= 0);
        QThread::msleep(20);
    }
    plate.configure(true);
    QCOMPARE(plate.halt(), int(kPosturoOk));
}

struct TruthLine {
    int record = 0;
    std::array<int, 3> raw{};
    double x = 0, y = 0;
};

std::vector<TruthLine> readTruth(const QString& path) {
    std::vector<TruthLine> lines;
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return lines;
    while (!f.atEnd()) {
        const QList<QByteArray> cells = f.readLine().trimmed().split('\t');
        if (cells.size() != 7 || cells[0].startsWith('#')) continue;
        TruthLine t;
        t.record = cells[0].toInt();
        for (int k = 0; k < 3; ++k)
            t.raw[size_t(k)] = cells[2 + k].toInt();
        t.x = cells[5].toDouble();
        t.y = cells[6].toDouble();
        lines.push_back(t);
    }
    return lines;
}

// A port that replies from memory, for the fuzz loop over the reply parsers.
class ScriptedPort final : public BytePort {
public:
    explicit ScriptedPort(std::mt19937& random)
        : random_(random) {}
    bool open(const QString&, int) override { return open_ = true; }
    void close() override { open_ = false; }
    bool isOpen() const override { return open_; }
    bool write(const QByteArray&, int) override {
        pending_ = next();
        return open_;
    }
    QByteArray read(qsizetype maxBytes, int) override {
        const QByteArray out = pending_.left(maxBytes);
        pending_.remove(0, out.size());
        return out;
    }
    void clear() override { pending_.clear(); }

private:
    // A valid-looking reply, mutated: cut, padded, characters replaced, carriage returns and "OK" inserted.
    QByteArray next() {
        static const QByteArray kShapes[] = {"BUSY        \rOK          \r",
                                             "PF40         SN-00004711    FFF   \r",
                                             "OK LE000     F4\r",
                                             "00B4FF100DF8\r",
                                             "OK          \r",
                                             ""};
        QByteArray r = kShapes[random_() % std::size(kShapes)];
        const int edits = int(random_() % 6);
        for (int e = 0; e < edits; ++e) {
            const int kind = int(random_() % 5);
            const qsizetype at = r.isEmpty() ? 0 : qsizetype(random_() % quint32(r.size()));
            if (kind == 0 && !r.isEmpty()) r[at] = char(random_() % 256);
            if (kind == 1) r.truncate(at);
            if (kind == 2) r.insert(at, '\r');
            if (kind == 3) r.insert(at, "OK");
            if (kind == 4) r.append(QByteArray(int(random_() % 300), char('0' + random_() % 40)));
        }
        return r;
    }

    std::mt19937& random_;
    QByteArray pending_;
    bool open_ = false;
};

} // namespace

class TestForcePlate : public QObject {
    Q_OBJECT

    QTemporaryDir dir_;
    QString ini() const { return dir_.filePath(QStringLiteral("PELTABOX.INI")); }

private slots:
    void initTestCase() { QVERIFY(dir_.isValid()); }

    // The examples of the point computation, on single-precision arithmetic.
    void computePoint_data() {
        QTest::addColumn<QList<int>>("raw");
        QTest::addColumn<QList<int>>("offsets");
        QTest::addColumn<float>("coefficient");
        QTest::addColumn<int>("result");
        QTest::addColumn<float>("x");
        QTest::addColumn<float>("y");
        const float h = triangleHeight();
        QTest::newRow("equal loads") << QList<int>{1000, 1000, 1000} << QList<int>{0, 0, 0} << 1.0f << 1
                                     << 0.0f << 0.0f;
        QTest::newRow("all on cell 2")
            << QList<int>{0, 0, 5000} << QList<int>{0, 0, 0} << 1.0f << 1 << 0.0f << 2.0f * h / 3.0f;
        QTest::newRow("all on cell 1")
            << QList<int>{100, 4100, 100} << QList<int>{100, 100, 100} << 2.0f << 1 << 200.0f << -h / 3.0f;
        QTest::newRow("below 1 after calibration")
            << QList<int>{1, 0, 0} << QList<int>{0, 0, 0} << 2.0f << 2 << 0.0f << 0.0f;
        QTest::newRow("negative raw values, tared")
            << QList<int>{-300, -300, -300} << QList<int>{-800, -800, -800} << 1.0f << 1 << 0.0f << 0.0f;
        QTest::newRow("zero coefficient")
            << QList<int>{1000, 2000, 3000} << QList<int>{0, 0, 0} << 0.0f << 2 << 0.0f << 0.0f;
    }
    void computePoint() {
        QFETCH(QList<int>, raw);
        QFETCH(QList<int>, offsets);
        QFETCH(float, coefficient);
        QFETCH(int, result);
        QFETCH(float, x);
        QFETCH(float, y);
        CellCalibration c;
        c.offsets = {offsets[0], offsets[1], offsets[2]};
        c.coefficients = {coefficient, coefficient, coefficient};
        float px = -1, py = -1;
        QCOMPARE(TPlatePosturo::computePoint({raw[0], raw[1], raw[2]}, c, px, py), result);
        QVERIFY2(std::abs(px - x) < 1e-4f && std::abs(py - y) < 1e-4f,
                 qPrintable(QStringLiteral("(%1, %2)").arg(px).arg(py)));
    }

    void triangle() {
        QCOMPARE(triangleHeight(), 346.41016f);
        float x = 0, y = 0;
        TPlatePosturo::computePoint({0, 0, 5000}, {}, x, y);
        QCOMPARE(qRound(y * 100), 23094); // 2h/3
    }

    // The start-up against the platform in each of its moods: its result, and no wait beyond the time-outs.
    void startUp_data() {
        QTest::addColumn<Fault>("fault");
        QTest::addColumn<QString>("command"); // the command whose replies the fault strikes (empty: all)
        QTest::addColumn<bool>("loadedAtStart");
        QTest::addColumn<int>("result");
        QTest::newRow("empty platform") << Fault::None << QString() << false << 1;
        QTest::newRow("someone on it") << Fault::None << QString() << true << 2;
        QTest::newRow("silence") << Fault::Silence << QString() << false << -5;
        QTest::newRow("garbled identification") << Fault::Garbled << QString() << false << -6;
        QTest::newRow("garbled calibration byte") << Fault::Garbled << QStringLiteral("LE007") << false << -6;
        QTest::newRow("garbled sample") << Fault::Garbled << QStringLiteral("AU") << false << -6;
        QTest::newRow("reply over 254 bytes") << Fault::TooLong << QString() << false << -4;
        QTest::newRow("calibration reply over 254 bytes")
            << Fault::TooLong << QStringLiteral("LE003") << false << -4;
        QTest::newRow("replies split within the gap") << Fault::Split << QString() << false << 1;
        // Blocking mode waits up to 1000 ms for the first byte of a reply.
        QTest::newRow("reply 450 ms late") << Fault::Late << QStringLiteral("ST") << false << 1;
        QTest::newRow("second part after the gap") << Fault::SplitLate << QStringLiteral("ST") << false << -6;
        QTest::newRow("sample's second part after the gap")
            << Fault::SplitLate << QStringLiteral("AU") << false << -6;
    }
    void startUp() {
        QFETCH(Fault, fault);
        QFETCH(QString, command);
        QFETCH(bool, loadedAtStart);
        QFETCH(int, result);
        QTemporaryDir here;
        EmulatorOptions o;
        o.fault = fault;
        o.faultCommand = command.toStdString();
        o.loadedAtStart = loadedAtStart;
        Platform p(here.path(), o);
        QVERIFY(p.started);
        auto plate = plateOn(p.link, here.filePath(QStringLiteral("PELTABOX.INI")));
        QElapsedTimer clock;
        clock.start();
        QCOMPARE(plate->initForcePlate(), result);
        if (result < 0)
            QVERIFY2(clock.elapsed() < kFailingStartUpMs, qPrintable(QString::number(clock.elapsed())));
        if (result > 0) {
            QCOMPARE(plate->modelText(), QStringLiteral("PF40"));
            QCOMPARE(plate->serialText(), QStringLiteral("SN-00004711"));
            QCOMPARE(plate->recordLength(), 13);
            QCOMPARE(plate->calibrationDate(), QStringLiteral("0C/06/18"));
            // Tared on what was there: the empty platform's own values, or the patient's.
            const auto& offsets = plate->calibration().offsets;
            if (result == 1)
                QCOMPARE(offsets, (std::array<int32_t, 3>{180, -240, 95}));
            else
                QVERIFY(*std::max_element(offsets.begin(), offsets.end()) > 10000);
        }
    }

    void noDevice() {
        auto plate = plateOn(dir_.filePath(QStringLiteral("nothing-here")), ini());
        QCOMPARE(plate->initForcePlate(), int(kPosturoNotOpen));
        QCOMPARE(plate->identify(), int(kPosturoNotOpen));
        std::array<int32_t, 3> v{};
        QCOMPARE(plate->readSample(v), int(kPosturoNotOpen));
        QCOMPARE(plate->startStream(10, 1000), int(kPosturoNotOpen));
        QCOMPARE(plate->readChunk(), int(kPosturoNotOpen));
        plate->setEnabled(false);
        QCOMPARE(plate->initForcePlate(), int(kPosturoNotEnabled));
        QCOMPARE(plate->tare(), int(kPosturoNotEnabled));
    }

    // Non-blocking mode takes what is queued: a reply later than the reply time-out is no reply.
    void nonBlockingLateReply() {
        QTemporaryDir here;
        EmulatorOptions o;
        o.fault = Fault::Late;
        o.faultCommand = "ST";
        Platform p(here.path(), o);
        auto plate = plateOn(p.link, ini());
        QVERIFY(plate->open());
        plate->configure(false);
        QCOMPARE(plate->identify(), int(kPosturoNoReply));
        plate->configure(true);
        QThread::msleep(500);
        plate->purge();
        QCOMPARE(plate->identify(), int(kPosturoOk));
    }

    // The calibration memory read from the platform lands in the settings file; with "Lecture Coeff" false
    // the settings file's keys are used and the memory is not read.
    void calibration() {
        QTemporaryDir here;
        const QString path = here.filePath(QStringLiteral("PELTABOX.INI"));
        EmulatorOptions o;
        o.calibration = {0x00, 0x01, 0xF4, 0x00, 0x03, 0xE8, 0x00, 0x02, 0x71, 0x1F, 0x0C, 0x63};
        {
            Platform p(here.path(), o);
            auto plate = plateOn(p.link, path);
            QCOMPARE(plate->initForcePlate(), 1);
            QCOMPARE(plate->calibration().coefficients, (std::array<float, 3>{1.0f, 2.0f, 1.25f}));
            QCOMPARE(plate->calibrationDate(), QStringLiteral("1F/0C/63"));
            IniFile ini;
            QVERIFY(ini.load(path));
            QCOMPARE(ini.integer(QStringLiteral("PlatePosturo"), QStringLiteral("CCalibration0"), 0), 1000);
            QCOMPARE(ini.integer(QStringLiteral("PlatePosturo"), QStringLiteral("CCalibration1"), 0), 2000);
            QCOMPARE(ini.integer(QStringLiteral("PlatePosturo"), QStringLiteral("CCalibration2"), 0), 1250);
        }
        {
            IniFile ini;
            ini.load(path);
            ini.setInteger(QStringLiteral("PlatePosturo"), QStringLiteral("CCalibration0"), 1500);
            ini.setInteger(QStringLiteral("PlatePosturo"), QStringLiteral("CCalibration1"), 800);
            QVERIFY(ini.save());
            Platform p(here.path(), o);
            auto plate = plateOn(p.link, path, false);
            QCOMPARE(plate->initForcePlate(), 1);
            QCOMPARE(plate->calibration().coefficients, (std::array<float, 3>{1.5f, 0.8f, 1.25f}));
            for (const std::string& c : p.emulator->commands())
                QVERIFY2(c.rfind("LE", 0) != 0, c.c_str());
        }
    }

    // Tare limits: a cell above 10000 means a load; large negative values do not.
    void tare_data() {
        QTest::addColumn<QList<int>>("offsets");
        QTest::addColumn<int>("result");
        QTest::newRow("10001 on one cell") << QList<int>{10001, 0, 0} << 2;
        QTest::newRow("10000 on one cell") << QList<int>{0, 10000, 0} << 1;
        QTest::newRow("negative values") << QList<int>{-500, -20000, 300} << 1;
    }
    void tare() {
        QFETCH(QList<int>, offsets);
        QFETCH(int, result);
        QTemporaryDir here;
        EmulatorOptions o;
        o.offsets = {offsets[0], offsets[1], offsets[2]};
        Platform p(here.path(), o);
        auto plate = plateOn(p.link, ini());
        QCOMPARE(quickStart(*plate), result);
        QCOMPARE(plate->calibration().offsets, (std::array<int32_t, 3>{offsets[0], offsets[1], offsets[2]}));
    }

    // The platform started on one thread and read on another: the device stays on its port's own thread, so
    // Qt has nothing to warn about.
    void usedFromAnotherThread() {
        QTest::failOnWarning(QRegularExpression(QStringLiteral(".*")));
        QTemporaryDir here;
        Platform p(here.path());
        auto plate = plateOn(p.link, ini());
        QCOMPARE(quickStart(*plate), 1);
        int result = 0;
        std::array<int32_t, 3> values{-1, -1, -1};
        std::unique_ptr<QThread> worker(QThread::create([&] { result = plate->readSample(values); }));
        worker->start();
        QVERIFY(worker->wait(5000));
        QCOMPARE(result, 1);
        QCOMPARE(values, (std::array<int32_t, 3>{0, 0, 0})); // the empty platform, tared
        QVERIFY(plate->close());
    }

    // An unsupported frequency is refused before anything is sent.
    void unsupportedFrequency() {
        QTemporaryDir here;
        Platform p(here.path());
        auto plate = plateOn(p.link, ini());
        QCOMPARE(quickStart(*plate), 1);
        const size_t before = p.emulator->commands().size();
        QCOMPARE(plate->startStream(25, 1000), int(kPosturoBadFrequency));
        QThread::msleep(100);
        QCOMPARE(p.emulator->commands().size(), before);
        QCOMPARE(p.emulator->streamRecordsSent(), 0);
    }

    // Streams at each rate: the number of samples kept, and each sample against the emulator's truth.
    void stream_data() {
        QTest::addColumn<int>("frequency");
        QTest::addColumn<int>("durationMs");
        QTest::addColumn<int>("okEvery");
        QTest::addColumn<QList<int>>("offsets");
        QTest::addColumn<int>("samples");
        QTest::newRow("5 Hz, 2000 ms") << 5 << 2000 << 0 << QList<int>{180, -240, 95} << 10;
        QTest::newRow("10 Hz, OK after every record") << 10 << 800 << 1 << QList<int>{180, -240, 95} << 8;
        QTest::newRow("20 Hz, OK lines now and then") << 20 << 500 << 3 << QList<int>{180, -240, 95} << 10;
        QTest::newRow("40 Hz, negative raw values")
            << 40 << 400 << 0 << QList<int>{-9000, -12000, -25000} << 16;
    }
    void stream() {
        QFETCH(int, frequency);
        QFETCH(int, durationMs);
        QFETCH(int, okEvery);
        QFETCH(QList<int>, offsets);
        QFETCH(int, samples);
        QTemporaryDir here;
        EmulatorOptions o;
        o.okEvery = okEvery;
        o.offsets = {offsets[0], offsets[1], offsets[2]};
        o.truthPath = here.filePath(QStringLiteral("truth.tsv")).toStdString();
        o.calibration = {0x00, 0x01, 0xF4, 0x00, 0x02, 0x58, 0x00, 0x01, 0xC2, 0, 0, 0}; // 1.0, 1.2, 0.9
        Platform p(here.path(), o);
        auto plate = plateOn(p.link, ini());
        // The start-up without its reset pause: the calibration comes from the platform.
        QVERIFY(plate->open() && plate->configure(true));
        QCOMPARE(plate->identify(), 1);
        QCOMPARE(plate->readCalibration(), 1);
        QCOMPARE(plate->tare(), 1);
        const int streamRate = frequency == 5 ? 10 : frequency;
        // Two settling records, the kept ones (every second one at 5 Hz), and a little more.
        record(*plate, frequency, durationMs,
               (2 + samples * streamRate / frequency) * 1000 / streamRate + 250);
        std::vector<float> xy;
        QCOMPARE(plate->parseStream(xy), samples + 1);
        QCOMPARE(int(xy.size()), 2 * samples);

        // Each raw value is an integer: rounding moves it by at most 1/2, so a cell's load L_k = (raw −
        // offset) / c_k is off by at most e_k = 0.5 / c_k, and the total T by at most E = e_0 + e_1 + e_2.
        // From x = 200 (L1 − L0) / T and y + h/3 = h L2 / T:
        //   |dx| <= (200 (e_0 + e_1) + |x| E) / T,   |dy| <= (h e_2 + |y + h/3| E) / T,
        // to first order, plus the single-precision steps of the computation (a few units of 2^-24 of the
        // magnitudes involved).
        const std::vector<TruthLine> truth = readTruth(here.filePath(QStringLiteral("truth.tsv")));
        const auto& c = plate->calibration();
        const double h = triangleHeight();
        double minX = 1e9, maxX = -1e9;
        for (int j = 0; j < samples; ++j) {
            const size_t r = size_t(2 + j * streamRate / frequency);
            QVERIFY(r < truth.size());
            const TruthLine& t = truth[r];
            QCOMPARE(t.record, int(r));
            double e[3], total = 0;
            for (size_t k = 0; k < 3; ++k) {
                e[k] = 0.5 / c.coefficients[k];
                total += (t.raw[k] - c.offsets[k]) / double(c.coefficients[k]);
            }
            const double eSum = e[0] + e[1] + e[2];
            const double floatSteps = 8.0 / (1 << 24) * (h + 200.0 + std::abs(t.x) + std::abs(t.y));
            const double boundX = (200.0 * (e[0] + e[1]) + std::abs(t.x) * eSum) / total + floatSteps;
            const double boundY = (h * e[2] + std::abs(t.y + h / 3) * eSum) / total + floatSteps;
            const double dx = std::abs(xy[2 * size_t(j)] - t.x), dy = std::abs(xy[2 * size_t(j) + 1] - t.y);
            QVERIFY2(dx <= boundX && dy <= boundY,
                     qPrintable(QStringLiteral("sample %1: dx %2 (bound %3), dy %4 (bound %5)")
                                    .arg(j)
                                    .arg(dx)
                                    .arg(boundX)
                                    .arg(dy)
                                    .arg(boundY)));
            minX = std::min(minX, t.x);
            maxX = std::max(maxX, t.x);
        }
        QVERIFY2(truth.front().raw[2] - offsets[2] > 10000,
                 "a standing adult loads the front cell above the tare limit");
        QVERIFY(maxX > minX); // the patient sways
    }

    // A stream that stops leaves the reader waiting no longer than the read time-out; a platform that
    // vanishes ends the reading and every later exchange with "not open"; garbled records do not parse.
    void streamFaults_data() {
        QTest::addColumn<Fault>("fault");
        QTest::addColumn<int>("chunkResult");
        QTest::addColumn<int>("parseResult");
        QTest::newRow("stream stops after 6 records") << Fault::StreamStops << 0 << 5;
        QTest::newRow("device vanishes after 6 records") << Fault::Vanish << int(kPosturoNotOpen) << 5;
        QTest::newRow("garbled records") << Fault::Garbled << -1000 << -1;
    }
    void streamFaults() {
        QFETCH(Fault, fault);
        QFETCH(int, chunkResult);
        QFETCH(int, parseResult);
        QTemporaryDir here;
        EmulatorOptions o;
        o.fault = fault;
        o.faultAfter = 6;
        Platform p(here.path(), o);
        auto plate = plateOn(p.link, ini());
        plate->open();
        plate->configure(true);
        plate->identify();
        QCOMPARE(plate->startStream(20, 5000), int(kPosturoOk));
        // Read for a while; the last call after the fault must come back within the read time-out.
        QElapsedTimer clock, call;
        clock.start();
        int r = 1;
        qint64 lastCall = 0;
        while (r >= 0 && clock.elapsed() < 1500) {
            call.start();
            r = plate->readChunk();
            lastCall = call.elapsed();
            QThread::msleep(20);
        }
        QVERIFY2(lastCall <= TPlatePosturo::kReadTotalMs + 200, qPrintable(QString::number(lastCall)));
        if (chunkResult != -1000) QCOMPARE(r, chunkResult);
        std::vector<float> xy;
        QCOMPARE(plate->parseStream(xy), parseResult);
        if (fault == Fault::Vanish) {
            QCOMPARE(plate->halt(), int(kPosturoNotOpen));
            QCOMPARE(plate->identify(), int(kPosturoNotOpen));
            QVERIFY(!QFile::exists(p.link));
        }
    }

    // Reading after every frame in non-blocking mode, as the coupled test mode does, mostly finds a single
    // record or part of one.  Every byte read is kept: the store then holds each record sent, whole and in
    // order, however the line cut them.
    void shortReadsKept() {
        QTemporaryDir here;
        EmulatorOptions o;
        o.truthPath = here.filePath(QStringLiteral("truth.tsv")).toStdString();
        Platform p(here.path(), o);
        auto plate = plateOn(p.link, ini());
        QCOMPARE(quickStart(*plate), 1);
        QCOMPARE(plate->startStream(10, 1000), int(kPosturoOk));
        plate->configure(false);
        int reads = 0, shortReads = 0;
        QElapsedTimer clock;
        clock.start();
        while (clock.elapsed() < 1500) {
            QThread::msleep(100); // one frame at 10 per second
            const int n = plate->readChunk();
            QVERIFY(n >= 0);
            if (n > 0) ++reads;
            if (n > 0 && n <= 13) ++shortReads;
        }
        plate->configure(true);
        plate->halt();
        QVERIFY2(shortReads > 0, qPrintable(QStringLiteral("%1 of %2").arg(shortReads).arg(reads)));
        std::vector<float> xy;
        QCOMPARE(plate->parseStream(xy), 11);
        QCOMPARE(plate->streamStore().size() % 13, 0);
        // Records sent after the last read and before the halt are dropped with the queues.
        const qsizetype sent = qsizetype(readTruth(here.filePath(QStringLiteral("truth.tsv"))).size());
        QVERIFY(plate->streamStore().count('\r') >= sent - 1);
        qInfo("%d reads, %d of them of 13 bytes or less", reads, shortReads);
    }

    // Seeded fuzz of the record and stream parsers: any bytes, no crash, no read outside the store, results
    // in range and samples within what was asked.
    void fuzzStreamParser() {
        std::mt19937 random(20261212);
        const QByteArray valid = "00B4FF100DF8\r";
        CellCalibration c;
        for (int round = 0; round < 3000; ++round) {
            QByteArray store;
            const int records = int(random() % 40);
            for (int i = 0; i < records; ++i)
                store += (random() % 7 == 0) ? QByteArray("OK          \r") : valid;
            const int edits = int(random() % 4);
            for (int e = 0; e < edits && !store.isEmpty(); ++e) {
                const qsizetype at = qsizetype(random() % quint32(store.size()));
                switch (random() % 4) {
                case 0:
                    store[at] = char(random() % 256);
                    break;
                case 1:
                    store.truncate(at);
                    break;
                case 2:
                    store.insert(at, '\r');
                    break;
                default:
                    store.remove(at, 1 + qsizetype(random() % 13));
                    break;
                }
            }
            const int frequency = std::array{5, 10, 20, 40}[random() % 4];
            const int duration = int(random() % 3000) - 100;
            std::vector<float> xy;
            // A copy of exactly the store's bytes: a read past them is a read past the allocation.
            const std::unique_ptr<char[]> exact(new char[size_t(store.size())]);
            std::memcpy(exact.get(), store.constData(), size_t(store.size()));
            const int r = parseStream(QByteArrayView(exact.get(), store.size()), frequency, duration, c, xy);
            QVERIFY(r == -1 || (r >= 1 && r - 1 <= std::max(0, frequency * duration / 1000)));
            if (r > 0) QCOMPARE(int(xy.size()), 2 * (r - 1));
            std::array<int32_t, 3> raw{};
            parseRecord(QByteArrayView(exact.get(), std::min<qsizetype>(store.size(), 13)), raw);
        }
    }

    // Seeded fuzz of the replies: every operation ends with one of its codes whatever the platform says.
    void fuzzReplies() {
        std::mt19937 random(4711);
        for (int round = 0; round < 400; ++round) {
            TPlatePosturo plate(std::make_unique<ScriptedPort>(random));
            PosturoSettings s;
            s.iniPath = dir_.filePath(QStringLiteral("fuzz.ini"));
            plate.setSettings(s);
            plate.setEnabled(true);
            plate.setTimings(0, 1);
            plate.configure(false);
            QVERIFY(plate.open());
            std::array<int32_t, 3> v{};
            const std::array results = {plate.reset(), plate.identify(),    plate.readCalibration(),
                                        plate.tare(),  plate.readSample(v), plate.halt()};
            for (int r : results)
                QVERIFY2(r >= -6 && r <= 2 && r != 0, qPrintable(QString::number(r)));
            QVERIFY(plate.reply().size() <= TPlatePosturo::kMaxReply);
        }
    }

    // The engine: PBInit with the coupling flag starts the platform named in PELTABOX.INI; the exports tare
    // and read the calibration; PBExit closes the port.
    void engineStartUp() {
        const QString home = qEnvironmentVariable("PELTA_HOME");
        QVERIFY(!home.isEmpty());
        QDir(home).removeRecursively();
        QVERIFY(QDir().mkpath(home + QStringLiteral("/DATA")));
        {
            store::aliases::add(QStringLiteral("FORCEPLATE_TEST"), home + QStringLiteral("/DATA"));
            store::Database db(QStringLiteral("FORCEPLATE_TEST"), QStringLiteral("forceplate_create"));
            db.connect(store::Database::OpenMode::Create);
            schema::createFreshDatabase(db);
            db.disconnect();
        }
        const QString link = QDir(home).filePath(QStringLiteral("forceplate.pty"));
        {
            IniFile ini;
            ini.load(home + QStringLiteral("/PELTABOX.INI"));
            ini.setText(QStringLiteral("PlatePosturo"), QStringLiteral("PortName"), link);
            QVERIFY(ini.save());
        }
        QCOMPARE(PBCheckDBVersion(kAlias.toUtf8().constData(), 1), 1);
        // Before PBInit with the coupling flag the platform is not enabled.
        QCOMPARE(PBTestPFVide(), int(kPosturoNotEnabled));
        // Without the flag the result is the pressure plate's scan alone; with it and a working force
        // platform, the same.
        const int plain = PBInit(nullptr, nullptr, kAlias.toUtf8().constData(), 0);
        QVERIFY(plain == 1 || plain == -5);
        PBExit();
        QCOMPARE(PBInit(nullptr, nullptr, kAlias.toUtf8().constData(), kCouplingOption), -6); // nothing there
        PBExit();

        EmulatorOptions o;
        o.calibration = {0x00, 0x01, 0xF4, 0x00, 0x01, 0xF4, 0x00, 0x02, 0x58, 0x01, 0x02, 0x03};
        {
            Platform p(home, o);
            QVERIFY(p.started);
            QCOMPARE(PBInit(nullptr, nullptr, kAlias.toUtf8().constData(), kCouplingOption), plain);
            QCOMPARE(PBTestPFVide(), 1);
            float coefficients[3] = {};
            QCOMPARE(PBReadCoefCalibration(coefficients), 1);
            QCOMPARE(coefficients[2], 1.2f);
            IniFile ini;
            ini.load(home + QStringLiteral("/PELTABOX.INI"));
            QCOMPARE(ini.integer(QStringLiteral("PlatePosturo"), QStringLiteral("CCalibration2"), 0), 1200);
            QCOMPARE(PBReadCoefCalibration(nullptr), 1);
            // The engine holds the port exclusively until PBExit.
            QSerialPort other(link);
            QVERIFY(!other.open(QIODevice::ReadWrite));
            QCOMPARE(PBExit(), 1);
            QVERIFY(other.open(QIODevice::ReadWrite));
            other.close();
            QCOMPARE(PBTestPFVide(), int(kPosturoNotEnabled));
        }
        {
            o.loadedAtStart = true;
            Platform p(home, o);
            QCOMPARE(PBInit(nullptr, nullptr, kAlias.toUtf8().constData(), kCouplingOption), 2);
            QCOMPARE(PBTestPFVide(), 2);
            PBExit();
        }
    }
};

QTEST_GUILESS_MAIN(TestForcePlate)
#include "tst_forceplate.moc"
