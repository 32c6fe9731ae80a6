// The coupled acquisition as a host runs it: the simulated multiplexer mat (kind 7) and the force-platform
// emulator on a pseudo-terminal, both drawing from the same patient model.  Frame, image and sample counts,
// the force record and its link, the trial that stores nothing, the refusals and the failures of either
// plate, and force and pressure describing the same moment of the model.
#include <coupled_acquisition.h>
#include <forceplate_sim/emulator.h>
#include <session/engine_session.h>
#include <settings/ini_file.h>

#include <peltabox/peltabox.h>
#include <schema/fresh_database.h>
#include <simulation/scene.h>
#include <store/aliases.h>
#include <store/database.h>
#include <store/table.h>

#include <QDir>
#include <QFile>
#include <QTimer>
#include <QtTest>

#include <cmath>
#include <cstring>
#include <memory>

using namespace pelta::engine;
using forceplate_sim::Emulator;
using forceplate_sim::EmulatorOptions;
using forceplate_sim::Fault;
using pelta::engine::coupled::CoupledAcquisition;

Q_DECLARE_METATYPE(Fault)

namespace {

const char* kAlias = "PELTAQOR_COUPLED";
const QString kCheckAlias = QStringLiteral("COUPLED_CHECK");
// The simulated multiplexer measures 100 frames per second of its 64 × 64 matrix; the mat is its 48 × 48
// middle, read with the columns mirrored.
constexpr int kMuxRate = 100;
constexpr int kMat = 48;

struct Row {
    QMap<QString, QVariant> fields;
    QByteArray data;
};

// The rows of a table through a connection of the test's own.
int countRows(const QString& table) {
    store::Database db(kCheckAlias, QStringLiteral("coupled_check"));
    db.connect();
    store::Table t(db, table);
    t.open();
    int n = 0;
    for (t.first(); !t.eof(); t.next())
        ++n;
    return n;
}

bool posturoRow(int id, Row& row) {
    store::Database db(kCheckAlias, QStringLiteral("coupled_check"));
    db.connect();
    store::Table t(db, QStringLiteral("Posturo"));
    t.open();
    if (!t.locate({QStringLiteral("ID_Acq")}, {id})) return false;
    for (const char* name : {"TypeAcq", "ID_Pla", "Duree", "Frequence", "TypePatient"})
        row.fields[QLatin1String(name)] = t.asInteger(QLatin1String(name));
    for (const char* name : {"CodeType", "Situation", "Pointure"})
        row.fields[QLatin1String(name)] = t.asString(QLatin1String(name)).trimmed();
    row.data = t.asBlob(QStringLiteral("Data"));
    return true;
}

int dataVp(int id) {
    store::Database db(kCheckAlias, QStringLiteral("coupled_check"));
    db.connect();
    store::Table t(db, QStringLiteral("Data"));
    t.open();
    return t.locate({QStringLiteral("ID_Acq")}, {id}) ? t.asInteger(QStringLiteral("VP")) : -1;
}

// One line of the emulator's truth file.
struct TruthLine {
    int record = 0;
    double seconds = 0;
    double x = 0, y = 0;
};

// The lines of the last stream in the truth file (every stream numbers its records from 0).
QList<TruthLine> lastStream(const QString& path) {
    QFile f(path);
    QList<TruthLine> lines;
    if (!f.open(QIODevice::ReadOnly)) return lines;
    while (!f.atEnd()) {
        const QList<QByteArray> p = f.readLine().trimmed().split('\t');
        if (p.size() != 7 || p[0].startsWith('#')) continue;
        TruthLine t{p[0].toInt(), p[1].toDouble(), p[5].toDouble(), p[6].toDouble()};
        if (t.record == 0) lines.clear();
        lines << t;
    }
    return lines;
}

// Pearson correlation of two frames.
double correlation(const std::vector<double>& a, const std::vector<double>& b) {
    const size_t n = a.size();
    double ma = 0, mb = 0;
    for (size_t i = 0; i < n; ++i) {
        ma += a[i];
        mb += b[i];
    }
    ma /= n;
    mb /= n;
    double sab = 0, saa = 0, sbb = 0;
    for (size_t i = 0; i < n; ++i) {
        sab += (a[i] - ma) * (b[i] - mb);
        saa += (a[i] - ma) * (a[i] - ma);
        sbb += (b[i] - mb) * (b[i] - mb);
    }
    return saa > 0 && sbb > 0 ? sab / std::sqrt(saa * sbb) : 0;
}

// The mat as the engine reads it from a frame of the multiplexer's matrix.
std::vector<double> matOf(const pelta::sim::Frame& frame) {
    std::vector<double> mat(kMat * kMat);
    for (int r = 0; r < kMat; ++r)
        for (int c = 0; c < kMat; ++c)
            mat[size_t(r * kMat + c)] = frame[size_t((r + 8) * 64 + 55 - c)];
    return mat;
}

} // namespace

class TestCoupled : public QObject {
    Q_OBJECT
    QString home_;
    QString link_;
    QString truth_;
    std::unique_ptr<Emulator> emulator_;
    // (frames read, force samples) as seen while the last run went on.
    QList<QPair<int, int>> progress_;

    void startPlatform(EmulatorOptions o = {}) {
        PBExit();
        emulator_.reset();
        o.link = link_.toStdString();
        o.truthPath = truth_.toStdString();
        emulator_ = std::make_unique<Emulator>(o);
        std::string error;
        QVERIFY2(emulator_->start(&error), error.c_str());
        QCOMPARE(PBInit(nullptr, nullptr, kAlias, PB_INIT_COUPLING), 1);
        PBInitDraw(nullptr, 0, 0, 200, 200);
    }

    // A coupled run, validated at once, with its progress watched.
    int record(int duration, int frequency, const char* situation = "S1", const char* code = "ROMBERG",
               int patient = 2, int shoe = 42) {
        progress_.clear();
        QTimer::singleShot(50, QCoreApplication::instance(), [] { PBValidate(); });
        QTimer watch;
        QObject::connect(&watch, &QTimer::timeout, [this] {
            const auto& w = CoupledAcquisition::instance().worker();
            progress_ << qMakePair(w.framesRead(), w.forceSamples());
        });
        watch.start(5);
        const int id =
            PBCreateCouplage(duration, frequency, code, situation, uint8_t(patient), int16_t(shoe));
        const auto& w = CoupledAcquisition::instance().worker();
        progress_ << qMakePair(w.framesRead(), w.forceSamples());
        return id;
    }

    QString log() const {
        QFile f(home_ + QStringLiteral("/_peltabox.log"));
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
    }

private slots:
    void initTestCase() {
        qRegisterMetaType<Fault>();
        qputenv("SENSOLINK_DEVICE", "simulated");
        qunsetenv("SENSOLINK_CONFIG");
        home_ = qEnvironmentVariable("PELTA_HOME");
        QVERIFY(!home_.isEmpty());
        QDir(home_).removeRecursively();
        QVERIFY(QDir().mkpath(home_ + QStringLiteral("/DATA")));
        store::aliases::add(kCheckAlias, home_ + QStringLiteral("/DATA"));
        {
            store::Database db(kCheckAlias, QStringLiteral("coupled_create"));
            db.connect(store::Database::OpenMode::Create);
            schema::createFreshDatabase(db);
            db.disconnect();
        }
        link_ = home_ + QStringLiteral("/forceplate.pty");
        truth_ = home_ + QStringLiteral("/truth.tsv");
        IniFile ini;
        ini.load(home_ + QStringLiteral("/PELTABOX.INI"));
        ini.setText(QStringLiteral("PLATE"), QStringLiteral("Interface"), QStringLiteral("USB"));
        ini.setText(QStringLiteral("PLATE"), QStringLiteral("NAME"), QStringLiteral("VYR4848S"));
        ini.setText(QStringLiteral("PlatePosturo"), QStringLiteral("PortName"), link_);
        QVERIFY(ini.save());
        QFile::remove(home_ + QStringLiteral("/libsensolink.so"));
        QVERIFY(QFile::copy(QStringLiteral(PELTA_SENSOLINK_LIB), home_ + QStringLiteral("/libsensolink.so")));
        QCOMPARE(PBCheckDBVersion(kAlias, 1), 1);
        startPlatform();
    }
    void cleanupTestCase() {
        PBExit();
        emulator_.reset();
    }

    // Frames, stored images and force samples at each frequency, and the force platform read every `block`
    // frames: the samples counted while the run goes on change only when a block of frames is complete (or
    // once every frame is there).
    void counts_data() {
        QTest::addColumn<int>("frequency");
        QTest::addColumn<int>("duration");
        QTest::addColumn<int>("frames");
        QTest::addColumn<int>("images");
        QTest::addColumn<int>("block");
        QTest::newRow("5 Hz") << 5 << 3000 << 15 << 15 << 20;
        QTest::newRow("10 Hz: decimation 2") << 10 << 3000 << 30 << 15 << 20;
        QTest::newRow("40 Hz: decimation 8") << 40 << 2000 << 80 << 10 << 60;
    }
    void counts() {
        QFETCH(int, frequency);
        QFETCH(int, duration);
        QFETCH(int, frames);
        QFETCH(int, images);
        QFETCH(int, block);
        const int id = record(duration, frequency);
        QVERIFY2(id > 0, qPrintable(QString::number(id) + log().right(400)));
        const auto& w = CoupledAcquisition::instance().worker();
        QCOMPARE(w.framesRead(), frames);
        QCOMPARE(PBNbImg(id), images);
        QCOMPARE(PBGetFreq(id), int16_t(frequency));
        Row row;
        QVERIFY(posturoRow(dataVp(id), row));
        QCOMPARE(row.data.size(), qsizetype(frames) * 32);
        // Every force sample is there: none of the last records is left at zero.
        std::vector<ForceSample> samples(static_cast<size_t>(frames));
        std::memcpy(samples.data(), row.data.constData(), size_t(row.data.size()));
        for (const ForceSample& f : samples)
            QVERIFY(f.forceX != 0.0f || f.forceY != 0.0f);
        // The force platform is read when a block of frames is complete, never in between.
        // (The counters show the previous run until this one starts.)
        int lastSamples = 0;
        bool started = false;
        QString seen;
        for (const auto& [read, force] : progress_) {
            started = started || (read == 0 && force == 0);
            if (!started) continue;
            seen += QStringLiteral(" %1/%2").arg(read).arg(force);
            if (force != lastSamples && read < frames) QCOMPARE(read % block, 0);
            lastSamples = force;
        }
        QVERIFY2(lastSamples > 0, qPrintable(seen.right(300)));
        // The frames are spread over the duration: none is read before its moment (how late they come is
        // measured by the runs of pbcouple, not here).
        const double period = 1000.0 / frequency;
        const double lead = 2000.0 / (frequency == 5 ? 10 : frequency);
        const std::vector<double>& moments = w.frameMoments();
        QCOMPARE(int(moments.size()), frames);
        for (int k = 0; k < frames; ++k)
            QVERIFY2(moments[size_t(k)] >= lead + k * period - 0.5, qPrintable(QString::number(k)));
    }

    // The force record field by field, its link, the load of the samples, and PBDelete removing both.  The
    // situation "S1" carries its digit second: it is recorded, and the record loads again with it.
    void forceRecordAndLink() {
        const int before = countRows(QStringLiteral("Posturo"));
        const int id = record(2000, 10, "S1", "ROMBERG YF", 3, 41);
        QVERIFY(id > 0);
        QCOMPARE(PBType(id), 4);
        const int vp = dataVp(id);
        QVERIFY(vp > 0);
        Row row;
        QVERIFY(posturoRow(vp, row));
        QCOMPARE(row.fields.value("TypeAcq").toInt(), 4);
        QCOMPARE(row.fields.value("ID_Pla").toInt(), 0);
        QCOMPARE(row.fields.value("CodeType").toString(), QStringLiteral("ROMBERG YF"));
        QCOMPARE(row.fields.value("Duree").toInt(), 2000);
        QCOMPARE(row.fields.value("Frequence").toInt(), 10);
        QCOMPARE(row.fields.value("TypePatient").toInt(), 3);
        QCOMPARE(row.fields.value("Situation").toString(), QStringLiteral("S1"));
        QCOMPARE(row.fields.value("Pointure").toString(), QStringLiteral("41"));
        QCOMPARE(row.data.size(), 20 * 32);
        QCOMPARE(countRows(QStringLiteral("Posturo")), before + 1);
        QCOMPARE(session().current.SituationDigit, uint8_t(1));

        // Loaded again from the tables: the same samples, the same situation digit.
        session().current.forget();
        std::vector<uint8_t> buffer(size_t(row.data.size()) + 64, 0xAB);
        QVERIFY(PBLoadDataPost(id, buffer.data()) >= 0);
        QCOMPARE(QByteArray(reinterpret_cast<const char*>(buffer.data()), row.data.size()), row.data);
        QCOMPARE(buffer[size_t(row.data.size())], uint8_t(0xAB));
        QCOMPARE(session().current.SituationDigit, uint8_t(1));
        // Pressure centres in sensor units of the mat and force coordinates in mm, both on the feet.
        ForceSample first;
        std::memcpy(&first, buffer.data(), sizeof first);
        QVERIFY(first.cgX > 5 && first.cgX < 43 && first.cgY > 5 && first.cgY < 43);
        QVERIFY(std::fabs(first.forceX) < 100 && std::fabs(first.forceY) < 200);

        QCOMPARE(PBDelete(id), 1);
        QCOMPARE(dataVp(id), -1);
        QVERIFY(!posturoRow(vp, row));
        QCOMPARE(countRows(QStringLiteral("Posturo")), before);
    }

    // Record k of the force samples and of the pressure centres describe the same moment of the model: the
    // pressure image is found among the model's frames, the force sample among the emulator's records, and
    // their model times differ by less than one sample period.
    void forceAndPressureAgree_data() {
        QTest::addColumn<int>("frequency");
        QTest::addColumn<int>("duration");
        QTest::newRow("10 Hz") << 10 << 3000;
        QTest::newRow("40 Hz") << 40 << 2000;
    }
    void forceAndPressureAgree() {
        QFETCH(int, frequency);
        QFETCH(int, duration);
        const int id = record(duration, frequency);
        QVERIFY(id > 0);
        const TAcqui& m = session().current;
        QCOMPARE(m.Id, id);
        const QList<TruthLine> truth = lastStream(truth_);
        QVERIFY(!truth.isEmpty());
        const auto scene = pelta::sim::makeScene("standing", {64, 64, 7.5, 7.5}, kMuxRate, 1);
        const int g = frequency / 5;
        const double period = 1.0 / frequency;
        const double lead = 2.0 / frequency;
        double largest = 0;
        for (int j = 0; j < m.NbImages; ++j) {
            const int k = j * g;
            // The pressure image among the model's frames around its expected moment.
            std::vector<double> image(m.image(j), m.image(j) + kMat * kMat);
            const int expected = int(std::lround((lead + k * period) * kMuxRate));
            int best = -1;
            double bestR = -1;
            for (int i = std::max(0, expected - 40); i <= expected + 40; ++i) {
                const double r = correlation(image, matOf(scene->frame(i, 0xFD)));
                if (r > bestR) {
                    bestR = r;
                    best = i;
                }
            }
            QVERIFY2(bestR > 0.99, qPrintable(QString::number(bestR)));
            const double pressureTime = double(best) / kMuxRate;
            // The force sample among the emulator's records: the one it was computed from.
            const ForceSample& f = m.CoupledData[size_t(k)];
            int nearest = -1;
            double distance = 1e9;
            for (int r = 0; r < truth.size(); ++r) {
                const double d = std::hypot(truth[r].x - f.forceX, truth[r].y - f.forceY);
                if (d < distance) {
                    distance = d;
                    nearest = r;
                }
            }
            QVERIFY2(distance < 0.5, qPrintable(QString::number(distance)));
            const double forceTime = truth[nearest].seconds;
            largest = std::max(largest, std::fabs(pressureTime - forceTime));
            QVERIFY2(std::fabs(pressureTime - forceTime) <= period,
                     qPrintable(QStringLiteral("image %1: pressure %2 s, force %3 s")
                                    .arg(j)
                                    .arg(pressureTime)
                                    .arg(forceTime)));
        }
        qInfo("largest difference of model time between force and pressure: %.1f ms", largest * 1000);
    }

    // PBCreate of type 4 records as the last request asked; its video flag is left alone.
    void createOfTypeFourTakesTheLastRequest() {
        QVERIFY(record(1000, 20, "1", "BIPODAL", 1, 38) > 0);
        QTimer::singleShot(50, QCoreApplication::instance(), [] { PBValidate(); });
        int16_t video = 7;
        const int id = PBCreate(4, 70, &video);
        QVERIFY(id > 0);
        QCOMPARE(video, int16_t(7));
        QCOMPARE(PBNbImg(id), 5);
        QCOMPARE(PBGetFreq(id), int16_t(20));
        Row row;
        QVERIFY(posturoRow(dataVp(id), row));
        QCOMPARE(row.fields.value("CodeType").toString(), QStringLiteral("BIPODAL"));
        QCOMPARE(row.fields.value("Duree").toInt(), 1000);
        QCOMPARE(row.data.size(), 20 * 32);
    }

    // A trial records and shows the run, and stores nothing.
    void trialStoresNothing() {
        const int data = countRows(QStringLiteral("Data"));
        const int posturo = countRows(QStringLiteral("Posturo"));
        QCOMPARE(record(1000, 10, "TEST"), -1);
        const auto& w = CoupledAcquisition::instance().worker();
        QCOMPARE(w.framesRead(), 10);
        QCOMPARE(w.block(), 1);
        // The force platform is read at every frame without waiting: most reads bring one record or less,
        // and every byte of them is kept, so the live samples are all there.
        QCOMPARE(w.forceSamples(), 10);
        QCOMPARE(w.liveForce().size(), size_t(20));
        QCOMPARE(countRows(QStringLiteral("Data")), data);
        QCOMPARE(countRows(QStringLiteral("Posturo")), posturo);
    }

    // The host's cancel during the run ends it without a message; nothing is stored.
    void cancelledRunStoresNothing() {
        const int data = countRows(QStringLiteral("Data"));
        const int posturo = countRows(QStringLiteral("Posturo"));
        const qsizetype messages = log().count(QStringLiteral("Message : "));
        QTimer::singleShot(800, QCoreApplication::instance(), [] { PBCancel(); });
        QCOMPARE(record(3000, 10), -5);
        const int read = CoupledAcquisition::instance().worker().framesRead();
        QVERIFY2(read > 0 && read < 30, qPrintable(QString::number(read)));
        QCOMPARE(log().count(QStringLiteral("Message : ")), messages);
        QCOMPARE(countRows(QStringLiteral("Data")), data);
        QCOMPARE(countRows(QStringLiteral("Posturo")), posturo);
    }

    // Parameters refused at once with their message; nothing stored.
    void refusals_data() {
        QTest::addColumn<int>("duration");
        QTest::addColumn<int>("frequency");
        QTest::newRow("102401 ms") << 102401 << 10;
        QTest::newRow("frequency 0") << 1000 << 0;
        QTest::newRow("frequency 15") << 1000 << 15;
        QTest::newRow("duration 0") << 0 << 10;
    }
    void refusals() {
        QFETCH(int, duration);
        QFETCH(int, frequency);
        const int data = countRows(QStringLiteral("Data"));
        const qsizetype logged = log().count(QStringLiteral("Message : Erreur Paramètres incorrects"));
        QCOMPARE(record(duration, frequency), -5);
        QCOMPARE(CoupledAcquisition::instance().worker().framesRead(), 0);
        QCOMPARE(log().count(QStringLiteral("Message : Erreur Paramètres incorrects")), logged + 1);
        QCOMPARE(countRows(QStringLiteral("Data")), data);
    }

    // A mat nobody stands on ends the run at the first force read.
    void noContact() {
        const int data = countRows(QStringLiteral("Data"));
        const int posturo = countRows(QStringLiteral("Posturo"));
        // The multiplexer restarts at the run's start: from then on it shows an empty scene.
        qputenv("SENSOLINK_DEVICE", "simulated:Scene=empty");
        const int r = record(3000, 10);
        qputenv("SENSOLINK_DEVICE", "simulated");
        QCOMPARE(r, -5);
        QVERIFY(log().contains(QStringLiteral("Message : Erreur init plate KIRO")));
        QVERIFY(log().contains(QStringLiteral("fsrusb acq err code")));
        QCOMPARE(CoupledAcquisition::instance().worker().framesRead(), 20);
        QCOMPARE(countRows(QStringLiteral("Data")), data);
        QCOMPARE(countRows(QStringLiteral("Posturo")), posturo);
    }

    // A force platform that stops streaming, or goes away, ends the run; nothing is stored.
    void forcePlatformStops_data() {
        QTest::addColumn<Fault>("fault");
        QTest::newRow("stream stops") << Fault::StreamStops;
        QTest::newRow("device vanishes") << Fault::Vanish;
    }
    void forcePlatformStops() {
        QFETCH(Fault, fault);
        EmulatorOptions o;
        o.fault = fault;
        o.faultAfter = 8;
        startPlatform(o);
        const int data = countRows(QStringLiteral("Data"));
        const int posturo = countRows(QStringLiteral("Posturo"));
        const qsizetype logged = log().count(QStringLiteral("Message : Erreur init plate POSTURO"));
        QCOMPARE(record(2000, 10), -5);
        QCOMPARE(log().count(QStringLiteral("Message : Erreur init plate POSTURO")), logged + 1);
        QCOMPARE(countRows(QStringLiteral("Data")), data);
        QCOMPARE(countRows(QStringLiteral("Posturo")), posturo);
        startPlatform();
    }

    // The pace measurement: once (it lasts its 10 s), and its refusals.
    void scanSpeed() {
        QCOMPARE(PBScanCouplageSpeed(10), -1);
        const int ms = PBScanCouplageSpeed(40);
        // Frames read back to back on a 100-per-second mat: about 10 ms each, never less.
        QVERIFY2(ms >= 9 && ms <= 60, qPrintable(QString::number(ms)));
        QVERIFY(record(1000, 10) > 0); // the plates are ready for a run afterwards
    }

    void withoutCouplingFlag() {
        PBExit();
        QCOMPARE(PBInit(nullptr, nullptr, kAlias, 0), 1);
        PBInitDraw(nullptr, 0, 0, 200, 200);
        QCOMPARE(PBScanCouplageSpeed(40), -2);
        QCOMPARE(record(1000, 10), -5);
        PBExit();
    }
};

QTEST_GUILESS_MAIN(TestCoupled)
#include "tst_coupled.moc"
