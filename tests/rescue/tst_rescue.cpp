// Recordings the database refuses, through the engine's C interface on a practice home with the stub board:
// a run and a combination of walking steps whose record cannot be written are kept whole in the home's
// rescue folder and said with the database's message, a retry stores them (the stored record and the kept
// file hold the same images), a cut or damaged kept file is refused and stays, a recording is "not kept"
// only when the folder cannot be written either; and a deletion the database refuses deletes nothing.
// The database is made to refuse by triggers added behind the engine's back.
#include "raw_connection.h"

#include <peltabox/peltabox.h>
#include <record/rescue_file.h>
#include <session/engine_session.h>
#include <step_table.h>

#include <schema/fresh_database.h>
#include <store/aliases.h>
#include <store/database.h>
#include <store/table.h>

#include <QDir>
#include <QFile>
#include <QTimer>
#include <QtTest>

#include <algorithm>
#include <memory>
#include <vector>

using namespace pelta::engine;

namespace {

const char* kAlias = "PELTAQOR_RESCUE";
const QString kCheckAlias = QStringLiteral("RESCUE_CHECK");
constexpr int kDim = 40 * 40; // the stub board's SL40
const QString kRefusal = QStringLiteral("disque plein (essai)");

int dataCount() {
    store::Database db(kCheckAlias, QStringLiteral("rescue_check"));
    db.connect();
    store::Table t(db, QStringLiteral("Data"));
    t.open();
    int n = 0;
    for (t.first(); !t.eof(); t.next())
        ++n;
    return n;
}

QString storeError() {
    char buffer[512] = {0};
    PBGetStoreError(buffer, int32_t(sizeof buffer));
    return QString::fromUtf8(buffer);
}

QString lastKept() {
    char buffer[128] = {0};
    PBGetRescueName(-1, buffer, int32_t(sizeof buffer));
    return QString::fromUtf8(buffer);
}

QString info(const QString& name) {
    const QByteArray n = name.toUtf8();
    const int32_t length = PBGetRescueInfo(n.constData(), nullptr, 0);
    if (length < 0) return {};
    QByteArray buffer(length + 1, '\0');
    PBGetRescueInfo(n.constData(), buffer.data(), length + 1);
    return QString::fromUtf8(buffer.constData());
}

// The recorded images of a stored measurement (no summary images).
QByteArray storedImages(int id) {
    const int n = PBType(id) == 1 ? 2 * PBNbImg(id) : PBNbImg(id);
    QByteArray images(qsizetype(n) * PBSize(id), '\0');
    if (PBLoadData(id, reinterpret_cast<uint8_t*>(images.data())) < 0) return {};
    return images;
}

// The image stream of a step of N images on the SL40 whose contact (the first `contact` images) is a blob
// that moves along the plate.
std::vector<uint8_t> stepImages(int n, int contact, int shift) {
    std::vector<uint8_t> data(size_t(n + 2) * kDim, 0);
    for (int k = 0; k < contact; ++k)
        for (int r = 8 + k; r < 20 + k; ++r)
            for (int c = 12 + shift; c < 20 + shift; ++c)
                data[size_t(k) * kDim + size_t(r) * 40 + size_t(c)] = uint8_t(60 + 10 * k);
    return data;
}

} // namespace

class TestRescue : public QObject {
    Q_OBJECT
    QString home_;
    std::unique_ptr<RawConnection> raw_;

    QString rescueDir() const { return home_ + QStringLiteral("/rescue"); }

    // A run of `type` validated at once.
    static int run(int type) {
        QTimer::singleShot(100, QCoreApplication::instance(), [] { PBValidate(); });
        return PBCreate(uint8_t(type), 72.5, nullptr);
    }

private slots:
    void initTestCase() {
        home_ = qEnvironmentVariable("PELTA_HOME");
        QVERIFY(!home_.isEmpty());
        QDir(home_).removeRecursively();
        QVERIFY(QDir().mkpath(home_ + QStringLiteral("/DATA")));
        store::aliases::add(kCheckAlias, home_ + QStringLiteral("/DATA"));
        {
            store::Database db(kCheckAlias, QStringLiteral("rescue_create"));
            db.connect(store::Database::OpenMode::Create);
            schema::createFreshDatabase(db);
        }
        QFile ini(home_ + QStringLiteral("/PELTABOX.INI"));
        QVERIFY(ini.open(QIODevice::WriteOnly));
        ini.write("[PLATE]\nInterface=PCI\nNAME=SL40\n[POSTURO]\nDuration=2\nScanFact=5\n");
        ini.close();
        QFile stub(home_ + QStringLiteral("/platestub.ini"));
        QVERIFY(stub.open(QIODevice::WriteOnly));
        stub.write("[Plate]\nScene=standing\nSeed=4\nFrequency=100\n");
        stub.close();
        qputenv("PLATESTUB_CONFIG", QFile::encodeName(stub.fileName()));
        QVERIFY(QFile::copy(QStringLiteral(PELTA_PLATESTUB_LIB), home_ + QStringLiteral("/libplatestub.so")));
        QCOMPARE(PBCheckDBVersion(kAlias, 1), 1);
        QCOMPARE(PBInit(nullptr, nullptr, kAlias, 1023), 1);
        PBInitDraw(nullptr, 0, 0, 200, 200);
        raw_ = std::make_unique<RawConnection>(home_ + QStringLiteral("/DATA"));
    }
    void cleanup() { raw_->allowWrites(QStringLiteral("Data")); }
    void cleanupTestCase() {
        raw_.reset();
        PBExit();
    }

    // A run whose record the database refuses is kept, says why, is refused again while the database
    // refuses, and is stored by a retry with the images it was kept with; the kept file stays until
    // discarded.
    void refusedRunIsKeptAndStoredByRetry_data() {
        QTest::addColumn<int>("type");
        QTest::newRow("static") << 0;
        QTest::newRow("posture") << 2;
    }
    void refusedRunIsKeptAndStoredByRetry() {
        QFETCH(int, type);
        const int records = dataCount();
        const int keptBefore = PBRescueCount();
        QCOMPARE(PBSetRescueNote("exam=7;type=S"), 1);
        raw_->refuseInserts(QStringLiteral("Data"), kRefusal);
        QCOMPARE(run(type), PB_NOT_STORED);
        PBSetRescueNote(nullptr);
        QCOMPARE(dataCount(), records);
        QVERIFY2(storeError().contains(kRefusal), qPrintable(storeError()));
        const QString name = lastKept();
        QVERIFY(!name.isEmpty());
        QCOMPARE(PBRescueCount(), keptBefore + 1);
        QVERIFY(QFile::exists(rescueDir() + QLatin1Char('/') + name));
        const QString described = info(name);
        QVERIFY2(described.contains(QStringLiteral("TypeAcq=%1\n").arg(type)), qPrintable(described));
        QVERIFY(described.contains(QStringLiteral("Note=exam=7;type=S\n")));
        QVERIFY(described.contains(QStringLiteral("Error=")) && described.contains(kRefusal));

        // Still refused: nothing stored, the recording stays.
        QCOMPARE(PBRescueStore(name.toUtf8().constData()), PB_NOT_STORED);
        QCOMPARE(dataCount(), records);
        QCOMPARE(PBRescueCount(), keptBefore + 1);

        raw_->allowWrites(QStringLiteral("Data"));
        const int id = PBRescueStore(name.toUtf8().constData());
        QVERIFY2(id > 0, qPrintable(QString::number(id)));
        QCOMPARE(dataCount(), records + 1);
        QCOMPARE(PBType(id), type);
        // The stored record and the kept file describe one recording.
        TAcqui kept;
        QString why;
        QVERIFY2(rescue::read(rescueDir() + QLatin1Char('/') + name, kept, nullptr, &why), qPrintable(why));
        QCOMPARE(PBNbImg(id), int(kept.NbImages));
        const QByteArray images = storedImages(id);
        QCOMPARE(images.size(), qsizetype(kept.NbImages) * kDim);
        QCOMPARE(images, QByteArray(reinterpret_cast<const char*>(kept.Images.data()), images.size()));
        QVERIFY(std::any_of(kept.Images.begin(), kept.Images.end(), [](uint8_t v) { return v > 0; }));
        // A retry leaves the file for its host to discard (once its own rows point at the record).
        QCOMPARE(PBRescueCount(), keptBefore + 1);
        QCOMPARE(PBRescueDiscard(name.toUtf8().constData()), 1);
        QCOMPARE(PBRescueCount(), keptBefore);
        QCOMPARE(PBRescueDiscard(name.toUtf8().constData()), -1);
        QCOMPARE(PBRescueStore(name.toUtf8().constData()), -1);
    }

    // The combination of two walking steps ("&Valider" of the multiple window) refused: kept, and the steps
    // stay; the kept recording stored later holds the images that the combination stores when it is not
    // refused.
    void refusedStepCombinationIsKept() {
        EngineSession& s = session();
        QVERIFY(s.tmpStepTable());
        const int32_t left = appendStep(*s.tmpStepTable(), 12, 1, stepImages(12, 6, 0));
        const int32_t right = appendStep(*s.tmpStepTable(), 12, 2, stepImages(12, 5, 14));
        const int records = dataCount();
        raw_->refuseInserts(QStringLiteral("Data"), kRefusal);
        QCOMPARE(PBModifyStepDyn(4, left, right), PB_NOT_STORED);
        QCOMPARE(dataCount(), records);
        QVERIFY(readStep(*s.tmpStepTable(), left) && readStep(*s.tmpStepTable(), right));
        const QString name = lastKept();
        QVERIFY(info(name).contains(QStringLiteral("TypeAcq=1\n")));

        raw_->allowWrites(QStringLiteral("Data"));
        const int fromKept = PBRescueStore(name.toUtf8().constData());
        QVERIFY(fromKept > 0);
        const int direct = PBModifyStepDyn(4, left, right);
        QVERIFY(direct > 0);
        QCOMPARE(dataCount(), records + 2);
        QCOMPARE(PBType(fromKept), 1);
        QCOMPARE(PBNbImg(fromKept), PBNbImg(direct));
        const QByteArray a = storedImages(fromKept), b = storedImages(direct);
        QVERIFY(!a.isEmpty());
        QCOMPARE(a, b);
        QCOMPARE(PBRescueDiscard(name.toUtf8().constData()), 1);
    }

    // A kept file that was cut or damaged is never stored as a recording, and stays where it is.
    void damagedKeptFileIsRefused_data() {
        QTest::addColumn<int>("damage");
        QTest::newRow("cut") << 0;
        QTest::newRow("a byte changed") << 1;
        QTest::newRow("not a kept recording") << 2;
    }
    void damagedKeptFileIsRefused() {
        QFETCH(int, damage);
        raw_->refuseInserts(QStringLiteral("Data"), kRefusal);
        QCOMPARE(run(0), PB_NOT_STORED);
        raw_->allowWrites(QStringLiteral("Data"));
        const QString name = lastKept();
        const QString path = rescueDir() + QLatin1Char('/') + name;
        QFile f(path);
        QVERIFY(f.open(QIODevice::ReadOnly));
        QByteArray bytes = f.readAll();
        f.close();
        if (damage == 0) bytes.chop(7);
        if (damage == 1) bytes[bytes.size() - 100] = char(bytes[bytes.size() - 100] ^ 0x55);
        if (damage == 2) bytes = "PELTABOX RESCUE 2\nTypeAcq=0\n\n" + bytes.right(kDim);
        QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(bytes);
        f.close();
        const int records = dataCount();
        QCOMPARE(PBRescueStore(name.toUtf8().constData()), -3);
        QCOMPARE(dataCount(), records);
        QVERIFY(QFile::exists(path));
        QCOMPARE(PBRescueDiscard(name.toUtf8().constData()), 1);
    }

    // Names that are not the plain name of a kept recording reach no file.
    void namesOutsideTheFolderAreRefused() {
        QFile outside(home_ + QStringLiteral("/outside.rec"));
        QVERIFY(outside.open(QIODevice::WriteOnly));
        outside.close();
        for (const char* name : {"../outside.rec", "", "/etc/passwd", "../PELTABOX.INI"}) {
            QCOMPARE(PBRescueStore(name), -1);
            QCOMPARE(PBRescueDiscard(name), -1);
            QCOMPARE(PBGetRescueInfo(name, nullptr, 0), -1);
        }
        QVERIFY(outside.exists());
        QCOMPARE(PBRescueStore(nullptr), -1);
        QCOMPARE(PBGetRescueName(PBRescueCount(), nullptr, 0), -1);
    }

    // When the rescue folder cannot be written either, the run says that the recording is lost.
    void notKeptWhenTheFolderCannotBeWritten() {
        QVERIFY(!QFileInfo::exists(rescueDir()) || QDir(rescueDir()).isEmpty());
        QDir(rescueDir()).removeRecursively();
        QFile blocker(rescueDir()); // a file where the folder should be
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.close();
        raw_->refuseInserts(QStringLiteral("Data"), kRefusal);
        QCOMPARE(run(0), PB_NOT_KEPT);
        QVERIFY(storeError().contains(kRefusal));
        QCOMPARE(lastKept(), QString());
        QCOMPARE(PBRescueCount(), 0);
        QVERIFY(blocker.remove());
    }

    // A deletion the database refuses deletes nothing and says why; the next one deletes the record.
    void refusedDeletionDeletesNothing() {
        std::vector<uint8_t> image(kDim, 0);
        image[500] = 90;
        const int id = PBAppendRecord(0, 1, 0, 8, 70.0, image.data(), kDim);
        QVERIFY(id > 0);
        raw_->refuseDeletes(QStringLiteral("Data"), kRefusal);
        QCOMPARE(PBDelete(id), PB_DELETE_FAILED);
        QVERIFY(storeError().contains(kRefusal));
        QCOMPARE(PBType(id), 0);
        raw_->allowWrites(QStringLiteral("Data"));
        QCOMPARE(PBDelete(id), 1);
        QCOMPARE(PBType(id), -1);
        QCOMPARE(PBDelete(id), -1);
    }
};

QTEST_GUILESS_MAIN(TestRescue)
#include "tst_rescue.moc"
