// The live plate's row of the plates table against the frames its device delivers: the stub board writes a
// 40 x 40 frame and the multiplexer's mat is 48 x 48, so a row of another size is refused at the start (the
// plate is not used, the start reports no frames, the log says why) instead of frames being read into
// buffers sized from the row.
#include "test_home.h"

#include <session/engine_session.h>
#include <store/database.h>
#include <store/table.h>

#include <QtTest>

using namespace pelta::engine;
using acqtest::Home;

namespace {

// Opens a connection of its own on the home's alias, finds the Plates row whose ID_Pla is `kind`
// and overwrites its column and row counts. A failed QVERIFY here returns only from this helper,
// so the test goes on with the row unchanged.
void setPlateRow(const Home& h, int kind, int columns, int rows) {
    store::Database db(h.alias, QStringLiteral("rows_") + h.alias);
    db.connect();
    store::Table t(db, QStringLiteral("Plates"));
    t.open();
    QVERIFY(t.locate({QStringLiteral("ID_Pla")}, {kind}));
    t.edit();
    t.setInteger(QStringLiteral("NbCol"), columns);
    t.setInteger(QStringLiteral("NbLig"), rows);
    // Posted and flushed before the connection closes, because the test calls startEngine() right
    // after this helper and the engine must read the new sizes.
    t.post();
    t.flush();
    t.close();
    db.disconnect();
}

} // namespace

class TestPlateRows : public QObject {
    Q_OBJECT

private slots:
    // Runs once before all rows. The engine is installed, the simulated device is chosen through
    // SENSOLINK_DEVICE, and SENSOLINK_CONFIG is removed, so every row starts from the same
    // environment.
    void initTestCase() {
        acqtest::installEngine();
        qputenv("SENSOLINK_DEVICE", "simulated");
        qunsetenv("SENSOLINK_CONFIG");
    }
    // Reloads the session after each row, so the next row does not start from the previous row's
    // plate.
    void cleanup() { EngineSession::instance().load(); }

    // Each row sets a Plates size against the side of the frame that the device delivers. Only the
    // last row has both counts equal to that side, so it is the only one expected to start.
    void rowAgainstTheDevice_data() {
        QTest::addColumn<QString>("interfaceName");
        QTest::addColumn<QString>("plateName");
        QTest::addColumn<QString>("library");
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("columns");
        QTest::addColumn<int>("rows");
        QTest::addColumn<int>("side"); // of the device's frame
        QTest::newRow("board, row smaller than its frame") << "PCI"
                                                           << "SL40"
                                                           << "platestub" << 8 << 20 << 20 << 40;
        // The columns match but the rows do not. `fits` below is false because 39 != 40, so both
        // sides are compared, not just the columns.
        QTest::newRow("board, row of another shape") << "PCI"
                                                     << "SL40"
                                                     << "platestub" << 8 << 40 << 39 << 40;
        QTest::newRow("board, row larger than its frame") << "PCI"
                                                          << "SL40"
                                                          << "platestub" << 8 << 64 << 64 << 40;
        // The only multiplexer row. Its frame side is 48, so a 32 x 32 row is refused here too.
        QTest::newRow("multiplexer mat, row smaller than its frame") << "USB"
                                                                     << "VYR4848S"
                                                                     << "sensolink" << 7 << 32 << 32 << 48;
        QTest::newRow("board, its own size") << "PCI"
                                             << "SL40"
                                             << "platestub" << 8 << 40 << 40 << 40;
    }
    void rowAgainstTheDevice() {
        QFETCH(QString, interfaceName);
        QFETCH(QString, plateName);
        QFETCH(QString, library);
        QFETCH(int, kind);
        QFETCH(int, columns);
        QFETCH(int, rows);
        QFETCH(int, side);
        const Home h = acqtest::makeHome(interfaceName, plateName, {library});
        acqtest::configureStub(h.dir, QStringLiteral("standing"));
        setPlateRow(h, kind, columns, rows);
        // For example, 40 x 40 against side 40 expects a start of 1 and an initialised plate. 64 x
        // 64 against 40 expects -5, no plate and the log line.
        const bool fits = columns == side && rows == side;
        QCOMPARE(acqtest::startEngine(h), fits ? 1 : -5);
        EngineSession& s = session();
        QCOMPARE(s.currentPlate.initialised, fits);
        // The line is expected only when the start is refused. For the first row it reads
        // "delivers 40 x 40 sensors, its Plates row describes 20 x 20".
        const QString said = QStringLiteral("delivers %1 x %1 sensors, its Plates row describes %2 x %3")
                                 .arg(side)
                                 .arg(columns)
                                 .arg(rows);
        QCOMPARE(acqtest::readLog(h).contains(said), !fits);
        // exit() is expected to answer 1 whether or not the plate started.
        QCOMPARE(s.exit(), 1);
    }
};

QTEST_MAIN(TestPlateRows)
#include "tst_plate_rows.moc"
