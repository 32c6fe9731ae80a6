// Pictures drawn from measurements in memory: colours and levels, the legend, cell geometry, the stamped
// cells against one shape per cell, iso, percentage and contact pictures, overlays, mosaic, image edits.
#include "support/drawing_records.h"

#include <cell_grid.h>
#include <colour_legend.h>
#include <colour_table.h>
#include <drawing_font.h>
#include <image_edits.h>
#include <pictures.h>

#include <QFile>
#include <QFontDatabase>
#include <QPainter>
#include <QtTest>

using namespace pelta::engine;
using namespace drawingtest;

namespace {

struct Fixture {
    ColourTable colours;
    DrawingState state;
    ForceViewState view;
    PictureContext ctx;
    DisplayOptions& options = ctx.options; // the pictures' own options
    Fixture() {
        ctx.colours = &colours;
        ctx.state = &state;
        ctx.forceView = &view;
        ctx.threshold = 30;
        options.showOverlays = false;
    }
};

QColor at(const QImage& img, int x, int y) {
    return img.pixelColor(x, y);
}

// Pixels of a colour in a rectangle of the picture.
int countColour(const QImage& img, const QRect& r, const QColor& c) {
    int n = 0;
    for (int y = std::max(0, r.top()); y <= std::min(img.height() - 1, r.bottom()); ++y)
        for (int x = std::max(0, r.left()); x <= std::min(img.width() - 1, r.right()); ++x)
            if (img.pixelColor(x, y) == c) ++n;
    return n;
}

// Pixels that are neither of two colours (texts over a box or a background).
int countOther(const QImage& img, const QRect& r, const QColor& a, const QColor& b) {
    int n = 0;
    for (int y = std::max(0, r.top()); y <= std::min(img.height() - 1, r.bottom()); ++y)
        for (int x = std::max(0, r.left()); x <= std::min(img.width() - 1, r.right()); ++x) {
            const QColor c = img.pixelColor(x, y);
            if (c != a && c != b) ++n;
        }
    return n;
}

// Overlays alone on black, with the text, axes and trace colours told apart.
QImage overlaysOnly(Fixture& f, const TAcqui& m, int index, int frameKind) {
    f.colours.set(kSlotText, ColourTable::fromRgb(255, 255, 0));
    f.colours.set(kSlotAxes, ColourTable::fromRgb(0, 255, 0));
    f.colours.set(kSlotGaitLine, ColourTable::fromRgb(255, 0, 255));
    QImage img(400, 400, QImage::Format_RGB32);
    img.fill(Qt::black);
    QPainter p(&img);
    drawOverlays(p, f.ctx, m, index, frameKind, img.size());
    return img;
}

// True when a text written at (x, y) in the overlay font gives exactly the picture's pixels of its colour
// inside the box, and the box holds some of them.
bool textAt(const QImage& picture, int x, int y, const QString& text, const QColor& colour,
            const QRect& box) {
    QImage ref(picture.size(), QImage::Format_RGB32);
    ref.fill(Qt::black);
    {
        QPainter p(&ref);
        p.setFont(overlayFont());
        p.setPen(colour);
        drawTextTopLeft(p, x, y, text);
    }
    if (countColour(ref, box, colour) == 0) return false;
    for (int yy = box.top(); yy <= box.bottom(); ++yy)
        for (int xx = box.left(); xx <= box.right(); ++xx)
            if ((picture.pixelColor(xx, yy) == colour) != (ref.pixelColor(xx, yy) == colour)) return false;
    return true;
}

} // namespace

class TestDrawingPictures : public QObject {
    Q_OBJECT

private slots:
    // The picture font comes with the library: both faces are resources of the drawing library, and the
    // pictures' family is the one loaded from them.
    void pictureFontIsEmbedded() {
        for (const char* face : {":/pelta/fonts/DejaVuSans.ttf", ":/pelta/fonts/DejaVuSans-ExtraLight.ttf"}) {
            QFile file(QString::fromLatin1(face));
            QVERIFY2(file.open(QIODevice::ReadOnly), face);
            QVERIFY(file.size() > 100000);
        }
        QCOMPARE(pictureFontFamily(), QStringLiteral("DejaVu Sans"));
        QVERIFY(QFontDatabase::families().contains(pictureFontFamily()));
    }

    void colourTableDefaultsAndSlots() {
        ColourTable t;
        QCOMPARE(t.get(5), 0xFFAAAAu);
        QCOMPARE(t.set(5, 0x123456), 5);
        QCOMPARE(t.get(5), 0x123456u);
        QCOMPARE(t.color(5), QColor(0x56, 0x34, 0x12));
        t.reset();
        QCOMPARE(t.get(5), 0xFFAAAAu);
        QCOMPARE(t.get(36), 0x808080u);
        // Outside the table nothing is stored and nothing is read past it.
        QCOMPARE(t.set(37, 0xFF), -1);
        QCOMPARE(t.set(255, 0xFF), -1);
        QCOMPARE(t.get(37), 0u);
        QCOMPARE(ColourTable::greyLevel(1), ColourTable::fromRgb(235, 235, 235));
        QCOMPARE(ColourTable::greyLevel(20), ColourTable::fromRgb(26, 26, 26));
    }

    void colourLevels_data() {
        QTest::addColumn<int>("value");
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("level");
        QTest::newRow("46 on kind 1") << 46 << 1 << 2;
        QTest::newRow("46 on kind 7") << 46 << 7 << 5;
        QTest::newRow("255 on kind 1") << 255 << 1 << 20;
        QTest::newRow("255 on kind 7") << 255 << 7 << 20;
        QTest::newRow("45 A") << 45 << 4 << 1;
        QTest::newRow("240 A") << 240 << 5 << 19;
        QTest::newRow("241 A") << 241 << 8 << 20;
        QTest::newRow("0 B") << 0 << 9 << 1;
        QTest::newRow("89 B") << 89 << 2 << 10;
        QTest::newRow("90 B") << 90 << 3 << 11;
        QTest::newRow("237 B") << 237 << 6 << 19;
        QTest::newRow("238 B") << 238 << 7 << 20;
    }
    void colourLevels() {
        QFETCH(int, value);
        QFETCH(int, kind);
        QFETCH(int, level);
        QCOMPARE(colourLevel(static_cast<uint8_t>(value), kind), level);
    }

    void legendHorizontal() {
        ColourTable t;
        QImage img(200, 20, QImage::Format_RGB32);
        img.fill(Qt::black);
        {
            QPainter p(&img);
            drawColourLegend(p, t, 0, 0, 200, 20, LegendStyle{5, false, false});
        }
        // Ten-pixel boxes, level 1 at the left: the top row shows each level exactly over its box.
        for (int k = 0; k < 20; ++k) {
            QCOMPARE(at(img, 10 * k, 0), t.color(k + 1));
            QCOMPARE(at(img, 10 * k + 9, 0), t.color(k + 1));
        }
        // Labels only in boxes 0, 5, 10 and 15 (they run over the next boxes, never before their own).
        for (int k = 0; k < 20; ++k) {
            const QRect box(10 * k, 0, 10, 20);
            const int text = countOther(img, box, t.color(k + 1), QColor(Qt::black));
            const bool labelled = k % 5 == 0 || (k - 1) % 5 == 0;
            if (k % 5 == 0) QVERIFY2(text > 0, qPrintable(QStringLiteral("box %1").arg(k)));
            if (!labelled && (k - 2) % 5 != 0 && (k - 3) % 5 != 0)
                QVERIFY2(text == 0, qPrintable(QStringLiteral("box %1").arg(k)));
        }
        QCOMPARE(QString::fromLatin1(legendLabel(5)), QStringLiteral(" 40"));
        QCOMPARE(QString::fromLatin1(legendLabel(10)), QStringLiteral(" 59"));
        QCOMPARE(QString::fromLatin1(legendLabel(15)), QStringLiteral(" 79"));
    }

    void legendVerticalAndUnlabelled() {
        ColourTable t;
        QImage img(20, 20, QImage::Format_RGB32);
        img.fill(Qt::black);
        {
            QPainter p(&img);
            drawColourLegend(p, t, 0, 0, 20, 20, LegendStyle{0, false, false});
        }
        // One-pixel boxes from the top: level 1 on row 0, level 20 on row 19, across the whole width.
        for (int k = 0; k < 20; ++k) {
            QCOMPARE(at(img, 0, k), t.color(k + 1));
            QCOMPARE(at(img, 19, k), t.color(k + 1));
        }
    }

    void cellRadii_data() {
        QTest::addColumn<int>("size");
        QTest::addColumn<int>("smoothing");
        QTest::addColumn<int>("rx1");
        QTest::addColumn<int>("rx20");
        QTest::addColumn<int>("rxFull");
        // 40 sensors in 400 pixels: cells of 10.
        QTest::newRow("cells of 10") << 400 << 0 << 1 << 5 << 5;
        // cells of 20: level 1 = round(0.5) = 0 -> at least 1; level 20 = half a cell.
        QTest::newRow("cells of 20") << 800 << 0 << 1 << 10 << 10;
        // Smoothing 8 on 40 sensors: 320 cells of 2.5 pixels; the full cell grows by one pixel.
        QTest::newRow("smoothing 8") << 800 << 8 << 1 << 1 << 2;
        // 12.5-pixel cells: level 20 = round(6.25) = 6, level 10 = round(3.125) = 3.
        QTest::newRow("cells of 12.5") << 500 << 0 << 1 << 6 << 6;
    }
    void cellRadii() {
        QFETCH(int, size);
        QFETCH(int, smoothing);
        QFETCH(int, rx1);
        QFETCH(int, rx20);
        QFETCH(int, rxFull);
        const int factor = smoothing == 8 ? 8 : 1;
        const CellGrid g(size, size, 40 * factor, 40 * factor, smoothing);
        QCOMPARE(g.rx[1], rx1);
        QCOMPARE(g.rx[20], rx20);
        QCOMPARE(g.rx[21], rxFull);
    }

    // Level colours at the cell centres, for both level tables, and the drawn extent of level 1, level 20
    // and full cells.
    void normalPictureCells_data() {
        QTest::addColumn<int>("plateKind");
        QTest::addColumn<int>("value");
        QTest::addColumn<bool>("fullCells");
        QTest::addColumn<int>("halfWidth");
        QTest::newRow("A level 20") << 1 << 250 << false << 10; // 32 columns in 640: cells of 20
        QTest::newRow("A level 1") << 1 << 40 << false << 1;
        QTest::newRow("A level 2 full") << 1 << 46 << true << 10;
        QTest::newRow("B level 5") << 7 << 46 << false
                                   << 2; // 48 columns in 960: round(2.5) = 2, halves to even
        QTest::newRow("B level 20") << 7 << 238 << false << 10;
    }
    void normalPictureCells() {
        QFETCH(int, plateKind);
        QFETCH(int, value);
        QFETCH(bool, fullCells);
        QFETCH(int, halfWidth);
        Fixture f;
        f.options.fullCells = fullCells;
        f.options.squareCells = true;
        TAcqui m = makeBlank(kStatic, plateKind, 1);
        const int C = m.Plate.columns;
        m.image(0)[5 * C + 7] = static_cast<uint8_t>(value);
        const int W = 20 * C, H = 20 * m.Plate.rows;
        const QImage img = renderNormal(f.ctx, m, 0, kFrameCross, QSize(W, H));
        const int x = 7 * 20 + 10, y = 5 * 20 + 10; // round(c·cw + cw/2)
        const QColor level = f.colours.color(colourLevel(static_cast<uint8_t>(value), plateKind));
        QCOMPARE(at(img, x, y), level);
        QCOMPARE(at(img, x - halfWidth, y), level);
        QCOMPARE(at(img, x + halfWidth, y), level);
        QCOMPARE(at(img, x - halfWidth - 1, y), f.colours.color(0));
        QCOMPARE(at(img, x + halfWidth + 1, y), f.colours.color(0));
    }

    // The stamped cells give exactly the pixels of one QPainter shape per cell, on every smoothing and cell
    // option, on a picture whose cells do not divide the size evenly.
    void stampedCellsEqualPlain_data() {
        QTest::addColumn<int>("smoothing");
        QTest::addColumn<bool>("square");
        QTest::addColumn<bool>("full");
        QTest::addColumn<bool>("outline");
        QTest::addColumn<bool>("background");
        for (int s : {0, 2, 4, 8})
            for (int bits = 0; bits < 16; ++bits)
                QTest::addRow("smoothing %d square %d full %d outline %d background %d", s, bits & 1,
                              (bits >> 1) & 1, (bits >> 2) & 1, (bits >> 3) & 1)
                    << s << bool(bits & 1) << bool(bits & 2) << bool(bits & 4) << bool(bits & 8);
    }
    void stampedCellsEqualPlain() {
        QFETCH(int, smoothing);
        QFETCH(bool, square);
        QFETCH(bool, full);
        QFETCH(bool, outline);
        QFETCH(bool, background);
        Fixture f;
        f.options.smoothing = static_cast<uint8_t>(smoothing);
        f.options.squareCells = square;
        f.options.fullCells = full;
        f.options.outlineCells = outline;
        f.options.showBackground = background;
        static const TAcqui m = makeDynamic(8, 6);
        const QSize size(437, 389);
        const QImage plain = renderNormal(f.ctx, m, 3, kFrameNone, size, CellDrawing::Plain);
        const QImage stamped = renderNormal(f.ctx, m, 3, kFrameNone, size, CellDrawing::Stamped);
        QVERIFY(countColour(plain, plain.rect(), f.colours.color(0)) < size.width() * size.height());
        QCOMPARE(stamped, plain);
    }

    void isoZones_data() {
        QTest::addColumn<int>("threshold");
        QTest::addColumn<int>("value");
        QTest::addColumn<int>("zone");
        QTest::newRow("max") << 30 << 200 << 24;
        QTest::newRow("150") << 30 << 150 << 24;
        QTest::newRow("149") << 30 << 149 << 25;
        QTest::newRow("100") << 30 << 100 << 25;
        QTest::newRow("99") << 30 << 99 << 26;
        QTest::newRow("60") << 30 << 60 << 26;
        QTest::newRow("59") << 30 << 59 << 0;
        QTest::newRow("threshold 80: 79") << 80 << 79 << 0;
        QTest::newRow("threshold 80: 60") << 80 << 60 << 0;
        QTest::newRow("threshold 80: 80") << 80 << 80 << 26;
        QTest::newRow("threshold 0: unloaded") << 0 << 0 << 0;
    }
    void isoZones() {
        QFETCH(int, threshold);
        QFETCH(int, value);
        QFETCH(int, zone);
        const uint8_t image[3] = {200, static_cast<uint8_t>(value), 0};
        const auto zones = classifyIso(image, 3, IsoLevels{}, static_cast<uint8_t>(threshold));
        QCOMPARE(int(zones[1]), zone);
    }

    void isoPictureModes() {
        Fixture f;
        TAcqui m = makeBlank(kStatic, 8, 1); // 40 × 40 in 400 × 400: cells of 10
        m.image(0)[10 * 40 + 10] = 200;
        m.image(0)[10 * 40 + 12] = 120;
        m.image(0)[10 * 40 + 14] = 70;
        finish(m);
        const QImage iso = renderPicture(f.ctx, m, 0, kFrameCross, kModeIso, QSize(400, 400));
        // Centres at round(c·10 + 5.5), halves to even: column 10 -> 106 (105.5), row 10 -> 106.
        QCOMPARE(at(iso, 103, 106), f.colours.color(kSlotZone1));
        QCOMPARE(at(iso, 126, 106), f.colours.color(kSlotZone2));
        QCOMPARE(at(iso, 146, 106), f.colours.color(kSlotZone3));
        QCOMPARE(at(iso, 166, 106), f.colours.color(0));
        // With the digits, each zone box carries its label in the text colour.
        f.options.showIsoDigits = true;
        const QImage digits = renderPicture(f.ctx, m, 0, kFrameCross, kModeIso, QSize(400, 400));
        QVERIFY(countColour(digits, QRect(141, 101, 10, 10), f.colours.color(kSlotText)) > 0);
        QCOMPARE(countColour(iso, QRect(141, 101, 10, 10), f.colours.color(kSlotText)), 0);
        // Mode 3: outline dots only, and the options are as before afterwards.
        const QImage outline = renderPicture(f.ctx, m, 0, kFrameCross, kModeIsoOutline, QSize(400, 400));
        QCOMPARE(at(outline, 103, 106), f.colours.color(0));
        QCOMPARE(at(outline, 106, 106), f.colours.color(kSlotOutline));
        QCOMPARE(countColour(outline, outline.rect(), f.colours.color(kSlotOutline)), 3 * 4);
        QVERIFY(f.options.showIsoDigits);
        QVERIFY(!f.options.showIsoContours);
        QVERIFY(f.state.fillIsoZones);
    }

    void contactClasses() {
        Fixture f;
        TAcqui m = makeBlank(kDynamic, 8, 40);
        // One sensor loaded in 12 of the 20 left images, one in all 20, one in a single image.
        for (int k = 0; k < 20; ++k) {
            m.image(k)[5 * 40 + 5] = 100;
            if (k < 12) m.image(k)[5 * 40 + 10] = 100;
            if (k == 0) m.image(k)[5 * 40 + 15] = 100;
        }
        finish(m);
        QCOMPARE(computeContactImages(m, 1, 30), 20);
        QCOMPARE(int(m.ContactImages[5 * 40 + 10]), 12);
        m.Foot = 1;
        const QImage img = renderContact(f.ctx, m, 20, 1, QSize(400, 400));
        QCOMPARE(at(img, 55, 55), QColor(0, 0, 115));      // 100 % -> class 6
        QCOMPARE(at(img, 105, 55), QColor(40, 40, 255));   // 60 % -> class 3
        QCOMPARE(at(img, 155, 55), QColor(160, 160, 255)); // 5 % -> class 0
        // Each sensor is a dot of three pixels whatever the cell size.
        QCOMPARE(at(img, 53, 55), f.colours.color(0));
        QCOMPARE(at(img, 58, 55), f.colours.color(0));
        // A static measurement has no contact pictures.
        TAcqui s = makeBlank(kStatic, 8, 1);
        QVERIFY(renderPicture(f.ctx, s, 0, kFrameCross, kModeContact, QSize(100, 100)).isNull());
        QCOMPARE(computeContactImages(s, 1, 30), 0);
    }

    void durationTimesPressureHalves() {
        TAcqui m = makeBlank(kDynamic, 8, 4);
        // Left foot: 2 images; a sensor of 255 in both gives 510, another of 100 in one gives 100.
        for (int k = 0; k < 2; ++k)
            m.image(k)[0] = 255;
        m.image(0)[1] = 100;
        finish(m);
        QCOMPARE(computeContactImages(m, 2, 30), 255);
        QCOMPARE(int(m.ContactImages[0]), 255); // 510 / 2
        QCOMPARE(int(m.ContactImages[1]), 50);  // 100 / 2
    }

    void percentagePicture() {
        Fixture f;
        TAcqui m = makeBlank(kStatic, 8, 1);
        m.image(0)[0] = 200;
        m.image(0)[2] = 100;
        const QImage img = renderPercentages(f.ctx, m, 0, kFrameCross, QSize(400, 400));
        // Texts in the boxes of their sensors and nowhere else.
        QVERIFY(countOther(img, QRect(0, 0, 12, 14), f.colours.color(0), f.colours.color(0)) > 0);
        QVERIFY(countOther(img, QRect(20, 0, 12, 14), f.colours.color(0), f.colours.color(0)) > 0);
        QCOMPARE(countOther(img, QRect(40, 0, 360, 400), f.colours.color(0), f.colours.color(0)), 0);
    }

    void loadPercentagePositions() {
        Fixture f;
        f.options = DisplayOptions{};
        f.options.showAxes = false;
        f.options.showCG = f.options.showCGLeft = f.options.showCGRight = f.options.showMaxPos = false;
        f.options.showGaitLine = f.options.showMaxLine = f.options.showMeasures = false;
        f.options.showPercentages = true;
        TAcqui m = makeStatic(8);
        QImage img(400, 400, QImage::Format_RGB32);
        img.fill(Qt::black);
        {
            QPainter p(&img);
            drawOverlays(p, f.ctx, m, 0, kFrameCross, img.size());
        }
        const QColor text = f.colours.color(kSlotText);
        for (int y : {16, 368, 384}) {
            QVERIFY2(countColour(img, QRect(3, y, 30, 13), text) > 0, qPrintable(QString::number(y)));
            QVERIFY2(countColour(img, QRect(370, y, 30, 13), text) > 0, qPrintable(QString::number(y)));
        }
        // Nothing between the rows of texts.
        QCOMPARE(countColour(img, QRect(0, 40, 400, 320), text), 0);
    }

    void imageLabels_data() {
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("index");
        QTest::addColumn<int>("timeMark");
        QTest::addColumn<QString>("label");
        QTest::newRow("dynamic right image") << 1 << 25 << 0 << QStringLiteral("6/20");
        QTest::newRow("dynamic left summary") << 1 << 40 << 0 << QStringLiteral("G/20");
        QTest::newRow("dynamic right summary") << 1 << 41 << 0 << QStringLiteral("G/20");
        QTest::newRow("dynamic time mark") << 1 << 5 << 6 << QStringLiteral("6/20 - T1");
        QTest::newRow("posture summary") << 2 << 40 << 0 << QStringLiteral("G/40");
        QTest::newRow("posture image") << 2 << 0 << 0 << QStringLiteral("1/40");
    }
    void imageLabels() {
        QFETCH(int, kind);
        QFETCH(int, index);
        QFETCH(int, timeMark);
        QFETCH(QString, label);
        TAcqui m = makeBlank(kind, 8, 40);
        m.Foot = 1;
        m.Times[0] = timeMark > 0 ? timeMark : -1;
        DisplayOptions o;
        QCOMPARE(imageLabelText(m, index, o), label);
    }

    // The gait line joins the valid centres of pressure of the range only; ticks on all but the first.
    void gaitLineSkipsInvalidPoints() {
        Fixture f;
        f.options = DisplayOptions{};
        f.options.showAxes = f.options.showMaxLine = f.options.showCG = false;
        TAcqui m = makeBlank(kDynamic, 8, 40);
        m.Results.assign(42, ResultFields{});
        const double xs[4] = {5, 20, 30, 5};
        for (int k = 20; k < 24; ++k) {
            m.Results[static_cast<size_t>(k)].CG = {k != 22, xs[k - 20], 10.0 + (k - 20) * 5};
        }
        QImage img(400, 400, QImage::Format_RGB32);
        img.fill(Qt::black);
        {
            QPainter p(&img);
            drawOverlays(p, f.ctx, m, 23, kFrameNone, img.size());
        }
        const QColor line = f.colours.color(kSlotGaitLine);
        // Image 22 (invalid) at column 30, row 20: no line reaches it.
        QCOMPARE(countColour(img, QRect(300, 200, 10, 10), line), 0);
        // The segment from image 21 (205, 155) to image 23 (55, 255) is drawn: its middle (130, 205).
        QVERIFY(countColour(img, QRect(128, 203, 5, 5), line) > 0);
        // Image 20 starts with a pixel of the axes colour... which is white like the line by default.
        // Ticks: three points after the first get one each, six pixels wide.
        QCOMPARE(at(img, 205 - 3, 155), line);
        QCOMPARE(at(img, 205 + 2, 155), line);
    }

    // The step phases of the left foot on its summary picture: the bracket from the heel point to the last
    // contact at x = 7 cells, the contact time beside the toe point, three bars of 33, 33 and 34 % of the
    // span between 5 and 7 cells, and the arrow of a time mark at its image's centre of pressure.
    void stepPhases() {
        Fixture f;
        f.options = DisplayOptions{};
        f.options.showPhases = f.options.showGaitLine = true;
        f.options.showAxes = f.options.showMaxLine = f.options.showTicks = f.options.showCG = false;
        f.options.showMaxPos = false;
        TAcqui m = makeBlank(kDynamic, 8, 40); // 40 × 40 in 400 × 400: cells of 10; 25 images/s: 40 ms
        m.Foot = 1;
        m.Results.assign(42, ResultFields{});
        auto cg = [&](int k, double x, double y) { m.Results[static_cast<size_t>(k)].CG = {true, x, y}; };
        cg(0, 20, 30);  // heel: (205, 305)
        cg(5, 21, 20);  // time mark I2: (215, 205)
        cg(17, 22, 8);  // last contact (18 and 19 have none): (225, 85)
        m.Times[1] = 5; // I2
        m.Times[2] = 0; // I3: no mark
        const QImage img = overlaysOnly(f, m, 40, kFrameNone);
        const QColor line(255, 0, 255), text(255, 255, 0), blue(0, 0, 255), red(255, 0, 0), green(0, 128, 0);
        // Bracket: heel row and toe row out to x = 70, the column x = 70 between them.
        QCOMPARE(at(img, 150, 305), line);
        QCOMPARE(at(img, 150, 85), line);
        QCOMPARE(at(img, 70, 200), line);
        // Arrow heads: tips at the two corners, 8 pixels deep.
        QCOMPARE(at(img, 76, 305), line);
        QCOMPARE(at(img, 76, 85), line);
        // Bars over the span 220: blue 306 … 232, red 233 … 160, green 161 … 85, columns 50 … 69.
        const struct {
            int y;
            QColor c;
        } bars[] = {{306, blue}, {234, blue}, {233, red}, {162, red}, {161, green}, {85, green}};
        for (const auto& b : bars) {
            QVERIFY2(at(img, 50, b.y) == b.c, qPrintable(QString::number(b.y)));
            QVERIFY2(at(img, 60, b.y) == b.c, qPrintable(QString::number(b.y)));
        }
        QCOMPARE(at(img, 49, 200), QColor(Qt::black));
        QCOMPARE(at(img, 60, 307), QColor(Qt::black));
        QCOMPARE(countColour(img, QRect(50, 0, 20, 85), green), 0);
        // Contact time of image 17: 18 × 40 ms, written from (1, 87); the mark of image 5: 5 × 40 ms from
        // (1, 207) and its line from (215, 205) to the bracket.
        QVERIFY(textAt(img, 1, 87, QStringLiteral(" 720 ms"), text, QRect(0, 85, 49, 16)));
        QVERIFY(textAt(img, 1, 207, QStringLiteral(" 200 ms"), text, QRect(0, 205, 49, 16)));
        QCOMPARE(at(img, 150, 205), line);
        QCOMPARE(at(img, 76, 205), line);
        // Nothing at all when the heel and the toe are 250 pixels or more apart.
        cg(17, 2, 8); // (25, 85): 180 apart, still drawn
        QCOMPARE(at(overlaysOnly(f, m, 40, kFrameNone), 60, 200), red);
        m.Results[0].CG = {true, 30, 30}; // (305, 305) against (25, 85): 280 apart
        const QImage none = overlaysOnly(f, m, 40, kFrameNone);
        QCOMPARE(countColour(none, QRect(40, 0, 40, 400), red) +
                     countColour(none, QRect(40, 0, 40, 400), blue),
                 0);
        QCOMPARE(countColour(none, QRect(0, 0, 49, 400), text), 0);
    }

    // The heel distance of a static picture: from the centre of pressure down to the heel line when the two
    // heels end within one row of each other, written in centimetres at 80 pixels from the right edge and
    // 192 above the bottom.
    void heelDistance_data() {
        QTest::addColumn<int>("rightLastRow");
        QTest::addColumn<QString>("text"); // empty: not drawn
        QTest::addColumn<int>("lineX");
        // Two feet of 5 × 20 sensors of one value: the centre of pressure at (19, 19.5), heels on row 30.
        QTest::newRow("heels level") << 29 << QStringLiteral("d=10.5 cm") << 190;
        // The right heel one row lower: the centre moves to (3930 / 205, 4050 / 205) = (19.17, 19.756); the
        // left heel counts.
        QTest::newRow("one row apart") << 30 << QStringLiteral("d=10.2 cm") << 192;
        QTest::newRow("three rows apart") << 32 << QString() << 190;
    }
    void heelDistance() {
        QFETCH(int, rightLastRow);
        QFETCH(QString, text);
        QFETCH(int, lineX);
        Fixture f;
        f.options = DisplayOptions{};
        f.options.showGaitLine = f.options.showMaxLine = true; // borders and distances only
        f.options.showAxes = f.options.showCG = f.options.showCGLeft = f.options.showCGRight = false;
        TAcqui m = makeBlank(kStatic, 8, 1); // 10 mm sensors, cells of 10 pixels
        for (int r = 10; r <= 29; ++r)
            for (int c = 10; c <= 14; ++c)
                m.image(0)[r * 40 + c] = 100;
        for (int r = 10; r <= rightLastRow; ++r)
            for (int c = 24; c <= 28; ++c)
                m.image(0)[r * 40 + c] = 100;
        finish(m);
        const QImage img = overlaysOnly(f, m, 0, kFrameCross);
        const QColor yellow(255, 255, 0), green(0, 255, 0);
        const QRect box(318, 206, 82, 11);
        if (text.isEmpty()) {
            QCOMPARE(countColour(img, box, yellow), 0);
            QCOMPARE(countColour(img, QRect(lineX, 240, 1, 40), green), 0);
            return;
        }
        QVERIFY(textAt(img, 320, 208, text, yellow, box));
        // The line from the centre's cell corner down to the left heel line at y = 300.
        QCOMPARE(countColour(img, QRect(lineX, 240, 1, 61), green), 61);
        QCOMPARE(at(img, lineX, 301), QColor(Qt::black));
    }

    void mosaicGrid() {
        Fixture f;
        f.options.showOverlays = true;
        TAcqui m = makePosture(8, 12);
        const QImage img = renderMosaic(f.ctx, m, 1, 10, QSize(400, 400));
        QVERIFY(!img.isNull());
        // A 4 × 4 grid of 100-pixel cells: the first ten framed in light grey, the last six background.
        const QColor frame(192, 192, 192);
        for (int cell = 0; cell < 16; ++cell) {
            const QRect r((cell % 4) * 100, (cell / 4) * 100, 100, 100);
            if (cell < 10) {
                QCOMPARE(at(img, r.left(), r.top() + 50), frame);
                QCOMPARE(at(img, r.right(), r.top() + 50), frame);
            } else {
                QCOMPARE(countColour(img, r, f.colours.color(0)), 100 * 100);
            }
        }
        QVERIFY(!f.options.showImageLabel); // options put back
        QVERIFY(renderMosaic(f.ctx, m, 3, 3, QSize(400, 400)).isNull());
        TAcqui s = makeStatic(8);
        QVERIFY(renderMosaic(f.ctx, s, 1, 2, QSize(400, 400)).isNull());
    }

    void moveRefusesToPushOutALoadedEdge() {
        TAcqui m = makeBlank(kStatic, 8, 1);
        m.image(0)[3 * 40 + 0] = 100; // column 0 loaded
        m.image(0)[3 * 40 + 5] = 100;
        const std::vector<uint8_t> before = m.Images;
        QCOMPARE(shiftImages(m, 0, 0), -1);
        QCOMPARE(m.Images, before);
        QCOMPARE(shiftImages(m, 0, 2), 1); // to the right is free
        QCOMPARE(int(m.image(0)[3 * 40 + 1]), 100);
        QCOMPARE(int(m.image(0)[3 * 40 + 0]), 0);
        QCOMPARE(shiftImages(m, 7, 0), -1);
    }

    void badInput() {
        Fixture f;
        TAcqui m = makeStatic(8);
        QVERIFY(renderPicture(f.ctx, m, 0, kFrameCross, kModeNormal, QSize(0, 100)).isNull());
        QVERIFY(renderPicture(f.ctx, m, 0, kFrameCross, 7, QSize(100, 100)).isNull());
        // An image that is not there: a cleared picture.
        const QImage missing = renderNormal(f.ctx, m, 5, kFrameCross, QSize(50, 50));
        QCOMPARE(countColour(missing, missing.rect(), f.colours.color(0)), 50 * 50);
        // A plate whose frame no record holds (200 × 200 sensors): a cleared picture, nothing read past the
        // images.
        TAcqui big = makeBlank(kStatic, 8, 1);
        big.Plate.columns = big.Plate.rows = 200;
        big.Plate.recomputeSensorCount();
        big.DimImage = 40000 & 0xFFFF;
        big.Images.assign(big.DimImage, 200);
        for (int mode = 0; mode <= 4; ++mode) {
            const QImage img = renderPicture(f.ctx, big, 0, kFrameCross, mode, QSize(64, 64));
            QCOMPARE(countColour(img, img.rect(), f.colours.color(0)), 64 * 64);
        }
        // A long narrow grid of an imported recording (20 × 95 sensors) is drawn like any plate.
        TAcqui narrow = makeBlank(kStatic, 8, 1);
        narrow.Plate.columns = 20;
        narrow.Plate.rows = 95;
        narrow.Plate.recomputeSensorCount();
        narrow.DimImage = narrow.Plate.sensorCount;
        narrow.Images.assign(narrow.DimImage, 0);
        narrow.Images[94 * 20 + 19] = 200; // the last sensor
        const QImage drawn = renderNormal(f.ctx, narrow, 0, kFrameCross, QSize(200, 950));
        QVERIFY(countColour(drawn, QRect(180, 940, 20, 10), f.colours.color(0)) < 20 * 10);
    }
};

QTEST_MAIN(TestDrawingPictures)
#include "tst_drawing_pictures.moc"
