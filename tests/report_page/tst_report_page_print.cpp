// The report page printed with the real engine on the drawing tests' records: every element of each palette
// placed, the page written to PDF and read back (pdftotext: the headings, the patient, each element's
// caption, the values of each foot as the engine formats them, a free note; pdfimages: one picture per
// element the engine drew); and a page whose pictures all fail prints its boxes empty, said once each.
#include "app_fixture.h"
#include "document_home.h"
#include "testbackend.h"

#include <exam_reports.h>
#include <report_composition.h>
#include <report_engine.h>

#include <peltabox/peltabox.h>
#include <store/aliases.h>
#include <store/database.h>

#include <QDir>
#include <QProcess>
#include <QtTest>

#include <algorithm>

using namespace pelta::documents;
using namespace pelta::reportpage;
using namespace doctest;

namespace {

QString run(const QString& program, const QStringList& args) {
    QProcess p;
    p.start(program, args);
    if (!p.waitForFinished(300000)) return {};
    return QString::fromUtf8(p.readAllStandardOutput());
}

QString pdfText(const QString& pdf) {
    return run(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")})
        .normalized(QString::NormalizationForm_KC);
}

int pdfImageCount(const QString& pdf) {
    return int(run(QStringLiteral("pdfimages"), {QStringLiteral("-list"), pdf})
                   .split(QLatin1Char('\n'), Qt::SkipEmptyParts)
                   .size()) -
           2;
}

QString format(int32_t (*get)(char*, int32_t), double value) {
    char f[64] = {};
    get(f, sizeof f);
    return QString::asprintf(f, value).trimmed();
}

// Every element of the palette placed in order, row after row, each where it fits; a note alone on the last
// row.
PageContent everyElement(PaletteType type, const QString& note) {
    PageContent c;
    c.type = type;
    int p = 0;
    for (int e = 0; e < int(palette(type).size()); ++e) {
        while (!place(type, c.grid, p, e))
            ++p;
        p += palette(type)[size_t(e)].span;
    }
    c.notes[size_t(kPlaceholderCount - kColumns)] = note;
    return c;
}

class FailingEngine : public ReportEngine {
public:
    bool savePicture(int, int, int, int, QSize, const QString&) override { return false; }
    int open3D(int, int, int) override { return -1; }
    int openStabilogram(int) override { return -1; }
    int openDynLR(int, int) override { return 0; }
    int openDynSP(int, int) override { return 0; }
};

} // namespace

class TestReportPagePrint : public QObject {
    Q_OBJECT
    DocumentHome h_;
    QString out_;
    bool engine_ = false;
    std::unique_ptr<store::Database> db_;

    MeasureView view(ReportEngine& engine, int key) {
        const pelta::Result<MeasureView> v = loadMeasureView(*db_, h_.home, engine, key);
        if (!v) qWarning("%s", qPrintable(v.message()));
        return v.valueOr(MeasureView{});
    }

private slots:
    void initTestCase() {
        h_ = makeDocumentHome(QStringLiteral("report-page-print"));
        QVERIFY(h_.staticId > 0 && h_.dynamicId > 0 && h_.postureId > 0 && h_.coupledId > 0);
        out_ = QDir(h_.home).filePath(QStringLiteral("pdf"));
        QDir().mkpath(out_);
        store::aliases::add(QStringLiteral("REPORT_PAGE_READ"), apptest::databaseOf(h_.home));
        db_ = std::make_unique<store::Database>(QStringLiteral("REPORT_PAGE_READ"),
                                                QStringLiteral("report-page"));
        db_->connect();
        // The engine keeps the first home it is given: it runs with the SQLite backend's home.
        engine_ = testsupport::currentBackend() == testsupport::Backend::SQLite;
        if (!engine_) return;
        qputenv("PELTA_HOME", QFile::encodeName(h_.home));
        QCOMPARE(PBCheckDBVersion("PELTAQOR", 1), 1);
        const int started = PBInit(nullptr, nullptr, "PELTAQOR", PB_INIT_COUPLING);
        QVERIFY2(started == 1 || started == -5 || started == -6, qPrintable(QString::number(started)));
    }
    void cleanupTestCase() {
        db_.reset();
        if (engine_) PBExit();
    }

    void everyElementPrinted_data() {
        QTest::addColumn<int>("which"); // 0 static, 1 dynamic, 2 posture, 3 coupled
        QTest::newRow("static") << 0;
        QTest::newRow("dynamic") << 1;
        QTest::newRow("posture") << 2;
        QTest::newRow("coupled") << 3;
    }
    void everyElementPrinted() {
        if (!engine_) QSKIP("needs this process's engine (run with SQLite)");
        QFETCH(int, which);
        const int keys[] = {h_.staticKey, h_.dynamicKey, h_.postureKey, h_.coupledKey};
        ReportEngine engine;
        MeasureView left = view(engine, keys[which]);
        QVERIFY(!left.isEmpty());
        const std::optional<PaletteType> type = paletteFor(left.type);
        QVERIFY(type);
        MeasureView right;
        if (*type == PaletteType::Dynamic) {
            // The pair of slots on the feet's summary images, as "last image" shows them.
            left.foot = 1;
            left.image = engine.imagesPerFoot(left.id) + 1;
            right = left;
            right.foot = 2;
            right.image = left.image + 1;
        }
        const QString note = QStringLiteral("Hallux valgus à droite ; l'appui médial s'est amélioré — revoir "
                                            "dans 3 mois. « Semelles » à reprendre, talon réhaussé de 4 mm.");
        const PageContent content = everyElement(*type, note);
        const Report r = composeReport(engine, content, left, right, pelta::documents::FieldUnits{});
        const QString pdf = QDir(out_).filePath(QStringLiteral("page-%1.pdf").arg(which));
        QVERIFY(writePdf(r, pdf).ok());
        const QString t = pdfText(pdf);
        QVERIFY2(t.contains(QStringLiteral("Rapport")), qPrintable(t));
        QVERIFY(t.contains(kPatientName + QLatin1Char(' ') + kPatientFirstName));
        for (const Element& e : palette(*type))
            QVERIFY2(t.simplified().contains(hintOf(e)), qPrintable(hintOf(e) + QLatin1Char('\n') + t));
        // The note wraps inside its box: its words, in order, on its lines.
        QVERIFY2(t.simplified().contains(QStringLiteral("Hallux valgus à droite ; l'appui")), qPrintable(t));
        QVERIFY(t.contains(QStringLiteral("« Semelles »")));
        // The values of each foot as the engine formats them.
        for (int foot = 1; foot <= 2; ++foot) {
            const MeasureView& shown = foot == 2 && !right.isEmpty() ? right : left;
            PBResultValues v{};
            QVERIFY(PBResult(shown.id, shown.image, uint8_t(foot), &v) >= 0);
            QVERIFY2(t.contains(format(PBGetSurfFormat, v.Surface)), qPrintable(t));
            QVERIFY2(t.contains(format(PBGetPressureFormat, v.PMax)), qPrintable(t));
        }
        // Every element a picture, but those the engine cannot draw for this measurement (the stabilogram of
        // a coupled one, greyed in its palette) and the 3D view where this machine has no OpenGL offscreen.
        QStringList undrawable;
        for (const Element& e : palette(*type))
            if (!drawableFor(e, left.type)) undrawable << hintOf(e);
        for (const QString& problem : r.problems)
            QVERIFY2(problem.contains(QStringLiteral("3D")) ||
                         std::any_of(undrawable.begin(), undrawable.end(),
                                     [&](const QString& h) { return problem.endsWith(h); }),
                     qPrintable(problem));
        QVERIFY(r.problems.size() >= undrawable.size());
        QCOMPARE(pdfImageCount(pdf), int(palette(*type).size()) - int(r.problems.size()));
    }

    // Nothing drawn: every element's box empty and said, the page still printed with its texts.
    void failedPictures() {
        if (!engine_) QSKIP("needs this process's engine (run with SQLite)");
        FailingEngine engine;
        MeasureView left = view(engine, h_.dynamicKey);
        left.foot = 1;
        const PageContent content = everyElement(PaletteType::Dynamic, QStringLiteral("note"));
        const Report r = composeReport(engine, content, left, MeasureView{}, {});
        QCOMPARE(int(r.problems.size()), int(palette(PaletteType::Dynamic).size()));
        QVERIFY(r.problems.first().startsWith(QStringLiteral("Impossible de créer l'image")));
        const QString pdf = QDir(out_).filePath(QStringLiteral("failed.pdf"));
        QVERIFY(writePdf(r, pdf).ok());
        QCOMPARE(pdfImageCount(pdf), 0);
        QVERIFY(pdfText(pdf).contains(QStringLiteral("Temps de contact PD")));
    }
};

QTEST_MAIN(TestReportPagePrint)
#include "tst_report_page_print.moc"
