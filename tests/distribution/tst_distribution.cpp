// The weight distribution on stored simulated measurements: the shares, profiles and pies of the window
// against an independent computation over the images read back with PBLoadData, the cursor grid, the
// modal export with its print request and picture saves, and the refusals.
#include <support/drawing_records.h>
#include <support/engine_host.h>

#include <cursor_grid.h>
#include <distribution_window.h>
#include <peltabox/host_message.h>
#include <peltabox/peltabox.h>
#include <record/image_utils.h>
#include <session/engine_session.h>
#include <window_numbers.h>
#include <window_registry.h>

#include <QApplication>
#include <QDir>
#include <QImageReader>
#include <QPieSlice>
#include <QTimer>
#include <QtTest>

#include <cmath>
#include <functional>
#include <unistd.h>

using namespace drawingtest;
using namespace pelta::engine;
using namespace pelta::engine::windows;

namespace {

const QString kAlias = QStringLiteral("PELTAQOR");

QString scratch(const QString& name) {
    return scratchDir(QStringLiteral("distribution"), name);
}

using Host = EngineHost;

// Own computation of the shares: the doubled image summed above the threshold over each part.
struct Expected {
    int left[4] = {0, 0, 0, 0}; // top-left, top-right, bottom-left, bottom-right
    int right[4] = {0, 0, 0, 0};
};

int64_t sumOf(const std::vector<uint8_t>& img, int width, int threshold, int r0, int r1, int c0, int c1) {
    int64_t s = 0;
    for (int r = r0; r <= r1; ++r)
        for (int c = c0; c <= c1; ++c) {
            const int v = img[static_cast<size_t>((r - 1) * width + (c - 1))];
            if (v > threshold) s += v;
        }
    return s;
}

void footExpected(const std::vector<uint8_t>& img, int width, int rows, int threshold, int first, int last,
                  int split, int row, int out[4]) {
    const int64_t foot = sumOf(img, width, threshold, 1, rows, first, last);
    if (foot < 1) return;
    auto pc = [&](int64_t v) {
        return static_cast<int>(std::nearbyint(static_cast<double>(v) * 100.0 / foot));
    };
    out[0] = pc(sumOf(img, width, threshold, 1, row, first, split));
    out[1] = pc(sumOf(img, width, threshold, 1, row, split + 1, last));
    out[2] = pc(sumOf(img, width, threshold, row + 1, rows, first, split));
    out[3] = pc(sumOf(img, width, threshold, row + 1, rows, split + 1, last));
}

} // namespace

class TestDistribution : public QObject {
    Q_OBJECT

    QString home_;
    Host host_;
    int32_t static40_ = -1, static64_ = -1, dynamic40_ = -1, dynamic64_ = -1;

private slots:
    void initTestCase() {
        home_ = qEnvironmentVariable("PELTA_HOME");
        QVERIFY2(!home_.isEmpty(), "PELTA_HOME must name the test's practice home");
        QDir(home_).removeRecursively();
        createPracticeHome(home_, kAlias);
        TAcqui s40 = makeStatic(8), s64 = makeStatic(9), d40 = makeDynamic(8, 20), d64 = makeDynamic(9, 16);
        static40_ = storeRecord(s40, kAlias);
        static64_ = storeRecord(s64, kAlias);
        dynamic40_ = storeRecord(d40, kAlias);
        dynamic64_ = storeRecord(d64, kAlias);
        QVERIFY(static40_ > 0 && static64_ > 0 && dynamic40_ > 0 && dynamic64_ > 0);
        const int started = PBInit(nullptr, &host_, kAlias.toUtf8().constData(), 0);
        QVERIFY2(started == 1 || started == -5, qPrintable(QString::number(started)));
    }
    void cleanupTestCase() { PBExit(); }

    // The cursor lands on the nearest boundary between doubled cells, never before the first one.
    void cursorSnapsToTheDoubledGrid_data() {
        QTest::addColumn<int>("pixel");
        QTest::addColumn<int>("extent");
        QTest::addColumn<int>("cells");
        QTest::addColumn<int>("count");
        QTest::addColumn<int>("line");
        QTest::newRow("x 101 on 128 columns") << 101 << 400 << 128 << 32 << 100;
        QTest::newRow("top-left corner") << 0 << 400 << 128 << 1 << 3;
        QTest::newRow("negative pointer") << -40 << 400 << 80 << 1 << 5;
        QTest::newRow("past the end") << 900 << 400 << 80 << 80 << 400;
        QTest::newRow("half below goes to even") << 3 << 128 << 64 << 2 << 4;
        QTest::newRow("half above goes to even") << 5 << 128 << 64 << 2 << 4;
        QTest::newRow("empty panel") << 10 << 0 << 80 << 1 << 0;
    }
    void cursorSnapsToTheDoubledGrid() {
        QFETCH(int, pixel);
        QFETCH(int, extent);
        QFETCH(int, cells);
        QFETCH(int, count);
        QFETCH(int, line);
        const CursorAxis a = snapCursor(pixel, extent, cells);
        QCOMPARE(a.cells, count);
        QCOMPARE(a.pixel, line);
    }

    // For a table of cursors on 40 × 40 and 64 × 64 records, static and dynamic: the window's shares, pies
    // and profiles equal what this test computes from the images PBLoadData hands out.
    void sharesMatchAnIndependentComputation_data() {
        QTest::addColumn<int>("record"); // 0 static40, 1 static64, 2 dynamic40, 3 dynamic64
        QTest::addColumn<int>("image");
        QTest::addColumn<int>("foot");
        QTest::addColumn<int>("x");
        QTest::addColumn<int>("y");
        for (int rec = 0; rec < 4; ++rec) {
            const char* names[] = {"static 40", "static 64", "dynamic 40", "dynamic 64"};
            const bool dynamic = rec >= 2;
            const int image = dynamic ? 8 : 1;
            const QList<QPoint> points{{0, 0},     {101, 150}, {199, 200}, {200, 260},
                                       {201, 260}, {300, 120}, {399, 399}, {250, 330}};
            for (const QPoint& p : points)
                QTest::addRow("%s at %d,%d", names[rec], p.x(), p.y())
                    << rec << image << (dynamic ? 2 : 0) << p.x() << p.y();
        }
        QTest::newRow("dynamic 40 left summary") << 2 << 21 << 1 << 180 << 170;
    }
    void sharesMatchAnIndependentComputation() {
        QFETCH(int, record);
        QFETCH(int, image);
        QFETCH(int, foot);
        QFETCH(int, x);
        QFETCH(int, y);
        const int32_t id =
            std::array{static40_, static64_, dynamic40_, dynamic64_}[static_cast<size_t>(record)];
        const Stored st = readBack(id);
        QVERIFY(st.n > 0);
        const bool dynamic = record >= 2;
        // The image the window must show: the foot's recorded image, or its maximum over the recording.
        const int C = st.columns, R = st.rows, dim = C * R;
        std::vector<uint8_t> shown(static_cast<size_t>(dim));
        const auto* all = reinterpret_cast<const uint8_t*>(st.images.constData());
        const int h = st.n / 2;
        if (dynamic && image > h) {
            for (int k = 0; k < h; ++k)
                for (int i = 0; i < dim; ++i)
                    shown[static_cast<size_t>(i)] =
                        std::max(shown[static_cast<size_t>(i)], all[(foot == 1 ? k : h + k) * dim + i]);
        } else {
            const int k = dynamic && foot == 2 ? h + image - 1 : image - 1;
            std::copy(all + k * dim, all + (k + 1) * dim, shown.begin());
        }
        std::vector<uint8_t> doubled(static_cast<size_t>(4 * dim));
        doubleImage(shown.data(), doubled.data(), C, R);

        TfmRepart w;
        w.resize(792, 573);
        QCOMPARE(w.load(id, image, foot), 1);
        const int threshold = w.measurement().Threshold;
        w.pressAt({x, y});
        w.releaseAt({x, y});
        const int W = 2 * C, R2 = 2 * R;
        const int col = std::clamp(static_cast<int>(std::nearbyint(x / (400.0f / W))), 1, W);
        const int row = std::clamp(static_cast<int>(std::nearbyint(y / (400.0f / R2))), 1, R2);
        QCOMPARE(w.cursorColumn(), col);
        QCOMPARE(w.cursorRow(), row);

        Expected e;
        if (dynamic) {
            footExpected(doubled, W, R2, threshold, 1, W, col, row, e.left);
        } else {
            const int H = C;
            const int b = col < H ? col : 1, a = col < H ? 1 : col - H;
            footExpected(doubled, W, R2, threshold, 1, H, b, row, e.left);
            footExpected(doubled, W, R2, threshold, H + 1, W, H + a, row, e.right);
        }
        const FootShares& l = w.shares().left;
        QCOMPARE((std::array{l.topLeft, l.topRight, l.bottomLeft, l.bottomRight}),
                 (std::array{e.left[0], e.left[1], e.left[2], e.left[3]}));
        const FootShares& r = w.shares().right;
        QCOMPARE((std::array{r.topLeft, r.topRight, r.bottomLeft, r.bottomRight}),
                 (std::array{e.right[0], e.right[1], e.right[2], e.right[3]}));
        // The four parts cover the foot: their loads add up to it.
        const FootLoads& ll = w.shares().leftLoads;
        QCOMPARE(ll.topLeft + ll.topRight + ll.bottomLeft + ll.bottomRight, ll.foot);

        // The left pie: one slice per non-zero share, top-right, top-left, bottom-left, bottom-right.
        QList<int> slices;
        for (int v : {e.left[1], e.left[0], e.left[2], e.left[3]})
            if (v != 0) slices << v;
        QList<int> drawn;
        for (QPieSlice* s : w.leftPie()->series()->slices()) {
            QCOMPARE(s->isLabelVisible(), s->value() != 0);
            if (s->value() != 0) drawn << static_cast<int>(s->value());
        }
        QCOMPARE(drawn, slices);
        QCOMPARE(w.rightPie()->isHidden(), dynamic);
        QCOMPARE(w.rightProfile()->isHidden(), dynamic);
        QCOMPARE(w.leftFootLabel()->isHidden(), dynamic);

        // Profiles: column means over all rows, row means over the foot's columns.
        const QList<QPointF> bottom = w.bottomChart()->series()->points();
        QCOMPARE(bottom.size(), W);
        for (int j = 0; j < W; ++j) {
            int64_t s = 0;
            for (int i = 0; i < R2; ++i) {
                const int v = doubled[static_cast<size_t>(i * W + j)];
                if (v > threshold) s += v;
            }
            QCOMPARE(static_cast<float>(bottom[j].y()), static_cast<float>(s) / static_cast<float>(R2));
        }
        const QList<QPointF> left = w.leftProfile()->series()->points();
        QCOMPARE(left.size(), R2);
        const int lastColumn = dynamic ? W : C;
        for (int i = 0; i < R2; ++i) {
            int64_t s = 0;
            for (int j = 0; j < lastColumn; ++j) {
                const int v = doubled[static_cast<size_t>(i * W + j)];
                if (v > threshold) s += v;
            }
            QCOMPARE(static_cast<float>(left[i].x()), static_cast<float>(s) / static_cast<float>(lastColumn));
            QCOMPARE(left[i].y(), static_cast<double>(i));
        }
    }

    // Before the first press no cursor is drawn and the pies are empty; the annotations then read 0 %.
    void noCursorUntilTheFirstPress() {
        TfmRepart w;
        QCOMPARE(w.load(static40_, 1, 0), 1);
        QCOMPARE(w.cursorPixel(), QPoint(-1, -1));
        QCOMPARE(w.leftPie()->series()->count(), 0);
        QCOMPARE(w.leftPie()->shares().front(), 0);
        w.dragTo({200, 200}); // a move without a press does nothing
        QCOMPARE(w.cursorPixel(), QPoint(-1, -1));
        w.pressAt({120, 200});
        w.dragTo({250, 100});
        QCOMPARE(w.cursorPixel(), QPoint(250, 100));
        w.releaseAt({250, 100});
        w.dragTo({20, 20}); // released: the cursor stays
        QCOMPARE(w.cursorPixel(), QPoint(250, 100));
        // The values a chart exports: the pie's four shares, a profile's means in point order.
        const FootShares& l = w.shares().left;
        QCOMPARE(w.chartSeries(w.leftPie()).value(0).values,
                 (QList<double>{double(l.topRight), double(l.topLeft), double(l.bottomLeft),
                                double(l.bottomRight)}));
        QCOMPARE(w.chartSeries(w.bottomChart()).value(0).values.size(), 80);
        QCOMPARE(w.chartSeries(w.leftProfile()).value(0).values.value(40),
                 w.leftProfile()->series()->at(40).x());
        // The engine was started without context menus: the charts offer none.
        QCOMPARE(w.bottomChart()->contextMenuPolicy(), Qt::DefaultContextMenu);
    }

    // PBRepart: the modal window, its print request (kind 4, the measurement) and the six saves made from
    // the host's handling of it; the display options come back and the window goes away.
    void printRequestSavesSixPictures() {
        const QString dir = scratch(QStringLiteral("print"));
        const QDir d(dir);
        QList<int> saved;
        host_.messages.clear();
        host_.onPrint = [&] {
            for (int kind = 1; kind <= 6; ++kind)
                saved << PBRepartSaveToFile(
                    static_cast<uint8_t>(kind), 0, 0, 0, 0,
                    d.filePath(QStringLiteral("kind%1.bmp").arg(kind)).toUtf8().constData(), 0);
            saved << PBRepartSaveToFile(2, 0, 0, 0, 0,
                                        d.filePath(QStringLiteral("pie.svg")).toUtf8().constData(), 1);
            saved << PBRepartSaveToFile(7, 0, 0, 0, 0,
                                        d.filePath(QStringLiteral("kind7.bmp")).toUtf8().constData(), 0);
        };
        QPoint cross;
        bool closedAfterPrint = false;
        QTimer::singleShot(0, [&] {
            auto* w = WindowRegistry::instance().find<TfmRepart>(kWindowDistribution);
            QVERIFY(w);
            QVERIFY(w->isModal());
            QTest::mouseClick(w->footPanel(), Qt::LeftButton, {}, QPoint(101, 233));
            cross = w->cursorPixel();
            w->printButton()->click();
            QVERIFY(w->printButton()->isEnabled());
            // The window's own loop goes on after the print, until the window is closed.
            QTimer::singleShot(0, w, [&closedAfterPrint, w] {
                closedAfterPrint = true;
                w->accept();
            });
        });
        session().options.showMeasures = true;
        QCOMPARE(PBRepart("Répartition", static40_, 1, 0), 1);
        host_.onPrint = nullptr;
        QVERIFY(session().options.showMeasures);
        QVERIFY(!WindowRegistry::instance().get(kWindowDistribution));
        QVERIFY(closedAfterPrint);
        QVERIFY(!QApplication::activeModalWidget());
        QCOMPARE(host_.messages.size(), 1);
        QCOMPARE(host_.messages[0], std::make_tuple(pelta::kMsgPrintRequest, qint64{4}, qint64{static40_}));
        QCOMPARE(saved, (QList<int>{1, 1, 1, 1, 1, 1, 1, 0}));
        QVERIFY(!d.exists(QStringLiteral("kind7.bmp")));
        const QSize sizes[] = {{400, 400}, {195, 170}, {400, 129}, {195, 401}, {195, 401}, {195, 170}};
        for (int kind = 1; kind <= 6; ++kind) {
            const QString f = d.filePath(QStringLiteral("kind%1.bmp").arg(kind));
            QCOMPARE(QImageReader(f).format(), QByteArray("bmp"));
            QCOMPARE(QImage(f).size(), sizes[kind - 1]);
        }
        QVERIFY(QFile(d.filePath(QStringLiteral("pie.svg"))).size() > 0);
        // The footprint carries the cursor cross in black on the print background.
        QCOMPARE(cross, QPoint(100, 235)); // 80 doubled rows of 5 pixels: 233 is nearest 235
        const QImage foot =
            QImage(d.filePath(QStringLiteral("kind1.bmp"))).convertToFormat(QImage::Format_RGB32);
        foot.save(d.filePath(QStringLiteral("kind1.png"))); // for the eye
        // Other overlays may cross the lines here and there; the lines themselves are black end to end.
        auto blackInColumn = [&](int xx) {
            int n = 0;
            for (int yy = 0; yy < 400; ++yy)
                n += foot.pixel(xx, yy) == qRgb(0, 0, 0);
            return n;
        };
        auto blackInRow = [&](int yy) {
            int n = 0;
            for (int xx = 0; xx < 400; ++xx)
                n += foot.pixel(xx, yy) == qRgb(0, 0, 0);
            return n;
        };
        QVERIFY2(blackInColumn(cross.x()) > 320, qPrintable(QString::number(blackInColumn(cross.x()))));
        QVERIFY2(blackInRow(cross.y()) > 320, qPrintable(QString::number(blackInRow(cross.y()))));
        QVERIFY(blackInColumn(cross.x() + 3) < 200);
        QVERIFY(blackInRow(cross.y() + 3) < 200);
        QCOMPARE(foot.pixel(2, 2), qRgb(255, 255, 255));
    }

    // Saves with no open window write nothing; a file that cannot be written is refused.
    void savesWithoutWindowOrWritableFileFail() {
        const QString dir = scratch(QStringLiteral("refused"));
        const QString file = QDir(dir).filePath(QStringLiteral("none.bmp"));
        for (uint8_t kind = 1; kind <= 6; ++kind)
            QCOMPARE(PBRepartSaveToFile(kind, 0, 0, 0, 0, file.toUtf8().constData(), 0), 0);
        QVERIFY(!QFile::exists(file));
        QCOMPARE(PBRepartSaveToFile(1, 0, 0, 0, 0, nullptr, 0), 0);

        // An old picture in a folder the user may not write: the save fails and the old file stays.
        const QString locked = QDir(dir).filePath(QStringLiteral("locked"));
        QVERIFY(QDir().mkpath(locked));
        const QString old = QDir(locked).filePath(QStringLiteral("_SYSTEM.BMP"));
        {
            QFile f(old);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write("old picture");
        }
        QFile::setPermissions(old, QFileDevice::ReadOwner | QFileDevice::ReadGroup | QFileDevice::ReadOther);
        QFile::setPermissions(locked, QFileDevice::ReadOwner | QFileDevice::ExeOwner |
                                          QFileDevice::ReadGroup | QFileDevice::ExeGroup |
                                          QFileDevice::ReadOther | QFileDevice::ExeOther);
        const QString blocked = QDir(dir).filePath(QStringLiteral("blocked.bmp"));
        QVERIFY(QDir().mkpath(blocked)); // a directory where the picture should go
        QList<int> results;
        QTimer::singleShot(0, [&] {
            auto* w = WindowRegistry::instance().find<TfmRepart>(kWindowDistribution);
            QVERIFY(w);
            w->pressAt({200, 200});
            for (uint8_t kind : {1, 3})
                results << PBRepartSaveToFile(kind, 0, 0, 0, 0, blocked.toUtf8().constData(), 0);
            results << PBRepartSaveToFile(1, 0, 0, 0, 0,
                                          (dir + QStringLiteral("/missing/x.bmp")).toUtf8().constData(), 0);
            // The superuser writes anywhere: the saves into the locked folder are made as an ordinary user.
            const bool root = ::geteuid() == 0;
            if (root) QVERIFY(::seteuid(65534) == 0);
            for (uint8_t kind : {1, 2})
                results << PBRepartSaveToFile(kind, 0, 0, 0, 0, old.toUtf8().constData(), 0);
            if (root) QVERIFY(::seteuid(0) == 0);
            w->reject();
        });
        QCOMPARE(PBRepart("", static64_, 1, 0), 1);
        QCOMPARE(results, (QList<int>{0, 0, 0, 0, 0}));
        QVERIFY(QFileInfo(blocked).isDir());
        QFile kept(old);
        QVERIFY(kept.open(QIODevice::ReadOnly));
        QCOMPARE(kept.readAll(), QByteArray("old picture"));
        QCOMPARE(QDir(locked).entryList(QDir::Files | QDir::Hidden),
                 QStringList{QStringLiteral("_SYSTEM.BMP")});
        QFile::setPermissions(locked,
                              QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    }

    // Measurements that cannot be loaded and image numbers outside the record: no window, the options back.
    void refusals_data() {
        QTest::addColumn<int>("record"); // -1: an identifier that is not stored
        QTest::addColumn<int>("image");
        QTest::addColumn<int>("foot");
        QTest::addColumn<int>("result");
        QTest::newRow("unknown id") << -1 << 1 << 0 << -1;
        QTest::newRow("static image 2") << 0 << 2 << 0 << -5;
        QTest::newRow("image 0") << 0 << 0 << 0 << -5;
        QTest::newRow("dynamic image 0") << 2 << 0 << 1 << -5;
    }
    void refusals() {
        QFETCH(int, record);
        QFETCH(int, image);
        QFETCH(int, foot);
        QFETCH(int, result);
        const int32_t id =
            record < 0 ? 987654 : std::array{static40_, static64_, dynamic40_}[static_cast<size_t>(record)];
        session().options.showLengthGauge = true;
        bool opened = false;
        QTimer::singleShot(0, [&] {
            if (auto* w = WindowRegistry::instance().find<TfmRepart>(kWindowDistribution)) {
                opened = true;
                w->reject();
            }
        });
        QCOMPARE(PBRepart("x", id, static_cast<uint16_t>(image), static_cast<uint8_t>(foot)), result);
        QVERIFY(!opened);
        QVERIFY(session().options.showLengthGauge);
        QVERIFY(!WindowRegistry::instance().get(kWindowDistribution));
        QCoreApplication::processEvents(); // the pending check runs with no window
    }

    // The dynamic layout: the right foot's image with foot 2, one pie, no foot labels; a screenshot of each
    // layout for the eye.
    void layouts() {
        const QString dir = scratch(QStringLiteral("screens"));
        // As PBRepart opens it: without the items, the length gauge and the positioner.
        DisplayOptions& o = session().options;
        const DisplayOptions saved = o;
        o.showMeasures = o.showLengthGauge = o.showPositioner = false;
        TfmRepart s, dyn;
        QCOMPARE(s.load(static64_, 1, 0), 1);
        QCOMPARE(dyn.load(dynamic40_, 5, 2), 1);
        QCOMPARE(dyn.measurement().CurrentImage, 20 + 4);
        s.pressAt({180, 230});
        dyn.pressAt({200, 150});
        for (TfmRepart* w : {&s, &dyn}) {
            w->resize(1280, 1024);
            w->show();
            QVERIFY(QTest::qWaitForWindowExposed(w));
        }
        QVERIFY(s.grab().save(QDir(dir).filePath(QStringLiteral("distribution_static.png"))));
        QVERIFY(dyn.grab().save(QDir(dir).filePath(QStringLiteral("distribution_dynamic.png"))));
        QVERIFY(dyn.rightPie()->isHidden());
        o = saved;
    }
};

QTEST_MAIN(TestDistribution)
#include "tst_distribution.moc"
