// Pictures of stored measurements: golden pictures rendered by pbrender from a practice home, and the
// picture exports of the engine's C interface.
#include "support/drawing_records.h"

#include <peltabox/peltabox.h>
#include <stabilometry/placement_offset.h>

#include <QDir>
#include <QImageReader>
#include <QProcess>
#include <QtTest>

#include <cmath>

using namespace drawingtest;
using namespace pelta::engine;

namespace {

// The practice alias under which initTestCase creates the home and stores every record;
// PBCheckDBVersion and both PBInit calls receive the same alias, so every test works on one set of
// records.
const QString kAlias = QStringLiteral("PELTAQOR");

// Returns the directory drawing/<name> under PELTA_TEST_TMP, or under the system temporary
// directory when that variable is unset, emptied and created again. Each call with the same name
// wipes what an earlier call wrote there, so in golden and saveToFileFormats only the current
// row's files remain.
QString scratch(const QString& name) {
    const QString root = qEnvironmentVariable("PELTA_TEST_TMP", QDir::tempPath());
    QDir dir(QDir(root).filePath(QStringLiteral("drawing/") + name));
    dir.removeRecursively();
    QDir().mkpath(dir.path());
    return dir.path();
}

// Red where two pictures differ, the expected picture dimmed elsewhere.
QImage diffImage(const QImage& expected, const QImage& actual) {
    // The result covers the larger extent in each direction, so pixels present in only one picture
    // still get a place to be marked.
    QImage d(expected.size().expandedTo(actual.size()), QImage::Format_RGB32);
    for (int y = 0; y < d.height(); ++y)
        for (int x = 0; x < d.width(); ++x) {
            // A pixel outside either picture counts as a difference and is painted red.
            const bool inBoth = expected.rect().contains(x, y) && actual.rect().contains(x, y);
            if (inBoth && expected.pixel(x, y) == actual.pixel(x, y)) {
                const QColor c = expected.pixelColor(x, y);
                // Matching pixels keep a third of each channel, e.g. (90, 150, 240) becomes (30,
                // 50, 80), so the red marks stand out.
                d.setPixelColor(x, y, QColor(c.red() / 3, c.green() / 3, c.blue() / 3));
            } else {
                d.setPixel(x, y, qRgb(255, 0, 0));
            }
        }
    return d;
}

} // namespace

// QtTest runs these private slots in declaration order, and later slots rely on engine state left
// by earlier ones: the PBInit from exportsBeforeAndAfterInit, the drawing target set in drawCodes,
// the colours reset in colourExports and the re-initialisation in forceViewExport.
class TestDrawingStored : public QObject {
    Q_OBJECT

    QString home_;
    // Record ids returned by storeRecord; they stay -1 until initTestCase stores the records,
    // which then requires each to be positive.
    int32_t static_ = -1, dynamic_ = -1, posture_ = -1, coupled_ = -1;

private slots:
    void initTestCase() {
        // The engine library takes its practice home from PELTA_HOME when it is loaded.
        home_ = qEnvironmentVariable("PELTA_HOME");
        QVERIFY2(!home_.isEmpty(), "PELTA_HOME must name the test's practice home");
        // Removing an existing home first means each run stores its records into an empty practice
        // home.
        QDir(home_).removeRecursively();
        createPracticeHome(home_, kAlias);
        TAcqui s = makeStatic(9), d = makeDynamic(9, 20), p = makePosture(9, 40), c = makeCoupled(7, 40);
        static_ = storeRecord(s, kAlias);
        dynamic_ = storeRecord(d, kAlias);
        posture_ = storeRecord(p, kAlias);
        coupled_ = storeRecord(c, kAlias);
        // If any store failed, every later slot would draw from a wrong id, so the whole case
        // stops here.
        QVERIFY(static_ > 0 && dynamic_ > 0 && posture_ > 0 && coupled_ > 0);
    }

    // Golden pictures made with pbrender; PELTA_UPDATE_GOLDEN=1 writes them again.
    void golden_data() {
        // The name is both the rendered file's base name in the scratch directory and the golden
        // file's base name in GOLDEN_DIR.
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("record"); // 0 static, 1 dynamic, 2 posture, 3 coupled
        QTest::addColumn<int>("image");
        QTest::addColumn<int>("foot");
        QTest::addColumn<int>("mode");
        QTest::addColumn<QStringList>("view"); // pbrender's force-view options
        QTest::newRow("static normal") << "static_normal" << 0 << 1 << 0 << 1 << QStringList();
        QTest::newRow("static iso") << "static_iso" << 0 << 1 << 0 << 2 << QStringList();
        QTest::newRow("static percentages") << "static_percentages" << 0 << 1 << 0 << 4 << QStringList();
        QTest::newRow("dynamic image") << "dynamic_image8" << 1 << 8 << 1 << 1 << QStringList();
        QTest::newRow("dynamic left summary") << "dynamic_left_summary" << 1 << 21 << 1 << 1 << QStringList();
        QTest::newRow("dynamic right contact")
            << "dynamic_right_contact" << 1 << 1 << 2 << 6 << QStringList();
        QTest::newRow("dynamic duration x pressure")
            << "dynamic_duration_pressure" << 1 << 1 << 1 << 5 << QStringList();
        QTest::newRow("posture summary") << "posture_summary" << 2 << 41 << 0 << 1 << QStringList();
        QTest::newRow("posture outline") << "posture_outline" << 2 << 41 << 0 << 3 << QStringList();
        QTest::newRow("coupled summary") << "coupled_summary" << 3 << 41 << 0 << 1 << QStringList();
        QTest::newRow("coupled image") << "coupled_image20" << 3 << 20 << 0 << 1 << QStringList();
        QTest::newRow("coupled iso") << "coupled_iso" << 3 << 41 << 0 << 2 << QStringList();
        // The force view with its ellipse and reference axes, for each way of placing the feet.
        for (int placement = 0; placement <= 4; ++placement)
            QTest::newRow(qPrintable(QStringLiteral("coupled ellipse, placement %1").arg(placement)))
                << QStringLiteral("coupled_ellipse_p%1").arg(placement) << 3 << 41 << 0 << 1
                << QStringList{QStringLiteral("--placement"), QString::number(placement),
                               QStringLiteral("--parts"), QStringLiteral("9")};
        // golden() places these options right after --home home and before the positional
        // arguments, so pbrender must accept options ahead of the record id.
        QTest::newRow("coupled view zoomed, first half")
            << "coupled_zoom_half" << 3 << 41 << 0 << 1
            << QStringList{QStringLiteral("--sample"), QStringLiteral("40"),    QStringLiteral("--zoom"),
                           QStringLiteral("2"),        QStringLiteral("--pan"), QStringLiteral("100,100"),
                           QStringLiteral("--parts"),  QStringLiteral("7")};
    }
    // Renders one row with pbrender into a 400x400 PNG and compares it pixel for pixel with the
    // stored golden picture; on a mismatch it writes a diff picture next to the output and fails
    // with both paths.
    void golden() {
        QFETCH(QString, name);
        QFETCH(int, record);
        QFETCH(int, image);
        QFETCH(int, foot);
        QFETCH(int, mode);
        QFETCH(QStringList, view);
        // Any record value other than 0, 1 or 2 selects the coupled record.
        const int id = record == 0 ? static_ : record == 1 ? dynamic_ : record == 2 ? posture_ : coupled_;
        const QString out = QDir(scratch(QStringLiteral("golden"))).filePath(name + QStringLiteral(".png"));
        QProcess render;
        // Argument order: --home and the home path, the row's view options, then id, image, foot,
        // mode, size as WIDTHxHEIGHT, and the output path.
        render.start(QStringLiteral(PBRENDER_PATH),
                     QStringList{QStringLiteral("--home"), home_} + view +
                         QStringList{QString::number(id), QString::number(image), QString::number(foot),
                                     QString::number(mode), QStringLiteral("400x400"), out});
        // A render taking over 60 seconds fails the row here.
        QVERIFY(render.waitForFinished(60000));
        // A nonzero exit fails with pbrender's standard error as the message.
        QVERIFY2(render.exitCode() == 0, render.readAllStandardError().constData());
        // Both pictures are converted to RGB32, so equality depends on the pixels rather than on
        // the format each PNG was stored in.
        const QImage actual = QImage(out).convertToFormat(QImage::Format_RGB32);
        const QString goldenPath = QStringLiteral(GOLDEN_DIR "/") + name + QStringLiteral(".png");
        // With PELTA_UPDATE_GOLDEN=1 the golden is overwritten before it is read, so that run
        // always compares equal.
        if (qEnvironmentVariable("PELTA_UPDATE_GOLDEN") == QLatin1String("1"))
            QVERIFY(actual.save(goldenPath));
        const QImage expected = QImage(goldenPath).convertToFormat(QImage::Format_RGB32);
        // A null image means the golden file is missing or unreadable.
        QVERIFY2(!expected.isNull(), qPrintable(goldenPath));
        if (expected != actual) {
            const QString diff = out + QStringLiteral(".diff.png");
            diffImage(expected, actual).save(diff);
            QFAIL(qPrintable(QStringLiteral("%1 differs from its golden picture; differences in red: %2")
                                 .arg(name, diff)));
        }
    }

    // Checks pbrender's exit codes: 3 when no record has the id, 1 for a zero width, for placement
    // 5 (golden_data uses only 0 to 4) and for the --colour option, and 4 for image 99 of the
    // dynamic record.
    void pbrenderRefusesBadInput() {
        auto run = [&](const QStringList& args) {
            QProcess p;
            p.start(QStringLiteral(PBRENDER_PATH), args);
            p.waitForFinished(60000);
            return p.exitCode();
        };
        const QString out = QDir(scratch(QStringLiteral("bad"))).filePath(QStringLiteral("x.png"));
        QCOMPARE(run({QStringLiteral("--home"), home_, QStringLiteral("99999"), QStringLiteral("1"),
                      QStringLiteral("0"), QStringLiteral("1"), QStringLiteral("100x100"), out}),
                 3);
        QCOMPARE(run({QStringLiteral("--home"), home_, QString::number(static_), QStringLiteral("1"),
                      QStringLiteral("0"), QStringLiteral("1"), QStringLiteral("0x100"), out}),
                 1);
        QCOMPARE(run({QStringLiteral("--home"), home_, QStringLiteral("--placement"), QStringLiteral("5"),
                      QString::number(coupled_), QStringLiteral("41"), QStringLiteral("0"),
                      QStringLiteral("1"), QStringLiteral("100x100"), out}),
                 1);
        QCOMPARE(run({QStringLiteral("--home"), home_, QStringLiteral("--colour"), QStringLiteral("1"),
                      QString::number(coupled_), QStringLiteral("41"), QStringLiteral("0"),
                      QStringLiteral("1"), QStringLiteral("100x100"), out}),
                 1);
        QCOMPARE(run({QStringLiteral("--home"), home_, QString::number(dynamic_), QStringLiteral("99"),
                      QStringLiteral("1"), QStringLiteral("1"), QStringLiteral("100x100"), out}),
                 4);
    }

    void exportsBeforeAndAfterInit() {
        // This must run before PBInit; it is the only call that sees the engine without a drawing
        // target.
        QCOMPARE(PBDraw(static_, 1, 0, PB_MODE_NORMAL), -2); // no drawing target yet
        QCOMPARE(PBCheckDBVersion(kAlias.toUtf8().constData(), 1), 1);
        // PBInit is called with two null arguments, the alias and option 0; both 1 and -5 are
        // accepted, and the value is printed if it is neither.
        const int started = PBInit(nullptr, nullptr, kAlias.toUtf8().constData(), 0);
        QVERIFY2(started == 1 || started == -5, qPrintable(QString::number(started)));
        // PBLoadData has not been called yet; mosaicSave later gets 1 from the same call after
        // loading.
        QCOMPARE(PBMove(0, 0), -1); // nothing loaded yet
        uint8_t a = 0, b = 0, c = 0;
        // The three percentages round-trip exactly; they are then set to 75, 50 and 30, which
        // every later drawing inherits.
        PBIsoSetPc(90, 60, 20);
        PBIsoGetPc(&a, &b, &c);
        QCOMPARE(QList<int>({a, b, c}), QList<int>({90, 60, 20}));
        PBIsoSetPc(75, 50, 30);
    }

    // Colour slots: PBSetColor returns the slot, PBGetColor looks at the slot byte only (0x105
    // reads slot 5), PBInitColors puts slot 5 back to 0xFFAAAA, and slot 40 is refused with -1.
    void colourExports() {
        QCOMPARE(PBSetColor(5, 0x123456), 5);
        QCOMPARE(PBGetColor(5), 0x123456u);
        QCOMPARE(PBGetColor(0x105), 0x123456u); // the low byte is the slot
        PBInitColors();
        QCOMPARE(PBGetColor(5), 0xFFAAAAu);
        QCOMPARE(PBSetColor(40, 1), -1);
        const QString file = QDir(scratch(QStringLiteral("legend"))).filePath(QStringLiteral("legend.jpg"));
        // The legend is written as a bitmap even though the path ends in .jpg; the reader below
        // detects the format from the file's contents.
        PBColorSampleToFile(0, 0, 200, 20, 5, 0, file.toUtf8().constData());
        QImageReader reader(file);
        QCOMPARE(reader.format(), QByteArray("bmp")); // always a bitmap
        const QImage legend = reader.read();
        QCOMPARE(legend.size(), QSize(200, 20));
        QCOMPARE(legend.pixelColor(95, 2), QColor(0, 255, 0));                   // box 9: level 10, green
        // A path in a missing directory gives no failure the test can see, and nothing is checked
        // afterwards.
        PBColorSampleToFile(0, 0, 200, 20, 5, 0, "/nonexistent/dir/legend.bmp"); // swallowed
    }

    // The format depends only on the extension: bmp in any letter case gives a bitmap, while .jpg
    // or no extension gives JPEG.
    void saveToFileFormats_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("format");
        QTest::newRow("bmp") << "a.bmp" << QByteArray("bmp");
        QTest::newRow("BMP") << "b.BMP" << QByteArray("bmp");
        QTest::newRow("Bmp") << "c.Bmp" << QByteArray("bmp");
        QTest::newRow("jpg") << "d.jpg" << QByteArray("jpeg");
        QTest::newRow("none") << "e" << QByteArray("jpeg");
    }
    // The rectangle is given as two corners: (10, 10) to (210, 110) gives 210 − 10 = 200 by 110 −
    // 10 = 100 pixels, as checked below.
    void saveToFileFormats() {
        QFETCH(QString, name);
        QFETCH(QByteArray, format);
        const QString file = QDir(scratch(QStringLiteral("save"))).filePath(name);
        QCOMPARE(PBSaveToFile(static_, 1, 0, PB_MODE_NORMAL, 10, 10, 210, 110, file.toUtf8().constData()), 1);
        QImageReader reader(file);
        // The format is decided from the bytes, so a mismatch between name and contents shows up
        // here.
        reader.setDecideFormatFromContent(true);
        QCOMPARE(reader.format(), format);
        const QImage img = reader.read();
        QCOMPARE(img.size(), QSize(200, 100));
        QCOMPARE(img.pixelColor(0, 99).lightness() > 240, true); // print colours: white background
    }

    // Every failure of PBSaveToFile returns 0, unlike PBDraw's negative codes; the rectangle (0,
    // 0)–(0, 100) fails because its width is 0.
    void saveToFileFailures() {
        const QByteArray ok =
            QDir(scratch(QStringLiteral("fail"))).filePath(QStringLiteral("x.bmp")).toUtf8();
        QCOMPARE(PBSaveToFile(99999, 1, 0, PB_MODE_NORMAL, 0, 0, 100, 100, ok.constData()), 0); // no record
        QCOMPARE(PBSaveToFile(dynamic_, 500, 1, PB_MODE_NORMAL, 0, 0, 100, 100, ok.constData()),
                 0); // no image
        QCOMPARE(PBSaveToFile(static_, 1, 0, PB_MODE_NORMAL, 0, 0, 0, 100, ok.constData()),
                 0); // empty rectangle
        QCOMPARE(PBSaveToFile(static_, 1, 0, PB_MODE_NORMAL, 0, 0, 100, 100, "/nonexistent/x.bmp"),
                 0); // unwritable
        QCOMPARE(PBSaveToFile(static_, 1, 0, PB_MODE_NORMAL, 0, 0, 100, 100, nullptr), 0);
    }

    void drawCodes() {
        // This target stays in effect for mosaicSave; forceViewExport replaces it with a 200x200
        // one.
        PBInitDraw(nullptr, 0, 0, 100, 100); // a target without a window: nothing is shown
        QCOMPARE(PBDraw(99999, 1, 0, PB_MODE_NORMAL), -1);
        QCOMPARE(PBDraw(dynamic_, 500, 1, PB_MODE_NORMAL), -5);
        QCOMPARE(PBDraw(dynamic_, 25, 2, PB_MODE_NORMAL), 1);
        // Mode 9 still returns success, so callers cannot use the return value to tell that
        // nothing was drawn.
        QCOMPARE(PBDraw(dynamic_, 1, 1, 9), 1); // modes above 6 draw nothing
        // PBDrawMulti returns -3 on the static record, -5 on the dynamic one with arguments 3 and
        // 3, -1 for an unknown id, and -4 without a window.
        QCOMPARE(PBDrawMulti(static_, 1, 2), -3);
        QCOMPARE(PBDrawMulti(dynamic_, 3, 3), -5);
        QCOMPARE(PBDrawMulti(99999, 1, 3), -1);
        QCOMPARE(PBDrawMulti(dynamic_, 1, 10), -4); // no window to draw on
        // Even a zero-size target lets PBDraw return 1.
        PBInitDraw(nullptr, 0, 0, 0, 0);            // a zero-size rectangle
        QCOMPARE(PBDraw(static_, 1, 0, PB_MODE_NORMAL), 1);
        QCOMPARE(PBDrawCG(99999, 0, 0, 0, 1.0f, 0, 0), -1);
        // PBDrawCG returns -1 for an unknown id and 1 for the posture record; its last argument 0
        // leaves file output off.
        QCOMPARE(PBDrawCG(posture_, 0, 0, 0, 1.0f, 0, 0), 1);
    }

    void mosaicSave() {
        const QString file = QDir(scratch(QStringLiteral("mosaic"))).filePath(QStringLiteral("mosaic.bmp"));
        // Uses the same first three arguments as PBDrawMulti(dynamic_, 1, 10), which gave -4
        // without a window, but saves to a 300x300 bitmap instead.
        QCOMPARE(PBDrawMultiSave(dynamic_, 1, 10, 300, 300, file.toUtf8().constData()), 1);
        const QImage img(file);
        QCOMPARE(img.size(), QSize(300, 300));
        QCOMPARE(img.pixelColor(299, 299), QColor(Qt::white)); // last cells empty, print background
        // Edits: the dynamic record can be moved right, and the move is undone by one to the left.
        QCOMPARE(PBLoadData(dynamic_, nullptr) >= 0, true);
        QCOMPARE(PBMove(0, 2), 1);
        QCOMPARE(PBMove(0, 0), 1);
        QCOMPARE(PBRotateLeft(1), 1);
        QCOMPARE(PBRotateRight(1), 1);
        QCOMPARE(PBCenter(0), 1);
    }

    // The force-view export: output 1 sends every later picture to "_kinora.bmp" in the practice home, with
    // the view's sample and optional parts, until the export is called again or a save ends it.
    void forceViewExport() {
        // Option bit passed to PBInit; with it, initialisation fails with -6.
        constexpr int32_t kCouplingOption = 1024;
        // The engine is shut down first so that PBInit runs again.
        PBExit();
        QCOMPARE(PBInit(nullptr, nullptr, kAlias.toUtf8().constData(), kCouplingOption),
                 -6); // no force platform
        // A 200x200 target, which sets the size of every picture written to _kinora.bmp below.
        PBInitDraw(nullptr, 0, 0, 200, 200);
        const QString kinora = QDir(home_).filePath(QStringLiteral("_kinora.bmp"));
        // Deletes the file before drawing, so a stale file cannot pass. It returns a null image
        // when PBDraw fails or no file was written.
        auto drawn = [&]() {
            QFile::remove(kinora);
            if (PBDraw(coupled_, 41, 0, PB_MODE_NORMAL) != 1) return QImage();
            return QImage(kinora).convertToFormat(QImage::Format_RGB32);
        };
        // Counts pixels of exactly one colour; no tolerance is applied.
        auto count = [](const QImage& img, QRgb c) {
            int n = 0;
            for (int y = 0; y < img.height(); ++y)
                for (int x = 0; x < img.width(); ++x)
                    if (img.pixel(x, y) == c) ++n;
            return n;
        };
        // Colour slots hold red in the low byte, then green, then blue. For example, 0x123456
        // gives red 0x56, green 0x34 and blue 0x12, which is rebuilt here as a QRgb.
        const QRgb red = qRgb(255, 0, 0),
                   traceColour = QColor::fromRgb(PBGetColor(31) & 0xFF, (PBGetColor(31) >> 8) & 0xFF,
                                                 (PBGetColor(31) >> 16) & 0xFF)
                                     .rgb();

        // 16 | 0x7FE0 is 0x7FF0; with the higher bits ignored it is treated as 16, the value set
        // again further down.
        PBSetOutilsDraw(16 | 0x7FE0); // the target; bits above 4 are ignored
        QCOMPARE(PBDrawCG(coupled_, 0, 0, 0, 1.0f, 0, 1), 1);
        const QImage whole = drawn();
        QCOMPARE(whole.size(), QSize(200, 200));
        QVERIFY(count(whole, red) > 0);
        // drawn() deletes the file each time, so a second picture proves the output is still on.
        QVERIFY(!drawn().isNull()); // written again by the next drawing

        // Second argument 1 instead of 0, drawing only the first sample.
        QCOMPARE(PBDrawCG(coupled_, 1, 0, 0, 1.0f, 0, 1), 1); // the first sample only
        PBSetOutilsDraw(0);
        const QImage first = drawn();
        QCOMPARE(count(first, red), 0);
        // With a single sample, fewer pixels carry the trace colour than in the full drawing.
        QVERIFY(count(first, traceColour) < count(whole, traceColour));

        QCOMPARE(PBDrawCG(coupled_, 0, 0, 0, 2.0f, 0, 1), 1); // zoom 2: no target even when asked
        PBSetOutilsDraw(16);
        QCOMPARE(count(drawn(), red), 0);

        // A save ends the file output, and so does the export with another output.
        const QString saved = QDir(scratch(QStringLiteral("force"))).filePath(QStringLiteral("s.bmp"));
        // After a successful save, the next drawing writes no _kinora.bmp.
        QCOMPARE(PBSaveToFile(coupled_, 41, 0, PB_MODE_NORMAL, 0, 0, 100, 100, saved.toUtf8().constData()),
                 1);
        QVERIFY(drawn().isNull());
        QVERIFY(!QFileInfo::exists(kinora));
        // Calling the export again with output 1 turns file output back on, and output 0 turns it
        // off.
        QCOMPARE(PBDrawCG(coupled_, 0, 0, 0, 1.0f, 0, 1), 1);
        QVERIFY(!drawn().isNull());
        QCOMPARE(PBDrawCG(coupled_, 0, 0, 0, 1.0f, 0, 0), 1);
        QVERIFY(drawn().isNull());
        QVERIFY(!QFileInfo::exists(kinora));
        PBSetOutilsDraw(0);
        // An unknown id still returns -1 while file output is off.
        QCOMPARE(PBDrawCG(99999, 0, 0, 0, 1.0f, 0, 1), -1);
    }

    // Each placement moves the reference axes of the view to the platform's origin as the feet place it:
    // 0 none, 1–3 by the shoe size's foot dimensions, 4 by the pressure plate's width.  The traces move
    // with placement 4 only.
    void forceViewPlacements() {
        // The 400-pixel square gives a scale of 400 / wmm pixels per unit of plate width, which
        // the expected rows below use.
        PBInitDraw(nullptr, 0, 0, 400, 400);
        const QString kinora = QDir(home_).filePath(QStringLiteral("_kinora.bmp"));
        const uint32_t c22 = PBGetColor(22);
        const QRgb axes = qRgb(c22 & 0xFF, (c22 >> 8) & 0xFF, (c22 >> 16) & 0xFF);
        const TPlate plate = plateOfKind(7);
        // wmm is the plate's columns times pitchX. r3 is √(160000 − 40000) / 3 = √120000 / 3 ≈
        // 115.47.
        const double wmm = plate.columns * double(plate.pitchX), r3 = std::sqrt(160000.0 - 200.0 * 200.0) / 3;
        // oy is the expected axis row for placement 0, whose offset is 0.
        const double oy = 400 - 400 * (r3 - 11) / wmm;
        const FootDimensions& foot = footDimensions(42); // the record's shoe size
        // Half the angle 0.5236, i.e. 0.2618 rad; its sine and cosine project the foot dimensions
        // in offsets 1 to 3.
        const double half = 0.5236 / 2;
        const double offsets[5] = {
            0, std::cos(half) * foot.lengthCm * 10 * 0.4 + 35 - r3,
            std::cos(half) * foot.lengthCm * 10 * 0.23 + 35 - r3 - std::sin(half) * foot.breadthMm,
            35 - std::sin(half) * foot.breadthMm + foot.shiftMm - r3, wmm * 0.5 + 11 - r3};
        QImage traces[5];
        for (int placement = 0; placement <= 4; ++placement) {
            // Flag 8 is set for the picture whose axis rows are counted, and 0 for the picture
            // kept in traces.
            PBSetOutilsDraw(8);
            QCOMPARE(PBDrawCG(coupled_, 0, 0, 0, 1.0f, uint8_t(placement), 1), 1);
            // Removing the file first means a failed write leaves a null image, and the size check
            // then fails.
            QFile::remove(kinora);
            QCOMPARE(PBDraw(coupled_, 41, 0, PB_MODE_NORMAL), 1);
            const QImage img = QImage(kinora).convertToFormat(QImage::Format_RGB32);
            QCOMPARE(img.size(), QSize(400, 400));
            QList<int> rows;
            for (int y = 0; y < 400; ++y) {
                int n = 0;
                for (int x = 0; x < 400; ++x)
                    if (img.pixel(x, y) == axes) ++n;
                // A row counts as axis when more than 360 of its 400 pixels have the axis colour.
                if (n > 360) rows << y;
            }
            // Each unit of offset moves the row up by 400 / wmm pixels from oy; qRound picks the
            // nearest row.
            const int expected = qRound(oy - 400 * offsets[placement] / wmm);
            // An origin below the picture's edge leaves the horizontal axis out of the picture.
            const bool inside = expected >= 0 && expected < 400;
            // Inside the picture, the expected row must be among the axis rows, and those rows may
            // span at most two adjacent rows. Outside it, no row may qualify.
            QVERIFY2(inside ? !rows.isEmpty() && rows.contains(expected) && rows.last() - rows.first() <= 1
                            : rows.isEmpty(),
                     qPrintable(QStringLiteral("placement %1: rows %2, expected %3")
                                    .arg(placement)
                                    .arg(QString::number(rows.value(0, -1)))
                                    .arg(expected)));
            PBSetOutilsDraw(0);
            QCOMPARE(PBDrawCG(coupled_, 0, 0, 0, 1.0f, uint8_t(placement), 1), 1);
            QCOMPARE(PBDraw(coupled_, 41, 0, PB_MODE_NORMAL), 1);
            traces[placement] = QImage(kinora).convertToFormat(QImage::Format_RGB32);
        }
        // Placements 1 to 3 must leave the traces identical to placement 0; only placement 4
        // changes them.
        for (int placement = 1; placement <= 3; ++placement)
            QCOMPARE(traces[placement], traces[0]);
        QVERIFY(traces[4] != traces[0]);
        // Output 0 ends the file export before cleanup.
        QCOMPARE(PBDrawCG(coupled_, 0, 0, 0, 1.0f, 0, 0), 1);
    }

    // Shuts the engine down once after the last slot.
    void cleanupTestCase() { PBExit(); }
};

QTEST_MAIN(TestDrawingStored)
#include "tst_drawing_stored.moc"
