// The measuring tool's geometry, result texts and placing of points, on small measurements built here.
#include <fixed_format.h>
#include <measure_results.h>
#include <measure_tool.h>

#include <results/results.h>

#include <QtTest>

using namespace pelta::engine;

namespace {

Units metric() {
    Units u;
    u.recompute();
    return u;
}

ToolFrame frame64() {
    return {0, 0, 400, 400, 64, 64, 7.62, 7.62};
}

// A 40 × 40 plate of 10 mm drawn 400 pixels square at (left, top): one cell is 10 pixels.
ToolFrame frame40(int left = 0, int top = 0) {
    return {left, top, 400, 400, 40, 40, 10, 10};
}

// A measurement of `images` images on the 40 × 40 plate, all zero; `kind` its TypeAcq.
TAcqui blank(uint8_t kind, int images) {
    TAcqui m;
    m.Kind = kind;
    m.Plate.columns = m.Plate.rows = 40;
    m.Plate.pitchX = m.Plate.pitchY = 10;
    m.Plate.recomputeSensorCount();
    m.DimImage = 1600;
    m.NbImages = static_cast<uint16_t>(images);
    m.Images.assign(static_cast<size_t>(m.streamImageCount()) * 1600, 0);
    m.Threshold = 30;
    m.Weight = 70;
    m.Rate = 10;
    m.Loaded = true;
    return m;
}

// Loads the 2 × 2 cells of 0-based rows 9–10 and columns 4–5 with `value` in image k.
void loadBlock(TAcqui& m, int k, uint8_t value) {
    for (int r = 9; r <= 10; ++r)
        for (int c = 4; c <= 5; ++c)
            m.image(k)[r * 40 + c] = value;
}

} // namespace

class TestMeasureResults : public QObject {
    Q_OBJECT

private slots:
    // Pixels to sensor units and grid boundaries, taken from the rectangle's corner.
    void conversionsTakeTheRectangleOrigin_data() {
        QTest::addColumn<int>("left");
        QTest::addColumn<int>("top");
        QTest::addColumn<QPoint>("pixel");
        QTest::addColumn<double>("sx");
        QTest::addColumn<double>("sy");
        QTest::addColumn<int>("column");
        QTest::addColumn<int>("row");
        QTest::addColumn<QPoint>("aligned");
        QTest::newRow("origin 0, corner") << 0 << 0 << QPoint(0, 0) << 0.0 << 0.0 << 1 << 1 << QPoint(0, 0);
        QTest::newRow("origin 0, inside a cell")
            << 0 << 0 << QPoint(23, 47) << 2.3 << 4.7 << 3 << 6 << QPoint(20, 50);
        QTest::newRow("origin 50,30, same cell")
            << 50 << 30 << QPoint(73, 77) << 2.3 << 4.7 << 3 << 6 << QPoint(70, 80);
        QTest::newRow("half a cell goes to even")
            << 0 << 0 << QPoint(25, 35) << 2.5 << 3.5 << 3 << 5 << QPoint(20, 40);
        QTest::newRow("left of the rectangle")
            << 50 << 30 << QPoint(20, 10) << -3.0 << -2.0 << -2 << -1 << QPoint(20, 10);
    }
    void conversionsTakeTheRectangleOrigin() {
        QFETCH(int, left);
        QFETCH(int, top);
        QFETCH(QPoint, pixel);
        QFETCH(double, sx);
        QFETCH(double, sy);
        QFETCH(int, column);
        QFETCH(int, row);
        QFETCH(QPoint, aligned);
        const ToolFrame f = frame40(left, top);
        QCOMPARE(f.sensorX(pixel.x()), sx);
        QCOMPARE(f.sensorY(pixel.y()), sy);
        QCOMPARE(f.sensorColumn(pixel.x()), column);
        QCOMPARE(f.sensorRow(pixel.y()), row);
        QCOMPARE(f.alignOnSensor(pixel), aligned);
    }

    void lengthText_data() {
        QTest::addColumn<ToolFrame>("frame");
        QTest::addColumn<QPoint>("p1");
        QTest::addColumn<QPoint>("p2");
        QTest::addColumn<QString>("text");
        // 100 pixels of a 64-row plate drawn 400 high: 16 rows of 7.62 mm.
        QTest::newRow("16 rows of 7.62 mm") << frame64() << QPoint(10, 10) << QPoint(10, 110) << "  12.2 cm";
        QTest::newRow("origin does not matter") << ToolFrame{40, 25, 400, 400, 64, 64, 7.62, 7.62}
                                                << QPoint(50, 35) << QPoint(50, 135) << "  12.2 cm";
        QTest::newRow("3-4-5 on 10 mm") << frame40() << QPoint(0, 0) << QPoint(30, 40) << "   5.0 cm";
        // Each axis takes its own pitch: 10 columns of 5 mm and 10 rows of 10 mm.
        QTest::newRow("unequal pitches")
            << ToolFrame{0, 0, 400, 400, 40, 40, 5, 10} << QPoint(0, 0) << QPoint(100, 100) << "  11.2 cm";
        QTest::newRow("same point") << frame40() << QPoint(7, 7) << QPoint(7, 7) << "   0.0 cm";
    }
    void lengthText() {
        QFETCH(ToolFrame, frame);
        QFETCH(QPoint, p1);
        QFETCH(QPoint, p2);
        QFETCH(QString, text);
        QCOMPARE(pelta::engine::lengthText(frame, p1, p2, metric()), text);
    }

    void angleText_data() {
        QTest::addColumn<QPoint>("p1");
        QTest::addColumn<QPoint>("vertex");
        QTest::addColumn<QPoint>("p3");
        QTest::addColumn<QString>("text");
        const QString deg = QString(QChar(0x00B0));
        QTest::newRow("right angle") << QPoint(100, 0) << QPoint(0, 0) << QPoint(0, 100) << "90.0" + deg;
        QTest::newRow("obtuse") << QPoint(100, 0) << QPoint(0, 0) << QPoint(-100, 100) << "135.0" + deg;
        QTest::newRow("folded back sharply")
            << QPoint(100, 0) << QPoint(0, 0) << QPoint(100, 5) << "2.9" + deg;
        QTest::newRow("collinear, same side")
            << QPoint(10, 0) << QPoint(0, 0) << QPoint(20, 0) << "0.0" + deg;
        QTest::newRow("collinear, through the vertex")
            << QPoint(-30, 0) << QPoint(0, 0) << QPoint(20, 0) << "180.0" + deg;
        // Rounding brings the cosine of these collinear arms past 1.
        QTest::newRow("collinear, long arms")
            << QPoint(1999, 1997) << QPoint(0, 0) << QPoint(3998, 3994) << "0.0" + deg;
        QTest::newRow("zero-length arm") << QPoint(5, 5) << QPoint(5, 5) << QPoint(20, 0) << "";
    }
    void angleText() {
        QFETCH(QPoint, p1);
        QFETCH(QPoint, vertex);
        QFETCH(QPoint, p3);
        QFETCH(QString, text);
        QCOMPARE(pelta::engine::angleText(p1, vertex, p3), text);
    }

    // The ellipse in the box of 10 × 10 cells of 1 cm²: π × 5 × 5 cm².
    void areaIsInSquareCentimetres() {
        const Units u = metric();
        QCOMPARE(areaText(frame40(), {0, 0}, {100, 100}, u), QStringLiteral(" 78.54 ") + u.surfaceLabel);
        // The same box on cells of 6 mm: 0.36 cm² per cell.
        const ToolFrame f{0, 0, 400, 400, 40, 40, 6, 6};
        QCOMPARE(measuredArea(f, {0, 0}, {100, 100}, u), std::numbers::pi * 25 * 0.36);
    }

    void formatsNeverWriteNanOrInf() {
        QCOMPARE(formatFixed(QStringLiteral("%5.0f"), 12.6), QStringLiteral("   13"));
        QCOMPARE(formatFixed(QStringLiteral("%4.1f"), std::nan("")), QStringLiteral(" 0.0"));
        QCOMPARE(formatFixed(QStringLiteral(" %5.0f "), INFINITY), QStringLiteral("     0 "));
    }

    // A loaded 2 × 2 block measured by a zone drawn around it: its surface, peak and mean pressure.
    void zoneOfALoadedBlock() {
        TAcqui m = blank(kStatic, 1);
        loadBlock(m, 0, 100);
        calcResults(m);
        const Units u = metric();
        // Presses inside cells snap to the boundaries around columns 5–6 and rows 10–11 (1-based).
        const ZoneResult z = zoneResult(m, frame40(), frame40().alignOnSensor({61, 108}),
                                        frame40().alignOnSensor({38, 92}), u);
        QCOMPARE(z.rect.column, 5);
        QCOMPARE(z.rect.row, 10);
        QCOMPARE(z.rect.columns, 2);
        QCOMPARE(z.rect.rows, 2);
        QVERIFY(z.valid);
        // 70 kg on 4 cm²: 17 500 g/cm² everywhere; a static measurement has no contact time.
        QCOMPARE(z.text,
                 QStringLiteral("Surf.     4 cm²\r\nP.Max. 17500 g/cm²\rP.Moy. 17500 g/cm²\rTemps     0 ms"));
        QCOMPARE(zoneListText(frame40(), {60, 110}, {40, 90}), QStringLiteral("Zone/(4/9),(6/11)"));
    }

    void zoneWithoutLoadOrWidth() {
        TAcqui m = blank(kStatic, 1);
        loadBlock(m, 0, 100);
        calcResults(m);
        const QString labelsOnly = QStringLiteral("Surf.  cm²\rP.Max.  g/cm²\rP.Moy.  g/cm²\rTemps  ms");
        QCOMPARE(zoneResult(m, frame40(), {40, 90}, {40, 110}, metric()).text, labelsOnly);    // zero width
        QCOMPARE(zoneResult(m, frame40(), {200, 200}, {300, 300}, metric()).text, labelsOnly); // no load
    }

    // Contact time: the images of the recording in which the zone is loaded, at the recording's rate.
    void zoneContactTime_data() {
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("foot");
        QTest::addColumn<float>("rate");
        QTest::addColumn<double>("ms");
        QTest::newRow("posture at 10/s") << int(kPosture) << 0 << 10.0f << 300.0;
        QTest::newRow("posture, no rate") << int(kPosture) << 0 << 0.0f << 0.0;
        QTest::newRow("dynamic, left foot") << int(kDynamic) << 1 << 10.0f << 200.0;
        QTest::newRow("dynamic, right foot") << int(kDynamic) << 2 << 10.0f << 100.0;
    }
    void zoneContactTime() {
        QFETCH(int, kind);
        QFETCH(int, foot);
        QFETCH(float, rate);
        QFETCH(double, ms);
        TAcqui m = blank(static_cast<uint8_t>(kind), 6);
        for (int k : {0, 1, 4}) // left foot images 0, 1; right foot image 4 (dynamic: 3 per foot)
            loadBlock(m, k, 100);
        m.Rate = rate;
        m.Foot = static_cast<uint8_t>(foot);
        m.CurrentImage = 0;
        calcResults(m);
        const ZoneResult z = zoneResult(m, frame40(), {40, 90}, {60, 110}, metric());
        QVERIFY(z.valid);
        QCOMPARE(z.contactMs, ms);
    }

    // Points are numbered downwards; the result of each press; the finished item.
    void placingPoints_data() {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QList<QPoint>>("presses");
        QTest::addColumn<QList<int>>("left");
        QTest::addColumn<QString>("list");
        QTest::newRow("length") << int(kMeasureLength) << QList<QPoint>{{10, 10}, {10, 110}}
                                << QList<int>{1, 0} << "Longueur/  10.0 cm";
        QTest::newRow("angle") << int(kMeasureAngle) << QList<QPoint>{{100, 0}, {0, 0}, {0, 100}}
                               << QList<int>{2, 1, 0} << QString("Angle/90.0") + QChar(0x00B0);
        QTest::newRow("area") << int(kMeasureArea) << QList<QPoint>{{0, 0}, {100, 100}} << QList<int>{1, 0}
                              << "Surf./ 78.54 cm²";
        QTest::newRow("zone snapped") << int(kMeasureZone) << QList<QPoint>{{38, 92}, {61, 108}}
                                      << QList<int>{1, 0} << "Zone/(4/9),(6/11)";
    }
    void placingPoints() {
        QFETCH(int, kind);
        QFETCH(QList<QPoint>, presses);
        QFETCH(QList<int>, left);
        QFETCH(QString, list);
        TAcqui m = blank(kStatic, 1);
        loadBlock(m, 0, 100);
        calcResults(m);
        const Units u = metric();
        const MeasureContext ctx{&m, &u, frame40()};
        MeasureTool tool;
        std::optional<FinishedMeasure> done;
        QCOMPARE(tool.set({1, 1}, ctx, {}, done), 0); // nothing in progress
        tool.start(kind);
        for (int i = 0; i < presses.size(); ++i) {
            QCOMPARE(tool.set(presses[i], ctx, {}, done), left[i]);
            QCOMPARE(done.has_value(), left[i] == 0);
        }
        QVERIFY(!tool.placing());
        QCOMPARE(done->listText, list);
        QCOMPARE(int(done->item.kind), kind);
        QCOMPARE(done->item.icon, 0); // text to the right of its anchor
        // Point 1 is the last press: the item's first position is that of the last press.
        const QPoint last = kind == kMeasureZone ? frame40().alignOnSensor(presses.last()) : presses.last();
        QCOMPARE(done->item.values[0], frame40().sensorX(last.x()));
        QCOMPARE(done->item.values[3], frame40().sensorY(last.y()));
        if (kind != kMeasureAngle) QCOMPARE(done->item.values[2], 0.0); // no point 3
    }

    // A marker takes one press; its list text is its caption and the coordinates shown at that moment.
    void markerAndTextAlignment() {
        TAcqui m = blank(kStatic, 1);
        const Units u = metric();
        const MeasureContext ctx{&m, &u, frame40()};
        MeasureTool tool;
        tool.start(kMeasureMarker, 3, QStringLiteral("CALLOSITE"));
        const auto band = tool.move({123, 45}, ctx, {});
        QVERIFY(band); // a marker's square follows the pointer from the start
        QCOMPARE(tool.coordinatesText(), QStringLiteral("(12.3/4.5)"));
        std::optional<FinishedMeasure> done;
        QCOMPARE(tool.set({123, 45}, ctx, {}, done), 0);
        QCOMPARE(done->listText, QStringLiteral("CALLOSITE/(12.3/4.5)"));
        QCOMPARE(done->item.icon, 3);

        MeasureInputs in;
        in.comment = QStringLiteral("hallux");
        in.commentCaption = QStringLiteral("Commentaire");
        in.textRight = false;
        tool.start(kMeasureComment);
        QVERIFY(!tool.move({5, 5}, ctx, in)); // no band before the first press
        tool.set({5, 5}, ctx, in, done);
        const auto live = tool.move({50, 60}, ctx, in);
        QVERIFY(live);
        QCOMPARE(live->anchor, QPoint(5, 5));
        QCOMPARE(live->text, QStringLiteral("hallux"));
        tool.set({50, 60}, ctx, in, done);
        QCOMPARE(done->listText, QStringLiteral("Commentaire/hallux"));
        QCOMPARE(done->item.text, QStringLiteral("hallux"));
        QCOMPARE(done->item.icon, 2); // text ends at its anchor
    }

    // The pressure kind reads the value under its first press; a point off the plate reads nothing.
    void pressureUnderThePoint() {
        TAcqui m = blank(kStatic, 1);
        loadBlock(m, 0, 100);
        calcResults(m);
        const Units u = metric();
        const MeasureContext ctx{&m, &u, frame40(20, 20)};
        MeasureTool tool;
        std::optional<FinishedMeasure> done;
        tool.start(kMeasurePressure);
        QCOMPARE(tool.set({20 + 45, 20 + 95}, ctx, {}, done), 1); // cell (row 9, column 4)
        QCOMPARE(tool.resultText(), QStringLiteral("17500 g/cm²"));
        tool.set({300, 300}, ctx, {}, done);
        QCOMPARE(done->listText, QStringLiteral("Pression/17500 g/cm²"));
        tool.start(kMeasurePressure);
        tool.set({-500, 9000}, ctx, {}, done);
        QCOMPARE(tool.resultText(), QString());
        // No measurement at all: no text, no failure.
        const MeasureContext none{nullptr, &u, frame40()};
        tool.start(kMeasureZone);
        tool.set({0, 0}, none, {}, done);
        tool.set({50, 50}, none, {}, done);
        QCOMPARE(done->item.text, QString());
    }
};

QTEST_GUILESS_MAIN(TestMeasureResults)
#include "tst_measure_results.moc"
