// The readers of other systems' export files.  Each sample file is read by the reader and, independently,
// by a few lines of plain splitting here; peak, contact area, per-picture sums and the sums the file itself
// prints must agree.  The maximum picture of each is written as a PNG into the scratch folder to be looked
// at.
#include "tiny_workbook.h"
#include <freexl.h>
#include <pressure_scale.h>
#include <readers.h>

#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <cmath>

using namespace pelta::interchange;

namespace {

// The folder holding the sample export files; the PELTA_PEERS_DIR environment variable overrides
// the built-in default.
QString peers() {
    return qEnvironmentVariable("PELTA_PEERS_DIR", QStringLiteral("/work/shared/data/peers"));
}

// What the test parses itself: per picture the sum, the peak and the loaded cells; and sums printed by the
// file.
struct Independent {
    // Parallel vectors with one entry per picture; startPicture must run before add, since add
    // only touches the last entry of each.
    std::vector<double> sums, peaks;
    std::vector<int> loaded;
    std::vector<double>
        printedSums; // per-picture totals the file prints (row forces summed, raw sums), if any
    // Counted only while sums.size() is 1, so only "B" cells before the second picture's start
    // count.
    int outside = 0; // "B" cells of the first picture
    void startPicture() {
        sums.push_back(0);
        peaks.push_back(0);
        loaded.push_back(0);
    }
    // Peaks start at 0, so a negative value never lowers the peak; loaded counts strictly positive
    // values only, so zeros and negatives are unloaded.
    void add(double v) {
        sums.back() += v;
        peaks.back() = std::max(peaks.back(), v);
        loaded.back() += v > 0;
    }
};

// Chooses the format by suffix: ".lst" lists are tab-separated with a printed force per row; every
// other suffix is read as a comma-separated movie after its ASCII_DATA line.
Independent parseText(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) qFatal("cannot open %s", qPrintable(path));
    const QStringList lines = QString::fromLatin1(f.readAll()).split(QLatin1Char('\n'));
    Independent p;
    if (path.endsWith(QLatin1String(".lst"))) {
        // Row lines start with a row number; their last field is the row's force (sum × 0.25 cm²).
        for (const QString& raw : lines) {
            const QStringList t = raw.trimmed().split(QLatin1Char('\t'));
            // A "Pict-No." line opens a picture and its printed-sum slot together, so both vectors
            // stay the same length.
            if (raw.contains(QLatin1String("Pict-No."))) {
                p.startPicture();
                p.printedSums.push_back(0);
            }
            bool isRow = false;
            // Only the success flag is used: a row line is one whose first field parses as an
            // integer.
            t.first().toInt(&isRow);
            // Lines that begin with a tab are skipped even if their first trimmed field is
            // numeric, as are lines with fewer than three fields.
            if (!isRow || t.size() < 3 || raw.startsWith(QLatin1Char('\t'))) continue;
            // The fields between the row number and the last field are the cell pressures; the
            // last field is kept out of the cell sums.
            for (qsizetype k = 1; k + 1 < t.size(); ++k)
                p.add(t[k].toDouble());
            // Force in N over a 0.25 cm² cell gives N/cm², and 1 N/cm² is 10 kPa: a row force of
            // 2.75 adds 2.75 / 0.25 × 10 = 110 to the printed sum.
            p.printedSums.back() += t.last().toDouble() / 0.25 * 10; // N over 0.25 cm², in kPa
        }
        return p;
    }
    // Stays false until the ASCII_DATA line, so header lines never reach the value parsing; that
    // line itself is then dropped by the "ASCII" test.
    bool data = false;
    for (const QString& raw : lines) {
        const QString s = raw.trimmed();
        if (s.startsWith(QLatin1String("ASCII_DATA"))) data = true;
        if (!data || s.isEmpty() || s == QLatin1String("@@") || s.startsWith(QLatin1String("ASCII")))
            continue;
        if (s.startsWith(QLatin1String("Frame"))) {
            p.startPicture();
            // Only frame lines that carry "Raw Sum=" add a printed sum; the number is read from
            // the last comma-separated field.
            if (s.contains(QLatin1String("Raw Sum=")))
                p.printedSums.push_back(s.section(QLatin1Char(','), -1).toDouble());
            continue;
        }
        for (const QString& c : s.split(QLatin1Char(','))) {
            if (c == QLatin1String("B"))
                p.outside += p.sums.size() == 1;
            else
                p.add(c.toDouble());
        }
    }
    return p;
}

// Reads the first worksheet through FreeXL cell by cell in row-major order; a text cell starting
// with "Frame " opens a picture, and numbers seen before the first one (the rectangle's width and
// height) are ignored because no picture exists yet.
Independent parseWorkbook(const QString& path) {
    Independent p;
    const void* h = nullptr;
    if (freexl_open(path.toLocal8Bit().constData(), &h) != FREEXL_OK)
        qFatal("cannot open %s", qPrintable(path));
    // Index 0 selects the first sheet, the only one the plate workbook is expected to hold.
    freexl_select_active_worksheet(h, 0);
    unsigned rows = 0;
    unsigned short cols = 0;
    freexl_worksheet_dimensions(h, &rows, &cols);
    for (unsigned r = 0; r < rows; ++r)
        for (unsigned short c = 0; c < cols; ++c) {
            FreeXL_CellValue v;
            freexl_get_cell_value(h, r, c, &v);
            if ((v.type == FREEXL_CELL_SST_TEXT || v.type == FREEXL_CELL_TEXT) &&
                QByteArray(v.value.text_value).startsWith("Frame "))
                p.startPicture();
            else if (!p.sums.empty() && v.type == FREEXL_CELL_DOUBLE)
                p.add(v.value.double_value);
            else if (!p.sums.empty() && v.type == FREEXL_CELL_INT)
                p.add(v.value.int_value);
        }
    // Releases the FreeXL handle once every cell has been copied into the plain vectors.
    freexl_close(h);
    return p;
}

// Per-cell maximum over the pictures (outside stays outside).
std::vector<float> maximumPicture(const Recording& r) {
    // Starts from the first picture, so the recording must hold at least one frame; a cell stays
    // outside only if it is outside in every picture, since any later inside value replaces an
    // outside one.
    std::vector<float> m(r.frame(0), r.frame(0) + r.frameSize());
    for (int f = 1; f < r.frames; ++f)
        for (size_t k = 0; k < m.size(); ++k)
            if (!isOutside(r.frame(f)[k]))
                m[k] = isOutside(m[k]) ? r.frame(f)[k] : std::max(m[k], r.frame(f)[k]);
    return m;
}

// The maximum picture drawn to scale (each cell pitchX × pitchY at 2 px per mm): black unloaded, a
// blue–red–yellow ramp for load, grey outside the outline.
void writePicture(const Recording& r, const QString& name) {
    const std::vector<float> m = maximumPicture(r);
    // Outside cells compare as -1, so they never win against a real value, zero included.
    const float peak = *std::max_element(m.begin(), m.end(), [](float a, float b) {
        return (isOutside(a) ? -1.0f : a) < (isOutside(b) ? -1.0f : b);
    });
    // Pixels per cell: the pitch in mm times 2, rounded, never below 1; a 5.08 mm pitch gives 10
    // px and 1.27 mm gives 3 px.
    const int cw = std::max(1, static_cast<int>(std::lround(r.pitchXmm * 2))),
              ch = std::max(1, static_cast<int>(std::lround(r.pitchYmm * 2)));
    QImage img(r.columns * cw, r.rows * ch, QImage::Format_RGB32);
    for (int y = 0; y < r.rows; ++y)
        for (int x = 0; x < r.columns; ++x) {
            // The maximum picture is row-major, columns cells per row.
            const float v = m[static_cast<size_t>(y) * r.columns + x];
            QColor c(60, 60, 60);
            if (!isOutside(v)) {
                // With peak 0 every value maps to t = 0; at t = 0.5 the hue is 0.66 − 0.363 =
                // 0.297 with brightness 0.7, and from t ≈ 0.91 the hue is clamped at 0 with
                // brightness nearing 1.
                const double t = peak > 0 ? v / peak : 0;
                c = v <= 0 ? QColor(0, 0, 0)
                           : QColor::fromHsvF(std::max(0.0, 0.66 - 0.66 * t * 1.1), 1.0, 0.4 + 0.6 * t);
            }
            for (int dy = 0; dy < ch; ++dy)
                for (int dx = 0; dx < cw; ++dx)
                    img.setPixelColor(x * cw + dx, y * ch + dy, c);
        }
    // PELTA_TEST_TMP overrides the system temporary folder; pictures go into its "interchange"
    // subfolder, created if missing.
    const QString dir =
        qEnvironmentVariable("PELTA_TEST_TMP", QDir::tempPath()) + QStringLiteral("/interchange");
    QDir().mkpath(dir);
    // A failed QVERIFY here records the failure and returns from this helper only; the calling
    // test carries on.
    QVERIFY(img.save(dir + QLatin1Char('/') + name + QStringLiteral(".png")));
}

// The file is closed when f leaves scope, so the bytes are on disk before the caller hands the
// path to a reader.
void writeFile(const QString& path, const QByteArray& data) {
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(data);
}

QByteArray movieHeader(int rows, int cols, int frames, const char* units = "KPa") {
    return QStringLiteral(
               "DATA_TYPE MOVIE\nROWS %1\nCOLS %2\nROW_SPACING 5.08 mm\nCOL_SPACING 0.508 centimeters\n"
               "SECONDS_PER_FRAME 0.01\nSTART_FRAME 1\nEND_FRAME %3\nUNITS %4\nMIRROR_ROW 0\nMIRROR_COL 0\n"
               "ASCII_DATA @@\n")
        .arg(rows)
        .arg(cols)
        .arg(frames)
        .arg(QLatin1String(units))
        .toLatin1();
}

// The plate workbook's layout: title lines, the foot, its rectangle (width × height), then the frames.
interchangetest::SheetRows plateSheet(const char* foot, int width, int height,
                                      const std::vector<std::vector<double>>& frames, double hz = 500) {
    using R = std::vector<QVariant>;
    // Nine title rows, so in 1-based sheet rows the first "Frame" row is row 10; the rate line
    // shows hz with two decimals, so 250 becomes "250.00".
    interchangetest::SheetRows rows{
        R{QStringLiteral("Dynamic Roll offfor measurement: test")},
        R{QStringLiteral("Scanning speed;  for the left foot: %1 Hertz, for the right foot: %1 Hertz")
              .arg(hz, 0, 'f', 2)},
        R{},
        R{QString::fromLatin1(foot)},
        R{QStringLiteral("Rectangle width")},
        R{double(width)},
        R{QStringLiteral("Rectangle height")},
        R{double(height)},
        R{}};
    for (size_t f = 0; f < frames.size(); ++f) {
        // Each frame title gives its time as f × 1000 / hz ms: frame 1 at 250 Hz reads "Frame 1
        // (4.00 ms)".
        rows.push_back(R{QStringLiteral("Frame %1 (%2 ms)").arg(f).arg(f * 1000.0 / hz, 0, 'f', 2)});
        for (int y = 0; y < height; ++y) {
            R row;
            for (int x = 0; x < width; ++x) {
                const size_t k = size_t(y) * width + x;
                // A frame with fewer than width × height values leaves its trailing cells null,
                // and tinyWorkbook writes no record for them.
                row.push_back(k < frames[f].size() ? QVariant(frames[f][k]) : QVariant());
            }
            rows.push_back(row);
        }
        // A blank row after each frame, so a frame of h rows takes h + 2 sheet rows.
        rows.push_back(R{});
    }
    return rows;
}

} // namespace

class TestInterchangeReaders : public QObject {
    Q_OBJECT

private slots:
    // Skipping in initTestCase skips every test of this class, the self-contained ones included.
    void initTestCase() {
        if (!QFileInfo::exists(peers() + QStringLiteral("/emed_test.lst")))
            QSKIP("the sample exports are not in PELTA_PEERS_DIR");
    }

    void samples_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("columns");
        QTest::addColumn<int>("rows");
        QTest::addColumn<double>("pitchX");
        QTest::addColumn<double>("pitchY");
        QTest::addColumn<double>("secondsPerFrame");
        QTest::addColumn<int>("frames");
        // The unit travels as an int, the PressureUnit value cast, so the data table holds a plain
        // type.
        QTest::addColumn<int>("unit");
        QTest::newRow("platform list")
            << "emed_test.lst" << 64 << 95 << 5.0 << 5.0 << 0.010 << 106 << int(PressureUnit::KPa);
        QTest::newRow("in-shoe movie")
            << "fscan_testL.asf" << 21 << 60 << 5.08 << 5.08 << 0.032 << 205 << int(PressureUnit::KPa);
        QTest::newRow("flat sensor movie")
            << "iscan_test.csv" << 28 << 28 << 1.27 << 1.27 << 0.1 << 309 << int(PressureUnit::Raw);
        // 0.002 s per frame is 500 Hz; this sample's cells are 5.08 mm wide and 7.62 mm tall.
        QTest::newRow("plate workbook")
            << "footscan_test.xls" << 20 << 38 << 5.08 << 7.62 << 0.002 << 329 << int(PressureUnit::NPerCm2);
    }

    // Geometry and timing as the header gives them; every picture's sum, peak and contact area as the
    // independent parse finds them; the totals the file prints itself (row forces, raw sums) where it does.
    void samples() {
        QFETCH(QString, name);
        QFETCH(int, columns);
        QFETCH(int, rows);
        QFETCH(double, pitchX);
        QFETCH(double, pitchY);
        QFETCH(double, secondsPerFrame);
        QFETCH(int, frames);
        QFETCH(int, unit);
        const QString path = peers() + QLatin1Char('/') + name;
        const Recording r = readRecording(path);
        QCOMPARE(r.columns, columns);
        QCOMPARE(r.rows, rows);
        QCOMPARE(r.pitchXmm, pitchX);
        QCOMPARE(r.pitchYmm, pitchY);
        QCOMPARE(r.secondsPerFrame, secondsPerFrame);
        QCOMPARE(r.frames, frames);
        QCOMPARE(int(r.unit), unit);
        // Values hold every frame's cells back to back: frames × columns × rows floats.
        QCOMPARE(r.values.size(), size_t(frames) * columns * rows);

        const Independent p = name.endsWith(QLatin1String(".xls")) ? parseWorkbook(path) : parseText(path);
        QCOMPARE(p.sums.size(), size_t(frames));
        double peak = 0, independentPeak = 0;
        int maxArea = 0, independentMaxArea = 0, outside = 0;
        for (int f = 0; f < frames; ++f) {
            double sum = 0, fpeak = 0;
            int loaded = 0;
            // Outside cells are skipped from sum, peak and area, and counted only for frame 0 to
            // match Independent::outside.
            for (size_t k = 0; k < r.frameSize(); ++k) {
                const float v = r.frame(f)[k];
                if (isOutside(v)) {
                    outside += f == 0;
                    continue;
                }
                sum += v;
                fpeak = std::max<double>(fpeak, v);
                loaded += v > 0;
            }
            // Relative tolerance of 1e-3, falling back to an absolute 1e-3 while the sum is below
            // 1; the failure message is the frame index.
            QVERIFY2(std::abs(sum - p.sums[size_t(f)]) < 1e-3 * std::max(1.0, sum),
                     qPrintable(QString::number(f)));
            // The independent peak is rounded to float first, since the recording stores floats.
            QCOMPARE(fpeak, double(float(p.peaks[size_t(f)])));
            QCOMPARE(loaded, p.loaded[size_t(f)]);
            if (!p.printedSums.empty()) {
                // The list prints row forces to 0.01 N (0.2 kPa of sum per row at most); the raw sums are
                // whole.
                const double tolerance = name.endsWith(QLatin1String(".lst")) ? 0.005 / 0.025 * rows : 0.5;
                QVERIFY2(std::abs(sum - p.printedSums[size_t(f)]) <= tolerance,
                         qPrintable(QStringLiteral("picture %1: %2 against %3")
                                        .arg(f + 1)
                                        .arg(sum)
                                        .arg(p.printedSums[size_t(f)])));
            }
            peak = std::max(peak, fpeak);
            independentPeak = std::max(independentPeak, p.peaks[size_t(f)]);
            maxArea = std::max(maxArea, loaded);
            independentMaxArea = std::max(independentMaxArea, p.loaded[size_t(f)]);
        }
        QCOMPARE(peak, double(float(independentPeak)));
        QVERIFY(peak > 0);
        // Loaded cells times the cell area in mm², divided by 100 for cm²: with 5 × 5 mm cells
        // each loaded cell adds 0.25 cm².
        const double areaCm2 = maxArea * r.pitchXmm * r.pitchYmm / 100.0;
        // Uses the expected pitches on the independent side, so a wrong pitch in the reader also
        // fails here.
        QCOMPARE(areaCm2, independentMaxArea * pitchX * pitchY / 100.0);
        QCOMPARE(outside, p.outside);
        qInfo("%s: peak %.2f %s, largest contact %.1f cm², %d cells outside the outline", qPrintable(name),
              peak, qPrintable(r.unitText), areaCm2, outside);
        // The picture is named after the file name up to its first dot, such as "emed_test".
        writePicture(r, name.section(QLatin1Char('.'), 0, 0));
    }

    // The conversion to the engine's bytes: the chosen step clips nothing and the weight makes the engine's
    // reading (byte × weight × 10⁵ / (pitchX pitchY) / MaxTotal) equal byte × step; a fixed step that is too
    // small reports exactly the values above 255 steps.
    void engineScale() {
        // 1 kPa is 0.1 N/cm², and dividing by 9.80665 m/s² and multiplying by 1000 g/kg gives
        // about 10.197 g/cm².
        QCOMPARE(gramsPerCm2(PressureUnit::KPa), 1000.0 / 9.80665 / 10.0);
        QVERIFY(std::abs(gramsPerCm2(PressureUnit::NPerCm2) - 101.972) < 1e-3);
        QVERIFY(std::abs(gramsPerCm2(PressureUnit::Psi) - 70.307) < 1e-3);
        const Recording r = readRecording(peers() + QStringLiteral("/fscan_testL.asf"));
        const EngineScale s = toEngineScale(r);
        QCOMPARE(s.clipped, int64_t(0));
        const double perUnit = gramsPerCm2(r.unit);
        // Outside cells become byte 0; every other byte times the step reproduces the value in
        // g/cm² within half a step, i.e. the nearest count.
        for (size_t k = 0; k < r.values.size(); ++k) {
            const float v = r.values[k];
            if (isOutside(v))
                QCOMPARE(s.bytes[k], uint8_t(0));
            else
                QVERIFY(std::abs(s.bytes[k] * s.step - v * perUnit) <= s.step / 2 + 1e-9);
        }
        // One count read back through the engine's formula must equal exactly one step.
        const double engineReading = 1 * s.weightKg * 1e5 / (r.pitchXmm * r.pitchYmm) / s.maxTotal;
        QVERIFY(std::abs(engineReading - s.step) < 1e-9 * s.step);

        // 255 counts × 5 g/cm² = 1275 g/cm², the largest value this fixed step holds.
        const double step = 5.0; // g/cm² per count: 1275 g/cm² (125 kPa) at most
        int64_t above = 0, toZero = 0, lowLoaded = 0;
        for (float v : r.values) {
            if (isOutside(v) || v <= 0) continue;
            // Counts are predicted with the same rounding to nearest that the bytes are checked
            // against above; 30 is the threshold passed to toEngineScale below.
            const double q = std::nearbyint(v * perUnit / step);
            above += q > 255;
            toZero += q == 0;
            lowLoaded += q > 0 && q <= 30;
        }
        const EngineScale fixed = toEngineScale(r, step, 30);
        // The sample must hold values above 1275 g/cm², or the clipping count would go unchecked.
        QVERIFY(above > 0);
        QCOMPARE(fixed.clipped, above);
        QCOMPARE(fixed.lostToZero, toZero);
        QCOMPARE(fixed.atOrBelowThreshold, lowLoaded);
        // Clipped values saturate at 255 rather than wrapping.
        QCOMPARE(*std::max_element(fixed.bytes.begin(), fixed.bytes.end()), uint8_t(255));
    }

    // Mirroring as the header says: MIRROR_ROW reverses the rows, MIRROR_COL the columns.
    void mirroring_data() {
        // Each row swaps the header's two mirror lines into a 2-row, 3-column movie whose single
        // frame is 1 2 3 / 4 5 6.
        QTest::addColumn<QByteArray>("mirror");
        QTest::addColumn<QVector<float>>("expected");
        QTest::newRow("none") << QByteArray("MIRROR_ROW 0\nMIRROR_COL 0") << QVector<float>{1, 2, 3, 4, 5, 6};
        QTest::newRow("rows") << QByteArray("MIRROR_ROW 1\nMIRROR_COL 0") << QVector<float>{4, 5, 6, 1, 2, 3};
        QTest::newRow("columns") << QByteArray("MIRROR_ROW 0\nMIRROR_COL 1")
                                 << QVector<float>{3, 2, 1, 6, 5, 4};
        QTest::newRow("both") << QByteArray("MIRROR_ROW 1\nMIRROR_COL 1") << QVector<float>{6, 5, 4, 3, 2, 1};
    }
    void mirroring() {
        QFETCH(QByteArray, mirror);
        QFETCH(QVector<float>, expected);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("m.asf"));
        // replace works on the returned header copy, substituting the mirror lines before the
        // frame text is appended.
        writeFile(path, movieHeader(2, 3, 1).replace("MIRROR_ROW 0\nMIRROR_COL 0", mirror) +
                            "Frame 1\n1,2,3\n4,5,6\n");
        // The movie reader is called directly, so the ".asf" suffix plays no part here.
        const Recording r = readSensorMovie(path);
        QCOMPARE(QVector<float>(r.values.begin(), r.values.end()), expected);
    }

    // A workbook written here: the frames of the foot's rectangle in order, at the sheet's rate.
    void plateWorkbook() {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("plate.xls"));
        // Two frames of a 3 × 2 rectangle at 250 Hz, which must read as 0.004 s per frame.
        writeFile(path,
                  interchangetest::tinyWorkbook(
                      QStringLiteral("s"), plateSheet("Left foot data", 3, 2,
                                                      {{1, 2, 3, 4, 5, 6}, {0, 0.5, 0, 7.25, 0, 9}}, 250)));
        const Recording r = readPlateWorkbook(path);
        QCOMPARE(r.columns, 3);
        QCOMPARE(r.rows, 2);
        QCOMPARE(r.frames, 2);
        QCOMPARE(r.secondsPerFrame, 0.004);
        // Values come out frame after frame, each frame row-major, exactly as written.
        QCOMPARE(QVector<float>(r.values.begin(), r.values.end()),
                 (QVector<float>{1, 2, 3, 4, 5, 6, 0, 0.5f, 0, 7.25f, 0, 9}));
    }

    // A long recording within the limit reads whole; more announced than the engine holds is refused first.
    void longRecordings() {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("long.asf"));
        // A 2 × 2 movie of 10000 frames: row 0 is "B,1", with its first cell outside; row 1 starts
        // with f % 7.
        QByteArray body = movieHeader(2, 2, 10000);
        for (int f = 1; f <= 10000; ++f)
            body += "Frame " + QByteArray::number(f) + "\nB,1\n" + QByteArray::number(f % 7) + ",0\n";
        writeFile(path, body);
        const Recording r = readSensorMovie(path);
        QCOMPARE(r.frames, 10000);
        // The last frame is f = 10000, and 10000 % 7 = 4, at row 1, column 0.
        QCOMPARE(r.at(9999, 1, 0), float(10000 % 7));
        QVERIFY(isOutside(r.at(9999, 0, 0)));
        // Only the announced END_FRAME grows to 20000 while 10000 frames remain, so the error must
        // name 20000, not report missing frames.
        writeFile(path, body.replace("END_FRAME 10000", "END_FRAME 20000"));
        try {
            readSensorMovie(path);
            QFAIL("a recording longer than the engine holds was read");
        } catch (const ReadError& e) {
            QVERIFY2(QString::fromUtf8(e.what()).contains(QLatin1String("20000")), e.what());
        }
    }

    // Broken files: a message naming the file and the line at fault, and no recording.
    void badFiles_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<int>("line");
        QTest::addColumn<QString>("words");
        QFile f(peers() + QStringLiteral("/emed_test.lst"));
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QList<QByteArray> list = f.readAll().split('\n');
        // 1-based and inclusive, each line given back its newline: lines(1, 67) is the sample's
        // first 67 lines.
        const auto lines = [&](int from, int to) { // 1-based, inclusive
            QByteArray out;
            for (int k = from; k <= to; ++k)
                out += list[k - 1] + '\n';
            return out;
        };
        QByteArray lied = lines(1, 67);
        lied.replace("Matrix: 64x95", "Matrix: 40x95");
        QByteArray text = lines(1, 67);
        text.replace("40\t0.00\t0.00\t0.00", "40\t0.00\tabc\t0.00");
        QByteArray forces = lines(1, 67);
        // Depends on the sample holding this exact text; a row force ten times its pressures
        // matches no unit.
        forces.replace("\t2.75\n", "\t27.50\n"); // one row force out of ten times its pressures
        QTest::newRow("list forces that match no unit")
            << "forces.lst" << forces << 67 << "ne correspondent pas";
        QTest::newRow("list cut inside its second page")
            << "cut.lst" << lines(1, 100) << 100 << "image 2 est incomplète";
        QTest::newRow("list header smaller than its column numbers")
            << "lied.lst" << lied << 12 << "colonne hors de la matrice";
        QTest::newRow("list text in a value cell") << "text.lst" << text << 23 << "abc";
        QTest::newRow("list without pictures") << "none.lst" << lines(1, 9) << 9 << "aucune image";
        const QByteArray h = movieHeader(2, 3, 2);
        // 13 for movieHeader's twelve lines.
        const int first = h.count('\n') + 1; // the first "Frame" line
        QTest::newRow("movie cut inside a frame")
            << "cut.asf" << h + "Frame 1\n1,2,3\n4,5,6\nFrame 2\n1,2,3\n"
            << first + 4 << "n'a que 1 lignes sur 2";
        QTest::newRow("movie with fewer rows than ROWS")
            << "rows.asf" << h + "Frame 1\n1,2,3\nFrame 2\n1,2,3\n4,5,6\n"
            << first + 2 << "3 cellules attendues";
        QTest::newRow("movie with more columns than COLS") << "cols.asf" << h + "Frame 1\n1,2,3,4\n"
                                                           << first + 1 << "3 cellules attendues";
        QTest::newRow("movie with fewer frames than announced")
            << "frames.csv" << h + "Frame 1\n1,2,3\n4,5,6\n@@\n"
            << first + 3 << "2 images annoncées";
        QTest::newRow("movie with more frames than announced")
            << "more.csv" << h + "Frame 1\n1,2,3\n4,5,6\nFrame 2\n1,2,3\n4,5,6\nFrame 3\n"
            << first + 6 << "plus d'images";
        QTest::newRow("movie text in a value cell") << "text.asf" << h + "Frame 1\n1,2,3\n4,x5,6\n"
                                                    << first + 2 << "« x5 »";
        QTest::newRow("movie negative value") << "neg.asf" << h + "Frame 1\n1,2,3\n4,-5,6\n"
                                              << first + 2 << "« -5 »";
        QTest::newRow("movie without data")
            << "nodata.asf" << QByteArray("ROWS 2\nCOLS 3\n") << 2 << "ASCII_DATA";
        QTest::newRow("movie of unknown unit")
            << "unit.asf" << movieHeader(2, 3, 1, "furlongs") + "Frame 1\n1,2,3\n4,5,6\n"
            << 9 << "furlongs";
        QTest::newRow("movie without ROWS")
            << "norows.asf" << QByteArray(h).replace("ROWS 2\n", "") << first - 2 << "ROWS";
        QTest::newRow("empty file") << "empty.csv" << QByteArray() << 0 << "vide";
        QTest::newRow("workbook that is not one")
            << "text.xls" << QByteArray("Frame 0\n1\t2\n") << 0 << "Excel";
        QFile xls(peers() + QStringLiteral("/footscan_test.xls"));
        QVERIFY(xls.open(QIODevice::ReadOnly));
        // The first 200000 bytes of the sample workbook, a truncated compound file.
        QTest::newRow("workbook cut short") << "cut.xls" << xls.read(200000) << 0 << "Excel";
        using interchangetest::tinyWorkbook;
        QTest::newRow("workbook with an empty sheet")
            << "empty.xls" << tinyWorkbook(QStringLiteral("s"), {}) << 0 << "vide";
        // Only the nine title rows, so the error is expected on row 9, the sheet's last row.
        QTest::newRow("workbook without frames")
            << "noframe.xls" << tinyWorkbook(QStringLiteral("s"), plateSheet("Right foot data", 2, 2, {}))
            << 9 << "aucune image";
        // Rows: 9 header rows, then "Frame 0" on row 10 and its values on rows 11–12.
        auto textCell = plateSheet("Right foot data", 2, 2, {{1, 2, 3, 4}});
        // Index 11 is sheet row 12, the frame's second value row; column index 1 is its second
        // cell.
        textCell[11][1] = QStringLiteral("4,5");
        QTest::newRow("workbook text in a value cell")
            << "text.xls" << tinyWorkbook(QStringLiteral("s"), textCell) << 12 << "« 4,5 »";
        QTest::newRow("workbook rectangle wider than its values")
            << "wide.xls"
            << tinyWorkbook(QStringLiteral("s"), plateSheet("Right foot data", 3, 2, {{1, 2, 3, 4, 5}})) << 12
            << "colonne 3";
        auto cut = plateSheet("Right foot data", 2, 2, {{1, 2, 3, 4}, {1, 2, 3, 4}});
        // From 17 rows down to 15, ending inside frame 1 on sheet row 15.
        cut.resize(cut.size() - 2); // the last frame's second row and the blank row after it
        QTest::newRow("workbook cut inside a frame")
            << "cutframe.xls" << tinyWorkbook(QStringLiteral("s"), cut) << 15 << "image 1 est incomplète";
        auto skipped = plateSheet("Right foot data", 2, 2, {{1, 2, 3, 4}, {1, 2, 3, 4}});
        // Index 13 is the second frame's title row, sheet row 14, renamed so frame 1 is skipped.
        skipped[13][0] = QStringLiteral("Frame 2 (4.00 ms)");
        QTest::newRow("workbook frame missing")
            << "skip.xls" << tinyWorkbook(QStringLiteral("s"), skipped) << 14 << "image 1 attendue";
        QTest::newRow("workbook without rate")
            << "rate.xls"
            << tinyWorkbook(QStringLiteral("s"), plateSheet("Right foot data", 2, 2, {{1, 2, 3, 4}}, 0)) << 10
            << "fréquence";
        QTest::newRow("unknown suffix") << "a.txt" << QByteArray("1") << 0 << ".txt";
    }
    void badFiles() {
        QFETCH(QString, name);
        QFETCH(QByteArray, content);
        QFETCH(int, line);
        QFETCH(QString, words);
        QTemporaryDir dir;
        // The scratch folder's path, so the message must begin with exactly this path.
        const QString path = dir.filePath(name);
        writeFile(path, content);
        try {
            const Recording r = readRecording(path);
            QFAIL(qPrintable(QStringLiteral("read %1 pictures of a broken file").arg(r.frames)));
        } catch (const ReadError& e) {
            const QString message = QString::fromUtf8(e.what());
            // The message starts "path:line:", with 0 for errors that concern the whole file.
            QVERIFY2(message.startsWith(path + QLatin1Char(':') + QString::number(line) + QLatin1Char(':')),
                     e.what());
            QVERIFY2(message.contains(words), e.what());
            // The exception also carries the line as a number, which must match the prefix.
            QCOMPARE(e.line(), line);
        }
    }
};

// Runs under a core application with no GUI.
QTEST_GUILESS_MAIN(TestInterchangeReaders)
#include "tst_interchange_readers.moc"
