// The force-platform view over coupled pictures, pixel by pixel: where force and pressure points land for
// every size, zoom, pan and placement, the pens, the grid step by zoom, the axes, target, sample boxes,
// labels and the range of samples drawn.
#include "support/drawing_records.h"

#include <drawing_font.h>
#include <pictures.h>

#include <QPainter>
#include <QtTest>

#include <array>
#include <cmath>

using namespace pelta::engine;
using namespace drawingtest;

namespace {

using Sample = std::array<float, 8>; // CG x y, CGLeft x y, CGRight x y, force x y

const QColor kBlack(0, 0, 0), kGrey(128, 128, 128), kRed(255, 0, 0);
const QColor kSlot21(255, 255, 0), kSlot22(0, 255, 0), kSlot31(255, 0, 255);

// A coupled record on the 40 × 40 plate of 10 mm (400 mm wide) with no loaded sensor, one image per
// sample and an image rate of 5 per second, so that every sample is drawn.
TAcqui coupledWith(const std::vector<Sample>& samples, int images = -1) {
    TAcqui m = makeBlank(kCoupled, 8, images < 0 ? static_cast<int>(samples.size()) : images);
    m.Rate = 5;
    m.updateImageInterval();
    m.CoupledData.clear();
    for (const Sample& v : samples)
        m.CoupledData.push_back({v[0], v[1], v[2], v[3], v[4], v[5], v[6], v[7]});
    return m;
}

Sample force(float x, float y) {
    return {0, 0, 0, 0, 0, 0, x, y};
}

struct View {
    ColourTable colours;
    DrawingState state;
    ForceViewState view;
    PictureContext ctx;
    DisplayOptions& options = ctx.options; // the pictures' own options
    View() {
        ctx.colours = &colours;
        ctx.state = &state;
        ctx.forceView = &view;
        colours.set(kSlotBackground, 0x000000);
        colours.set(kSlotText, ColourTable::fromRgb(255, 255, 0));
        colours.set(kSlotAxes, ColourTable::fromRgb(0, 255, 0));
        colours.set(kSlotGaitLine, ColourTable::fromRgb(255, 0, 255));
        // Everything off; each test switches on what it looks at.
        options.showAxes = options.showGaitLine = options.showCoupledTrace = false;
        options.showTraceLeft = options.showTraceRight = options.showImageLabel = options.showFraction =
            false;
    }
    QImage draw(const TAcqui& m, QSize size) {
        QImage img(size, QImage::Format_RGB32);
        img.fill(kBlack);
        {
            QPainter p(&img);
            drawForceTrace(p, ctx, m, size);
        }
        return img;
    }
};

int count(const QImage& img, const QRect& r, const QColor& c) {
    int n = 0;
    const QRect in = r.intersected(img.rect());
    for (int y = in.top(); y <= in.bottom(); ++y)
        for (int x = in.left(); x <= in.right(); ++x)
            if (img.pixelColor(x, y) == c) ++n;
    return n;
}

// The pixels of one text written as the pictures write it, in a colour, on black.
QImage textAlone(QSize size, int x, int y, const QString& text, const QColor& colour) {
    QImage img(size, QImage::Format_RGB32);
    img.fill(kBlack);
    QPainter p(&img);
    p.setFont(overlayFont());
    p.setPen(colour);
    drawTextTopLeft(p, x, y, text);
    return img;
}

// True when the picture shows the colour exactly where the reference does, inside the rectangle.
bool sameInk(const QImage& picture, const QImage& reference, const QRect& r, const QColor& c) {
    const QRect in = r.intersected(picture.rect());
    for (int y = in.top(); y <= in.bottom(); ++y)
        for (int x = in.left(); x <= in.right(); ++x)
            if ((picture.pixelColor(x, y) == c) != (reference.pixelColor(x, y) == c)) return false;
    return count(reference, in, c) > 0;
}

// Columns (or rows) in which more than half of the pixels between 20 and 370 are grey.
QList<int> greyLines(const QImage& img, bool columns) {
    QList<int> lines;
    for (int a = 0; a < 400; ++a) {
        int grey = 0;
        for (int b = 40; b < 370; ++b)
            if ((columns ? img.pixelColor(a, b) : img.pixelColor(b, a)) == kGrey) ++grey;
        if (grey > 100) lines << a;
    }
    return lines;
}

} // namespace

class TestDrawingForce : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() {
        // Texts need a GUI application's fonts.
        QVERIFY(qobject_cast<QGuiApplication*>(QCoreApplication::instance()));
    }

    // One sample draws its trace as a single pixel of slot 22 at the mapped point: the force origin sits
    // 104.47 mm above the bottom edge at the plate's width scale, pressure points at their cell centres.
    void pointPlacement_data() {
        QTest::addColumn<int>("trace"); // 0 force, 1 centre of pressure, 2 left half, 3 right half
        QTest::addColumn<QSize>("size");
        QTest::addColumn<float>("zoom");
        QTest::addColumn<int>("panX");
        QTest::addColumn<int>("panY");
        QTest::addColumn<int>("placement");
        QTest::addColumn<double>("offsetY");
        QTest::addColumn<QPointF>("point"); // mm for the force trace, sensor units otherwise
        QTest::addColumn<QPoint>("expected");
        const QSize square(400, 400), wide(800, 400);
        // Oy = 400 − 400 × 104.47 / 400 = 295.53.
        QTest::newRow("force origin")
            << 0 << square << 1.0f << 0 << 0 << 0 << 0.0 << QPointF(0.001, 0) << QPoint(200, 296);
        // Twice the pixels per millimetre across as down: x = 800 × 25 / 400 + 400, y = 295.53 − 10.
        QTest::newRow("force, wide picture")
            << 0 << wide << 1.0f << 0 << 0 << 0 << 0.0 << QPointF(25, 10) << QPoint(450, 286);
        QTest::newRow("force, half to even down")
            << 0 << square << 1.0f << 0 << 0 << 0 << 0.0 << QPointF(0.5, 0) << QPoint(200, 296);
        QTest::newRow("force, half to even up")
            << 0 << square << 1.0f << 0 << 0 << 0 << 0.0 << QPointF(1.5, 0) << QPoint(202, 296);
        // ((210 − 150) × 2, (315.53 − 200) × 2).
        QTest::newRow("force, zoom and pan")
            << 0 << square << 2.0f << 150 << 200 << 0 << 0.0 << QPointF(10, -20) << QPoint(120, 231);
        QTest::newRow("force, placement 4 moves up")
            << 0 << square << 1.0f << 0 << 0 << 4 << 30.0 << QPointF(0.001, 0) << QPoint(200, 266);
        QTest::newRow("force, placement 3 does not")
            << 0 << square << 1.0f << 0 << 0 << 3 << 30.0 << QPointF(0.001, 0) << QPoint(200, 296);
        QTest::newRow("centre of pressure")
            << 1 << square << 1.0f << 0 << 0 << 0 << 0.0 << QPointF(10, 20) << QPoint(105, 205);
        QTest::newRow("centre of pressure, wide")
            << 1 << wide << 1.0f << 0 << 0 << 0 << 0.0 << QPointF(10, 20) << QPoint(210, 205);
        QTest::newRow("centre of pressure, zoom and pan")
            << 1 << square << 2.0f << 50 << 100 << 0 << 0.0 << QPointF(10, 20) << QPoint(110, 210);
        QTest::newRow("centre of pressure, placement 4")
            << 1 << square << 1.0f << 0 << 0 << 4 << 30.0 << QPointF(10, 20) << QPoint(105, 175);
        QTest::newRow("left half") << 2 << square << 1.0f << 0 << 0 << 0 << 0.0 << QPointF(3, 7)
                                   << QPoint(35, 75);
        QTest::newRow("right half, placement 4")
            << 3 << square << 1.0f << 0 << 0 << 4 << 10.0 << QPointF(30, 7) << QPoint(305, 65);
    }
    void pointPlacement() {
        QFETCH(int, trace);
        QFETCH(QSize, size);
        QFETCH(float, zoom);
        QFETCH(int, panX);
        QFETCH(int, panY);
        QFETCH(int, placement);
        QFETCH(double, offsetY);
        QFETCH(QPointF, point);
        QFETCH(QPoint, expected);
        View v;
        v.view.zoom = zoom;
        v.view.panX = static_cast<uint16_t>(panX);
        v.view.panY = static_cast<uint16_t>(panY);
        v.view.placement = static_cast<uint8_t>(placement);
        v.view.offsetY = offsetY;
        Sample s{};
        const int pair = trace == 0 ? 3 : trace - 1;
        s[static_cast<size_t>(2 * pair)] = float(point.x());
        s[static_cast<size_t>(2 * pair + 1)] = float(point.y());
        v.options.showCoupledTrace = trace == 0;
        v.options.showGaitLine = trace == 1;
        v.options.showTraceLeft = trace == 2;
        v.options.showTraceRight = trace == 3;
        const QImage img = v.draw(coupledWith({s}), size);
        QCOMPARE(img.pixelColor(expected), kSlot22);
        QCOMPARE(count(img, img.rect(), kSlot22), 1);
        // Nothing else is drawn (the zoom text excepted).
        const QRect zoomText(0, size.height() - 30, 120, 16);
        QCOMPARE(count(img, img.rect(), kBlack) + 1 + count(img, zoomText, kSlot21),
                 size.width() * size.height());
    }

    // The force trace and the traces of the halves are two pixels wide, in slots 31 and 22; the trace of
    // the whole image's centre of pressure one pixel, grey.
    void tracePens_data() {
        QTest::addColumn<int>("trace");
        QTest::addColumn<QColor>("colour");
        QTest::addColumn<int>("width");
        QTest::newRow("force") << 0 << kSlot31 << 2;
        QTest::newRow("centre of pressure") << 1 << kGrey << 1;
        QTest::newRow("left half") << 2 << kSlot22 << 2;
        QTest::newRow("right half") << 3 << kSlot22 << 2;
    }
    void tracePens() {
        QFETCH(int, trace);
        QFETCH(QColor, colour);
        QFETCH(int, width);
        View v;
        v.options.showCoupledTrace = trace == 0;
        v.options.showGaitLine = trace == 1;
        v.options.showTraceLeft = trace == 2;
        v.options.showTraceRight = trace == 3;
        // A horizontal segment: force (−50, 0) to (50, 0) mm, or sensors (5, 20) to (35, 20).
        auto at = [&](float a, float b, float x, float y) {
            Sample s{};
            const int pair = trace == 0 ? 3 : trace - 1;
            s[static_cast<size_t>(2 * pair)] = trace == 0 ? a : x;
            s[static_cast<size_t>(2 * pair + 1)] = trace == 0 ? b : y;
            return s;
        };
        const QImage img = v.draw(coupledWith({at(-50, 0, 5, 20), at(50, 0, 35, 20)}), QSize(400, 400));
        const int row = trace == 0 ? 296 : 205;
        for (int x : {160, 200, 240}) {
            QCOMPARE(count(img, QRect(x, row - 5, 1, 11), colour), width);
            QCOMPARE(img.pixelColor(x, row), colour);
        }
    }

    // The grid step is 50, 25, 15 or 10 mm by the zoom rounded to the nearest integer, halves to even; the
    // lines start from the picture's centre moved by the pan.
    void gridStep_data() {
        QTest::addColumn<float>("zoom");
        QTest::addColumn<int>("pan");
        QTest::addColumn<QList<int>>("lines");
        QTest::addColumn<QString>("zoomText");
        QTest::newRow("zoom 1: 50 mm")
            << 1.0f << 0 << QList<int>{0, 50, 100, 150, 200, 250, 300, 350} << QString();
        QTest::newRow("zoom 1.5: 25 mm")
            << 1.5f << 0 << QList<int>{0, 38, 75, 112, 150, 188, 225, 262, 300, 338, 375}
            << QStringLiteral("Zoom x 1.50");
        QTest::newRow("zoom 2.5: 25 mm")
            << 2.5f << 0 << QList<int>{0, 62, 125, 188, 250, 312, 375} << QStringLiteral("Zoom x 2.50");
        QTest::newRow("zoom 3: 15 mm") << 3.0f << 150 << QList<int>{15, 60, 105, 150, 195, 240, 285, 330, 375}
                                       << QStringLiteral("Zoom x 3.00");
        QTest::newRow("zoom 4: 10 mm")
            << 4.0f << 150 << QList<int>{0, 40, 80, 120, 160, 200, 240, 280, 320, 360}
            << QStringLiteral("Zoom x 4.00");
    }
    void gridStep() {
        QFETCH(float, zoom);
        QFETCH(int, pan);
        QFETCH(QList<int>, lines);
        QFETCH(QString, zoomText);
        View v;
        v.view.zoom = zoom;
        v.view.panX = v.view.panY = static_cast<uint16_t>(pan);
        v.view.grid = true;
        const QImage img = v.draw(coupledWith({force(0, 0)}), QSize(400, 400));
        QCOMPARE(greyLines(img, true), lines);
        QCOMPARE(greyLines(img, false), lines);
        // The zoom is written at (2, H − 30) whenever it is not 1.
        const QRect textBox(0, 365, 120, 20);
        if (zoomText.isEmpty()) {
            QCOMPARE(count(img, textBox, kSlot21), 0);
        } else {
            const QImage ref = textAlone(img.size(), 2, 370, zoomText, kSlot21);
            QVERIFY(sameInk(img, ref, textBox, kSlot21));
        }
    }

    // Reference axes through the force origin (moved by the offset whatever the placement), two pixels wide
    // in slot 22, with ticks every 50 mm away from the edges and no tick at the origin; the centre cross is
    // grey through the picture's centre.
    void axesAndCross() {
        View v;
        v.view.axes = true;
        v.view.offsetY = 30; // placement 0: the traces do not move, the axes do
        QImage img = v.draw(coupledWith({force(0, 0)}), QSize(400, 400));
        const int ya = 266; // round(295.53 − 30)
        QCOMPARE(count(img, QRect(100, ya - 4, 1, 4), kSlot22) + count(img, QRect(100, ya, 1, 1), kSlot22),
                 count(img, QRect(100, ya - 4, 1, 5), kSlot22));
        QCOMPARE(count(img, QRect(60, ya - 3, 1, 7), kSlot22), 2); // the axis line alone, two pixels
        QCOMPARE(count(img, QRect(30, 100, 370, 1), kSlot22), 2);  // the vertical axis, two pixels
        QCOMPARE(img.pixelColor(200, 100), kSlot22);
        // Ticks 5 pixels below the horizontal axis at x = 50, 100 … 350, none at x = 0 (too near the edge).
        for (int x : {50, 100, 150, 250, 300, 350})
            QVERIFY2(img.pixelColor(x, ya + 4) == kSlot22, qPrintable(QString::number(x)));
        QCOMPARE(count(img, QRect(0, ya + 2, 12, 4), kSlot22), 0);
        // Ticks 5 pixels left of the vertical axis at 50 mm steps from the origin, none at the origin.
        for (int y : {ya - 200, ya - 150, ya - 100, ya - 50, ya + 50, ya + 100})
            QVERIFY2(img.pixelColor(196, y) == kSlot22, qPrintable(QString::number(y)));
        QCOMPARE(img.pixelColor(196, ya - 25), kBlack);
        // The numbers are in the text colour: "50" below the tick at x = 250, "-50" left of the tick 50 mm
        // up (the picture's y runs down, the force y up).
        QVERIFY(sameInk(img, textAlone(img.size(), 240, ya + 10, QStringLiteral("50"), kSlot21),
                        QRect(235, ya + 8, 30, 16), kSlot21));
        QVERIFY(sameInk(img, textAlone(img.size(), 175, ya - 55, QStringLiteral("50"), kSlot21),
                        QRect(170, ya - 57, 24, 16), kSlot21));
        QCOMPARE(count(img, img.rect(), kGrey), 0);

        // The centre cross: solid grey through (W div 2, H div 2), moved by pan and zoom.
        v.view.axes = false;
        v.options.showAxes = true;
        img = v.draw(coupledWith({force(0, 0)}), QSize(400, 400));
        QCOMPARE(count(img, QRect(200, 0, 1, 400), kGrey), 400);
        QCOMPARE(count(img, QRect(0, 200, 400, 1), kGrey), 400);
        v.view.zoom = 2;
        v.view.panX = 20;
        v.view.panY = 10;
        img = v.draw(coupledWith({force(0, 0)}), QSize(400, 400));
        QCOMPARE(count(img, QRect(360, 0, 1, 400), kGrey), 400);
        QCOMPARE(count(img, QRect(0, 380, 400, 1), kGrey), 400);
    }

    // The target: a red disc bounded by (cx − 3, cy − 3) … (cx + 6, cy + 6), cy = W × 49 / Wmm, drawn only
    // at a zoom of exactly 1.
    void target_data() {
        QTest::addColumn<QSize>("size");
        QTest::addColumn<float>("zoom");
        QTest::addColumn<QRect>("bounds");
        QTest::newRow("400 × 400") << QSize(400, 400) << 1.0f << QRect(197, 46, 9, 9);
        // The width, not the height, sets its height: cx = 400, cy = 98.
        QTest::newRow("800 × 400") << QSize(800, 400) << 1.0f << QRect(397, 95, 9, 9);
        QTest::newRow("zoom 2") << QSize(400, 400) << 2.0f << QRect();
    }
    void target() {
        QFETCH(QSize, size);
        QFETCH(float, zoom);
        QFETCH(QRect, bounds);
        View v;
        v.view.target = true;
        v.view.zoom = zoom;
        const QImage img = v.draw(coupledWith({force(0, 0)}), size);
        const int red = count(img, img.rect(), kRed);
        if (bounds.isNull()) {
            QCOMPARE(red, 0);
            return;
        }
        QCOMPARE(count(img, bounds, kRed), red);
        QVERIFY(red >= 40);
        QCOMPARE(img.pixelColor(bounds.center()), kRed);
    }

    // A sample at (0, 0) is left out of the force trace but keeps its box.
    void sampleBoxes() {
        View v;
        v.view.points = true;
        v.options.showCoupledTrace = true;
        const QImage img = v.draw(coupledWith({force(0, 0), force(50, 0), force(50, -50)}), QSize(400, 400));
        // Boxes around (200, 296), (250, 296) and (250, 346), one pixel each side of the point.
        for (QPoint c : {QPoint(200, 296), QPoint(250, 296), QPoint(250, 346)}) {
            QVERIFY2(img.pixelColor(c + QPoint(-1, -1)) == kSlot31, qPrintable(QString::number(c.y())));
            QVERIFY(count(img, QRect(c - QPoint(3, 3), QSize(7, 7)), kSlot31) >= 8);
        }
        // The trace joins the second and third samples only.
        QCOMPARE(img.pixelColor(250, 320), kSlot31);
        QCOMPARE(count(img, QRect(205, 290, 40, 12), kSlot31), 0);
    }

    // The sample chosen by the view ends every trace; a sample past the recording draws all of it.
    void sampleRange() {
        View v;
        v.options.showCoupledTrace = true;
        const TAcqui m = coupledWith({force(-100, 0), force(-50, 0), force(0, 0.01f), force(0, 100)});
        v.view.sample = 1;
        QImage img = v.draw(m, QSize(400, 400));
        QCOMPARE(img.pixelColor(125, 296), kSlot31);
        QCOMPARE(count(img, QRect(160, 0, 240, 400), kSlot31), 0);
        v.view.sample = 0xFFFF;
        img = v.draw(m, QSize(400, 400));
        QCOMPARE(img.pixelColor(175, 296), kSlot31);
        QCOMPARE(img.pixelColor(200, 250), kSlot31);
    }

    // The label: the sample number and its time, or "G" and the recording's time; "/n" and the time at the
    // right edge with the fraction option.
    void label_data() {
        QTest::addColumn<int>("sample");
        QTest::addColumn<bool>("fraction");
        QTest::addColumn<QString>("label");
        QTest::addColumn<QString>("time");
        QTest::newRow("first sample") << 0 << false << QStringLiteral("1") << QString();
        QTest::newRow("third sample with fraction")
            << 2 << true << QStringLiteral("3/4") << QStringLiteral("600 ms");
        QTest::newRow("whole recording") << 0xFFFF << false << QStringLiteral("G") << QString();
        QTest::newRow("whole recording with fraction")
            << 0xFFFF << true << QStringLiteral("G/4") << QStringLiteral("800 ms");
        QTest::newRow("past the last sample")
            << 4 << true << QStringLiteral("G/4") << QStringLiteral("800 ms");
    }
    void label() {
        QFETCH(int, sample);
        QFETCH(bool, fraction);
        QFETCH(QString, label);
        QFETCH(QString, time);
        View v;
        v.options.showImageLabel = true;
        v.options.showFraction = fraction;
        v.view.sample = static_cast<uint16_t>(sample);
        const QImage img =
            v.draw(coupledWith({force(0, 0), force(0, 0), force(0, 0), force(0, 0)}), QSize(400, 400));
        QVERIFY(sameInk(img, textAlone(img.size(), 2, 1, label, kSlot21), QRect(0, 0, 100, 18), kSlot21));
        const QRect right(300, 0, 100, 18);
        if (time.isEmpty())
            QCOMPARE(count(img, right, kSlot21), 0);
        else
            QVERIFY(sameInk(img, textAlone(img.size(), 400 - 6 * int(time.size()), 1, time, kSlot21), right,
                            kSlot21));
    }

    // Without samples, or with fewer stored than the images call for, nothing is read past the samples:
    // no trace, no box; the label still counts the samples drawn.
    void missingSamples() {
        View v;
        v.options.showCoupledTrace = v.options.showGaitLine = true;
        v.options.showTraceLeft = v.options.showTraceRight = true;
        v.options.showImageLabel = v.options.showFraction = true;
        v.view.points = true;
        TAcqui none = coupledWith({}, 4);
        QImage img = v.draw(none, QSize(400, 400));
        QCOMPARE(count(img, img.rect(), kSlot31) + count(img, img.rect(), kSlot22), 0);
        QVERIFY(sameInk(img, textAlone(img.size(), 2, 1, QStringLiteral("G/0"), kSlot21), QRect(0, 0, 60, 18),
                        kSlot21));
        TAcqui few = coupledWith({force(-50, 0), force(50, 0)}, 4);
        img = v.draw(few, QSize(400, 400));
        QCOMPARE(img.pixelColor(200, 296), kSlot31);
        QVERIFY(sameInk(img, textAlone(img.size(), 2, 1, QStringLiteral("G/2"), kSlot21), QRect(0, 0, 60, 18),
                        kSlot21));
    }

    // The confidence ellipse (factor 4.6 on the variances over m about the principal directions) passes
    // through the mapped points p(φ), with its major axis drawn fifteen semi-axes each way; placement 4
    // moves it up with the traces.  The axes and angle are worked out here from the samples' covariance
    // matrix (its eigenvalues and eigenvectors).
    void ellipse_data() {
        QTest::addColumn<double>("tilt"); // degrees: the direction of the samples' larger spread
        QTest::addColumn<int>("placement");
        QTest::addColumn<double>("offsetY");
        QTest::newRow("tilted 30°") << 30.0 << 0 << 0.0;
        QTest::newRow("tilted 120°") << 120.0 << 0 << 0.0;
        QTest::newRow("along x") << 0.0 << 0 << 0.0;
        QTest::newRow("tilted 30°, placement 4") << 30.0 << 4 << 40.0;
        QTest::newRow("placement 2 does not move it") << 30.0 << 2 << 40.0;
    }
    void ellipse() {
        QFETCH(double, tilt);
        QFETCH(int, placement);
        QFETCH(double, offsetY);
        const double t = tilt * M_PI / 180.0;
        // 48 samples around (10, −5) mm, spread 25 mm along the tilt and 8 mm across it.
        std::vector<Sample> samples;
        for (int k = 0; k < 48; ++k) {
            const double phi = 2 * M_PI * k / 48, u = 25 * std::cos(phi), w = 8 * std::sin(3 * phi + 0.3);
            samples.push_back(force(float(10 + u * std::cos(t) - w * std::sin(t)),
                                    float(-5 + u * std::sin(t) + w * std::cos(t))));
        }
        double mx = 0, my = 0;
        for (const Sample& s : samples) {
            mx += s[6];
            my += s[7];
        }
        const double m = double(samples.size());
        mx /= m;
        my /= m;
        double vx = 0, vy = 0, cxy = 0;
        for (const Sample& s : samples) {
            vx += (s[6] - mx) * (s[6] - mx) / m;
            vy += (s[7] - my) * (s[7] - my) / m;
            cxy += (s[6] - mx) * (s[7] - my) / m;
        }
        const double mid = (vx + vy) / 2, radius = std::sqrt((vx - vy) * (vx - vy) / 4 + cxy * cxy);
        const double a = std::sqrt(4.6 * (mid + radius)), b = std::sqrt(4.6 * (mid - radius));
        const double theta = 0.5 * std::atan2(2 * cxy, vx - vy);
        QVERIFY(std::fabs(std::remainder(theta - t, M_PI)) < 0.05); // the samples spread along the tilt

        View v;
        v.view.ellipse = true;
        v.view.placement = static_cast<uint8_t>(placement);
        v.view.offsetY = offsetY;
        const QImage img = v.draw(coupledWith(samples), QSize(400, 400));
        // 400 × 400 picture of the 400 mm plate: one pixel per millimetre, force origin at row 295.53.
        const double shift = placement == 4 ? offsetY : 0.0;
        auto mapped = [&](double x, double y) { return QPointF(x + 200, 295.53 - (y + shift)); };
        auto redNear = [&](QPointF q) {
            return count(img, QRect(qRound(q.x()) - 1, qRound(q.y()) - 1, 3, 3), kRed) > 0;
        };
        for (int j = 0; j < 36; ++j) {
            const double phi = 2 * M_PI * j / 36;
            const QPointF q =
                mapped(mx + a * std::cos(theta) * std::cos(phi) - b * std::sin(theta) * std::sin(phi),
                       my + a * std::sin(theta) * std::cos(phi) + b * std::cos(theta) * std::sin(phi));
            QVERIFY2(redNear(q),
                     qPrintable(QStringLiteral("p(%1°) at %2, %3").arg(j * 10).arg(q.x()).arg(q.y())));
        }
        // The major axis runs through the mean point well past the outline; the minor direction has no line.
        for (double k : {-2.5, -1.5, 0.0, 1.5, 2.5})
            QVERIFY(redNear(mapped(mx + k * a * std::cos(theta), my + k * a * std::sin(theta))));
        const QPointF across = mapped(mx - 2.5 * b * std::sin(theta), my + 2.5 * b * std::cos(theta));
        QCOMPARE(count(img, QRect(qRound(across.x()) - 1, qRound(across.y()) - 1, 3, 3), kRed), 0);

        v.view.ellipse = false;
        const QImage off = v.draw(coupledWith(samples), QSize(400, 400));
        QCOMPARE(count(off, off.rect(), kRed), 0);
    }

    // A still trace gives a point, and no samples give nothing; neither fails.
    void ellipseDegenerate() {
        View v;
        v.view.ellipse = true;
        QImage img = v.draw(coupledWith({force(10, 10), force(10, 10), force(10, 10)}), QSize(400, 400));
        QVERIFY(count(img, img.rect(), kRed) <= 9);
        QCOMPARE(img.pixelColor(210, qRound(295.53 - 10)), kRed);
        img = v.draw(coupledWith({}, 4), QSize(400, 400));
        QCOMPARE(count(img, img.rect(), kRed), 0);
    }

    // The normal and iso pictures of a coupled record end with the view, whatever the overlays option; other
    // kinds never draw it.
    void drawnOnCoupledPicturesOnly() {
        View v;
        v.options.showOverlays = false;
        v.options.showCoupledTrace = true;
        TAcqui m = coupledWith({force(-50, 0), force(50, 0)});
        for (int mode : {kModeNormal, kModeIso, kModeIsoOutline}) {
            const QImage img = renderPicture(v.ctx, m, 0, kFrameCross, mode, QSize(400, 400));
            QVERIFY2(img.pixelColor(200, 296) == kSlot31, qPrintable(QString::number(mode)));
        }
        TAcqui posture = m;
        posture.Kind = kPosture;
        const QImage img = renderPicture(v.ctx, posture, 0, kFrameCross, kModeNormal, QSize(400, 400));
        QCOMPARE(count(img, img.rect(), kSlot31), 0);
    }
};

QTEST_MAIN(TestDrawingForce)
#include "tst_drawing_force.moc"
