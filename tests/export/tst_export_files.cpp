// The open-format writers on plain tables: CSV texts that read back to the same bytes, frame files whose
// header and body must agree, workbooks read back by another reader, and files that are never left half
// written.
#include "xlsx_dump.h"

#include <csv_files.h>
#include <xlsx_workbook.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <charconv>
#include <cmath>
#include <limits>
#include <random>

using namespace pelta::interchange::exports;

namespace {

// Returns an empty array when the file cannot be opened.
QByteArray readAll(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Builds deterministic frames from a seed. Each frame holds columns*rows values: cells whose index
// is divisible by 3 are zero, and the others are a uniform draw in 0..900 divided by 9.81. Frame
// k's time is k*10 ms, matching rateHz 100, so randomFrames(7, 5, 12, 11) holds 12 times and 420
// values.
FrameMatrices randomFrames(int columns, int rows, int frames, unsigned seed) {
    std::mt19937 rng(seed);
    std::uniform_real_distribution<double> pressure(0.0, 900.0);
    FrameMatrices f;
    f.columns = columns;
    f.rows = rows;
    f.pitchXmm = 8.467;
    f.pitchYmm = 7.62;
    f.rateHz = 100;
    f.unit = QStringLiteral("kPa");
    for (int k = 0; k < frames; ++k) {
        f.timesMs.push_back(k * 10.0);
        for (int c = 0; c < columns * rows; ++c)
            f.values.push_back(c % 3 == 0 ? 0.0 : pressure(rng) / 9.81);
    }
    return f;
}

// Names of the entries of a folder other than `keep`.
QStringList othersIn(const QString& dir, const QStringList& keep) {
    // Hidden entries are listed too, so a dot-named temporary file left behind by a writer shows
    // up.
    QStringList names = QDir(dir).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
    for (const QString& k : keep)
        names.removeAll(k);
    return names;
}

} // namespace

class TestExportFiles : public QObject {
    Q_OBJECT

private slots:
    // Each value must print as the shortest text that reads back to the same double. Widening 0.1f
    // to double needs 17 significant digits, and the smallest subnormal prints as 5e-324.
    void numbersAreShortestAndExact_data() {
        QTest::addColumn<double>("value");
        QTest::addColumn<QByteArray>("text");
        QTest::newRow("tenth") << 0.1 << QByteArray("0.1");
        QTest::newRow("integer") << 250.0 << QByteArray("250");
        QTest::newRow("negative") << -12.75 << QByteArray("-12.75");
        QTest::newRow("small") << 1e-7 << QByteArray("1e-07");
        QTest::newRow("float widened") << static_cast<double>(0.1f) << QByteArray("0.10000000149011612");
        QTest::newRow("third") << 1.0 / 3.0 << QByteArray("0.3333333333333333");
        QTest::newRow("smallest") << std::numeric_limits<double>::denorm_min() << QByteArray("5e-324");
    }
    void numbersAreShortestAndExact() {
        QFETCH(double, value);
        QFETCH(QByteArray, text);
        QCOMPARE(numberText(value), text);
        double back = 0;
        // Parsing the expected text back with from_chars and comparing it to the value proves the
        // text is exact, not only short.
        std::from_chars(text.constData(), text.constData() + text.size(), back);
        QCOMPARE(back, value);
        // NaN has no text, so it gives an empty cell.
        QCOMPARE(numberText(std::nan("")), QByteArray());
    }

    // Texts with the separator, quotes and line ends, empty cells and short rows survive a read and a write.
    void tableRoundTripsToTheByte() {
        Table t;
        // The third heading holds a comma and quotes, so it is written quoted, with each quote
        // doubled.
        t.headings = {QStringLiteral("Pied"), QStringLiteral("Force (N)"), QStringLiteral("Note, \"brute\"")};
        t.rows.push_back({QStringLiteral("Pied gauche"), 512.25, QStringLiteral("a\nb")});
        // Cell() is an empty cell and prints as nothing between two commas.
        t.rows.push_back({QStringLiteral("Pied droit"), Cell(), 0.1});
        // A row shorter than the headings stays short rather than padded, and an empty row is
        // written as an empty line.
        t.rows.push_back({QStringLiteral("seul")});
        t.rows.push_back({});
        const QByteArray text = tableCsv(t);
        QCOMPARE(text, QByteArray("Pied,Force (N),\"Note, \"\"brute\"\"\"\n"
                                  "Pied gauche,512.25,\"a\nb\"\n"
                                  "Pied droit,,0.1\n"
                                  "seul\n"
                                  "\n"));
        QString error;
        const auto back = parseTableCsv(text, &error);
        QVERIFY2(back, qPrintable(error));
        QCOMPARE(back->headings, t.headings);
        QCOMPARE(back->rows.size(), t.rows.size());
        for (size_t r = 0; r < t.rows.size(); ++r)
            QVERIFY2(back->rows[r] == t.rows[r], qPrintable(QStringLiteral("row %1").arg(r)));
        // Writing the parsed table again gives the same bytes, so the parse lost nothing.
        QCOMPARE(tableCsv(*back), text);

        QVERIFY(!parseTableCsv("a,b\n1,\"open\n", &error));
        QVERIFY2(error.startsWith(QLatin1String("line 2")), qPrintable(error));
    }

    void framesRoundTripToTheByte() {
        const FrameMatrices f = randomFrames(7, 5, 12, 11);
        const QByteArray text = framesCsv(f);
        // The header is eight "name,value" lines and a blank line, then each frame's
        // "frame,<n>,time_ms,<t>" line followed by its rows.
        QVERIFY(
            text.startsWith("format,pelta-frames-1\ncolumns,7\nrows,5\npitch_x_mm,8.467\npitch_y_mm,7.62\n"
                            "rate_hz,100\nunit,kPa\nframes,12\n\nframe,1,time_ms,0\n"));
        QString error;
        const auto back = parseFramesCsv(text, &error);
        QVERIFY2(back, qPrintable(error));
        QCOMPARE(back->columns, 7);
        QCOMPARE(back->rows, 5);
        QCOMPARE(back->unit, f.unit);
        QCOMPARE(back->timesMs, f.timesMs);
        // Vector equality compares every double exactly, so the shortest texts lost no bit.
        QVERIFY(back->values == f.values); // every double, bit for bit
        QCOMPARE(framesCsv(*back), text);
    }

    // A damaged or lying file is refused with the line at fault.
    void badFramesAreRefused_data() {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<QString>("line");
        const QByteArray good = framesCsv(randomFrames(3, 2, 2, 5));
        QByteArray lyingFrames = good;
        lyingFrames.replace("frames,2", "frames,3");
        QByteArray lyingColumns = good;
        lyingColumns.replace("columns,3", "columns,4");
        QByteArray textInCell = good;
        const qsizetype row = textInCell.indexOf("frame,2");
        const qsizetype cell = textInCell.indexOf('\n', row) + 1;
        textInCell.insert(cell, "abc");
        // Cutting the last 10 bytes can end the file in different lines, so only the "line" prefix
        // is required.
        QTest::newRow("cut short") << good.left(good.size() - 10) << QStringLiteral("line");
        QTest::newRow("more frames announced") << lyingFrames << QStringLiteral("line 16");
        QTest::newRow("more columns announced") << lyingColumns << QStringLiteral("line 11");
        QTest::newRow("text in a value cell") << textInCell << QStringLiteral("line 14");
        QTest::newRow("another file") << QByteArray("a,b\n1,2\n") << QStringLiteral("line 1");
        QTest::newRow("empty") << QByteArray() << QStringLiteral("line");
    }
    void badFramesAreRefused() {
        QFETCH(QByteArray, text);
        QFETCH(QString, line);
        QString error;
        QVERIFY(!parseFramesCsv(text, &error));
        QVERIFY2(error.startsWith(line), qPrintable(error));
    }

    // Numbers, texts and empty cells as another reader sees them; sheet names the format refuses are mended.
    void workbookReadBackByAnotherReader() {
        QTemporaryDir dir;
        Workbook book;
        book.sheets.push_back({QStringLiteral("Résultats"),
                               {QStringLiteral("Zone"), QStringLiteral("Pression (kPa)")},
                               {{QStringLiteral("Talon"), 412.5},
                                {QStringLiteral("Médio-pied"), Cell()},
                                {Cell(), 1.0 / 3.0}}});
        // The characters '/' and ':' cannot appear in a sheet name, so each becomes '_'.
        book.sheets.push_back({QStringLiteral("a/b:c"), {QStringLiteral("x")}, {{2.0}}});
        // This name differs from "Résultats" only in case, which the format takes as the same
        // name, so it gets " (2)".
        book.sheets.push_back({QStringLiteral("résultats"), {QStringLiteral("y")}, {}});
        // The name is cut to the format's limit of 31 characters, leaving "A name far longer than
        // thirty-o".
        book.sheets.push_back({QStringLiteral("A name far longer than thirty-one characters"), {}, {}});
        // A folder name with a space and an accent, as a practice's folders have.
        QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("Mesures été")));
        const QString path = dir.filePath(QStringLiteral("Mesures été/book.xlsx"));
        const WriteOutcome w = writeXlsx(book, path);
        QVERIFY2(w.ok, qPrintable(w.reason));
        const exporttest::Sheets s = exporttest::readWorkbook(path);
        QVERIFY2(s.error.isEmpty(), qPrintable(s.error));
        QCOMPARE(s.names, QStringList({QStringLiteral("Résultats"), QStringLiteral("a_b_c"),
                                       QStringLiteral("résultats (2)"),
                                       QStringLiteral("A name far longer than thirty-o")}));
        const QJsonArray rows = s.rows.at(QStringLiteral("Résultats"));
        // The heading row plus the three data rows.
        QCOMPARE(rows.size(), 4);
        QCOMPARE(rows[0].toArray()[1].toString(), QStringLiteral("Pression (kPa)"));
        QCOMPARE(rows[1].toArray()[0].toString(), QStringLiteral("Talon"));
        QCOMPARE(rows[1].toArray()[1].toDouble(), 412.5);
        // The empty cell reads back as null, not as 0.
        QVERIFY(rows[2].toArray()[1].isNull());
        QCOMPARE(rows[3].toArray()[1].toDouble(), 1.0 / 3.0);
        // Only the workbook is left in the folder, so no temporary file survived the write.
        QCOMPARE(othersIn(dir.filePath(QStringLiteral("Mesures été")), {QStringLiteral("book.xlsx")}),
                 QStringList());
    }

    // A file that cannot be written leaves what was there: no part of the new one, no temporary file.
    void failedWritesLeaveNothingBehind() {
        QTemporaryDir dir;
        Workbook book;
        book.sheets.push_back({QStringLiteral("S"), {QStringLiteral("x")}, {{1.0}}});
        // Missing parent folders are not created; the write fails and reports the path it was
        // given.
        const QString missing = dir.filePath(QStringLiteral("no/such/folder/book.xlsx"));
        WriteOutcome w = writeXlsx(book, missing);
        QVERIFY(!w.ok);
        QCOMPARE(w.path, missing);
        QVERIFY(!w.reason.isEmpty());
        w = writeFileAtomically(dir.filePath(QStringLiteral("no/such/folder/frames.csv")), "x\n");
        QVERIFY(!w.ok);
        QVERIFY(!w.reason.isEmpty());

        // The target is a folder with a file inside: the rename is refused after the workbook was made.
        const QString folder = dir.filePath(QStringLiteral("taken.xlsx"));
        QVERIFY(QDir().mkpath(folder));
        QFile inside(folder + QStringLiteral("/keep.txt"));
        QVERIFY(inside.open(QIODevice::WriteOnly) && inside.write("kept") == 4);
        inside.close();
        w = writeXlsx(book, folder);
        QVERIFY(!w.ok);
        QVERIFY(!w.reason.isEmpty());
        // The folder's file keeps its content after the failed write.
        QCOMPARE(readAll(folder + QStringLiteral("/keep.txt")), QByteArray("kept"));
        w = writeFileAtomically(folder, "x\n");
        QVERIFY(!w.ok);
        // Neither failed write left a temporary file beside the folder.
        QCOMPARE(othersIn(dir.path(), {QStringLiteral("taken.xlsx")}), QStringList());

        // A former file is replaced whole.
        const QString csv = dir.filePath(QStringLiteral("frames.csv"));
        QVERIFY(writeFileAtomically(csv, "old\n").ok);
        // The second write replaces the first, so the file holds "new\n" alone, with nothing of
        // "old\n".
        QVERIFY(writeFileAtomically(csv, "new\n").ok);
        QCOMPARE(readAll(csv), QByteArray("new\n"));
        QCOMPARE(othersIn(dir.path(), {QStringLiteral("taken.xlsx"), QStringLiteral("frames.csv")}),
                 QStringList());
    }
};

// No window is needed, since only writers and readers are exercised.
QTEST_GUILESS_MAIN(TestExportFiles)
#include "tst_export_files.moc"
