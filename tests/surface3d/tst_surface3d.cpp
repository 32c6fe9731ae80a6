// The 3D view: the grid of heights, the palette and the stepping through a foot's images, and the window
// and its exports on measurements stored in a practice database.  Heights are recomputed here from the
// images PBLoadData hands out: the summary of the foot, turned half a turn, doubled, read mirrored.
#include <support/drawing_records.h>
#include <support/engine_host.h>

#include <drawing_settings.h>
#include <opengl_probe.h>
#include <peltabox/host_message.h>
#include <peltabox/peltabox.h>
#include <record/image_utils.h>
#include <session/engine_session.h>
#include <surface_grid.h>
#include <surface_palette.h>
#include <surface_range.h>
#include <surface_window.h>
#include <window_numbers.h>
#include <window_registry.h>

#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QFileDialog>
#include <QImageReader>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>
#include <QTimer>
#include <QtDataVisualization/Q3DCamera>
#include <QtDataVisualization/Q3DScene>
#include <QtDataVisualization/Q3DSurface>
#include <QtDataVisualization/QSurface3DSeries>
#include <QtDataVisualization/QSurfaceDataProxy>
#include <QtTest>

#include <algorithm>
#include <functional>

using namespace drawingtest;
using namespace pelta::engine;
using namespace pelta::engine::surface3d;
using namespace pelta::engine::windows;

namespace {

const QString kAlias = QStringLiteral("PELTAQOR");

QString scratch(const QString& name) {
    return scratchDir(QStringLiteral("surface3d"), name);
}

using Host = EngineHost;

using Image = std::vector<uint8_t>;

// Each sensor's maximum over images first … last.
Image maximum(const Stored& s, int first, int last) {
    Image out(static_cast<size_t>(s.columns * s.rows), 0);
    for (int k = first; k <= last; ++k)
        for (size_t i = 0; i < out.size(); ++i)
            out[i] = std::max(out[i], s.image(k)[i]);
    return out;
}
// Half a turn: sensor (c, r) goes to (C − 1 − c, R − 1 − r).
Image halfTurn(const Image& img) {
    return Image(img.rbegin(), img.rend());
}
// A quarter turn counter-clockwise of a square image: sensor (c, r) goes to (r, C − 1 − c).
Image quarterLeft(const Image& img, int C) {
    Image out(img.size());
    for (int r = 0; r < C; ++r)
        for (int c = 0; c < C; ++c)
            out[static_cast<size_t>((C - 1 - c) * C + r)] = img[static_cast<size_t>(r * C + c)];
    return out;
}
// The heights the relief must show for an image: doubled, then point (x, z) = column 2C − x, row z.
std::vector<int> heightsOf(const Image& img, int C, int R, int threshold) {
    Image d(static_cast<size_t>(4 * C * R));
    doubleImage(img.data(), d.data(), C, R);
    std::vector<int> h;
    for (int z = 1; z <= 2 * R - 1; ++z)
        for (int x = 1; x <= 2 * C - 1; ++x) {
            const int v = d[static_cast<size_t>(z * 2 * C + (2 * C - x))];
            h.push_back(v > threshold ? v : 0);
        }
    return h;
}
// What the graph holds: the heights of its data, row after row.
std::vector<int> seriesHeights(const Tfm3D& w) {
    std::vector<int> h;
    const QSurfaceDataProxy* proxy = w.series()->dataProxy();
    for (int z = 0; z < proxy->rowCount(); ++z)
        for (int x = 0; x < proxy->columnCount(); ++x) {
            const QSurfaceDataItem* item = proxy->itemAt(z, x);
            if (int(item->x()) != x + 1 || int(item->z()) != z + 1) return {}; // positions are the grid's
            h.push_back(int(item->y()));
        }
    return h;
}

// The gradient's colour at a position (its stops are steps: the last stop at or before the position).
QColor gradientAt(const QLinearGradient& g, double position) {
    QColor c;
    for (const QGradientStop& s : g.stops())
        if (s.first <= position) c = s.second;
    return c;
}

// Closes the engine's message boxes (an invalid image number is reported) while a call runs.
struct MessageCloser {
    QTimer timer;
    MessageCloser() {
        QObject::connect(&timer, &QTimer::timeout, [] {
            if (QWidget* w = QApplication::activeModalWidget()) w->close();
        });
        timer.start(100);
    }
};

} // namespace

class TestSurface3D : public QObject {
    Q_OBJECT

    QString home_;
    Host host_;
    int32_t static40_ = -1, dynamic40_ = -1, dynamic64_ = -1, posture40_ = -1;

    int32_t record(int which) const {
        return std::array{static40_, dynamic40_, dynamic64_, posture40_}[static_cast<size_t>(which)];
    }
    static bool needGL() {
        if (openGLAvailable()) return true;
        qWarning("this test needs OpenGL (a display with Mesa); run it through with_display.sh");
        return false;
    }

private slots:
    void initTestCase() {
        home_ = qEnvironmentVariable("PELTA_HOME");
        QVERIFY2(!home_.isEmpty(), "PELTA_HOME must name the test's practice home");
        QDir(home_).removeRecursively();
        createPracticeHome(home_, kAlias);
        TAcqui s40 = makeStatic(8), d40 = makeDynamic(8, 10), d64 = makeDynamic(9, 8),
               p40 = makePosture(8, 30);
        static40_ = storeRecord(s40, kAlias);
        dynamic40_ = storeRecord(d40, kAlias);
        dynamic64_ = storeRecord(d64, kAlias);
        posture40_ = storeRecord(p40, kAlias);
        QVERIFY(static40_ > 0 && dynamic40_ > 0 && dynamic64_ > 0 && posture40_ > 0);
        // On a display the start would ask for a missing engine settings file: an empty one takes the
        // defaults.
        QFile ini(QDir(home_).filePath(QStringLiteral("PELTABOX.INI")));
        QVERIFY(ini.open(QIODevice::WriteOnly));
        ini.close();
        MessageCloser closer; // and it names the simulated plate it does not know in a message box
        // The host asks for the windows' context menus.
        const int started = PBInit(nullptr, &host_, kAlias.toUtf8().constData(), kFlagPopupMenus);
        QVERIFY2(started == 1 || started == -5, qPrintable(QString::number(started)));
    }
    void cleanupTestCase() {
        WindowRegistry::instance().clear();
        PBExit();
    }

    // The relief of stored records: the foot's summary image, turned half a turn and doubled, read
    // mirrored; the image buttons only where there are images to step through; an empty label.
    void heightsMatchAnIndependentComputation_data() {
        QTest::addColumn<int>("which"); // 0 static 40, 1 dynamic 40, 2 dynamic 64, 3 posture 40
        QTest::addColumn<int>("foot");
        QTest::newRow("static") << 0 << 0;
        QTest::newRow("dynamic 40 left") << 1 << 1;
        QTest::newRow("dynamic 40 right") << 1 << 2;
        QTest::newRow("dynamic 64 right") << 2 << 2;
        QTest::newRow("posture") << 3 << 0;
    }
    void heightsMatchAnIndependentComputation() {
        if (!needGL()) QFAIL("no OpenGL");
        QFETCH(int, which);
        QFETCH(int, foot);
        const Stored st = readBack(record(which));
        QVERIFY(st.n > 0);
        Tfm3D w;
        QCOMPARE(w.prepare(record(which), 1, foot), 1);
        const int C = st.columns, R = st.rows, h = st.n / 2;
        Image summary = which == 0   ? maximum(st, 0, 0)
                        : which == 3 ? maximum(st, 0, st.n - 1)
                        : foot == 1  ? maximum(st, 0, h - 1)
                                     : maximum(st, h, st.n - 1);
        const std::vector<int> expected = heightsOf(halfTurn(summary), C, R, w.measurement().Threshold);
        QCOMPARE(int(expected.size()), (2 * C - 1) * (2 * R - 1));
        QCOMPARE(seriesHeights(w), expected);
        QVERIFY(*std::max_element(expected.begin(), expected.end()) > 0);
        QCOMPARE(w.imageLabel()->text(), QString());
        for (QPushButton* b : w.imageButtons())
            QCOMPARE(b->isHidden(), which == 0);
        QCOMPARE(w.shownImage(), w.range().summary);
    }

    // Stepping on N = 20, foot 2: the relief follows the shown image; the animation steps every 300 ms.
    void steppingFollowsTheImages() {
        if (!needGL()) QFAIL("no OpenGL");
        const Stored st = readBack(dynamic40_);
        QCOMPARE(st.n, 20);
        Tfm3D w;
        QCOMPARE(w.prepare(dynamic40_, 3, 2), 1);
        const int thr = w.measurement().Threshold, C = st.columns, dim = C * st.rows;
        auto imageAt = [&](int k) { return halfTurn(Image(st.image(k), st.image(k) + dim)); };
        w.stepPrior(); // from the summary to the last image of the foot
        QCOMPARE(w.shownImage(), 19);
        QCOMPARE(w.imageLabel()->text(), QStringLiteral("9/10"));
        QCOMPARE(seriesHeights(w), heightsOf(imageAt(19), C, st.rows, thr));
        w.stepNext();
        QCOMPARE(w.shownImage(), 21);
        QCOMPARE(w.imageLabel()->text(), QStringLiteral("G/10"));
        w.stepNext();
        QCOMPARE(w.shownImage(), 10);
        QCOMPARE(w.imageLabel()->text(), QStringLiteral("0/10"));
        QCOMPARE(seriesHeights(w), heightsOf(imageAt(10), C, st.rows, thr));
        w.stepLast();
        QCOMPARE(w.shownImage(), 21);
        w.stepFirst();
        QCOMPARE(w.shownImage(), 10);
        w.toggleAnimation();
        QVERIFY(w.animating());
        QCOMPARE(w.animationTimer()->interval(), 300);
        QTRY_COMPARE_WITH_TIMEOUT(w.shownImage(), 12, 2000);
        w.toggleAnimation();
        QVERIFY(!w.animating());
    }

    // "Hauteur" moves the axis; the palette stays on the raw levels.  "Profondeur" sets the depth.
    void heightKeepsThePalette() {
        if (!needGL()) QFAIL("no OpenGL");
        Tfm3D w;
        QCOMPARE(w.prepare(posture40_, 1, 0), 1);
        QCOMPARE(w.axisMaximum(), 700.0);
        const QList<int> levels{46, 80, 100, 120, 150, 200, 230, 250};
        auto checkPalette = [&](double top) {
            for (int level : levels) {
                if (level >= top) continue;
                const QColor shown = gradientAt(w.palette(), level / top);
                const QColor wanted = drawingSettings(session()).colours.color(2 * paletteStep(level) - 1);
                QVERIFY2(shown == wanted,
                         qPrintable(QStringLiteral("level %1 at top %2").arg(level).arg(top)));
            }
        };
        checkPalette(700);
        QCOMPARE(w.series()->baseGradient().stops(), w.palette().stops());
        w.heightBar()->setValue(10);
        QCOMPARE(w.axisMaximum(), 100.0); // higher levels are cut at the top
        checkPalette(100);
        QCOMPARE(gradientAt(w.palette(), 1.0),
                 drawingSettings(session()).colours.color(2 * paletteStep(100) - 1));
        w.heightBar()->setValue(25);
        QCOMPARE(w.axisMaximum(), 250.0);
        checkPalette(250);
        w.depthBar()->setValue(50);
        QCOMPARE(w.graph()->horizontalAspectRatio(), 2.0);
    }

    // The rendered relief takes its step's colour: a plate loaded evenly at one level is drawn in the hue of
    // that level's colour slot (lighting changes brightness, not hue).
    void renderedColoursFollowThePalette_data() {
        QTest::addColumn<int>("level");
        QTest::newRow("step 1") << 50;
        QTest::newRow("step 5") << 140;
        QTest::newRow("step 10") << 250;
    }
    void renderedColoursFollowThePalette() {
        if (!needGL()) QFAIL("no OpenGL");
        QFETCH(int, level);
        TAcqui even = makeBlank(kStatic, 8, 1);
        std::fill(even.Images.begin(), even.Images.end(), static_cast<uint8_t>(level));
        finish(even);
        Tfm3D w;
        QCOMPARE(w.prepareMeasurement(even, 1, 0), 1);
        const QImage picture = w.renderPicture({400, 300});
        const QColor shown = picture.pixelColor(200, 150);
        const QColor wanted = drawingSettings(session()).colours.color(2 * paletteStep(level) - 1);
        const int d = std::abs(shown.hsvHue() - wanted.hsvHue());
        QVERIFY2(std::min(d, 360 - d) < 25,
                 qPrintable(QStringLiteral("%1 drawn, %2 wanted").arg(shown.name(), wanted.name())));
    }

    // Wire-frame drawing, a quarter turn and a mouse drag each change the picture; the wheel does not zoom.
    void wireframeTurnAndMouseChangeTheRender() {
        if (!needGL()) QFAIL("no OpenGL");
        const Stored st = readBack(posture40_);
        Tfm3D w;
        QCOMPARE(w.prepare(posture40_, 1, 0), 1);
        w.resize(800, 600);
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        const QSize size(320, 240);
        const QImage filled = w.renderPicture(size);
        QCOMPARE(filled.size(), size);
        QCOMPARE(w.renderPicture(size), filled); // the same state renders the same
        w.wireBox()->setChecked(true);
        QCOMPARE(w.series()->drawMode(), QSurface3DSeries::DrawFlags(QSurface3DSeries::DrawWireframe));
        QVERIFY(w.wireBox()->isEnabled());
        QVERIFY(w.renderPicture(size) != filled);
        w.wireBox()->setChecked(false);
        QCOMPARE(w.renderPicture(size), filled);

        // A quarter turn to the left of the half-turned images, back on the summary.
        w.stepNext();
        w.rotateQuarter(true);
        QCOMPARE(w.shownImage(), 30);
        const Image summary = halfTurn(maximum(st, 0, st.n - 1));
        QCOMPARE(seriesHeights(w),
                 heightsOf(quarterLeft(summary, st.columns), st.columns, st.rows, w.measurement().Threshold));
        QVERIFY(w.renderPicture(size) != filled);
        w.rotateQuarter(false);
        QCOMPARE(seriesHeights(w), heightsOf(summary, st.columns, st.rows, w.measurement().Threshold));

        Q3DCamera* camera = w.graph()->scene()->activeCamera();
        const float zoom = camera->zoomLevel();
        const float xRotation = camera->xRotation();
        const QPointF centre(w.graph()->width() / 2.0, w.graph()->height() / 2.0);
        QWheelEvent wheel(centre, QPointF(w.graph()->mapToGlobal(centre.toPoint())), {}, QPoint(0, 240),
                          Qt::NoButton, {}, Qt::NoScrollPhase, false);
        QCoreApplication::sendEvent(w.graph(), &wheel);
        QCOMPARE(camera->zoomLevel(), zoom);
        QTest::mousePress(w.graph(), Qt::LeftButton, {}, centre.toPoint());
        QTest::mouseMove(w.graph(), centre.toPoint() + QPoint(10, 0));
        QTest::mouseMove(w.graph(), centre.toPoint() + QPoint(120, 0));
        w.renderPicture(size); // the graph applies the input at its next frame
        QTest::mouseRelease(w.graph(), Qt::LeftButton, {}, centre.toPoint() + QPoint(120, 0));
        QVERIFY2(camera->xRotation() != xRotation, qPrintable(QString::number(camera->xRotation())));
        QCOMPARE(camera->zoomLevel(), zoom);
    }

    // The context menu of the relief, opened by a right click and worked with the keyboard: the copy puts
    // the picture on the clipboard, the save writes it to the file chosen in the file window.
    void contextMenuCopiesAndSaves() {
        if (!needGL()) QFAIL("no OpenGL");
        // The file window is then Qt's own, which the test can answer (a desktop's window is out of its
        // reach).
        QCoreApplication::setAttribute(Qt::AA_DontUseNativeDialogs);
        const QString bmp = QDir(scratch(QStringLiteral("menu"))).filePath(QStringLiteral("relief.bmp"));
        QFile::remove(bmp);
        Tfm3D w;
        QCOMPARE(w.prepare(posture40_, 1, 0), 1);
        w.resize(640, 480);
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        const QSize pictureSize = w.renderPicture({}).size();
        QVERIFY(!pictureSize.isEmpty());
        // Chooses entry `downs` of the menu once it shows, then hands the file window `file` if one opens.
        auto choose = [&](int downs, const QString& file) {
            bool menuSeen = false, fileSeen = false;
            QTimer poll;
            QObject::connect(&poll, &QTimer::timeout, [&] {
                if (auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget()); menu && !menuSeen) {
                    menuSeen = true;
                    for (int i = 0; i < downs; ++i)
                        QTest::keyClick(menu, Qt::Key_Down);
                    QTest::keyClick(menu, Qt::Key_Return);
                } else if (auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget())) {
                    // Typed into its name field (selectFile leaves a field that has the focus alone), again
                    // until the window closes.
                    fileSeen = true;
                    auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
                    QVERIFY(name);
                    name->setText(file);
                    QMetaObject::invokeMethod(dialog, "accept", Qt::QueuedConnection);
                }
            });
            poll.start(20);
            const QPoint at(w.graph()->width() / 2, w.graph()->height() / 2);
            QTest::mousePress(w.graph(), Qt::RightButton, {}, at);
            QTest::mouseRelease(w.graph(), Qt::RightButton, {}, at);
            QTRY_VERIFY(menuSeen);
            QTRY_VERIFY(file.isEmpty() || fileSeen);
            QTest::qWait(50); // the chosen entry's work ends
        };
        QApplication::clipboard()->clear();
        choose(1, {});
        QCOMPARE(QApplication::clipboard()->image().size(), pictureSize);
        choose(2, bmp);
        QTRY_VERIFY(QFile::exists(bmp));
        QCOMPARE(QImageReader(bmp).format(), QByteArray("bmp"));
        QCOMPARE(QImage(bmp).size(), pictureSize);
    }

    // Refusals: nothing loads, or the image number names no image; no window is left behind.
    void refusals_data() {
        QTest::addColumn<int>("id"); // -1 an identifier that is not stored, else a record index
        QTest::addColumn<int>("image");
        QTest::addColumn<int>("result");
        QTest::newRow("unknown id") << -1 << 1 << -1;
        QTest::newRow("image 0") << 3 << 0 << -5;
        QTest::newRow("static image 2") << 0 << 2 << -5;
        QTest::newRow("past the summaries") << 1 << 23 << -5;
    }
    void refusals() {
        if (!needGL()) QFAIL("no OpenGL");
        QFETCH(int, id);
        QFETCH(int, image);
        QFETCH(int, result);
        const int32_t which = id < 0 ? 987654 : record(id);
        MessageCloser closer;
        bool opened = false;
        QTimer::singleShot(0, [&] {
            if (auto* w = WindowRegistry::instance().find<Tfm3D>(kWindow3D)) {
                opened = w->isVisible();
                w->reject();
            }
        });
        QCOMPARE(PBShow3D("3D", which, static_cast<uint16_t>(image), 1), result);
        QCOMPARE(PBManage3D("3D", which, static_cast<uint16_t>(image), 1, PB_MANAGE_CREATE), result);
        QVERIFY(!opened);
        QVERIFY(!WindowRegistry::instance().get(kWindow3D));
        QCoreApplication::processEvents();
    }

    // PBShow3D: the modal window with its print request (kind 2, the measurement) and the saves made from
    // the host's handling of it; the engine's current measurement is not changed.
    void modalWindowPrintsAndSaves() {
        if (!needGL()) QFAIL("no OpenGL");
        const QString dir = scratch(QStringLiteral("print"));
        const QString bmp = QDir(dir).filePath(QStringLiteral("_SYSTEM.BMP"));
        const QString svg = QDir(dir).filePath(QStringLiteral("relief.svg"));
        session().ensureLoaded(static40_);
        host_.messages.clear();
        QList<int> saved;
        host_.onPrint = [&] {
            saved << PB3DSaveToFile(0, 0, 640, 480, bmp.toUtf8().constData(), 0)
                  << PB3DSaveToFile(0, 0, 300, 200, svg.toUtf8().constData(), 1)
                  << PB3DSaveToFile(0, 0, 9000, 200, svg.toUtf8().constData(), 0);
        };
        bool modal = false, closedAfterPrint = false, animating = true;
        QTimer::singleShot(0, [&] {
            auto* w = WindowRegistry::instance().find<Tfm3D>(kWindow3D);
            QVERIFY(w);
            modal = w->isModal();
            w->toggleAnimation();
            w->printButton()->click();
            animating = w->animating();
            // The window's own loop goes on after the print, until the window is closed.
            QTimer::singleShot(0, w, [&closedAfterPrint, w] {
                closedAfterPrint = true;
                w->accept();
            });
        });
        QCOMPARE(PBShow3D("3D", dynamic64_, 2, 1), 1);
        host_.onPrint = nullptr;
        QVERIFY(modal && closedAfterPrint && !animating);
        QVERIFY(!QApplication::activeModalWidget());
        QVERIFY(!WindowRegistry::instance().get(kWindow3D));
        QCOMPARE(session().current.Id, static40_);
        QCOMPARE(host_.messages.size(), 1);
        QCOMPARE(host_.messages[0], std::make_tuple(pelta::kMsgPrintRequest, qint64{2}, qint64{dynamic64_}));
        QCOMPARE(saved, (QList<int>{1, 1, 0}));
        QCOMPARE(QImageReader(bmp).format(), QByteArray("bmp"));
        QCOMPARE(QImage(bmp).size(), QSize(640, 480));
        QFile f(svg);
        QVERIFY(f.open(QIODevice::ReadOnly));
        QVERIFY(f.readAll().contains("<svg"));
    }

    // The window of the reports: PBManage3D (4) shows it without waiting, PBShowDlgbox reaches it, (0)
    // closes it; saves without a window or to an unwritable place fail and keep an old file.
    void reportWindow() {
        if (!needGL()) QFAIL("no OpenGL");
        const QString dir = scratch(QStringLiteral("report"));
        const QString file = QDir(dir).filePath(QStringLiteral("relief.bmp"));
        QCOMPARE(PB3DSaveToFile(0, 0, 100, 100, file.toUtf8().constData(), 0), 0);
        QCOMPARE(PBManage3D("3D", posture40_, 1, 0, 2), -1);
        QCOMPARE(PBManage3D("3D", posture40_, 1, 0, PB_MANAGE_CREATE), 1);
        auto* w = WindowRegistry::instance().find<Tfm3D>(kWindow3D);
        QVERIFY(w && w->isVisible());
        PBShowDlgbox(PB_WINDOW_3D, 0);
        QVERIFY(!w->isVisible());
        PBShowDlgbox(PB_WINDOW_3D, PB_DLGBOX_SHOW);
        QVERIFY(w->isVisible());
        // Prepared again on the same measurement: not turned a second time.
        const std::vector<int> before = seriesHeights(*w);
        QCOMPARE(PBManage3D("3D", posture40_, 1, 0, PB_MANAGE_CREATE), 1);
        QCOMPARE(WindowRegistry::instance().find<Tfm3D>(kWindow3D), w);
        QCOMPARE(seriesHeights(*w), before);
        QCOMPARE(PB3DSaveToFile(0, 0, 0, 0, file.toUtf8().constData(), 0), 1); // the graph's own size
        QVERIFY(!QImage(file).isNull());
        const QString blocked = QDir(dir).filePath(QStringLiteral("blocked.bmp"));
        QVERIFY(QDir().mkpath(blocked));
        QCOMPARE(PB3DSaveToFile(0, 0, 64, 64, blocked.toUtf8().constData(), 0), 0);
        QVERIFY(QFileInfo(blocked).isDir());
        QCOMPARE(
            PB3DSaveToFile(0, 0, 64, 64, (dir + QStringLiteral("/missing/x.bmp")).toUtf8().constData(), 1),
            0);
        QCOMPARE(PBManage3D(nullptr, 0, 0, 0, PB_MANAGE_CLOSE), 1);
        QVERIFY(!WindowRegistry::instance().get(kWindow3D));
        QCOMPARE(PBManage3D(nullptr, 0, 0, 0, PB_MANAGE_CLOSE), 0);
    }

    // Without OpenGL (the offscreen platform) the 3D exports fail cleanly and show nothing.
    void noOpenGLFailsCleanly() {
        if (openGLAvailable()) QSKIP("OpenGL is available here: the offscreen run checks its absence");
        QCOMPARE(PBShow3D("3D", posture40_, 1, 0), PB_3D_NO_OPENGL);
        QCOMPARE(PBManage3D("3D", posture40_, 1, 0, PB_MANAGE_CREATE), PB_3D_NO_OPENGL);
        QVERIFY(!WindowRegistry::instance().get(kWindow3D));
        const QString file = QDir(scratch(QStringLiteral("nogl"))).filePath(QStringLiteral("x.bmp"));
        QCOMPARE(PB3DSaveToFile(0, 0, 10, 10, file.toUtf8().constData(), 0), 0);
        QVERIFY(!QFile::exists(file));
    }

    // The window at 1280 × 1024 for the eye (the graph is an OpenGL window: its picture is laid over the
    // grab of the dialog).
    void screenshot() {
        if (!needGL()) QFAIL("no OpenGL");
        const QString dir = QDir(qEnvironmentVariable("PELTA_TEST_TMP", QDir::tempPath()))
                                .filePath(QStringLiteral("screenshots"));
        QDir().mkpath(dir);
        for (auto [id, foot, name] : {std::tuple{dynamic64_, 2, "surface3d_dynamic.png"},
                                      std::tuple{static40_, 0, "surface3d_static.png"}}) {
            Tfm3D w;
            w.setWindowTitle(QStringLiteral("3D"));
            QCOMPARE(w.prepare(id, 1, foot), 1);
            w.resize(1280, 1024);
            w.show();
            QVERIFY(QTest::qWaitForWindowExposed(&w));
            if (foot == 2) w.stepNext();
            QImage shot = w.grab().toImage();
            const QRect graphArea(QPoint(0, 0), w.graph()->size());
            {
                QPainter p(&shot);
                p.drawImage(graphArea.topLeft(), w.renderPicture(graphArea.size()));
            }
            QVERIFY(shot.save(QDir(dir).filePath(QString::fromLatin1(name))));
        }
    }
};

QTEST_MAIN(TestSurface3D)
#include "tst_surface3d.moc"
