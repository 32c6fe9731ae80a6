// The walking-step exports through the C interface of the library, in a session that was never started:
// each answers with its code and writes its outputs.
#include <peltabox/peltabox.h>

#include <QtTest>

class TestStepsExports : public QObject {
    Q_OBJECT
private slots:
    void codesWithoutSession() {
        uint8_t foot = 9;
        PBResultValues values[4] = {};
        int32_t count = 7;
        QCOMPARE(PBCreateStepDyn(1, 70.0, &foot, values, 4, &count), -6); // no continuous acquisition
        QCOMPARE(count, 0);
        QCOMPARE(foot, uint8_t(9));
        QCOMPARE(PBCreateStepDyn(0, 70.0, nullptr, nullptr, 0, nullptr), -6);
        for (int op : {0, 1, 2, 3, 4, 9})
            QCOMPARE(PBModifyStepDyn(op, 1, 2), -1); // no step table
        QCOMPARE(PBDrawStepDyn(0, 1), -2);           // no drawing target
        QCOMPARE(PBGetLastValidImgDyn(1), -1);       // nothing loaded
        QCOMPARE(PBExportMatrixDyn(0), -1);          // no identifier
        double x = 5, y = 5;
        QCOMPARE(PBReadKiroCG(&x, &y), -1); // no frame
        QCOMPARE(x, 0.0);
        QCOMPARE(y, 0.0);
        QCOMPARE(PBReadKiroCG(nullptr, nullptr), -1);
    }
};

QTEST_GUILESS_MAIN(TestStepsExports)
#include "tst_steps_exports.moc"
