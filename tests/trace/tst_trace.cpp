// The posture trace: the zoom rectangles, panning and replay of the trace view, and the window and its
// exports on posture measurements stored in a practice database.  The trace pixels, the image fields and
// the opening view are checked against this test's own computation over the images PBLoadData hands out.
#include <support/drawing_records.h>
#include <support/engine_host.h>

#include <colour_table.h>
#include <drawing_settings.h>
#include <peltabox/host_message.h>
#include <peltabox/peltabox.h>
#include <session/engine_session.h>
#include <trace_fields.h>
#include <trace_layout.h>
#include <trace_replay.h>
#include <trace_view.h>
#include <trace_window.h>
#include <window_numbers.h>
#include <window_registry.h>

#include <QApplication>
#include <QDir>
#include <QImageReader>
#include <QTimer>
#include <QtTest>

#include <cmath>
#include <functional>
#include <set>
#include <unistd.h>

using namespace drawingtest;
using namespace pelta::engine;
using namespace pelta::engine::trace;
using namespace pelta::engine::windows;

namespace {

const QString kAlias = QStringLiteral("PELTAQOR");

QString scratch(const QString& name) {
    return scratchDir(QStringLiteral("trace"), name);
}

using Host = EngineHost;

// A centre of pressure computed here: the value-weighted mean of the sensors above the threshold over the
// columns [c0, c1); the whole plate needs a total of at least 2, a half any load.
struct Centre {
    bool valid = false;
    double x = 0, y = 0;
};
Centre centreOf(const Stored& s, int k, int threshold, int c0, int c1, int64_t minimum) {
    const uint8_t* img = s.image(k);
    int64_t sum = 0, sx = 0, sy = 0;
    for (int r = 0; r < s.rows; ++r)
        for (int c = c0; c < c1; ++c) {
            const int v = img[r * s.columns + c];
            if (v <= threshold) continue;
            sum += v;
            sx += int64_t{v} * (c + 1);
            sy += int64_t{v} * (r + 1);
        }
    if (sum < minimum || sum == 0) return {};
    return {true, double(sx) / double(sum) - 1, double(sy) / double(sum) - 1};
}

QPoint pixelOf(double u, double v, QSize area, int C, int R, double zoom, double panX, double panY) {
    const double cw = double(area.width()) / C, ch = double(area.height()) / R;
    return {int(std::nearbyint(zoom * (cw * u + cw / 2 - panX))),
            int(std::nearbyint(zoom * (ch * v + ch / 2 - panY)))};
}

bool finiteText(const QString& t) {
    return !t.contains(QLatin1String("nan"), Qt::CaseInsensitive) &&
           !t.contains(QLatin1String("inf"), Qt::CaseInsensitive);
}

} // namespace

class TestTrace : public QObject {
    Q_OBJECT

    QString home_;
    Host host_;
    int32_t posture40_ = -1, posture64_ = -1, still_ = -1, static40_ = -1, dynamic40_ = -1;

private slots:
    void initTestCase() {
        home_ = qEnvironmentVariable("PELTA_HOME");
        QVERIFY2(!home_.isEmpty(), "PELTA_HOME must name the test's practice home");
        QDir(home_).removeRecursively();
        createPracticeHome(home_, kAlias);
        TAcqui p40 = makePosture(8, 60), p64 = makePosture(9, 45, 11);
        // A patient who never loaded the plate: no image has a centre of pressure.
        TAcqui still = makeBlank(kPosture, 8, 12);
        still.Rate = 10;
        still.updateImageInterval();
        finish(still);
        TAcqui s40 = makeStatic(8), d40 = makeDynamic(8, 10);
        posture40_ = storeRecord(p40, kAlias);
        posture64_ = storeRecord(p64, kAlias);
        still_ = storeRecord(still, kAlias);
        static40_ = storeRecord(s40, kAlias);
        dynamic40_ = storeRecord(d40, kAlias);
        QVERIFY(posture40_ > 0 && posture64_ > 0 && still_ > 0 && static40_ > 0 && dynamic40_ > 0);
        const int started = PBInit(nullptr, &host_, kAlias.toUtf8().constData(), 0);
        QVERIFY2(started == 1 || started == -5, qPrintable(QString::number(started)));
    }
    void cleanupTestCase() { PBExit(); }

    // The three traces of stored posture records, scattered (no "Lignes"), at the opening view, after a
    // zoom rectangle and part-way through the replay: exactly the pixels computed here, nothing else in the
    // trace colour.
    void tracePixelsMatchAnIndependentComputation_data() {
        QTest::addColumn<int>("record"); // 0: 40 × 40, 1: 64 × 64
        QTest::addColumn<int>("steps");  // replay steps back from the opening image N
        QTest::addColumn<QPoint>("from");
        QTest::addColumn<QPoint>("to");
        QTest::newRow("40 whole trace") << 0 << 0 << QPoint() << QPoint();
        QTest::newRow("64 whole trace") << 1 << 0 << QPoint() << QPoint();
        QTest::newRow("40 zoomed") << 0 << 0 << QPoint(150, 150) << QPoint(350, 300);
        QTest::newRow("64 zoomed part-way") << 1 << 20 << QPoint(120, 160) << QPoint(290, 330);
        QTest::newRow("40 first images") << 0 << 57 << QPoint() << QPoint();
    }
    void tracePixelsMatchAnIndependentComputation() {
        QFETCH(int, record);
        QFETCH(int, steps);
        QFETCH(QPoint, from);
        QFETCH(QPoint, to);
        const int32_t id = record == 0 ? posture40_ : posture64_;
        const Stored st = readBack(id);
        QVERIFY(st.n > 0);

        TfmPosturo w;
        w.resize(617, 400); // a 400 × 400 trace area
        w.show();
        QCOMPARE(w.load(id), 1);
        QCOMPARE(w.tracePanel()->size(), QSize(400, 400));
        w.linesBox()->setChecked(false);
        w.sensorsBox()->setChecked(false);
        for (int i = 0; i < steps; ++i)
            w.goPrior();
        if (from != to) {
            w.pressAt(from, Qt::LeftButton);
            w.moveTo(to);
            QCOMPARE(w.tracePanel()->rubberBand(), QRect(from, to).normalized());
            w.releaseAt(to);
            QVERIFY(w.tracePanel()->rubberBand().isNull());
        }
        const int count = st.n - steps;
        QCOMPARE(w.replay().current(), count);
        const TraceView v = w.view();
        if (from != to) QVERIFY(v.zoom >= 2.0);

        const int thr = w.measurement().Threshold, C = st.columns, H = C / 2;
        const QSize area = w.tracePanel()->size();
        std::set<std::pair<int, int>> expected;
        std::array<std::vector<QPoint>, 3> traces;
        for (int k = 0; k < count; ++k) {
            const Centre cs[3] = {centreOf(st, k, thr, 0, C, 2), centreOf(st, k, thr, 0, H, 1),
                                  centreOf(st, k, thr, H, 2 * H, 1)};
            for (int t = 0; t < 3; ++t) {
                if (!cs[t].valid) continue;
                const QPoint p = pixelOf(cs[t].x, cs[t].y, area, C, st.rows, v.zoom, v.panX, v.panY);
                traces[static_cast<size_t>(t)].push_back(p);
                if (p.x() >= 0 && p.y() >= 16 && p.x() < area.width() && p.y() < area.height())
                    expected.insert({p.x(), p.y()});
            }
        }
        const TraceLayout layout = w.currentLayout();
        QVERIFY(!layout.axes);
        QVERIFY(!layout.joined);
        QVERIFY(layout.sensors.empty());
        for (int t = 0; t < 3; ++t)
            QCOMPARE(layout.traces[static_cast<size_t>(t)], traces[static_cast<size_t>(t)]);
        QVERIFY(traces[0].size() > 0);

        // The picture: below the zoom text, the trace colour lies exactly on the computed points.
        const QImage picture = w.tracePanel()->picture();
        QCOMPARE(picture.size(), area);
        const QRgb traceColour = drawingSettings(session()).colours.color(kSlotAxes).rgb();
        std::set<std::pair<int, int>> drawn;
        for (int y = 16; y < picture.height(); ++y)
            for (int x = 0; x < picture.width(); ++x)
                if (picture.pixel(x, y) == traceColour) drawn.insert({x, y});
        QCOMPARE(drawn, expected);

        // With "Lignes" the points are joined: every point is on the drawn path, and the path covers more.
        w.linesBox()->setChecked(true);
        const QImage joined = w.tracePanel()->picture();
        size_t onPath = 0;
        for (int y = 16; y < joined.height(); ++y)
            for (int x = 0; x < joined.width(); ++x)
                onPath += joined.pixel(x, y) == traceColour;
        for (const auto& [x, y] : expected)
            QCOMPARE(joined.pixel(x, y), traceColour);
        QVERIFY(onPath > expected.size());
        w.linesBox()->setChecked(false);

        // The print picture: the same points in black on white.
        const QImage print = w.tracePicture(true);
        for (const auto& [x, y] : expected)
            QCOMPARE(print.pixel(x, y), qRgb(0, 0, 0));
        QCOMPARE(print.pixel(area.width() - 1, area.height() - 1), qRgb(255, 255, 255));
    }

    // The check boxes: "Lignes" draws dotted axes and joins the points; without "Axe plateforme" the axes
    // cross at the mean centre of pressure; "Capteurs" marks the summary image's loaded sensors.
    void linesAxesAndSensors() {
        const Stored st = readBack(posture64_);
        TfmPosturo w;
        w.resize(617, 400);
        w.show();
        QCOMPARE(w.load(posture64_), 1);
        const QSize area = w.tracePanel()->size();
        const int C = st.columns, R = st.rows, thr = w.measurement().Threshold;

        TraceLayout l = w.currentLayout();
        QVERIFY(l.axes && l.joined);
        QCOMPARE(QPoint(l.axisX, l.axisY), QPoint(200, 200));
        // The summary image is each sensor's maximum over the recording.
        int loaded = 0;
        for (int i = 0; i < C * R; ++i) {
            int m = 0;
            for (int k = 0; k < st.n; ++k)
                m = std::max<int>(m, st.image(k)[i]);
            loaded += m > thr;
        }
        QCOMPARE(int(l.sensors.size()), loaded);
        QVERIFY(loaded > 0);
        // The vertical axis is dotted: about a third of its column (traces may cross it).
        w.sensorsBox()->setChecked(false);
        const QImage picture = w.tracePanel()->picture();
        const QColor axes = drawingSettings(session()).colours.color(kSlotAxes);
        int onAxis = 0;
        for (int y = 16; y < area.height(); ++y)
            onAxis += picture.pixelColor(200, y) == axes;
        QVERIFY2(onAxis >= 100 && onAxis < 250, qPrintable(QString::number(onAxis)));
        w.sensorsBox()->setChecked(true);

        // The mean point, computed here over every image (a missing centre counts as the origin, as in the
        // trace parameters).
        double sx = 0, sy = 0;
        for (int k = 0; k < st.n; ++k) {
            const Centre c = centreOf(st, k, thr, 0, C, 2);
            sx += c.valid ? c.x : 0;
            sy += c.valid ? c.y : 0;
        }
        w.plateAxisBox()->setChecked(false);
        l = w.currentLayout();
        QCOMPARE(QPoint(l.axisX, l.axisY), pixelOf(sx / st.n, sy / st.n, area, C, R, 1, 0, 0));
        QVERIFY(QPoint(l.axisX, l.axisY) != QPoint(200, 200));

        w.sensorsBox()->setChecked(false);
        QVERIFY(w.currentLayout().sensors.empty());
        w.linesBox()->setChecked(false);
        QVERIFY(!w.currentLayout().axes);
    }

    // The opening view and the image fields follow the replay: number, time, centre of pressure in
    // centimetres from the plate centre (times the length factor); the data panel holds the trace
    // parameters that PBResultPost gives.
    void fieldsFollowTheReplay() {
        const Stored st = readBack(posture40_);
        PBPostureParameters p{};
        QCOMPARE(PBResultPost(posture40_, &p), 1);
        TfmPosturo w;
        QCOMPARE(w.load(posture40_), 1);
        w.showData(true);
        QVERIFY(!w.dataPanel()->isHidden());
        QCOMPARE(w.view().zoom, 1.0);
        QCOMPARE(w.speed()->value(), 500);
        QCOMPARE(w.replayTimer()->interval(), 501);
        QCOMPARE(w.field("edNumImg")->text(), QStringLiteral("60/60"));
        QCOMPARE(w.field("edTime")->text(), QStringLiteral("6000")); // 10 images per second
        const int thr = w.measurement().Threshold;
        const TPlate& plate = w.measurement().Plate;
        auto cm = [&](int k) {
            const Centre c = centreOf(st, k, thr, 0, st.columns, 2);
            return std::pair{QString::asprintf("%2.1f", (c.x - 19.5) * plate.pitchX * 0.1),
                             QString::asprintf("%2.1f", -(c.y - 19.5) * plate.pitchY * 0.1)};
        };
        QCOMPARE(w.field("edCX2")->text(), cm(59).first);
        QCOMPARE(w.field("edCY2")->text(), cm(59).second);
        w.goNext(); // wraps to image 1
        QCOMPARE(w.field("edNumImg")->text(), QStringLiteral("1/60"));
        QCOMPARE(w.field("edTime")->text(), QStringLiteral("100"));
        QCOMPARE(w.field("edCX2")->text(), cm(0).first);
        w.goPrior();
        w.goPrior(); // 1 → 60 → 59, backwards
        QCOMPARE(w.field("edNumImg")->text(), QStringLiteral("59/60"));
        QVERIFY(!w.replay().forward());
        w.replayTick();
        QCOMPARE(w.replay().current(), 58);

        QCOMPARE(w.field("edLong")->text(), QString::asprintf("%3.1f", double(p.PathLength)));
        QCOMPARE(w.field("EdSurf")->text(), QString::asprintf("%3.1f", double(p.SurfaceColumns)));
        QCOMPARE(w.field("edLS")->text(),
                 QString::asprintf("%3.1f", w.parameters().PathLength / w.parameters().SurfaceColumns));
        QCOMPARE(w.field("edVMoy")->text(), QString::asprintf("%3.1f", double(p.MeanSpeed)));
        QCOMPARE(w.field("edAntType")->text(), QString::asprintf("%3.1f", double(p.DeviationY)));
        QCOMPARE(w.field("edX0")->text(), QString::asprintf("%3.1f", double(p.FirstX)));

        // In inches: the centre of pressure takes the length factor, as the mean and first positions do.
        Units& u = session().units;
        const Units saved = u;
        u.mesureSystem = 1;
        u.recompute();
        TfmPosturo imperial;
        QCOMPARE(imperial.load(posture40_), 1);
        imperial.showData(true);
        const Centre last = centreOf(st, 59, thr, 0, st.columns, 2);
        QCOMPARE(imperial.field("edCX2")->text(),
                 QString::asprintf("%2.1f", (last.x - 19.5) * plate.pitchX * 0.1 * u.lengthUnitFactor));
        QCOMPARE(imperial.field("edXAvg")->text(),
                 QString::asprintf("%3.1f", w.parameters().MeanX * u.lengthUnitFactor));
        u = saved;
    }

    // A posture without any centre of pressure: the window opens, draws no trace, and no field reads
    // "nan" or "inf"; a surface of 0 gives "#" for the length per surface.
    void postureWithoutCentre() {
        TfmPosturo w;
        QCOMPARE(w.load(still_), 1);
        w.showData(true);
        const TraceLayout l = w.currentLayout();
        for (const auto& t : l.traces)
            QVERIFY(t.empty());
        QVERIFY(l.sensors.empty());
        QCOMPARE(w.field("edCX2")->text(), QString());
        TAcqui none;
        TResultPosturo zero(none);
        zero.PathLength = 12.5;
        QCOMPARE(traceFieldTexts(zero).lengthPerSurface, QStringLiteral("#"));
        for (const char* name : {"edTime", "edNumImg", "edXAvg", "edYAvg", "edX0", "edY0", "edLong", "EdSurf",
                                 "edVMoy", "edLatVitMoy", "edAntVitMoy", "edLatType", "edAntType"})
            QVERIFY2(finiteText(w.field(name)->text()), name);
        QCOMPARE(parameterText(std::nan("")), QString());
        QCOMPARE(parameterText(1e300).size(), 10);
        QVERIFY(!w.tracePicture(true).isNull());
    }

    // Pressing a button stops the replay; the release resumes it.  Deactivation stops it.
    void replayStopsDuringMouseActions() {
        TfmPosturo w;
        QCOMPARE(w.load(posture40_), 1);
        w.togglePlay();
        QVERIFY(w.playing());
        w.pressAt({10, 10}, Qt::RightButton);
        QVERIFY(!w.playing());
        w.moveTo({30, 40});
        QCOMPARE(QPointF(w.view().panX, w.view().panY), QPointF(-20, -30));
        w.releaseAt({30, 40});
        QVERIFY(w.playing());
        w.speed()->setValue(900);
        QCOMPARE(w.replayTimer()->interval(), 101);
        w.zoomOne();
        QCOMPARE(QPointF(w.view().panX, w.view().panY), QPointF(0, 0));
        // A window that is no longer the active one stops its replay.
        QVERIFY(w.playing());
        QEvent deactivated(QEvent::ActivationChange);
        QCoreApplication::sendEvent(&w, &deactivated);
        QVERIFY(!w.playing());
        // A release without a press changes nothing.
        w.releaseAt({100, 100});
        QCOMPARE(w.view().zoom, 1.0);
    }

    // PBTracePost refuses what is not a stored posture measurement, without a window.
    void refusals_data() {
        QTest::addColumn<int>("which"); // 0 unknown, 1 static, 2 dynamic
        QTest::newRow("unknown id") << 0;
        QTest::newRow("static") << 1;
        QTest::newRow("dynamic") << 2;
    }
    void refusals() {
        QFETCH(int, which);
        const int32_t id = which == 0 ? 987654 : which == 1 ? static40_ : dynamic40_;
        bool opened = false;
        QTimer::singleShot(0, [&] {
            if (auto* w = WindowRegistry::instance().find<TfmPosturo>(kWindowPostureTrace)) {
                opened = true;
                w->reject();
            }
        });
        QCOMPARE(PBTracePost("x", id, 1), -1);
        QVERIFY(!opened);
        QVERIFY(!WindowRegistry::instance().get(kWindowPostureTrace));
        QCOMPARE(PBManagePosturo("x", 987654, PB_MANAGE_CREATE), -2);
        QVERIFY(!WindowRegistry::instance().get(kWindowPostureTrace));
        QCoreApplication::processEvents();
    }

    // PBTracePost: the modal window, its panel as asked, the print request (kind 3, the measurement) with
    // the save made from the host's handling; the engine's current measurement is not changed.
    void modalWindowPrintsAndSaves() {
        const QString dir = scratch(QStringLiteral("print"));
        const QString file = QDir(dir).filePath(QStringLiteral("_SYSTEM.BMP"));
        session().ensureLoaded(static40_);
        host_.messages.clear();
        int saved = -1;
        host_.onPrint = [&] { saved = PBTracePostSaveToFile(0, 0, 0, 0, file.toUtf8().constData()); };
        bool panelShown = true, modal = false, closedAfterPrint = false;
        QSize area;
        QTimer::singleShot(0, [&] {
            auto* w = WindowRegistry::instance().find<TfmPosturo>(kWindowPostureTrace);
            QVERIFY(w);
            modal = w->isModal();
            panelShown = !w->dataPanel()->isHidden();
            area = w->tracePanel()->size();
            QCOMPARE(w->windowTitle(), QStringLiteral("Analyse de la trace"));
            w->printButton()->click();
            QVERIFY(w->printButton()->isEnabled());
            // The window's own loop goes on after the print, until the window is closed.
            QTimer::singleShot(0, w, [&closedAfterPrint, w] {
                closedAfterPrint = true;
                w->accept();
            });
        });
        QCOMPARE(PBTracePost("Analyse de la trace", posture40_, 0), 1);
        host_.onPrint = nullptr;
        QVERIFY(modal);
        QVERIFY(!panelShown);
        QVERIFY(closedAfterPrint);
        QVERIFY(!QApplication::activeModalWidget());
        QVERIFY(!WindowRegistry::instance().get(kWindowPostureTrace));
        QCOMPARE(session().current.Id, static40_);
        QCOMPARE(host_.messages.size(), 1);
        QCOMPARE(host_.messages[0], std::make_tuple(pelta::kMsgPrintRequest, qint64{3}, qint64{posture40_}));
        QCOMPARE(saved, 1);
        QCOMPARE(QImageReader(file).format(), QByteArray("bmp"));
        const QImage picture(file);
        QCOMPARE(picture.size(), area);
        QCOMPARE(picture.pixel(area.width() - 1, area.height() - 1), qRgb(255, 255, 255));
    }

    // The hidden window of the reports: created by PBManagePosturo (4), saved, closed by (0); saves without
    // a window and to unwritable files fail, an old file kept.
    void reportWindowAndFailedSaves() {
        const QString dir = scratch(QStringLiteral("report"));
        const QString file = QDir(dir).filePath(QStringLiteral("trace.bmp"));
        QCOMPARE(PBTracePostSaveToFile(0, 0, 0, 0, file.toUtf8().constData()), 0);
        QVERIFY(!QFile::exists(file));
        QCOMPARE(PBManagePosturo("Trace", posture64_, 3), -1);
        QCOMPARE(PBManagePosturo("Trace", posture64_, PB_MANAGE_CREATE), 1);
        auto* w = WindowRegistry::instance().find<TfmPosturo>(kWindowPostureTrace);
        QVERIFY(w);
        QVERIFY(!w->isVisible());
        QVERIFY(!w->dataPanel()->isHidden());
        QCOMPARE(w->field("edNumImg")->text(), QStringLiteral("45/45"));
        QVERIFY(!w->field("edLong")->text().isEmpty());
        QCOMPARE(PBTracePostSaveToFile(0, 0, 0, 0, file.toUtf8().constData()), 1);
        const QImage picture(file);
        QCOMPARE(picture.size(), w->tracePanel()->size());
        QVERIFY(picture.width() > 100);
        // Black traces on white: the whole trace is there.
        int black = 0;
        for (int y = 16; y < picture.height(); ++y)
            for (int x = 0; x < picture.width(); ++x)
                black += picture.pixel(x, y) == qRgb(0, 0, 0);
        QVERIFY(black > 100);

        // An old picture in a folder the user may not write: refused, and the old file stays.
        const QString locked = QDir(dir).filePath(QStringLiteral("locked"));
        QVERIFY(QDir().mkpath(locked));
        const QString old = QDir(locked).filePath(QStringLiteral("_SYSTEM.BMP"));
        {
            QFile f(old);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write("old picture");
        }
        QFile::setPermissions(old, QFileDevice::ReadOwner);
        QFile::setPermissions(locked, QFileDevice::ReadOwner | QFileDevice::ExeOwner);
        const bool root = ::geteuid() == 0;
        if (root) QVERIFY(::seteuid(65534) == 0);
        const int result = PBTracePostSaveToFile(0, 0, 0, 0, old.toUtf8().constData());
        if (root) QVERIFY(::seteuid(0) == 0);
        QCOMPARE(result, 0);
        QFile kept(old);
        QVERIFY(kept.open(QIODevice::ReadOnly));
        QCOMPARE(kept.readAll(), QByteArray("old picture"));
        QFile::setPermissions(locked,
                              QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        QCOMPARE(
            PBTracePostSaveToFile(0, 0, 0, 0, (dir + QStringLiteral("/missing/x.bmp")).toUtf8().constData()),
            0);

        QCOMPARE(PBManagePosturo(nullptr, 0, PB_MANAGE_CLOSE), 1);
        QVERIFY(!WindowRegistry::instance().get(kWindowPostureTrace));
        QCOMPARE(PBManagePosturo(nullptr, 0, PB_MANAGE_CLOSE), 0);
        QCOMPARE(PBTracePostSaveToFile(0, 0, 0, 0, file.toUtf8().constData()), 0);
    }

    // PBShowDlgbox reaches the trace window by its number.
    void showDlgboxReachesTheWindow() {
        QCOMPARE(PBManagePosturo("Trace", posture40_, PB_MANAGE_CREATE), 1);
        auto* w = WindowRegistry::instance().find<TfmPosturo>(kWindowPostureTrace);
        QVERIFY(w && !w->isVisible());
        PBShowDlgbox(PB_WINDOW_POSTURE_TRACE, PB_DLGBOX_SHOW);
        QVERIFY(w->isVisible());
        PBShowDlgbox(PB_WINDOW_POSTURE_TRACE, 0);
        QVERIFY(!w->isVisible());
        QCOMPARE(PBManagePosturo(nullptr, 0, PB_MANAGE_CLOSE), 1);
    }

    // The window at 1280 × 1024, zoomed, part-way through the replay, for the eye.
    void screenshot() {
        const QString dir = QDir(qEnvironmentVariable("PELTA_TEST_TMP", QDir::tempPath()))
                                .filePath(QStringLiteral("screenshots"));
        QDir().mkpath(dir);
        TfmPosturo w;
        w.setWindowTitle(QStringLiteral("Analyse de la trace"));
        QCOMPARE(w.load(posture64_), 1);
        w.showData(true);
        w.resize(1280, 1024);
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        const int side = w.tracePanel()->width();
        QCOMPARE(side, w.tracePanel()->height());
        w.pressAt({side / 4, side / 4}, Qt::LeftButton);
        w.releaseAt({side / 4 + side / 2, side / 4 + side / 2});
        QCOMPARE(w.view().zoom, 2.0);
        for (int i = 0; i < 10; ++i)
            w.goPrior();
        QVERIFY(w.grab().save(QDir(dir).filePath(QStringLiteral("trace_window.png"))));
        w.zoomOne();
        w.goLast();
        QVERIFY(w.grab().save(QDir(dir).filePath(QStringLiteral("trace_window_whole.png"))));
    }
};

QTEST_MAIN(TestTrace)
#include "tst_trace.moc"
