// The coupled acquisition as a host runs it: a simulated pressure plate (the multiplexer mat, kind 7, or the
// board stub, kind 8) and the force-platform emulator on a pseudo-terminal, all drawing from the one
// simulated patient on its one clock.  Frame, image and sample counts, the force record and its link, the
// trial that stores nothing, the refusals and the failures of either plate, and the two plates' traces
// describing the same moments.
#include <coupled_acquisition.h>
#include <forceplate_sim/emulator.h>
#include <session/engine_session.h>
#include <settings/ini_file.h>

#include <peltabox/peltabox.h>
#include <schema/fresh_database.h>
#include <store/aliases.h>
#include <store/database.h>
#include <store/table.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QScopeGuard>
#include <QThread>
#include <QTimer>
#include <QtTest>

#include <algorithm>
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

// Pearson correlation of a[k] with b[k + lag], over the indices both have.
double correlation(const std::vector<double>& a, const std::vector<double>& b, int lag) {
    std::vector<std::pair<double, double>> pairs;
    for (int k = 0; k < int(a.size()); ++k)
        if (k + lag >= 0 && k + lag < int(b.size())) pairs.emplace_back(a[size_t(k)], b[size_t(k + lag)]);
    const double n = double(pairs.size());
    double ma = 0, mb = 0;
    for (const auto& [x, y] : pairs) {
        ma += x;
        mb += y;
    }
    ma /= n;
    mb /= n;
    double sab = 0, saa = 0, sbb = 0;
    for (const auto& [x, y] : pairs) {
        sab += (x - ma) * (y - mb);
        saa += (x - ma) * (x - ma);
        sbb += (y - mb) * (y - mb);
    }
    return saa > 0 && sbb > 0 ? sab / std::sqrt(saa * sbb) : 0;
}

// The lag (in samples, within ±maxLag) at which b follows a best: the strongest correlation of the sign asked
// for.
int bestLag(const std::vector<double>& a, const std::vector<double>& b, int sign, int maxLag, double& r) {
    int best = 0;
    r = 0;
    for (int lag = -maxLag; lag <= maxLag; ++lag) {
        const double c = correlation(a, b, lag);
        if (sign * c > sign * r) {
            r = c;
            best = lag;
        }
    }
    return best;
}

// One line of the force platform's truth file: a streamed record, its moment on the patient clock and its
// centre of pressure in mm.
struct TruthRecord {
    int record = 0;
    double seconds = 0, x = 0, y = 0;
};

// The records of the last stream in a truth file.
std::vector<TruthRecord> lastStream(const QString& path) {
    std::vector<TruthRecord> records;
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly | QIODevice::Text)) return records;
    while (!f.atEnd()) {
        const QList<QByteArray> fields = f.readLine().trimmed().split('\t');
        if (fields.size() < 7) continue;
        TruthRecord r{fields[0].toInt(), fields[1].toDouble(), fields[5].toDouble(), fields[6].toDouble()};
        if (r.record == 0) records.clear();
        records.push_back(r);
    }
    return records;
}

// The platform's x and y at patient time `seconds`, between the two records around it; false outside them.
bool interpolate(const std::vector<TruthRecord>& truth, double seconds, double& x, double& y) {
    for (size_t k = 1; k < truth.size(); ++k) {
        if (truth[k].seconds < seconds) continue;
        const TruthRecord& a = truth[k - 1];
        const TruthRecord& b = truth[k];
        if (a.seconds > seconds) return false;
        const double f = (seconds - a.seconds) / (b.seconds - a.seconds);
        x = a.x + f * (b.x - a.x);
        y = a.y + f * (b.y - a.y);
        return true;
    }
    return false;
}

} // namespace

class TestCoupled : public QObject {
    Q_OBJECT
    QString home_;
    QString link_;
    std::unique_ptr<Emulator> emulator_;

    void startPlatform(EmulatorOptions o = {}) {
        PBExit();
        emulator_.reset();
        o.link = link_.toStdString();
        emulator_ = std::make_unique<Emulator>(o);
        std::string error;
        QVERIFY2(emulator_->start(&error), error.c_str());
        QCOMPARE(PBInit(nullptr, nullptr, kAlias, PB_INIT_COUPLING), 1);
        PBInitDraw(nullptr, 0, 0, 200, 200);
    }

    // The pressure plate of the engine's next start: the multiplexer mat (kind 7) or the board stub (kind 8).
    // The engine keeps its driver library bound until the library itself is loaded anew, as when its host
    // starts again.
    void usePlate(int kind) {
        PBExit();
        EngineSession::instance().load();
        IniFile ini;
        ini.load(home_ + QStringLiteral("/PELTABOX.INI"));
        ini.setText(QStringLiteral("PLATE"), QStringLiteral("Interface"),
                    kind == 7 ? QStringLiteral("USB") : QStringLiteral("PCI"));
        ini.setText(QStringLiteral("PLATE"), QStringLiteral("NAME"),
                    kind == 7 ? QStringLiteral("VYR4848S") : QStringLiteral("SL40"));
        QVERIFY(ini.save());
    }

    // A coupled run, validated at once.
    int record(int duration, int frequency, const char* situation = "S1", const char* code = "ROMBERG",
               int patient = 2, int shoe = 42) {
        QTimer::singleShot(50, QCoreApplication::instance(), [] { PBValidate(); });
        return PBCreateCouplage(duration, frequency, code, situation, uint8_t(patient), int16_t(shoe));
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
        IniFile ini;
        ini.load(home_ + QStringLiteral("/PELTABOX.INI"));
        ini.setText(QStringLiteral("PLATE"), QStringLiteral("Interface"), QStringLiteral("USB"));
        ini.setText(QStringLiteral("PLATE"), QStringLiteral("NAME"), QStringLiteral("VYR4848S"));
        ini.setText(QStringLiteral("PlatePosturo"), QStringLiteral("PortName"), link_);
        QVERIFY(ini.save());
        for (const auto& [name, library] : {std::pair{"/libsensolink.so", PELTA_SENSOLINK_LIB},
                                            std::pair{"/libplatestub.so", PELTA_PLATESTUB_LIB}}) {
            QFile::remove(home_ + QLatin1String(name));
            QVERIFY(QFile::copy(QString::fromUtf8(library), home_ + QLatin1String(name)));
        }
        // The board stub delivers 100 frames per second, paced on the patient clock.
        QFile stub(home_ + QStringLiteral("/platestub.ini"));
        QVERIFY(stub.open(QIODevice::WriteOnly));
        stub.write("[Plate]\nFrequency = 100\n");
        stub.close();
        qputenv("PLATESTUB_CONFIG", QFile::encodeName(stub.fileName()));
        QCOMPARE(PBCheckDBVersion(kAlias, 1), 1);
        startPlatform();
    }
    void cleanupTestCase() {
        PBExit();
        emulator_.reset();
    }

    // Frames, stored images and force samples at each frequency.
    void counts_data() {
        QTest::addColumn<int>("frequency");
        QTest::addColumn<int>("duration");
        QTest::addColumn<int>("frames");
        QTest::addColumn<int>("images");
        QTest::newRow("5 Hz") << 5 << 3000 << 15 << 15;
        QTest::newRow("10 Hz: decimation 2") << 10 << 3000 << 30 << 15;
        QTest::newRow("40 Hz: decimation 8") << 40 << 2000 << 80 << 10;
    }
    void counts() {
        QFETCH(int, frequency);
        QFETCH(int, duration);
        QFETCH(int, frames);
        QFETCH(int, images);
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

    // The two plates describe the same moments of the patient, whichever pressure plate and however long
    // after the engine's start the recording begins.  The force platform's own record of what it sent (its
    // truth file: each record's moment on the patient clock and its x, y) places every stored force sample
    // at its moment, and the worker says when each pressure frame was read.  Two checks that hold on a
    // loaded machine, where frames may be read late:
    //  - the stored force samples are the platform's records in order, from the third on (none lost, none
    //    doubled);
    //  - the stored pressure centres (columns, rows) follow the platform's x and y at the same instants of
    //    the patient clock: r >= 0.95 at lag 0 (±1 sample) for x, r <= -0.95 for y.
    // How far the stored pairs' moments lie apart on this machine is logged; it is a benchmark's figure.
    void forceAndPressureAgree_data() {
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("frequency");
        QTest::newRow("multiplexer mat at 40 Hz") << 7 << 40;
        QTest::newRow("board stub at 10 Hz") << 8 << 10;
    }
    void forceAndPressureAgree() {
        QFETCH(int, kind);
        QFETCH(int, frequency);
        const QString truthPath = home_ + QStringLiteral("/force-truth.tsv");
        const auto restore = qScopeGuard([this] {
            // Back to the mat of the other cases, whatever this case ended with.
            usePlate(7);
            startPlatform();
        });
        usePlate(kind);
        EmulatorOptions withTruth;
        withTruth.truthPath = truthPath.toStdString();
        startPlatform(withTruth);
        // The recording starts well after the engine's start.
        QElapsedTimer waited;
        waited.start();
        while (waited.elapsed() < 3000) {
            QCoreApplication::processEvents();
            QThread::msleep(10);
        }
        const int duration = 12000;
        const int id = record(duration, frequency);
        QVERIFY2(id > 0, qPrintable(QString::number(id) + log().right(400)));
        const auto& w = CoupledAcquisition::instance().worker();
        const std::vector<double> moments = w.frameMoments();
        const double started = w.startSeconds();
        // The samples as a host reads them back.
        session().current.forget();
        const int frames = duration * frequency / 1000;
        QCOMPARE(int(moments.size()), frames);
        std::vector<ForceSample> samples(size_t(frames) + 1);
        QVERIFY(PBLoadDataPost(id, reinterpret_cast<uint8_t*>(samples.data())) >= 0);
        samples.resize(size_t(frames));

        // The platform's records of this recording's stream (its records are numbered from 0 at each
        // stream's start).
        std::vector<TruthRecord> truth = lastStream(truthPath);
        QVERIFY2(truth.size() >= size_t(frames), qPrintable(QString::number(truth.size())));
        // The records the stored samples are: the offset with the smallest difference, and that difference
        // no more than the platform's rounding.
        int offset = -1;
        double offsetError = 0;
        for (int o = 0; o <= 4 && o + frames <= int(truth.size()); ++o) {
            double worst = 0;
            for (int k = 0; k < frames; ++k) {
                const TruthRecord& t = truth[size_t(k + o)];
                worst = std::max({worst, std::fabs(samples[size_t(k)].forceX - t.x),
                                  std::fabs(samples[size_t(k)].forceY - t.y)});
            }
            if (offset < 0 || worst < offsetError) {
                offset = o;
                offsetError = worst;
            }
        }
        QCOMPARE(offset, 2); // the platform's first two records are dropped as it settles
        QVERIFY2(offsetError < 0.5,
                 qPrintable(QStringLiteral("record %1 off by %2 mm").arg(offset).arg(offsetError)));
        QCOMPARE(offset, 2);

        std::vector<double> columns, rows, forceX, forceY, apart;
        for (int k = 0; k < frames; ++k) {
            const double read = started + moments[size_t(k)] / 1000.0;
            apart.push_back((read - truth[size_t(k + offset)].seconds) * 1000.0);
            double x = 0, y = 0;
            if (!interpolate(truth, read, x, y)) continue;
            columns.push_back(samples[size_t(k)].cgX);
            rows.push_back(samples[size_t(k)].cgY);
            forceX.push_back(x);
            forceY.push_back(y);
        }
        QVERIFY2(columns.size() >= size_t(frames) * 9 / 10, qPrintable(QString::number(columns.size())));
        double rx = 0, ry = 0;
        const int lagX = bestLag(columns, forceX, +1, 5, rx);
        const int lagY = bestLag(rows, forceY, -1, 5, ry);
        std::sort(apart.begin(), apart.end());
        qInfo(
            "plate kind %d at %d Hz: x lag %d, r %.3f; y lag %d, r %.3f; stored pairs read %.0f ms (median), "
            "%.0f to %.0f ms after the force sample's moment",
            kind, frequency, lagX, rx, lagY, ry, apart[apart.size() / 2], apart.front(), apart.back());
        QVERIFY2(std::abs(lagX) <= 1 && rx >= 0.95,
                 qPrintable(QStringLiteral("x: lag %1, r %2").arg(lagX).arg(rx)));
        QVERIFY2(std::abs(lagY) <= 1 && ry <= -0.95,
                 qPrintable(QStringLiteral("y: lag %1, r %2").arg(lagY).arg(ry)));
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
        // The force platform is read at every frame without waiting, and every byte of its reads is kept, so
        // the live samples are all there (a late read may bring one more).
        QVERIFY2(w.forceSamples() >= 10, qPrintable(QString::number(w.forceSamples())));
        QVERIFY(w.liveForce().size() >= size_t(20));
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
        QVERIFY2(read < 30, qPrintable(QString::number(read))); // the run was cut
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
        // Frames read back to back on a 100-per-second mat: about 10 ms each, never less (how much more on a
        // busy machine is the benchmark's figure).
        QVERIFY2(ms >= 9, qPrintable(QString::number(ms)));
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
