// Documents of the drawing tests' records written by pbreport and read back with poppler's tools: headings,
// patient, age, every value as the engine formats it, the pictures at their sizes, the foot picture against
// pbrender's picture of the same image; and the layouts when the engine fails a picture.
#include "app_fixture.h"
#include "document_home.h"
#include "testbackend.h"

#include <app_settings.h>
#include <exam_reports.h>
#include <real_size_window.h>
#include <record_reports.h>
#include <report_engine.h>

#include <picture_folder.h>

#include <peltabox/peltabox.h>
#include <store/aliases.h>
#include <store/database.h>
#include <video/frame_stamp.h>
#include <video/position_text.h>
#include <video/video_reader.h>
#include <video/video_writer.h>

#include <QApplication>
#include <QDir>
#include <QImage>
#include <QProcess>
#include <QRegularExpression>
#include <QtTest>

#include <cmath>

using namespace pelta::documents;
using namespace doctest;

namespace {

QString run(const QString& program, const QStringList& args, int* exitCode = nullptr,
            QString* err = nullptr) {
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("LANG"), QStringLiteral("C.UTF-8"));
    env.insert(QStringLiteral("LC_ALL"), QStringLiteral("C.UTF-8"));
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    p.setProcessEnvironment(env);
    p.start(program, args);
    if (!p.waitForFinished(300000)) return {};
    if (exitCode) *exitCode = p.exitCode();
    if (err) *err = QString::fromUtf8(p.readAllStandardError());
    return QString::fromUtf8(p.readAllStandardOutput());
}

QString format(int32_t (*get)(char*, int32_t), double value) {
    char f[64] = {};
    get(f, sizeof f);
    return QString::asprintf(f, value).trimmed();
}

// The images of a PDF as pdfimages lists them: width x height.
QList<QSize> pdfImages(const QString& pdf) {
    QList<QSize> sizes;
    const QStringList lines =
        run(QStringLiteral("pdfimages"), {QStringLiteral("-list"), pdf}).split(QLatin1Char('\n'));
    for (const QString& line : lines.mid(2)) {
        const QStringList cells = line.simplified().split(QLatin1Char(' '));
        if (cells.size() > 5) sizes.append(QSize(cells[3].toInt(), cells[4].toInt()));
    }
    return sizes;
}

// A film whose picture n carries the camera's stamp n (moment n × 1000 / fps), on changing colours.
void writeFilm(const QString& path, QSize size, int fps, int count) {
    pelta::video::VideoWriter writer;
    pelta::video::WriterOptions options;
    options.codec = pelta::video::Codec::Mjpeg;
    options.size = size;
    options.framesPerSecond = fps;
    options.quality = 80;
    QVERIFY2(writer.open(path, options), qPrintable(path));
    for (int i = 0; i < count; ++i) {
        QImage image(size, QImage::Format_RGB32);
        image.fill(QColor::fromHsv((i * 7) % 360, 160, 200));
        pelta::video::drawStamp(image, {std::uint32_t(std::lround(i * 1000.0 / fps)), std::uint32_t(i)});
        QVERIFY(writer.write(image));
    }
    QVERIFY(writer.finish());
}

// The engine with pictures that fail.
class FailingPictures : public ReportEngine {
public:
    bool savePicture(int, int, int, int, QSize, const QString&) override { return false; }
    bool saveColorScale(QSize, const QString&) override { return false; }
    int openTrace(int) override { return -2; }
};

} // namespace

class TestDocumentsPdf : public QObject {
    Q_OBJECT
    DocumentHome h_;
    bool engine_ = false;
    QString out_;

    QString report(const QString& layout, const QList<int>& keys, const QStringList& options = {}) {
        QStringList args{QStringLiteral("--home"), h_.home};
        args << options << layout;
        for (int k : keys)
            args << QString::number(k);
        const QString pdf = QDir(out_).filePath(layout + QStringLiteral(".pdf"));
        QFile::remove(pdf);
        args << pdf;
        int code = -1;
        QString err;
        run(QStringLiteral(PBREPORT_PATH), args, &code, &err);
        if (code != 0) qWarning("pbreport %s: %d %s", qPrintable(args.join(' ')), code, qPrintable(err));
        return code == 0 ? pdf : QString();
    }
    static QString text(const QString& pdf) {
        return run(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    }
    static bool has(const QString& text, const QString& label, const QString& value) {
        return QRegularExpression(QRegularExpression::escape(label) + QStringLiteral("\\s*") +
                                  QRegularExpression::escape(value))
            .match(text)
            .hasMatch();
    }

private slots:
    void initTestCase() {
        h_ = makeDocumentHome(QStringLiteral("documents-pdf"));
        QVERIFY(h_.staticId > 0 && h_.dynamicId > 0 && h_.postureId > 0 && h_.coupledId > 0);
        out_ = QDir(h_.home).filePath(QStringLiteral("pdf"));
        QDir().mkpath(out_);
        // The engine of this process, for the values the documents must show: it keeps the first home it is
        // given, so it runs with the first backend's home (SQLite); the other backend's run checks what the
        // layouts read from its database.
        engine_ = testsupport::currentBackend() == testsupport::Backend::SQLite;
        if (!engine_) return;
        qputenv("PELTA_HOME", QFile::encodeName(h_.home));
        QCOMPARE(PBCheckDBVersion("PELTAQOR", 1), 1);
        const int started = PBInit(nullptr, nullptr, "PELTAQOR", PB_INIT_COUPLING | PB_INIT_DYNAMIC);
        QVERIFY2(started == 1 || started == -5 || started == -6, qPrintable(QString::number(started)));
    }
    void cleanupTestCase() {
        if (engine_) PBExit();
    }

    // Headings, patient, age and the values of each foot and part, formatted as the engine formats them.
    void examinationReports_data() {
        QTest::addColumn<QString>("layout");
        QTest::addColumn<int>("which"); // 0 static, 1 dynamic, 2 posture, 3 coupled
        QTest::addColumn<QString>("heading");
        QTest::newRow("static") << "ppStatic" << 0 << "Analyse statique";
        QTest::newRow("dynamic") << "ppDyn1" << 1 << "Analyse dynamique";
        QTest::newRow("posture") << "ppPosturo" << 2 << "Analyse posturologique";
        QTest::newRow("coupled") << "ppPosturo" << 3 << "Analyse posturologique";
    }
    void examinationReports() {
        QFETCH(QString, layout);
        QFETCH(int, which);
        QFETCH(QString, heading);
        const int keys[] = {h_.staticKey, h_.dynamicKey, h_.postureKey, h_.coupledKey};
        const int ids[] = {h_.staticId, h_.dynamicId, h_.postureId, h_.coupledId};
        const int id = ids[which];
        const QString pdf = report(layout, {keys[which]});
        QVERIFY(!pdf.isEmpty());
        const QString t = text(pdf);
        QVERIFY2(t.contains(heading), qPrintable(t));
        QVERIFY(t.contains(kPatientName + QLatin1Char(' ') + kPatientFirstName));
        QVERIFY(has(t, QStringLiteral("Age :"), ageText(kBirth, QDate::currentDate())));
        QVERIFY(has(t, QStringLiteral("Poids :"), QStringLiteral("61 Kg")));
        QVERIFY(has(t, QStringLiteral("Prescription :"), QStringLiteral("20/02/2024")));
        QVERIFY(has(t, QStringLiteral("Pathologie :"), QStringLiteral("Hallux valgus")));
        QVERIFY(has(t, QStringLiteral("Prescripteur :"), QStringLiteral("Martin Paul")));
        QVERIFY(has(t, QStringLiteral("Profession :"), QStringLiteral("Menuisière")));
        QVERIFY(t.contains(QStringLiteral("Cabinet Lumière")));
        QVERIFY(t.contains(QStringLiteral("contact@lumiere.example")));
        QVERIFY(t.contains(QStringLiteral("page 1 / 1")));
        if (!engine_) return;
        const QString pressure = PBGetUnitPressure() == 0 ? QStringLiteral("g/cm²") : QStringLiteral("KPa");
        // Each foot's surface, peak and mean pressure.
        for (int foot = 1; foot <= 2; ++foot) {
            const int image = 1;
            PBResultValues r{};
            QVERIFY(PBResult(id, image, foot, &r) >= -2);
            QVERIFY2(has(t, QStringLiteral("P. maximale :"),
                         format(PBGetPressureFormat, r.PMax) + QLatin1Char(' ') + pressure),
                     qPrintable(QStringLiteral("foot %1 peak %2 in\n%3")
                                    .arg(foot)
                                    .arg(format(PBGetPressureFormat, r.PMax), t)));
            QVERIFY(has(t, QStringLiteral("P. moyenne :"),
                        format(PBGetPressureFormat, r.PMoy) + QLatin1Char(' ') + pressure));
            QVERIFY(has(t, QStringLiteral("Surface :"),
                        format(PBGetSurfFormat, r.Surface) + QStringLiteral(" cm²")));
            if (which == 1) continue;
            PBDistributionRecord up{}, low{};
            QCOMPARE(PBResultDet(id, image, foot, &up, &low), 1);
            const QString thrust =
                QString::asprintf("%5.0f", double(up.LoadPercent) + double(low.LoadPercent)).trimmed();
            QVERIFY(t.contains(thrust + QStringLiteral(" %")));
        }
        if (which == 1)
            QVERIFY(QRegularExpression(QStringLiteral("Temps :\\s*\\d+/\\d+ ms")).match(t).hasMatch());
        if (which >= 2) {
            PBPostureParameters p{};
            QCOMPARE(PBResultPost(id, &p), 1);
            QVERIFY(has(t, QStringLiteral("Longueur trace :"),
                        format(PBGetPathFieldFormat, p.PathLength) + QStringLiteral(" mm")));
            QVERIFY(has(t, QStringLiteral("Vit. Moy. Quad. :"), format(PBGetPathFieldFormat, p.MeanSpeed)));
            for (const char* label :
                 {"Surface trace :", "Longueur/Surface :", "Surface enveloppe :", "Surface rectangle :",
                  "Surface RMS :", "Long./Surf. Env. :", "Long./Durée :", "Vit.Lat.:", "Vit.Ant.:",
                  "Var.Lat.:", "Var.Ant.:", "X moy. :", "Y moy. :", "X0 :", "Y0 :"})
                QVERIFY2(t.contains(QString::fromUtf8(label)), label);
            QVERIFY(has(t, QStringLiteral("X0 :"),
                        format(PBGetPathFieldFormat, p.FirstX) + QStringLiteral(" cm")));
            QVERIFY(has(t, QStringLiteral("Surface enveloppe :"),
                        format(PBGetPathFieldFormat, p.SurfaceEnvelope)));
            QVERIFY(has(t, QStringLiteral("Var.Ant.:"), format(PBGetPathFieldFormat, p.SpeedVarianceY)));
        }
    }

    // The static report's pictures at 300 dpi for their boxes; the foot picture cut from the rasterised
    // page is pbrender's picture of the same image.
    void staticPictures() {
        const QString pdf = report(QStringLiteral("ppStatic"), {h_.staticKey});
        QVERIFY(!pdf.isEmpty());
        const QList<QSize> images = pdfImages(pdf);
        QVERIFY2(images.contains(QSize(1299, 1594)), qPrintable(QString::number(images.size())));
        QVERIFY(images.contains(QSize(1181, 94)));
        const QString png = QDir(out_).filePath(QStringLiteral("foot.png"));
        int code = -1;
        run(QStringLiteral(PBRENDER_PATH),
            {QStringLiteral("--home"), h_.home, QStringLiteral("--print"), QStringLiteral("1"),
             QString::number(h_.staticId), QStringLiteral("1"), QStringLiteral("0"), QStringLiteral("1"),
             QStringLiteral("1299x1594"), png},
            &code);
        QCOMPARE(code, 0);
        const QImage expected = QImage(png).convertToFormat(QImage::Format_RGB32);
        const QString page = QDir(out_).filePath(QStringLiteral("static-page"));
        run(QStringLiteral("pdftoppm"), {QStringLiteral("-r"), QStringLiteral("300"), QStringLiteral("-png"),
                                         QStringLiteral("-singlefile"), pdf, page});
        const QImage raster = QImage(page + QStringLiteral(".png")).convertToFormat(QImage::Format_RGB32);
        QVERIFY(!raster.isNull() && !expected.isNull());
        // The picture's box starts 10 mm from the left edge, under the header block; find its top row.
        const int left = qRound(10 / 25.4 * 300);
        const auto difference = [&](int top, int step) {
            double sum = 0;
            int n = 0;
            for (int y = 0; y < expected.height(); y += step)
                for (int x = 0; x < expected.width(); x += step) {
                    if (top + y >= raster.height() || left + x >= raster.width()) return 1e9;
                    const QRgb a = expected.pixel(x, y), b = raster.pixel(left + x, top + y);
                    sum += std::abs(qRed(a) - qRed(b)) + std::abs(qGreen(a) - qGreen(b)) +
                           std::abs(qBlue(a) - qBlue(b));
                    ++n;
                }
            return sum / n;
        };
        int best = 0;
        double bestDiff = 1e9;
        for (int top = 0; top < raster.height() / 2; ++top) {
            const double d = difference(top, 16);
            if (d < bestDiff) {
                bestDiff = d;
                best = top;
            }
        }
        // Every pixel compared at the best place: the same picture apart from the PDF's compression.
        const double mean = difference(best, 1);
        QVERIFY2(mean < 6.0, qPrintable(QStringLiteral("mean difference %1 at row %2").arg(mean).arg(best)));
    }

    // A picture the engine cannot make is an empty box and a message; the values are still printed.
    void failedPictures() {
        if (!engine_) QSKIP("needs this process's engine (run with SQLite)");
        store::aliases::add(QStringLiteral("DOCUMENTS_READ"), apptest::databaseOf(h_.home));
        store::Database db(QStringLiteral("DOCUMENTS_READ"), QStringLiteral("documents-read"));
        db.connect();
        FailingPictures engine;
        for (int key : {h_.staticKey, h_.postureKey}) {
            const auto view = loadMeasureView(db, h_.home, engine, key);
            QVERIFY2(view.ok(), qPrintable(view.message()));
            const Report r = view.value().type == PB_TYPE_STATIC ? staticReport(engine, view.value(), {})
                                                                 : postureReport(engine, view.value(), {});
            QVERIFY(!r.problems.isEmpty());
            QVERIFY(r.problems.first().startsWith(QStringLiteral("Impossible de créer l'image")));
            const QString pdf = QDir(out_).filePath(QStringLiteral("failed.pdf"));
            QVERIFY(writePdf(r, pdf).ok());
            QVERIFY(pdfImages(pdf).isEmpty());
            QVERIFY(text(pdf).contains(QStringLiteral("P. maximale :")));
        }
    }

    // Long fields stay inside the page: every word of the static report lies between the margins.
    void textStaysInItsBoxes() {
        const QString pdf = report(QStringLiteral("ppStatic"), {h_.staticKey});
        const QString xml =
            run(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), pdf, QStringLiteral("-")});
        const QRegularExpression word(
            QStringLiteral("<word xMin=\"([\\d.]+)\" yMin=\"([\\d.]+)\" xMax=\"([\\d.]+)\" "
                           "yMax=\"([\\d.]+)\">"));
        int words = 0;
        const double mm = 72 / 25.4;
        for (auto it = word.globalMatch(xml); it.hasNext();) {
            const auto m = it.next();
            ++words;
            QVERIFY(m.captured(1).toDouble() >= 10 * mm - 1);
            QVERIFY(m.captured(3).toDouble() <= 200 * mm + 1);
            QVERIFY(m.captured(4).toDouble() <= 287 * mm + 1);
        }
        QVERIFY(words > 50);
        // The 200-character address is there in full (wrapped), as is the examination's long note.
        const QString t = text(pdf).simplified();
        QVERIFY(t.contains(longText(200).simplified().left(60)));
    }

    void patientDocuments() {
        QString pdf = report(QStringLiteral("ppFichePatient"), {h_.patient});
        QVERIFY(!pdf.isEmpty());
        QString t = text(pdf);
        QVERIFY(t.contains(QStringLiteral("Fiche patient")));
        QVERIFY(has(t, QStringLiteral("Date de nais. :"), QStringLiteral("29/02/1972")));
        QVERIFY(has(t, QStringLiteral("Profession :"), QStringLiteral("Menuisière")));
        QVERIFY(has(t, QStringLiteral("Pointure :"), QStringLiteral("39")));
        pdf = report(QStringLiteral("ppListPatient"), {});
        QVERIFY(!pdf.isEmpty());
        t = text(pdf);
        QVERIFY(t.contains(kPatientName));
        QVERIFY(t.contains(ageText(kBirth, QDate::currentDate())));
        pdf = report(QStringLiteral("ppNotes"), {h_.patient});
        QVERIFY(!pdf.isEmpty());
        t = text(pdf).simplified();
        QVERIFY(t.contains(QStringLiteral("Bilan podologique")));
        QVERIFY(t.contains(longText(200).simplified().left(40)));
    }

    // Real size: the footprint printed on A3 and rasterised at 10 pixels per mm is as long as the loaded rows
    // of the record on the plate's pitch (within 1 mm), and the window's crop follows the formats.
    void realSize() {
        if (!engine_) QSKIP("needs this process's engine (run with SQLite)");
        store::aliases::add(QStringLiteral("DOCUMENTS_REAL"), apptest::databaseOf(h_.home));
        store::Database db(QStringLiteral("DOCUMENTS_REAL"), QStringLiteral("documents-real"));
        db.connect();
        const auto platform = loadPlatform(db, h_.staticId);
        QVERIFY2(platform.ok(), qPrintable(platform.message()));
        QCOMPARE(platform.value().kind, 9);
        QCOMPARE(platform.value().sizeMm, QSizeF(64 * 6.0, 64 * 6.0));
        // Whole cells, nothing drawn over the pressure.
        for (int code :
             {PB_CONFIG_SMOOTH_2, PB_CONFIG_SMOOTH_4, PB_CONFIG_SMOOTH_8, PB_CONFIG_SHOW_CG,
              PB_CONFIG_SHOW_CG_LEFT, PB_CONFIG_SHOW_CG_RIGHT, PB_CONFIG_SHOW_MAX_POS, PB_CONFIG_SHOW_AXES,
              PB_CONFIG_SHOW_OVERLAYS, PB_CONFIG_SHOW_LENGTH_GAUGE, PB_CONFIG_SHOW_POSITIONER,
              PB_CONFIG_SHOW_PERCENTAGES, PB_CONFIG_SHOW_IMAGE_LABEL, PB_CONFIG_SHOW_BACKGROUND})
            PBConfig(uint8_t(code), 0);
        PBConfig(PB_CONFIG_FULL_CELLS, 1);
        PBConfig(PB_CONFIG_SQUARE_CELLS, 1);
        pelta::AppSettings settings(h_.home);
        QString error;
        settings.load(&error);
        ReportEngine engine;
        RealSizeWindow w(engine, settings, h_.staticId, 1, 0, PB_MODE_NORMAL, platform.value().sizeMm,
                         platform.value().kind, QStringLiteral("Pelta"), QStringLiteral("39"));
        QCOMPARE(w.documentTitle(), QStringLiteral("Pelta Pointures 39"));
        const double scale = 1.7;
        // The rectangle of each format at the panel's scale, kept inside the panel.
        const QList<QSizeF> areas{{190, 270}, {270, 190}, {270, 380}, {320, 320}};
        for (int f = 0; f < 4; ++f) {
            w.setFormat(f);
            QCOMPARE(w.printedRect().size(), areas[f] * scale);
            w.moveRectTo(QPointF(1e6, 1e6));
            const QRectF r = w.printedRect();
            QVERIFY2(
                r.right() <= 384 * scale + 0.5 && r.bottom() <= 384 * scale + 0.5 && r.left() >= 0 &&
                    r.top() >= 0,
                qPrintable(
                    QStringLiteral("%1 %2 %3 %4").arg(r.left()).arg(r.top()).arg(r.right()).arg(r.bottom())));
        }
        // The edits reduce the area, never widen it.
        w.setFormat(0);
        w.setPageSize(500, 100);
        QCOMPARE(w.printedRect().size(), QSizeF(190, 100) * scale);
        w.setFormat(2); // A3 portrait: 270 x 380 mm from the top-left corner of the plate
        w.moveRectTo(QPointF(0, 0));
        const Report r = w.makeReport();
        QVERIFY(r.problems.isEmpty());
        const QString pdf = QDir(out_).filePath(QStringLiteral("realsize.pdf"));
        QVERIFY(writePdf(r, pdf).ok());
        QVERIFY(text(pdf).contains(QStringLiteral("Pelta Pointures 39")));
        const QString page = QDir(out_).filePath(QStringLiteral("realsize-page"));
        run(QStringLiteral("pdftoppm"), {QStringLiteral("-r"), QStringLiteral("254"), QStringLiteral("-png"),
                                         QStringLiteral("-singlefile"), pdf, page});
        const QImage raster = QImage(page + QStringLiteral(".png")).convertToFormat(QImage::Format_RGB32);
        // A3 at 10 pixels per mm (poppler rounds the page's points up).
        QVERIFY(std::abs(raster.width() - 2970) <= 2 && std::abs(raster.height() - 4200) <= 2);
        // The rows of the left foot (the left half of the plate) that carry a pressure colour.
        const int left = qRound((297 - 270) / 2.0 * 10), top = qRound((420 - 380) / 2.0 * 10);
        int first = -1, last = -1;
        for (int y = top; y < raster.height(); ++y)
            for (int x = left; x < left + 1920; x += 2) {
                const QColor c = raster.pixelColor(x, y);
                if (c.hsvSaturationF() > 0.35 && c.valueF() > 0.3) {
                    if (first < 0) first = y;
                    last = y;
                    break;
                }
            }
        QVERIFY(first >= 0);
        const double printedMm = (last - first + 1) / 10.0;
        // The record's own loaded rows of the left half.
        int32_t bytes = 0;
        QCOMPARE(PBGetDataSizes(h_.staticId, &bytes, nullptr), 1);
        QCOMPARE(bytes, 64 * 64);
        QByteArray image(bytes, '\0');
        QVERIFY(PBLoadData(h_.staticId, reinterpret_cast<uint8_t*>(image.data())) >= 0);
        const int threshold = PBGetUsbFilter();
        int firstRow = -1, lastRow = -1;
        for (int row = 0; row < 64; ++row)
            for (int col = 0; col < 32; ++col)
                if (uint8_t(image[row * 64 + col]) > threshold) {
                    if (firstRow < 0) firstRow = row;
                    lastRow = row;
                    break;
                }
        const double sampledMm = (lastRow - firstRow + 1) * 6.0;
        QVERIFY2(
            std::abs(printedMm - sampledMm) <= 1.0,
            qPrintable(
                QStringLiteral("printed %1 mm, rows of the record %2 mm").arg(printedMm).arg(sampledMm)));
        // (The model's foot is 250 mm long; its unloaded toe tips and heel edge leave 39 loaded rows, 234
        // mm.)
        QVERIFY(sampledMm > 200 && sampledMm <= 250);
        PBConfig(PB_CONFIG_FULL_CELLS, 0);
        PBConfig(PB_CONFIG_SQUARE_CELLS, 0);
    }

    // The real-size window opens where it was last left.
    void realSizeWindowPosition() {
        if (!engine_) QSKIP("needs this process's engine (run with SQLite)");
        pelta::AppSettings settings(h_.home);
        QString error;
        settings.load(&error);
        ReportEngine engine;
        {
            RealSizeWindow w(engine, settings, h_.staticId, 1, 0, PB_MODE_NORMAL, QSizeF(384, 384), 9,
                             QStringLiteral("Pelta"), QStringLiteral("39"));
            w.move(123, 45);
        }
        QCOMPARE(settings.integer("RealSize", "Left", -1), 123);
        QCOMPARE(settings.integer("RealSize", "Top", -1), 45);
        RealSizeWindow again(engine, settings, h_.staticId, 1, 0, PB_MODE_NORMAL, QSizeF(384, 384), 9,
                             QStringLiteral("Pelta"), QStringLiteral("39"));
        QCOMPARE(again.pos(), QPoint(123, 45));
    }

    // The comparison layouts: one picture per loaded frame, each with its caption and values; a dynamic
    // measurement fills a pair of frames (left and right foot).
    void comparisons_data() {
        QTest::addColumn<QString>("layout");
        QTest::addColumn<QList<int>>("which"); // 0 static, 1 dynamic, 2 posture, 3 coupled
        QTest::addColumn<int>("pictures");
        QTest::addColumn<QString>("heading");
        QTest::newRow("two frames") << "pp2imgs" << QList<int>{0, 2} << 2 << "Comparaison";
        QTest::newRow("two feet of a walk") << "ppDyn2" << QList<int>{1} << 2 << "Comparaison dynamique";
        QTest::newRow("four frames") << "pp4imgs" << QList<int>{0, 2, 3, 0} << 4 << "Comparaison";
        QTest::newRow("four frames, a walk and two more")
            << "pp4imgs" << QList<int>{1, 2, 3} << 4 << "Comparaison";
    }
    void comparisons() {
        QFETCH(QString, layout);
        QFETCH(QList<int>, which);
        QFETCH(int, pictures);
        QFETCH(QString, heading);
        const int keys[] = {h_.staticKey, h_.dynamicKey, h_.postureKey, h_.coupledKey};
        QList<int> chosen;
        for (int w : which)
            chosen << keys[w];
        const QString pdf = report(layout, chosen);
        QVERIFY(!pdf.isEmpty());
        QCOMPARE(pdfImages(pdf).size(), pictures);
        const QString t = text(pdf);
        QVERIFY(t.contains(heading));
        QCOMPARE(t.count(QStringLiteral("P. maximale :")), pictures);
        QVERIFY(t.contains(QStringLiteral("05/03/2024 10:0")));
        if (which.contains(1))
            QVERIFY(t.contains(QStringLiteral("Pied gauche")) && t.contains(QStringLiteral("Pied droit")));
    }

    // The curve window's print names the curve its request asks for (the high byte of the request), in the
    // title and over both charts, and prints the charts of that curve: each chart of the PDF is the window's
    // own picture of the kind it names.
    void curveReportNamesItsKind_data() {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("name");
        QTest::newRow("surface") << int(PB_CURVE_SURFACE) << "Surface";
        QTest::newRow("mean pressure") << int(PB_CURVE_MEAN_PRESSURE) << "P. moyenne";
        QTest::newRow("peak pressure") << int(PB_CURVE_PEAK_PRESSURE) << "P. maximale";
        QTest::newRow("speed") << int(PB_CURVE_SPEED) << "Vitesse";
        QTest::newRow("rotation") << int(PB_CURVE_ROTATION) << "Rotation";
    }
    void curveReportNamesItsKind() {
        QFETCH(int, kind);
        QFETCH(QString, name);
        if (!engine_) QSKIP("needs this process's engine (run with SQLite)");
        store::aliases::add(QStringLiteral("DOCUMENTS_READ"), apptest::databaseOf(h_.home));
        store::Database db(QStringLiteral("DOCUMENTS_READ"), QStringLiteral("documents-curves"));
        db.connect();
        std::unique_ptr<ReportEngine> engine = createReportEngine();
        const auto view = loadMeasureView(db, h_.home, *engine, h_.dynamicKey);
        QVERIFY2(view.ok(), qPrintable(view.message()));
        MeasureView walk = view.value();
        walk.context.practice = {}; // no logo: the PDF's pictures are the two charts
        PBGraphDynInit("Courbes", uint8_t(kind), 0);
        QCOMPARE(PBGraphDynAdd("Marche", h_.dynamicId), 1);
        const Report r = windowReport(*engine, Layout::GrDyn, walk, kind, h_.dynamicId, {});
        QVERIFY2(r.problems.isEmpty(), qPrintable(r.problems.join(QLatin1Char('|'))));
        QCOMPARE(r.title, QStringLiteral("Courbes dynamiques : ") + name);
        const QString pdf = QDir(out_).filePath(QStringLiteral("curves.pdf"));
        QVERIFY(writePdf(r, pdf).ok());
        const QString t = text(pdf);
        QVERIFY2(t.contains(QStringLiteral("Pied gauche : ") + name), qPrintable(t));
        QVERIFY(t.contains(QStringLiteral("Pied droit : ") + name));
        // Both charts against the window's own pictures of this kind, at the size of their boxes.
        const QString prefix = QDir(out_).filePath(QStringLiteral("curve"));
        run(QStringLiteral("pdfimages"), {QStringLiteral("-png"), pdf, prefix});
        for (int chart = 1; chart <= 2; ++chart) {
            const QImage printed =
                QImage(prefix + QStringLiteral("-%1.png").arg(chart - 1, 3, 10, QLatin1Char('0')))
                    .convertToFormat(QImage::Format_RGB32);
            QVERIFY(!printed.isNull());
            const QString own = QDir(out_).filePath(QStringLiteral("own-curve.bmp"));
            QCOMPARE(PBGraphDynSaveToFile(chart, QFile::encodeName(own).constData(), 0, 0, printed.width(),
                                          printed.height(), 0),
                     1);
            const QImage expected = QImage(own).convertToFormat(QImage::Format_RGB32);
            QCOMPARE(expected.size(), printed.size());
            double sum = 0;
            for (int y = 0; y < expected.height(); ++y)
                for (int x = 0; x < expected.width(); ++x) {
                    const QRgb a = expected.pixel(x, y), b = printed.pixel(x, y);
                    sum += std::abs(qRed(a) - qRed(b)) + std::abs(qGreen(a) - qGreen(b)) +
                           std::abs(qBlue(a) - qBlue(b));
                }
            const double mean = sum / (double(expected.width()) * expected.height());
            QVERIFY2(mean < 6.0,
                     qPrintable(QStringLiteral("chart %1: mean difference %2").arg(chart).arg(mean)));
        }
        PBGraphDynClose();
        // A number that is no curve kind leaves the report as it was named before the kinds.
        const Report plain = windowReport(*engine, Layout::GrDyn, walk, 9, 0, {});
        QCOMPARE(plain.title, QStringLiteral("Courbes dynamiques"));
    }

    // The mosaic of a walk: its 40 images in pages of 12, each page one band of the engine's mosaic.
    void mosaic() {
        const QString pdf = report(QStringLiteral("ppMosaic"), {h_.dynamicKey});
        QVERIFY(!pdf.isEmpty());
        QCOMPARE(pdfImages(pdf).size(), 4);
        const QString t = text(pdf);
        QVERIFY(t.contains(QStringLiteral("page 4 / 4")));
        QVERIFY(t.contains(QStringLiteral("Images 37 à 40")));
    }

    // The video sheet of a measurement whose row names a film made here: the film's picture and the pressure
    // picture, the values of the image and foot, the film's time as the video page writes it; the picture cut
    // from the printed page carries the same stamp as the picture the reader decodes at that time. Without a
    // readable film the sheet says why in the film's box.
    void videoSheet_data() {
        QTest::addColumn<int>("which"); // 0 static, 1 dynamic, 2 posture, 3 coupled
        QTest::addColumn<int>("foot");  // the walk's foot (its film field)
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("offset");
        QTest::addColumn<int>("image");
        QTest::addColumn<int>("position"); // -1: the offset
        QTest::addColumn<QString>("problem");
        QTest::newRow("walk, right foot") << 1 << 2 << "walk.avi" << 0 << 5 << 1234 << "";
        QTest::newRow("static, at the offset") << 0 << 1 << "walk.avi" << 500 << 1 << -1 << "";
        QTest::newRow("posture, past the end") << 2 << 1 << "walk.avi" << 0 << 1 << 9000 << "";
        QTest::newRow("no film") << 2 << 1 << "" << 0 << 1 << -1
                                 << "Aucune vidéo n'est associée à cette mesure.";
        QTest::newRow("missing file")
            << 3 << 1 << "gone.avi" << 0 << 1 << -1 << "Le fichier vidéo est introuvable : gone.avi";
        QTest::newRow("not a film") << 0 << 1 << "notes.avi" << 0 << 1 << -1 << "The file couldn't be read";
        QTest::newRow("name outside movies")
            << 0 << 1 << "../walk.avi" << 0 << 1 << -1
            << "Le nom de la vidéo n'est pas un nom de fichier : ../walk.avi";
    }
    void videoSheet() {
        QFETCH(int, which);
        QFETCH(int, foot);
        QFETCH(QString, name);
        QFETCH(int, offset);
        QFETCH(int, image);
        QFETCH(int, position);
        QFETCH(QString, problem);
        const QString movies = QDir(h_.home).filePath(QStringLiteral("movies"));
        QDir().mkpath(movies);
        const QString film = QDir(movies).filePath(QStringLiteral("walk.avi"));
        if (!QFile::exists(film)) writeFilm(film, QSize(640, 480), 25, 50); // 2 s, a picture every 40 ms
        QFile notes(QDir(movies).filePath(QStringLiteral("notes.avi")));
        QVERIFY(notes.open(QIODevice::WriteOnly));
        notes.write("plain text, not a film");
        notes.close();

        const int keys[] = {h_.staticKey, h_.dynamicKey, h_.postureKey, h_.coupledKey};
        const int ids[] = {h_.staticId, h_.dynamicId, h_.postureId, h_.coupledId};
        store::aliases::add(QStringLiteral("DOCUMENTS_VIDEO"), apptest::databaseOf(h_.home));
        store::Database db(QStringLiteral("DOCUMENTS_VIDEO"), QStringLiteral("documents-video"));
        db.connect();
        const QString nameField = foot == 2 ? QStringLiteral("Video_right") : QStringLiteral("Video_left");
        const QString offsetField = foot == 2 ? QStringLiteral("FLAG2") : QStringLiteral("FLAG1");
        const auto setFilm = [&](const QString& n, int o) {
            db.execute(QStringLiteral("UPDATE Mesure SET %1 = ?, %2 = ? WHERE PK_MES = ?")
                           .arg(nameField, offsetField),
                       {n, o, keys[which]});
        };
        setFilm(name, offset);
        QStringList options{QStringLiteral("--image"), QString::number(image), QStringLiteral("--foot"),
                            QString::number(foot)};
        if (position >= 0) options << QStringLiteral("--video-ms") << QString::number(position);
        const QString pdf = report(QStringLiteral("ppVideo"), {keys[which]}, options);
        setFilm(QString(), 0);
        QVERIFY(!pdf.isEmpty());
        const QString t = text(pdf);
        QVERIFY2(t.contains(QStringLiteral("Fiche vidéo")), qPrintable(t));
        QVERIFY(t.contains(kPatientName + QLatin1Char(' ') + kPatientFirstName));
        QVERIFY(has(t, QStringLiteral("Age :"), ageText(kBirth, QDate::currentDate())));
        QVERIFY(has(t, QStringLiteral("Prescription :"), QStringLiteral("20/02/2024")));
        QVERIFY(has(t, QStringLiteral("Pathologie :"), QStringLiteral("Hallux valgus")));
        QVERIFY(has(t, QStringLiteral("Image :"), QString::number(image)));
        const QSize pressure = pixelsFor(QSizeF(65, 90));
        const QList<QSize> images = pdfImages(pdf);
        if (engine_) {
            // The pressure values of the image, for the foot of a walk and the whole image otherwise.
            const int engineFoot = which == 1 ? foot : 0;
            PBResultValues r{};
            QVERIFY(PBResult(ids[which], image, engineFoot, &r) >= -2);
            const QString unit = PBGetUnitPressure() == 0 ? QStringLiteral("g/cm²") : QStringLiteral("KPa");
            QVERIFY2(
                has(t, QStringLiteral("P. maximale :"), format(PBGetPressureFormat, r.PMax) + ' ' + unit),
                qPrintable(t));
            QVERIFY(has(t, QStringLiteral("P. moyenne :"), format(PBGetPressureFormat, r.PMoy) + ' ' + unit));
            QVERIFY(has(t, QStringLiteral("Surface :"),
                        format(PBGetSurfFormat, r.Surface) + QStringLiteral(" cm²")));
        }
        if (!problem.isEmpty()) {
            // The box wraps the sentence wherever it fits, and pdftotext writes "fi" as its ligature.
            const auto squeezed = [](QString x) {
                return x.replace(QChar(0xFB01), QStringLiteral("fi"))
                    .remove(QRegularExpression(QStringLiteral("\\s")));
            };
            QVERIFY2(squeezed(t).contains(squeezed(problem)), qPrintable(t));
            QCOMPARE(images, QList<QSize>{pressure});
            return;
        }
        QCOMPARE(images.size(), 2);
        QVERIFY(images.contains(pressure));
        QVERIFY2(images.contains(QSize(640, 480)), qPrintable(QString::number(images.size())));

        // The film as the page's reader sees it at that position.
        pelta::video::VideoReader reader;
        QVERIFY(reader.open(film));
        const qint64 at = std::clamp<qint64>(position >= 0 ? position : offset, 0, reader.lengthMs());
        QVERIFY(has(t, QStringLiteral("Temps vidéo :"), pelta::video::positionText(at, reader.lengthMs())));
        const auto decoded = pelta::video::readStamp(reader.frameAt(at));
        QVERIFY(decoded);

        // The printed picture: the film's box is 120 × 90 mm, 10 mm from the left edge, under the header.
        const QString page = QDir(out_).filePath(QStringLiteral("video-page"));
        run(QStringLiteral("pdftoppm"), {QStringLiteral("-r"), QStringLiteral("150"), QStringLiteral("-png"),
                                         QStringLiteral("-singlefile"), pdf, page});
        const QImage raster = QImage(page + QStringLiteral(".png")).convertToFormat(QImage::Format_RGB32);
        QVERIFY(!raster.isNull());
        const auto px = [](double mm) { return int(std::lround(mm / 25.4 * 150)); };
        std::optional<pelta::video::FrameStamp> printed;
        for (int top = 0; top + px(90) < raster.height() && !printed; ++top)
            printed = pelta::video::readStamp(raster.copy(px(10), top, px(120), px(90)));
        QVERIFY2(printed, "no stamp on the printed page");
        QCOMPARE(printed->frame, decoded->frame);
        QCOMPARE(printed->timeMs, decoded->timeMs);
    }

    // The film's picture is never printed larger than its box at 300 dpi (120 × 90 mm); a small one keeps its
    // own size. The pressure picture failing leaves its box empty and says so.
    void videoSheetPictureSizes() {
        FailingPictures engine;
        MeasureView view;
        view.id = h_.staticId;
        view.type = PB_TYPE_STATIC;
        for (const auto& [film, printed] :
             {std::pair{QSize(7680, 4320), QSize(1417, 797)}, std::pair{QSize(320, 240), QSize(320, 240)}}) {
            VideoSheetFrame frame;
            frame.picture = QImage(film, QImage::Format_RGB32);
            frame.picture.fill(Qt::darkCyan);
            frame.time = QStringLiteral("0 ms/1000 ms");
            const Report r = videoReport(engine, view, frame, {});
            QCOMPARE(r.problems.size(), 1);
            const QString pdf = QDir(out_).filePath(QStringLiteral("video-sizes.pdf"));
            QVERIFY(writePdf(r, pdf).ok());
            QCOMPARE(pdfImages(pdf), QList<QSize>{printed});
        }
    }

    // The logo of the header when LOGO names a readable picture; no header at all without the practice's row.
    void practiceHeader() {
        store::aliases::add(QStringLiteral("DOCUMENTS_CLEFS"), apptest::databaseOf(h_.home));
        store::Database db(QStringLiteral("DOCUMENTS_CLEFS"), QStringLiteral("documents-clefs"));
        db.connect();
        QImage logo(120, 60, QImage::Format_RGB32);
        logo.fill(QColor(20, 90, 160));
        QVERIFY(logo.save(QDir(h_.home).filePath(QStringLiteral("logo.png"))));
        db.execute(QStringLiteral("UPDATE Clefs SET LOGO = ?"), {QStringLiteral("logo.png")});
        QString pdf = report(QStringLiteral("ppFichePatient"), {h_.patient});
        QVERIFY(!pdf.isEmpty());
        QCOMPARE(pdfImages(pdf), QList<QSize>{QSize(120, 60)});
        db.execute(QStringLiteral("DELETE FROM Clefs"));
        pdf = report(QStringLiteral("ppFichePatient"), {h_.patient});
        QVERIFY(!pdf.isEmpty());
        const QString t = text(pdf);
        QVERIFY(t.contains(QStringLiteral("Fiche patient")));
        QVERIFY(!t.contains(QStringLiteral("Cabinet Lumière")));
        QVERIFY(pdfImages(pdf).isEmpty());
    }

    void badKeys() {
        int code = -1;
        const QString pdf = QDir(out_).filePath(QStringLiteral("nothing.pdf"));
        run(QStringLiteral(PBREPORT_PATH),
            {QStringLiteral("--home"), h_.home, QStringLiteral("ppStatic"), QStringLiteral("99999"), pdf},
            &code);
        QCOMPARE(code, 3);
        QVERIFY(!QFile::exists(pdf));
        run(QStringLiteral(PBREPORT_PATH),
            {QStringLiteral("--home"), h_.home, QStringLiteral("ppNothing"), QStringLiteral("1"), pdf},
            &code);
        QCOMPARE(code, 1);
    }
};

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    TestDocumentsPdf test;
    return testsupport::runOnBackends(test, argc, argv);
}
#include "tst_documents_pdf.moc"
