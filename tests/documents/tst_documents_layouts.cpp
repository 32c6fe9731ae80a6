// Which layout each print asks for, the age printed, the pagination of lists, and writing a PDF where it
// cannot be written.
#include <exam_reports.h>
#include <layouts.h>
#include <picture_folder.h>
#include <record_reports.h>
#include <report.h>
#include <report_data.h>
#include <report_engine.h>
#include <report_preview.h>

#include <QPrinterInfo>

#include <QAction>
#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImageReader>
#include <QPainter>
#include <QTemporaryDir>
#include <QtEndian>
#include <QtTest>

#include <peltabox/peltabox.h>

using namespace pelta::documents;

// Registers Layout with Qt's meta-type system so it can serve as a QTest data column through
// QTest::addColumn<Layout> and be read back with QFETCH.
Q_DECLARE_METATYPE(pelta::documents::Layout)

namespace {

// The engine's 3D window and curve window as a report sees them, counting what the report opens and closes.
class WindowsEngine : public ReportEngine {
public:
    // opens picks what open3D returns (1 when true, -1 when false) and saves lets save3D refuse
    // outright, so each failure of the 3D window can be staged on its own.
    bool opens = true, saves = true;
    // curves is what curveCount reports; opened and closed count the calls so a test can check
    // that each open3D is matched by one close3D.
    int curves = 0, opened = 0, closed = 0;
    int curveCount() override { return curves; }
    int open3D(int, int, int) override {
        ++opened;
        return opens ? 1 : -1;
    }
    void close3D() override { ++closed; }
    bool save3D(QSize size, const QString& file) override {
        // Drawing succeeds only while exactly one more window is open than closed, i.e. between
        // open3D and close3D: with opened 1 and closed 0 it saves, but once close3D makes closed 1
        // it returns false, so a report that saves after closing gets no picture.
        if (!saves || opened != closed + 1) return false;
        // A solid-colour picture of the requested size, written as BMP whatever the file's
        // extension.
        QImage picture(size, QImage::Format_RGB32);
        picture.fill(Qt::darkCyan);
        return picture.save(file, "BMP");
    }
};

} // namespace

class TestDocumentsLayouts : public QObject {
    Q_OBJECT
private slots:
    // Each row gives whether slot 1 is loaded, the measure type, the mode, whether slot 2 is
    // loaded, and the layout detailLayout must pick: an empty slot 1 gives None even with slot 2
    // loaded, dynamic needs slot 2 (else None), posture and coupled share Posturo, and mode 7
    // gives ThreeD for static and dynamic alike.
    void detailPrint_data() {
        QTest::addColumn<bool>("slot1");
        QTest::addColumn<int>("type");
        QTest::addColumn<int>("mode");
        QTest::addColumn<bool>("slot2");
        QTest::addColumn<Layout>("expected");
        QTest::newRow("empty slot 1") << false << int(PB_TYPE_STATIC) << 1 << true << Layout::None;
        QTest::newRow("static") << true << int(PB_TYPE_STATIC) << 1 << false << Layout::Static;
        QTest::newRow("static iso") << true << int(PB_TYPE_STATIC) << 2 << false << Layout::Static;
        QTest::newRow("dynamic, both feet") << true << int(PB_TYPE_DYNAMIC) << 1 << true << Layout::Dyn1;
        QTest::newRow("dynamic, second slot empty")
            << true << int(PB_TYPE_DYNAMIC) << 1 << false << Layout::None;
        QTest::newRow("posture") << true << int(PB_TYPE_POSTURE) << 1 << false << Layout::Posturo;
        QTest::newRow("coupled") << true << int(PB_TYPE_COUPLED) << 1 << false << Layout::Posturo;
        QTest::newRow("3D view of a static") << true << int(PB_TYPE_STATIC) << 7 << false << Layout::ThreeD;
        QTest::newRow("3D view of a dynamic") << true << int(PB_TYPE_DYNAMIC) << 7 << false << Layout::ThreeD;
    }
    void detailPrint() {
        QFETCH(bool, slot1);
        QFETCH(int, type);
        QFETCH(int, mode);
        QFETCH(bool, slot2);
        QFETCH(Layout, expected);
        QCOMPARE(detailLayout(slot1, type, mode, slot2), expected);
    }

    // compareScore folds the four loaded flags and the four-frame flag into one number, and
    // compareLayout turns that number and the type into a layout; the rows pin both steps, e.g.
    // all four slots loaded without four frames still scores 4 like slots 1 and 2 alone.
    void comparisonPrint_data() {
        QTest::addColumn<QList<bool>>("loaded"); // slots 1-4
        QTest::addColumn<bool>("four");
        QTest::addColumn<int>("type");
        QTest::addColumn<int>("score");
        QTest::addColumn<Layout>("expected");
        QTest::newRow("nothing") << QList<bool>{false, false, false, false} << false << 0 << 0
                                 << Layout::None;
        QTest::newRow("slot 1") << QList<bool>{true, false, false, false} << false << 0 << 1
                                << Layout::TwoImages;
        QTest::newRow("two frames, 1 and 2")
            << QList<bool>{true, true, false, false} << false << 0 << 4 << Layout::TwoImages;
        // Dyn2 comes only from score 4 with a dynamic type; the dynamic row at score 11 stays
        // FourImages.
        QTest::newRow("two frames, dynamic")
            << QList<bool>{true, true, false, false} << false << int(PB_TYPE_DYNAMIC) << 4 << Layout::Dyn2;
        QTest::newRow("two frames ignore 3 and 4")
            << QList<bool>{true, true, true, true} << false << 0 << 4 << Layout::TwoImages;
        QTest::newRow("four frames, slot 3")
            << QList<bool>{true, true, true, false} << true << 0 << 11 << Layout::FourImages;
        QTest::newRow("four frames, dynamic, slot 3") << QList<bool>{true, true, true, false} << true
                                                      << int(PB_TYPE_DYNAMIC) << 11 << Layout::FourImages;
        // Asking for four frames with only slots 1 and 2 loaded falls back to the two-image score
        // and layout.
        QTest::newRow("four frames, slots 1 and 2 only")
            << QList<bool>{true, true, false, false} << true << 0 << 4 << Layout::TwoImages;
        QTest::newRow("four frames, only slot 4")
            << QList<bool>{false, false, false, true} << true << 0 << 12 << Layout::FourImages;
        QTest::newRow("slot 2 alone")
            << QList<bool>{false, true, false, false} << false << 0 << 3 << Layout::TwoImages;
    }
    void comparisonPrint() {
        QFETCH(QList<bool>, loaded);
        QFETCH(bool, four);
        QFETCH(int, type);
        QFETCH(int, score);
        QFETCH(Layout, expected);
        // loaded always holds four entries here, indexes 0 to 3 standing for slots 1 to 4.
        const int s = compareScore(loaded[0], loaded[1], loaded[2], loaded[3], four);
        // The score is checked before the layout so a failure shows which of the two steps went
        // wrong.
        QCOMPARE(s, score);
        QCOMPARE(compareLayout(s, type), expected);
    }

    // Kinds 0 to 8 each name a layout; 9 and -1 fall outside and give a layout with no name. Only
    // kind 0 reads the curve count: 1 gives ppGrDyn, 2 or 4 give ppGrDynComp.
    void printRequests_data() {
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("curves");
        QTest::addColumn<QString>("expected");
        QTest::newRow("0, one curve set") << 0 << 1 << "ppGrDyn";
        QTest::newRow("0, two measurements") << 0 << 2 << "ppGrDynComp";
        QTest::newRow("0, four measurements") << 0 << 4 << "ppGrDynComp";
        QTest::newRow("1") << 1 << 0 << "ppStabGraph";
        QTest::newRow("2") << 2 << 0 << "pp3D";
        QTest::newRow("3") << 3 << 0 << "ppPosturo";
        QTest::newRow("4") << 4 << 0 << "ppRepart";
        QTest::newRow("5") << 5 << 0 << "ppGrDynSP";
        QTest::newRow("6") << 6 << 0 << "ppGrDynLR";
        QTest::newRow("7") << 7 << 0 << "ppGraphFFT";
        QTest::newRow("8") << 8 << 0 << "ppPostComp";
        QTest::newRow("9") << 9 << 0 << "";
        QTest::newRow("-1") << -1 << 0 << "";
    }
    void printRequests() {
        QFETCH(int, kind);
        QFETCH(int, curves);
        QFETCH(QString, expected);
        const Layout l = printRequestLayout(kind, curves);
        QCOMPARE(layoutName(l), expected);
        // layoutNamed must be the inverse of layoutName and ignore case, since it is handed the
        // upper-cased name; rows whose expected name is empty skip this lookup.
        if (!expected.isEmpty()) QCOMPARE(layoutNamed(expected.toUpper()), std::optional<Layout>(l));
    }

    // The engine's windows behind a print: the curve window's count chooses the curve layout; the 3D report
    // makes its window for itself, draws it while it is open and closes it, and says when it cannot be made.
    void printRequestsOfTheEngine() {
        // One engine serves every call; only curves changes, so 0 and 1 give GrDyn, 3 gives
        // GrDynComp, and kind 2 gives ThreeD with curves still at 3.
        WindowsEngine e;
        for (const auto& [curves, expected] :
             {std::pair{0, Layout::GrDyn}, std::pair{1, Layout::GrDyn}, std::pair{3, Layout::GrDynComp}}) {
            e.curves = curves;
            QCOMPARE(printRequestLayout(e, 0), expected);
        }
        QCOMPARE(printRequestLayout(e, 2), Layout::ThreeD);
    }
    // problems lists, in order, the French messages the report must carry: a window that will not
    // open adds the unavailability message before the picture failure, while an open window that
    // will not save adds only the picture failure.
    void threeDReport_data() {
        QTest::addColumn<bool>("opens");
        QTest::addColumn<bool>("saves");
        QTest::addColumn<QStringList>("problems");
        QTest::newRow("drawn") << true << true << QStringList();
        QTest::newRow("no window") << false << false
                                   << QStringList{QStringLiteral(
                                                      "La vue 3D n'est pas disponible sur cet ordinateur."),
                                                  QStringLiteral("Impossible de créer l'image : Vue 3D")};
        QTest::newRow("window, no picture")
            << true << false << QStringList{QStringLiteral("Impossible de créer l'image : Vue 3D")};
    }
    void threeDReport() {
        QFETCH(bool, opens);
        QFETCH(bool, saves);
        QFETCH(QStringList, problems);
        WindowsEngine e;
        e.opens = opens;
        e.saves = saves;
        MeasureView view;
        view.id = 7;
        view.type = PB_TYPE_STATIC;
        // The report opens its own window, so no open3D is called beforehand.
        const Report r = pelta::documents::threeDReport(e, view, {});
        QCOMPARE(r.title, QStringLiteral("Vue 3D"));
        QCOMPARE(r.problems, problems);
        // Every row, the failing ones included, still yields exactly one page.
        QCOMPARE(r.pages.size(), size_t(1));
        QCOMPARE(e.opened, 1);
        // closed is 1 even in the row where open3D returned -1, so the report calls close3D
        // whether or not the window opened.
        QCOMPARE(e.closed, 1);
    }

    // The engine's bitmaps read straight into their pictures agree with Qt's reader pixel for pixel: rows
    // padded to four bytes, rows top-down; other depths and formats go to Qt's reader; a 24-bit bitmap cut
    // short or whose sizes its data do not hold is no picture (where Qt's reader makes up the missing rows).
    void pictureFiles_data() {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<QImage>("expected"); // null: Qt's reader's answer is expected
        QTest::addColumn<bool>("damaged");    // no picture at all
        // 13 pixels wide makes each 24-bit row 39 bytes, padded to 40 in the file, so the padding
        // rule is exercised; the colours change with x and y so any shifted row or column shows up
        // in the comparison.
        QImage odd(13, 7, QImage::Format_RGB32);
        for (int y = 0; y < odd.height(); ++y)
            for (int x = 0; x < odd.width(); ++x)
                odd.setPixel(x, y, qRgb(x * 19, y * 35, (x * y * 7) % 256));
        // Encodes an image with Qt's own BMP writer into memory, giving files whose layout the
        // rows below can then edit.
        const auto bmp = [](const QImage& image) {
            QByteArray bytes;
            QBuffer buffer(&bytes);
            buffer.open(QIODevice::WriteOnly);
            image.save(&buffer, "BMP");
            return bytes;
        };
        const QByteArray plain = bmp(odd);
        // Bits per pixel sits at byte 28 of the BMP header; this confirms Qt wrote 24 bits, the
        // depth read directly, otherwise the rows below would only exercise the fallback.
        QCOMPARE(qFromLittleEndian<quint16>(plain.constData() + 28), quint16(24));
        QTest::newRow("24 bits, padded rows") << plain << odd << false;
        // 4 pixels times 3 bytes is 12, a multiple of four, so this file has no row padding.
        QTest::newRow("24 bits, 4 wide") << bmp(odd.copy(0, 0, 4, 3)) << odd.copy(0, 0, 4, 3) << false;
        // The same rows stored top-down (negative height).
        QByteArray topDown = plain;
        // Height is read from byte 22 and the start of the pixel data from byte 10.
        const qint32 height = qFromLittleEndian<qint32>(plain.constData() + 22);
        // Row size rounded up to four bytes: (39 + 3) / 4 * 4 = 40.
        const int stride = (13 * 3 + 3) / 4 * 4;
        const int offset = int(qFromLittleEndian<quint32>(plain.constData() + 10));
        // A negative height marks rows stored top-down; the loop below reverses the row order so
        // the decoded picture stays the same.
        qToLittleEndian<qint32>(-height, topDown.data() + 22);
        for (int y = 0; y < height; ++y)
            topDown.replace(offset + y * stride, stride,
                            plain.mid(offset + (height - 1 - y) * stride, stride));
        QTest::newRow("24 bits, top-down") << topDown << odd << false;
        // expected is null here and in the rows below, so only agreement with Qt's reader is
        // checked.
        QTest::newRow("8 bits") << bmp(odd.convertToFormat(QImage::Format_Indexed8)) << QImage() << false;
        QImage alpha = odd.convertToFormat(QImage::Format_ARGB32);
        // One pixel gets alpha 4 so the image is not fully opaque.
        alpha.setPixel(0, 0, qRgba(1, 2, 3, 4));
        QTest::newRow("32 bits") << bmp(alpha) << QImage() << false;
        // Dropping the last nine bytes leaves the final row short, which must give no picture
        // rather than a made-up row.
        QTest::newRow("cut short") << plain.left(plain.size() - 9) << QImage() << true;
        QByteArray wide = plain;
        // The width field at byte 18 becomes 2^30, so rows would be far longer than the data the
        // file holds.
        qToLittleEndian<qint32>(1 << 30, wide.data() + 18);
        QTest::newRow("width beyond the file") << wide << QImage() << true;
        QByteArray packed = plain;
        // The compression field at byte 30 becomes non-zero; this is not damage but goes to Qt's
        // reader, and both answers must agree.
        qToLittleEndian<quint32>(1, packed.data() + 30);
        QTest::newRow("compressed") << packed << QImage() << false;
        // Neither 200 'x' bytes nor an empty file is a bitmap; both readers must give a null
        // image.
        QTest::newRow("not a bitmap") << QByteArray(200, 'x') << QImage() << false;
        QTest::newRow("empty") << QByteArray() << QImage() << false;
    }
    void pictureFiles() {
        QFETCH(QByteArray, file);
        QFETCH(QImage, expected);
        QFETCH(bool, damaged);
        // Each row writes its bytes to a fresh temporary directory that is removed when the row
        // ends.
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("picture.bmp"));
        QFile out(path);
        QVERIFY(out.open(QIODevice::WriteOnly));
        out.write(file);
        out.close();
        const QImage read = readPicture(path);
        // A missing file must give a null image; checked on every row.
        QVERIFY(readPicture(dir.filePath(QStringLiteral("absent.bmp"))).isNull());
        if (damaged) {
            QVERIFY(read.isNull());
            return;
        }
        QImageReader reader(path);
        reader.setDecideFormatFromContent(true);
        const QImage qt = reader.read();
        QCOMPARE(read.isNull(), qt.isNull());
        // read is converted to Qt's format first, since readPicture may return a different pixel
        // format for the same pixels.
        if (!qt.isNull()) QCOMPARE(read.convertToFormat(qt.format()), qt);
        if (!expected.isNull()) {
            // Rows with an expected picture also require the direct reader to return RGB32 pixels
            // equal to the source image.
            QCOMPARE(read.format(), QImage::Format_RGB32);
            QCOMPARE(read, expected);
        }
    }

    // ageInYears counts completed years and returns -1 for a missing birth date or one after the
    // print. A 29 February birthday in a common year is reached only on 1 March (50 on 28 Feb
    // 2023, 51 on 1 Mar); in a leap year it is reached on 29 February (51 on 28 Feb 2024, 52 on 29
    // Feb).
    void ages_data() {
        QTest::addColumn<QDate>("birth");
        QTest::addColumn<QDate>("on");
        QTest::addColumn<int>("years");
        QTest::newRow("29 Feb, printed 28 Feb of a common year")
            << QDate(1972, 2, 29) << QDate(2023, 2, 28) << 50;
        QTest::newRow("29 Feb, printed 1 Mar of a common year")
            << QDate(1972, 2, 29) << QDate(2023, 3, 1) << 51;
        QTest::newRow("29 Feb, printed 29 Feb") << QDate(1972, 2, 29) << QDate(2024, 2, 29) << 52;
        QTest::newRow("29 Feb, printed 28 Feb of a leap year")
            << QDate(1972, 2, 29) << QDate(2024, 2, 28) << 51;
        QTest::newRow("day before the birthday") << QDate(1980, 6, 15) << QDate(2020, 6, 14) << 39;
        QTest::newRow("the birthday") << QDate(1980, 6, 15) << QDate(2020, 6, 15) << 40;
        QTest::newRow("later month, earlier day") << QDate(1980, 6, 15) << QDate(2020, 7, 1) << 40;
        QTest::newRow("earlier month, later day") << QDate(1980, 6, 15) << QDate(2020, 5, 30) << 39;
        QTest::newRow("born today") << QDate(2020, 5, 30) << QDate(2020, 5, 30) << 0;
        QTest::newRow("no birth date") << QDate() << QDate(2020, 5, 30) << -1;
        QTest::newRow("born after the print") << QDate(2021, 1, 1) << QDate(2020, 5, 30) << -1;
    }
    void ages() {
        QFETCH(QDate, birth);
        QFETCH(QDate, on);
        QFETCH(int, years);
        QCOMPARE(ageInYears(birth, on), years);
        // ageText is empty exactly when the age is negative, and otherwise reads "N ans".
        QCOMPARE(ageText(birth, on).isEmpty(), years < 0);
        if (years >= 0) QCOMPARE(ageText(birth, on), QStringLiteral("%1 ans").arg(years));
    }

    // A list takes as many pages as its rows need; every page repeats the headings, and "page n / N".
    void listPages() {
        // pagesFor rounds up and never gives fewer than one page: 0 rows still take one page, 40
        // rows at 40 per page one, 41 rows two.
        QCOMPARE(pagesFor(0, 40), 1);
        QCOMPARE(pagesFor(40, 40), 1);
        QCOMPARE(pagesFor(41, 40), 2);
        QList<PatientListRow> rows;
        // Names NOM000 to NOM099 are zero-padded to three digits so no name occurs inside another;
        // the birth date of row i is day 1 + i % 28 of month 1 + i % 12 in 1950 + i % 50, so row 1
        // is born 2 February 1951.
        for (int i = 0; i < 100; ++i)
            rows.append({QStringLiteral("NOM%1").arg(i, 3, 10, QLatin1Char('0')),
                         QStringLiteral("Prénom"),
                         {},
                         {},
                         QDate(1950 + i % 50, 1 + i % 12, 1 + i % 28)});
        const Report r = patientListReport({}, rows, QDate(2024, 1, 1));
        // 100 rows must spill over at least three pages, so the heading and page-number checks
        // cover more than one page break.
        QVERIFY(r.pages.size() >= 3);
        QTemporaryDir dir;
        const QString pdf = dir.filePath(QStringLiteral("list.pdf"));
        QVERIFY(writePdf(r, pdf).ok());
        for (int page = 1; page <= int(r.pages.size()); ++page) {
            // Relies on the external pdftotext tool: -f and -l keep a single page, -layout keeps
            // columns side by side, and "-" sends the text to standard output; each run gets up to
            // 60 seconds.
            QProcess p;
            p.start(QStringLiteral("pdftotext"),
                    {QStringLiteral("-f"), QString::number(page), QStringLiteral("-l"), QString::number(page),
                     QStringLiteral("-layout"), pdf, QStringLiteral("-")});
            QVERIFY(p.waitForFinished(60000));
            const QString text = QString::fromUtf8(p.readAllStandardOutput());
            // The column heading must be on every page; on failure the first 300 characters of the
            // page text are shown.
            QVERIFY2(text.contains(QStringLiteral("Date de nais.")), qPrintable(text.left(300)));
            QVERIFY(text.contains(QStringLiteral("page %1 / %2").arg(page).arg(r.pages.size())));
        }
        // Every row printed once, with its real age (NOM000: born 1 January 1950 → 74 on 1 January 2024).
        QProcess p;
        p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
        QVERIFY(p.waitForFinished(60000));
        const QString all = QString::fromUtf8(p.readAllStandardOutput());
        // A count of exactly one per name shows no row was lost or repeated at a page break.
        for (int i = 0; i < 100; ++i)
            QCOMPARE(all.count(QStringLiteral("NOM%1").arg(i, 3, 10, QLatin1Char('0'))), 1);
        // \s+ between columns allows whatever spacing -layout produces.
        QVERIFY(QRegularExpression(QStringLiteral("NOM000\\s+Prénom\\s+01/01/1950\\s+74 ans"))
                    .match(all)
                    .hasMatch());
        // Born 2 February 1951, printed on 1 January 2024: 72, not the 73 of the difference of the years.
        QVERIFY(QRegularExpression(QStringLiteral("NOM001\\s+Prénom\\s+02/02/1951\\s+72 ans"))
                    .match(all)
                    .hasMatch());
    }

    // A PDF that cannot be written says so and leaves nothing behind; one that can replaces the old file.
    void unwritablePdf() {
        QTemporaryDir dir;
        Report r;
        r.title = QStringLiteral("t");
        r.pages.push_back([](PageFrame& page) { page.text(page.body(), QStringLiteral("Bonjour")); });
        // blocker is an ordinary file, which makes the first path below impossible: a file cannot
        // serve as a directory.
        const QString blocker = dir.filePath(QStringLiteral("file"));
        QFile f(blocker);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("x");
        f.close();
        // Three unwritable targets: a path beneath the file, the directory itself, and an empty
        // path; each must fail with a message.
        for (const QString& path : {blocker + QStringLiteral("/out.pdf"), dir.path(), QString()}) {
            const pelta::Status s = writePdf(r, path);
            QVERIFY(!s.ok());
            QVERIFY(!s.message().isEmpty());
        }
        // Hidden files are listed too, so any temporary file left by the failed writes would show
        // up; only the blocker may remain.
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("file")});
        const QString pdf = dir.filePath(QStringLiteral("out.pdf"));
        QFile old(pdf);
        QVERIFY(old.open(QIODevice::WriteOnly));
        old.write("old");
        old.close();
        // The existing "old" file must be replaced, so afterwards it starts with the PDF signature
        // and exactly two files remain, with no temporary file left behind.
        QVERIFY(writePdf(r, pdf).ok());
        QFile done(pdf);
        QVERIFY(done.open(QIODevice::ReadOnly));
        QVERIFY(done.readAll().startsWith("%PDF"));
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).size(), 2);
    }

    // The outside-software link closes every open preview; "Enregistrer en PDF" of a preview writes its
    // report.
    void previewsClosedOnRequest() {
        Report r;
        r.title = QStringLiteral("Aperçu");
        r.pages.push_back([](PageFrame& page) { page.text(page.body(), QStringLiteral("Bonjour")); });
        auto* a = new ReportPreview(r);
        auto* b = new ReportPreview(r);
        // Closing deletes each preview, which lets openPreviewCount fall to zero once
        // closeOpenPreviews has run.
        a->setAttribute(Qt::WA_DeleteOnClose);
        b->setAttribute(Qt::WA_DeleteOnClose);
        a->show();
        b->show();
        // The window title is fixed and does not follow the report's title.
        QCOMPARE(a->windowTitle(), QStringLiteral("Aperçu avant impression"));
        QVERIFY(a->findChild<QAction*>(QStringLiteral("actionSavePdf")));
        QTemporaryDir dir;
        QVERIFY(a->saveAsPdf(dir.filePath(QStringLiteral("a.pdf"))).ok());
        QCOMPARE(openPreviewCount(), 2);
        closeOpenPreviews();
        // QTRY_COMPARE polls while running the event loop, since the closing and deletion of the
        // windows may finish later.
        QTRY_COMPARE(openPreviewCount(), 0);
    }

    // Without a printer, a print without preview says so instead of printing nothing.
    void noPrinter() {
        // Runs only on a computer without a default printer; elsewhere it is skipped.
        if (!QPrinterInfo::defaultPrinter().isNull()) QSKIP("this computer has a printer");
        Report r;
        r.pages.push_back([](PageFrame&) {});
        const pelta::Status s = printReport(r, nullptr);
        QVERIFY(!s.ok());
        QCOMPARE(s.message(), QStringLiteral("Aucune imprimante n'est installée."));
    }

    // Text given more than its box holds is made smaller, then cut at the box: nothing is painted outside.
    void textKeepsToItsBox_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("flags");
        QTest::newRow("200 characters on one line") << QString(200, QLatin1Char('W')) << int(Qt::AlignLeft);
        QTest::newRow("200 characters wrapped")
            << QStringLiteral("mot ").repeated(50) << int(Qt::AlignLeft | Qt::TextWordWrap);
        // Quotes, percent signs, underscores and "%1" must keep to the box like ordinary text.
        QTest::newRow("quotes, % and _")
            << QStringLiteral("\"%_%1%%\" '_' ").repeated(20) << int(Qt::AlignLeft);
    }
    void textKeepsToItsBox() {
        QFETCH(QString, text);
        QFETCH(int, flags);
        // 400 by 200 pixels is the 100 by 50 mm page at 4 pixels per millimetre.
        QImage image(400, 200, QImage::Format_RGB32);
        image.fill(Qt::white);
        {
            // The painter lives in its own block so painting ends before the pixels are read.
            QPainter p(&image);
            PageFrame page(p, QSizeF(100, 50), 4); // 4 pixels per mm
            // The 40 by 8 mm box at (10, 10) mm covers pixels (40, 40) to (200, 72), the rectangle
            // checked below.
            page.text(QRectF(10, 10, 40, 8), text, 10, flags);
        }
        int inside = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                if (image.pixel(x, y) != qRgb(255, 255, 255)) {
                    // Any non-white pixel outside the box fails with its coordinates.
                    QVERIFY2(QRect(40, 40, 160, 32).contains(x, y),
                             qPrintable(QStringLiteral("%1,%2").arg(x).arg(y)));
                    ++inside;
                }
        // More than 100 inked pixels shows the text was drawn, so an empty box cannot pass.
        QVERIFY(inside > 100);
    }
};

// Creates the application object, which the preview windows need, and runs every test slot.
QTEST_MAIN(TestDocumentsLayouts)
#include "tst_documents_layouts.moc"
