// Coupled recordings the database refuses (the simulated multiplexer mat and the force-platform emulator):
// whether the force record or the measurement is refused, neither is left in the tables, the whole
// recording with its force samples and posture data is kept, and a retry stores both, linked; a deletion
// refused for the measurement leaves its force record too.
#include "raw_connection.h"

#include <forceplate_sim/emulator.h>
#include <record/rescue_file.h>
#include <settings/ini_file.h>

#include <peltabox/peltabox.h>
#include <schema/fresh_database.h>
#include <store/aliases.h>
#include <store/database.h>
#include <store/table.h>

#include <QDir>
#include <QFile>
#include <QTimer>
#include <QtTest>

#include <memory>

using namespace pelta::engine;
using forceplate_sim::Emulator;
using forceplate_sim::EmulatorOptions;

namespace {

// Alias handed to PBCheckDBVersion and PBInit for the engine's own connection. kCheckAlias is
// registered separately over the same DATA directory so the checks below read the tables through
// connections of their own.
const char* kAlias = "PELTAQOR_RESCUE_COUPLED";
const QString kCheckAlias = QStringLiteral("RESCUE_COUPLED_CHECK");
// Message the raw connection is told to refuse writes with; the assertions check only outcomes,
// never this text.
const QString kRefusal = QStringLiteral("refus de la base (essai)");

// Opens a new Database object on each call and counts rows by walking the cursor from first to
// eof, so a count never shares a cursor with the engine; tests compare a count taken before an
// operation with one taken after.
int countRows(const QString& table) {
    store::Database db(kCheckAlias, QStringLiteral("rescue_coupled_check"));
    db.connect();
    store::Table t(db, table);
    t.open();
    int n = 0;
    for (t.first(); !t.eof(); t.next())
        ++n;
    return n;
}

// The force record that measurement `id` links to: its fields and samples; false when either is missing.
bool forceRecordOf(int id, QMap<QString, QString>& fields, QByteArray& samples) {
    // The Data row is found by its ID_Acq; its VP column holds the ID_Acq of the linked Posturo
    // row, so both lookups must succeed for the link to count as present.
    store::Database db(kCheckAlias, QStringLiteral("rescue_coupled_check"));
    db.connect();
    store::Table data(db, QStringLiteral("Data"));
    data.open();
    if (!data.locate({QStringLiteral("ID_Acq")}, {id})) return false;
    const int vp = data.asInteger(QStringLiteral("VP"));
    store::Table posturo(db, QStringLiteral("Posturo"));
    posturo.open();
    if (!posturo.locate({QStringLiteral("ID_Acq")}, {vp})) return false;
    for (const char* name : {"CodeType", "Situation", "Pointure", "Duree", "Frequence", "TypePatient"})
        fields[QLatin1String(name)] = posturo.asString(QLatin1String(name)).trimmed();
    samples = posturo.asBlob(QStringLiteral("Data"));
    return true;
}

QString lastKept() {
    // Zero-filled and passed with its size, so the result is a terminated string even when nothing
    // is written; an empty name fails the test that reads it.
    char buffer[128] = {0};
    PBGetRescueName(-1, buffer, int32_t(sizeof buffer));
    return QString::fromUtf8(buffer);
}

} // namespace

class TestRescueCoupled : public QObject {
    Q_OBJECT
    QString home_;
    // Serves the posture-plate link written into the INI file; cleanupTestCase resets it only
    // after PBExit, so the engine never outlives its plate.
    std::unique_ptr<Emulator> emulator_;
    std::unique_ptr<RawConnection> raw_;

    // The lambda is queued on the main thread's event loop, so PBValidate can only run while
    // PBCreateCouplage processes events, about 50 ms into the recording. The arguments read back
    // as Duree 2000, Frequence 10, CodeType, Situation, TypePatient 3 and Pointure 41.
    static int record() {
        QTimer::singleShot(50, QCoreApplication::instance(), [] { PBValidate(); });
        return PBCreateCouplage(2000, 10, "ROMBERG YO", "S2", 3, 41);
    }

private slots:
    void initTestCase() {
        // Set before PBInit below, so the engine sees the simulated device and no leftover
        // configuration path.
        qputenv("SENSOLINK_DEVICE", "simulated");
        qunsetenv("SENSOLINK_CONFIG");
        home_ = qEnvironmentVariable("PELTA_HOME");
        QVERIFY(!home_.isEmpty());
        // Wiping the home directory makes the row counts and the kept rescue files start from
        // nothing on each run.
        QDir(home_).removeRecursively();
        QVERIFY(QDir().mkpath(home_ + QStringLiteral("/DATA")));
        store::aliases::add(kCheckAlias, home_ + QStringLiteral("/DATA"));
        {
            store::Database db(kCheckAlias, QStringLiteral("rescue_coupled_create"));
            db.connect(store::Database::OpenMode::Create);
            schema::createFreshDatabase(db);
        }
        const QString link = home_ + QStringLiteral("/forceplate.pty");
        IniFile ini;
        ini.load(home_ + QStringLiteral("/PELTABOX.INI"));
        ini.setText(QStringLiteral("PLATE"), QStringLiteral("Interface"), QStringLiteral("USB"));
        ini.setText(QStringLiteral("PLATE"), QStringLiteral("NAME"), QStringLiteral("VYR4848S"));
        // PortName points the posture plate at the emulator's link, which is the path the emulator
        // is then started on.
        ini.setText(QStringLiteral("PlatePosturo"), QStringLiteral("PortName"), link);
        QVERIFY(ini.save());
        QVERIFY(QFile::copy(QStringLiteral(PELTA_SENSOLINK_LIB), home_ + QStringLiteral("/libsensolink.so")));
        EmulatorOptions o;
        o.link = link.toStdString();
        emulator_ = std::make_unique<Emulator>(o);
        std::string error;
        QVERIFY2(emulator_->start(&error), error.c_str());
        // The version check runs before PBInit, and the raw connection is made only after PBInit
        // has opened the database.
        QCOMPARE(PBCheckDBVersion(kAlias, 1), 1);
        QCOMPARE(PBInit(nullptr, nullptr, kAlias, PB_INIT_COUPLING), 1);
        PBInitDraw(nullptr, 0, 0, 200, 200);
        raw_ = std::make_unique<RawConnection>(home_ + QStringLiteral("/DATA"));
    }
    // Runs after every test and every data row, so a refusal left by a failed comparison cannot
    // leak into the next one.
    void cleanup() {
        raw_->allowWrites(QStringLiteral("Data"));
        raw_->allowWrites(QStringLiteral("Posturo"));
    }
    // Order matters: raw connection first, then the engine, then the emulator it reads from.
    void cleanupTestCase() {
        raw_.reset();
        PBExit();
        emulator_.reset();
    }

    void refusedRecordingIsKeptWhole_data() {
        QTest::addColumn<QString>("refused");
        QTest::newRow("force record refused") << QStringLiteral("Posturo");
        QTest::newRow("measurement refused") << QStringLiteral("Data");
    }
    void refusedRecordingIsKeptWhole() {
        QFETCH(QString, refused);
        const int measurements = countRows(QStringLiteral("Data"));
        const int forces = countRows(QStringLiteral("Posturo"));
        // Only the table named by the current row refuses inserts; the other half of the recording
        // would be accepted.
        raw_->refuseInserts(refused, kRefusal);
        QCOMPARE(record(), PB_NOT_STORED);
        // Neither half of the recording is left in the tables.
        QCOMPARE(countRows(QStringLiteral("Data")), measurements);
        QCOMPARE(countRows(QStringLiteral("Posturo")), forces);
        // The rescue file name is read back from the engine and then opened under rescue/ in the
        // home directory.
        const QString name = lastKept();
        QVERIFY(!name.isEmpty());
        TAcqui kept;
        QString why;
        QVERIFY2(rescue::read(home_ + QStringLiteral("/rescue/") + name, kept, nullptr, &why),
                 qPrintable(why));
        // The kind kept in the file is the same value PBType reports once the retry has stored it.
        QCOMPARE(int(kept.Kind), 4);
        QCOMPARE(int(kept.CoupledData.size()), 20); // one sample per frame: 2 s at 10 Hz
        QCOMPARE(int(kept.NbImages), 10);           // the images at 5 per second
        QCOMPARE(kept.CodeType, QStringLiteral("ROMBERG YO"));
        QCOMPARE(kept.Situation, QStringLiteral("S2"));

        // The refusal is lifted before the retry, so PBRescueStore can write both the measurement
        // and its force record and return a positive key.
        raw_->allowWrites(refused);
        const int id = PBRescueStore(name.toUtf8().constData());
        QVERIFY2(id > 0, qPrintable(QString::number(id)));
        QCOMPARE(PBType(id), 4);
        QCOMPARE(PBNbImg(id), 10);
        QMap<QString, QString> fields;
        QByteArray samples;
        QVERIFY(forceRecordOf(id, fields, samples));
        QCOMPARE(fields.value("CodeType"), QStringLiteral("ROMBERG YO"));
        QCOMPARE(fields.value("Situation"), QStringLiteral("S2"));
        QCOMPARE(fields.value("Pointure"), QStringLiteral("41"));
        QCOMPARE(fields.value("Duree"), QStringLiteral("2000"));
        QCOMPARE(fields.value("Frequence"), QStringLiteral("10"));
        QCOMPARE(fields.value("TypePatient"), QStringLiteral("3"));
        // The stored blob must be byte-identical to the kept samples: 20 ForceSample values, so 20
        // times sizeof(ForceSample) bytes.
        QCOMPARE(samples, QByteArray(reinterpret_cast<const char*>(kept.CoupledData.data()),
                                     qsizetype(kept.CoupledData.size() * sizeof(ForceSample))));
        // The stored measurement reads back with its force samples.
        std::vector<uint8_t> buffer(size_t(samples.size()), 0);
        QVERIFY(PBLoadDataPost(id, buffer.data()) >= 0);
        QCOMPARE(QByteArray(reinterpret_cast<const char*>(buffer.data()), samples.size()), samples);
        // Removes the kept file once its contents are stored, so the next data row starts without
        // it.
        QCOMPARE(PBRescueDiscard(name.toUtf8().constData()), 1);
    }

    // The measurement and its force record are deleted together or not at all.
    void refusedDeletionKeepsBothRecords() {
        // Nothing is refused yet, so the recording must be stored and return a positive
        // measurement key.
        const int id = record();
        QVERIFY(id > 0);
        const int forces = countRows(QStringLiteral("Posturo"));
        // Only deletes from Data are refused; deletes from Posturo stay allowed, so an unchanged
        // Posturo count shows the force record was not removed on its own.
        raw_->refuseDeletes(QStringLiteral("Data"), kRefusal);
        QCOMPARE(PBDelete(id), PB_DELETE_FAILED);
        QMap<QString, QString> fields;
        QByteArray samples;
        QVERIFY(forceRecordOf(id, fields, samples));
        QCOMPARE(countRows(QStringLiteral("Posturo")), forces);
        raw_->allowWrites(QStringLiteral("Data"));
        QCOMPARE(PBDelete(id), 1);
        // With writes allowed again the deletion removes exactly one force record along with the
        // measurement.
        QCOMPARE(countRows(QStringLiteral("Posturo")), forces - 1);
    }
};

QTEST_GUILESS_MAIN(TestRescueCoupled)
#include "tst_rescue_coupled.moc"
