// The picture exports in a host that created a plain QCoreApplication: the engine cannot make a GUI
// application of its own, no picture can be drawn, and the exports say so instead of reporting success.
#include "support/drawing_records.h"

#include <peltabox/peltabox.h>

#include <QDir>
#include <QFile>
#include <QtTest>

using namespace drawingtest;
using namespace pelta::engine;

namespace {
const QString kAlias = QStringLiteral("PELTAQOR");
} // namespace

class TestDrawingNoGui : public QObject {
    Q_OBJECT

    QString home_;
    int32_t static_ = -1, coupled_ = -1;

private slots:
    void initTestCase() {
        QVERIFY(!QCoreApplication::instance()->inherits("QGuiApplication"));
        home_ = qEnvironmentVariable("PELTA_HOME");
        QVERIFY2(!home_.isEmpty(), "PELTA_HOME must name the test's practice home");
        QDir(home_).removeRecursively();
        createPracticeHome(home_, kAlias);
        TAcqui s = makeStatic(8), c = makeCoupled(7, 10);
        static_ = storeRecord(s, kAlias);
        coupled_ = storeRecord(c, kAlias);
        QVERIFY(static_ > 0 && coupled_ > 0);
        QCOMPARE(PBCheckDBVersion(kAlias.toUtf8().constData(), 1), 1);
        QCOMPARE(PBInit(nullptr, nullptr, kAlias.toUtf8().constData(), PB_INIT_COUPLING),
                 -6); // no force platform
        PBInitDraw(nullptr, 0, 0, 100, 100);
    }

    // The codes that come before any drawing keep their meaning; a picture that could be drawn is -4.
    void drawCodes_data() {
        QTest::addColumn<int>("record"); // 0 static, 1 coupled, 2 absent
        QTest::addColumn<int>("image");
        QTest::addColumn<int>("mode");
        QTest::addColumn<int>("result");
        QTest::newRow("static normal") << 0 << 1 << 1 << -4;
        QTest::newRow("static iso") << 0 << 1 << 2 << -4;
        QTest::newRow("coupled summary") << 1 << 11 << 1 << -4;
        QTest::newRow("absent record") << 2 << 1 << 1 << -1;
        QTest::newRow("image number past the summary") << 1 << 12 << 1 << -5;
    }
    void drawCodes() {
        QFETCH(int, record);
        QFETCH(int, image);
        QFETCH(int, mode);
        const int32_t id = record == 0 ? static_ : record == 1 ? coupled_ : 99999;
        QTEST(int(PBDraw(id, image, 0, mode)), "result");
    }

    // The force-view export still prepares its view, but the picture it asks for is not written.
    void forceViewFileIsNotWritten() {
        const QString kinora = QDir(home_).filePath(QStringLiteral("_kinora.bmp"));
        QFile::remove(kinora);
        QCOMPARE(PBDrawCG(coupled_, 0, 0, 0, 1.0f, 0, 1), 1);
        QCOMPARE(PBDraw(coupled_, 11, 0, PB_MODE_NORMAL), -4);
        QVERIFY(!QFile::exists(kinora));
        QCOMPARE(PBDrawCG(coupled_, 0, 0, 0, 1.0f, 0, 0), 1);
    }

    void saveReportsNothingSaved() {
        const QString file = QDir(home_).filePath(QStringLiteral("picture.bmp"));
        QCOMPARE(PBSaveToFile(static_, 1, 0, 1, 0, 0, 100, 100, file.toUtf8().constData()), 0);
        QVERIFY(!QFile::exists(file));
    }

    void cleanupTestCase() { PBExit(); }
};

QTEST_GUILESS_MAIN(TestDrawingNoGui)
#include "tst_drawing_nogui.moc"
