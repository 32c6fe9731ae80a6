// The indices block of the printed examination reports against the detail page's indices panel and the
// engine's indices of the same measurement: a walk, a static, a posture and a coupled record printed in
// French to PDF on this process's engine and read back with pdftotext. A walk whose left foot is empty (as
// an imported insole stores it) and an engine that gives no indices print dashes.
#include "app_fixture.h"
#include "document_home.h"
#include "indices_panel.h"
#include "testbackend.h"

#include <exam_reports.h>
#include <open_formats.h>
#include <report_engine.h>
#include <support/drawing_records.h>

#include <peltabox/peltabox.h>
#include <store/aliases.h>
#include <store/database.h>

#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QLocale>
#include <QProcess>
#include <QRegularExpression>
#include <QtTest>
#include <algorithm>

using namespace pelta::documents;
using namespace doctest;

namespace {

QString pdfText(const QString& pdf) {
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    p.waitForFinished(120000);
    // pdftotext writes "fi" as its ligature ("confiance").
    return QString::fromUtf8(p.readAllStandardOutput()).replace(QChar(0xFB01), QStringLiteral("fi"));
}

// The words of a PDF's first page with their boxes (points), as pdftotext -bbox gives them.
struct Word {
    QString text;
    QRectF box;
};
QList<Word> words(const QString& pdf) {
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), pdf, QStringLiteral("-")});
    p.waitForFinished(120000);
    const QString xml = QString::fromUtf8(p.readAllStandardOutput());
    static const QRegularExpression word(QStringLiteral(
        "<word xMin=\"([\\d.]+)\" yMin=\"([\\d.]+)\" xMax=\"([\\d.]+)\" yMax=\"([\\d.]+)\">([^<]*)</word>"));
    QList<Word> out;
    for (auto it = word.globalMatch(xml); it.hasNext();) {
        const auto m = it.next();
        out.append({m.captured(5), QRectF(QPointF(m.captured(1).toDouble(), m.captured(2).toDouble()),
                                          QPointF(m.captured(3).toDouble(), m.captured(4).toDouble()))});
    }
    return out;
}

// Every word of the page inside the body (above the footer, between the margins) and no two words drawn
// over each other; an empty text when so, the first fault otherwise.
QString layoutFault(const QString& pdf) {
    const double mm = 72 / 25.4;
    const QList<Word> all = words(pdf);
    if (all.size() < 50) return QStringLiteral("only %1 words").arg(all.size());
    for (qsizetype i = 0; i < all.size(); ++i) {
        const QRectF a = all[i].box;
        if (a.left() < 10 * mm - 1 || a.right() > 200 * mm + 1 || a.bottom() > 287 * mm + 1)
            return QStringLiteral("%1 outside the page's body").arg(all[i].text);
        for (qsizetype j = i + 1; j < all.size(); ++j) {
            const QRectF overlap = a.intersected(all[j].box);
            if (overlap.width() > 0.5 && overlap.height() > 0.5 * std::min(a.height(), all[j].box.height()))
                return QStringLiteral("%1 over %2").arg(all[i].text, all[j].text);
        }
    }
    return {};
}

// The printed part of the page from the block's heading on.
QString block(const QString& text) {
    const qsizetype at = text.lastIndexOf(QStringLiteral("Indices"));
    return at < 0 ? QString() : text.mid(at);
}

// A number as a French screen shows it (decimal comma, no thousands separator); a dash when absent.
QString french(const QHash<QString, double>& values, const QString& key, double scale, int decimals) {
    if (!values.contains(key)) return QStringLiteral("–");
    return QString::number(values.value(key) * scale, 'f', decimals)
        .replace(QLatin1Char('.'), QLatin1Char(','));
}

// `label`, then `values` in that order on one printed line.
QRegularExpression line(const QString& label, const QStringList& values) {
    QString pattern = QRegularExpression::escape(label);
    for (const QString& v : values)
        pattern += QStringLiteral("[ \\t]+") + QRegularExpression::escape(v);
    return QRegularExpression(pattern);
}

// A foot's row of whole-foot indices: loading rate, arch index, excursion index.
QRegularExpression footLine(const QStringList& values) {
    return QRegularExpression(
        QStringLiteral("Taux de charge \\(N/s\\) :[ \\t]*%1[ \\t]+Indice d'arche :[ \\t]*%2[ \\t]+"
                       "Excursion du centre de pression \\(%\\) :[ \\t]*%3")
            .arg(QRegularExpression::escape(values[0]), QRegularExpression::escape(values[1]),
                 QRegularExpression::escape(values[2])));
}

class NoIndices : public ReportEngine {
public:
    QHash<QString, double> indices(int) override { return {}; }
};

const char* const kZones[] = {"Rearfoot.", "Midfoot.", "Forefoot.", "Toes.", ""};

} // namespace

class TestDocumentsIndices : public QObject {
    Q_OBJECT
    DocumentHome h_;
    QString out_;
    int oneFootId_ = 0;
    std::unique_ptr<store::Database> db_;
    std::unique_ptr<ReportEngine> engine_;

    MeasureView view(int key) {
        const auto v = loadMeasureView(*db_, h_.home, *engine_, key);
        if (!v.ok()) qWarning("%s", qPrintable(v.message()));
        return v.ok() ? v.value() : MeasureView();
    }
    QString print(const Report& r, const QString& name) {
        const QString pdf = QDir(out_).filePath(name + QStringLiteral(".pdf"));
        if (!writePdf(r, pdf).ok()) return {};
        return pdfText(pdf);
    }
    Report walkReport(ReportEngine& e, int id) {
        MeasureView left = view(h_.dynamicKey), right = left;
        left.id = right.id = id;
        left.foot = 1;
        right.foot = 2;
        return dynamicReport(e, left, right, {});
    }
    // The panel's text of a field for measurement `id`.
    static QString panel(pelta::IndicesPanel& p, const QString& field) {
        return p.field(field) ? p.field(field)->text() : QStringLiteral("?");
    }
    // Every value of the per-foot block: the zone rows as the service gives them, the whole foot and the
    // foot's row as the panel shows them.
    void checkFeet(const QString& text, int id) {
        const QHash<QString, double> values = pelta::measurementIndices(id);
        pelta::IndicesPanel p;
        p.showMeasurement(id, PBGetUnitPressure());
        const QString pressure = engine_->pressureUnit();
        const struct {
            const char* key;
            QString caption;
            double scale;
            int decimals;
        } measures[] = {
            {"PressureTimeIntegral", QStringLiteral("Intégrale pression–temps (%1·s)").arg(pressure), 1, 1},
            {"ForceTimeIntegral", QStringLiteral("Intégrale force–temps (N·s)"), 1, 1},
            {"ContactTime", QStringLiteral("Temps de contact (ms)"), 1000, 0}};
        qsizetype leftRow = -1;
        for (const char* foot : {"left.", "right."}) {
            const QString side = foot[0] == 'l' ? QStringLiteral("Left") : QStringLiteral("Right");
            for (const auto& m : measures) {
                QStringList row;
                for (const char* zone : kZones)
                    row << french(values, QLatin1String(foot) + QLatin1String(zone) + QLatin1String(m.key),
                                  m.scale, m.decimals);
                // The whole foot as the panel shows it.
                QCOMPARE(row.last(), panel(p, QLatin1String(m.key) + side));
                QVERIFY2(
                    line(m.caption, row).match(text).hasMatch(),
                    qPrintable(QStringLiteral("%1 %2: %3 in\n%4").arg(foot, m.caption, row.join(' '), text)));
            }
            const QStringList footRow{panel(p, QStringLiteral("LoadingRate") + side),
                                      panel(p, QStringLiteral("ArchIndex") + side),
                                      panel(p, QStringLiteral("ExcursionIndex") + side)};
            // The left foot's row comes first, the right one after it.
            const QRegularExpressionMatch found = footLine(footRow).match(text, leftRow + 1);
            QVERIFY2(found.hasMatch(),
                     qPrintable(QStringLiteral("%1 %2 in\n%3").arg(foot, footRow.join(' '), text)));
            leftRow = found.capturedStart();
        }
    }

private slots:
    void initTestCase() {
        if (testsupport::currentBackend() != testsupport::Backend::SQLite)
            QSKIP("needs this process's engine, which keeps the first (SQLite) home");
        QLocale::setDefault(QLocale(QLocale::French, QLocale::France));
        h_ = makeDocumentHome(QStringLiteral("documents-indices"));
        QVERIFY(h_.dynamicId > 0 && h_.staticId > 0 && h_.postureId > 0 && h_.coupledId > 0);
        // A walk whose left foot carries nothing: the insole of one foot as an import stores it.
        drawingtest::TAcqui walk = drawingtest::makeDynamic(9, 20, 11);
        const size_t cells = size_t(walk.Plate.columns) * walk.Plate.rows;
        for (int k = 0; k < walk.NbImages / 2; ++k)
            std::fill_n(walk.image(k), cells, uint8_t(0));
        drawingtest::finish(walk);
        oneFootId_ = drawingtest::storeRecord(walk, QStringLiteral("DOCUMENTS_FIXTURE"));
        QVERIFY(oneFootId_ > 0);
        out_ = QDir(h_.home).filePath(QStringLiteral("indices"));
        QDir().mkpath(out_);
        qputenv("PELTA_HOME", QFile::encodeName(h_.home));
        QCOMPARE(PBCheckDBVersion("PELTAQOR", 1), 1);
        const int started = PBInit(nullptr, nullptr, "PELTAQOR", PB_INIT_COUPLING);
        QVERIFY2(started == 1 || started == -5 || started == -6, qPrintable(QString::number(started)));
        store::aliases::add(QStringLiteral("DOCUMENTS_INDICES"), apptest::databaseOf(h_.home));
        db_ = std::make_unique<store::Database>(QStringLiteral("DOCUMENTS_INDICES"),
                                                QStringLiteral("documents-indices"));
        db_->connect();
        engine_ = createReportEngine();
    }
    void cleanupTestCase() {
        if (engine_) PBExit();
        engine_.reset();
        db_.reset();
    }

    // A walk: every zone's integrals and contact time of both feet, the whole foot and the foot's indices as
    // the panel shows them; the walk's zones do carry values.
    void walk() {
        const QHash<QString, double> values = pelta::measurementIndices(h_.dynamicId);
        for (const char* key : {"left.Rearfoot.ForceTimeIntegral", "right.Forefoot.PressureTimeIntegral",
                                "left.LoadingRate", "right.ExcursionIndex"})
            QVERIFY2(values.contains(QLatin1String(key)), key);
        const Report r = walkReport(*engine_, h_.dynamicId);
        const QString t = print(r, QStringLiteral("walk"));
        QVERIFY(t.contains(QStringLiteral("page 1 / 1")));
        const QString fault = layoutFault(QDir(out_).filePath(QStringLiteral("walk.pdf")));
        QVERIFY2(fault.isEmpty(), qPrintable(fault));
        checkFeet(block(t), h_.dynamicId);
    }

    // A static record: the plate halves' indices (no loading rate nor excursion for a standing foot).
    void standing() {
        const QString t = print(staticReport(*engine_, view(h_.staticKey), {}), QStringLiteral("static"));
        QVERIFY(t.contains(QStringLiteral("page 1 / 1")));
        const QString fault = layoutFault(QDir(out_).filePath(QStringLiteral("static.pdf")));
        QVERIFY2(fault.isEmpty(), qPrintable(fault));
        const QString b = block(t);
        pelta::IndicesPanel p;
        p.showMeasurement(h_.staticId, PBGetUnitPressure());
        qsizetype from = 0;
        for (const QString& side : {QStringLiteral("Left"), QStringLiteral("Right")}) {
            const QString arch = panel(p, QStringLiteral("ArchIndex") + side);
            QVERIFY(arch != QStringLiteral("–"));
            const QRegularExpressionMatch m = QRegularExpression(QStringLiteral("Indice d'arche :[ \\t]*") +
                                                                 QRegularExpression::escape(arch))
                                                  .match(b, from);
            QVERIFY2(m.hasMatch(), qPrintable(side + QLatin1Char(' ') + arch + QLatin1Char('\n') + b));
            from = m.capturedEnd();
        }
        // A single picture has no time: no integral nor contact time is printed for it.
        QVERIFY(!b.contains(QStringLiteral("Temps de contact")));
    }

    // Posture records: the sway's indices as the panel shows them for the coupled record, dashes for the
    // plate-only one (no force samples).
    void posture_data() {
        QTest::addColumn<int>("which");
        QTest::newRow("posture") << 0;
        QTest::newRow("coupled") << 1;
    }
    void posture() {
        QFETCH(int, which);
        const int key = which == 0 ? h_.postureKey : h_.coupledKey;
        const int id = which == 0 ? h_.postureId : h_.coupledId;
        const QString t =
            print(postureReport(*engine_, view(key), {}), QStringLiteral("posture%1").arg(which));
        QVERIFY(t.contains(QStringLiteral("page 1 / 1")));
        const QString fault = layoutFault(QDir(out_).filePath(QStringLiteral("posture%1.pdf").arg(which)));
        QVERIFY2(fault.isEmpty(), qPrintable(fault));
        pelta::IndicesPanel p;
        p.showMeasurement(id, PBGetUnitPressure());
        const QHash<QString, double> values = pelta::measurementIndices(id);
        QCOMPARE(values.contains(QStringLiteral("sway.MeanFrequency")), which == 1);
        const std::pair<const char*, const char*> rows[] = {
            {"Fréquence moyenne (Hz) :", "MeanFrequency"},
            {"Ellipse de prédiction à 95 % (mm²) :", "PredictionArea"},
            {"Ellipse de confiance (mm²) :", "ConfidenceArea"}};
        for (const auto& [label, field] : rows) {
            const QString shown = panel(p, QLatin1String(field));
            QCOMPARE(shown == QStringLiteral("–"), which == 0);
            QVERIFY2(QRegularExpression(QRegularExpression::escape(QString::fromUtf8(label)) +
                                        QStringLiteral("[ \\t]*") + QRegularExpression::escape(shown))
                         .match(t)
                         .hasMatch(),
                     qPrintable(QStringLiteral("%1 %2 in\n%3").arg(QString::fromUtf8(label), shown, t)));
        }
    }

    // A walk with its left foot empty prints dashes for that foot and the right foot's values; an engine
    // that gives no indices prints a block of dashes.
    void missingIndices() {
        const QHash<QString, double> values = pelta::measurementIndices(oneFootId_);
        QVERIFY(values.contains(QStringLiteral("right.PressureTimeIntegral")));
        for (const QString& key : values.keys())
            QVERIFY2(!key.startsWith(QLatin1String("left.")), qPrintable(key));
        const QString t = block(print(walkReport(*engine_, oneFootId_), QStringLiteral("one-foot")));
        checkFeet(t, oneFootId_);
        QVERIFY(
            footLine({QStringLiteral("–"), QStringLiteral("–"), QStringLiteral("–")}).match(t).hasMatch());

        NoIndices none;
        const QString n = block(print(walkReport(none, h_.dynamicId), QStringLiteral("no-indices")));
        QVERIFY2(line(QStringLiteral("Temps de contact (ms)"), QStringList(5, QStringLiteral("–")))
                     .match(n)
                     .hasMatch(),
                 qPrintable(n));
        // Every value of both feet is a dash (the captions' own dashes are inside words).
        QCOMPARE(n.count(QRegularExpression(QStringLiteral("(?<!\\S)–(?!\\S)"))), 2 * (3 * 5 + 3));
        const QString s = print(postureReport(none, view(h_.coupledKey), {}), QStringLiteral("no-sway"));
        QVERIFY(
            QRegularExpression(QStringLiteral("Fréquence moyenne \\(Hz\\) :[ \\t]*–")).match(s).hasMatch());
    }
};

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    TestDocumentsIndices test;
    return testsupport::runOnBackends(test, argc, argv);
}
#include "tst_documents_indices.moc"
