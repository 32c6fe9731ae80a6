// The curve windows on the real engine (offscreen): stored simulated walks read back with PBLoadData, their
// curves recomputed here from the raw images and compared with the windows' series and the export file;
// the comparison window with four measurements, references and time marks; the left/right cursor; the
// single-foot window; the saves and the refusals.
#include "independent_curves.h"

#include <curve_chart.h>
#include <drawing_records.h>
#include <export_graph_data_window.h>
#include <graph_dyn_lr_window.h>
#include <graph_dyn_sp_window.h>
#include <graph_dyn_window.h>
#include <peltabox/host_message.h>
#include <peltabox/peltabox.h>
#include <schema/fresh_database.h>
#include <session/engine_session.h>
#include <store/aliases.h>
#include <store/database.h>
#include <store/table.h>
#include <testbackend.h>
#include <window_numbers.h>
#include <window_registry.h>

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QLineSeries>
#include <QPushButton>
#include <QRadioButton>
#include <QValueAxis>
#include <QtTest>

#include <cmath>

using namespace pelta::engine;
using namespace pelta::engine::windows;

namespace {

const QString kAlias = QStringLiteral("PELTACURVES");
constexpr int kAllCurveFlags = PB_INIT_DYNAMIC | PB_INIT_SPEED_CURVE | PB_INIT_ROTATION_CURVE |
                               PB_INIT_CURVE_LABELS | PB_INIT_REFERENCE_CURVES | PB_INIT_CURVE_SELECT |
                               PB_INIT_POPUP_MENUS;

TfmGraphDyn* comparison() {
    return WindowRegistry::instance().find<TfmGraphDyn>(kWindowDynamicCurves);
}

int32_t append(const TAcqui& m) {
    return PBAppendRecord(m.Kind, m.NbImages, static_cast<int32_t>(m.Rate), m.Plate.kind, m.Weight,
                          m.Images.data(), static_cast<int32_t>(m.NbImages) * m.DimImage);
}

// The images and what the curves need of a stored walk, read through the C interface.
curvetest::RawWalk readWalk(int32_t id) {
    curvetest::RawWalk w;
    int32_t bytes = 0;
    if (PBGetDataSizes(id, &bytes, nullptr) != 1 || PBSize(id) <= 0) return {};
    w.images = bytes / PBSize(id);
    w.data.resize(bytes);
    if (PBLoadData(id, reinterpret_cast<uint8_t*>(w.data.data())) < 0) return {};
    const int kind = PBGetPlateAcq();
    const TPlate plate = drawingtest::plateOfKind(kind);
    w.columns = plate.columns;
    w.rows = plate.rows;
    w.pitchX = plate.pitchX;
    w.pitchY = plate.pitchY;
    w.weight = 70;
    w.rate = PBGetFreq(id);
    w.threshold = kind == 7 || kind == 9 ? PBGetUsbFilter() : PBGetFilter();
    return w;
}

bool close(double a, double b, double tolerance) {
    return std::fabs(a - b) <= tolerance * std::max(1.0, std::fabs(b));
}

QString describe(const QList<double>& a, const QList<double>& b) {
    QStringList s;
    for (qsizetype i = 0; i < std::max(a.size(), b.size()); ++i)
        s << QStringLiteral("%1/%2").arg(i < a.size() ? a[i] : -999).arg(i < b.size() ? b[i] : -999);
    return s.join(QLatin1Char(' '));
}

bool sameValues(const QList<double>& actual, const QList<double>& expected, double tolerance) {
    if (actual.size() != expected.size()) return false;
    for (qsizetype i = 0; i < actual.size(); ++i)
        if (!close(actual[i], expected[i], tolerance)) return false;
    return true;
}

QPoint chartPoint(CurveChart* chart, double position) {
    const QRectF plot = chart->plotArea();
    return QPoint(qRound(chart->xOf(position)), qRound(plot.center().y()));
}

// A host window that records the engine's messages.
class Host : public QWidget {
public:
    QList<std::array<qint64, 3>> messages;
    std::function<void()> onMessage; // what the host does while it handles a message (prints)
    bool event(QEvent* e) override {
        if (e->type() == pelta::WindowMessage::eventType()) {
            const auto* m = static_cast<pelta::WindowMessage*>(e);
            messages.append({m->message(), m->wParam(), m->lParam()});
            if (onMessage) onMessage();
            return true;
        }
        return QWidget::event(e);
    }
};

void restart(int flags, QWidget* host) {
    QCOMPARE(PBExit(), 1);
    const int started = PBInit(nullptr, host, kAlias.toUtf8().constData(), flags);
    QVERIFY(started == 1 || started == -5);
}

} // namespace

class TestCurvesWindows : public QObject {
    Q_OBJECT

    QString home_;
    std::array<int32_t, 3> walk40_{};
    int32_t walk64_ = -1, static_ = -1, still_ = -1, walk48_ = -1;

    QString tmp(const QString& name) const { return QDir(home_).filePath(name); }

    void addFour() {
        PBGraphDynInit("Courbes", 0, 0);
        for (int k = 0; k < 3; ++k)
            QCOMPARE(PBGraphDynAdd(QStringLiteral("Marche %1").arg(k + 1).toUtf8().constData(),
                                   walk40_[size_t(k)]),
                     1);
        QCOMPARE(PBGraphDynAdd("Grande plaque", walk64_), 1);
    }

private slots:
    void initTestCase() {
        home_ = qEnvironmentVariable("PELTA_HOME");
        QVERIFY2(!home_.isEmpty(), "PELTA_HOME must name the test's practice home");
        QDir().mkpath(home_);
        // The engine's tables on the backend of this run: a fresh directory or a fresh PostgreSQL schema.
        const QString location =
            testsupport::freshLocation(testsupport::currentBackend(), QStringLiteral("curves_windows"));
        if (store::aliases::exists(kAlias)) store::aliases::remove(kAlias);
        store::aliases::add(kAlias, location);
        {
            store::Database db(kAlias, QStringLiteral("curvetest_create"));
            db.connect(store::Database::OpenMode::Create);
            schema::createFreshDatabase(db);
            db.disconnect();
        }
        {
            // Reference rows: two kinds, one row without an upper value.
            store::Database db(kAlias, QStringLiteral("curvetest_refs"));
            db.connect();
            store::Table ref(db, QStringLiteral("RefValue"));
            ref.open();
            const struct {
                int type;
                double min, max;
                bool maxNull;
            } rows[] = {{0, 10, 20, false},
                        {4, 1, 2, false},
                        {0, 15, 0, true},
                        {0, 12, 30, false},
                        {4, -3, 4, false}};
            for (const auto& r : rows) {
                ref.append();
                ref.setInteger(QStringLiteral("Type"), r.type);
                ref.setFloat(QStringLiteral("MinVal"), r.min);
                if (!r.maxNull) ref.setFloat(QStringLiteral("MaxVal"), r.max);
                ref.post();
            }
            ref.close();
            db.disconnect();
        }
        QCOMPARE(PBCheckDBVersion(kAlias.toUtf8().constData(), 0), 1);
        const int started = PBInit(nullptr, nullptr, kAlias.toUtf8().constData(), kAllCurveFlags);
        QVERIFY2(started == 1 || started == -5, qPrintable(QString::number(started)));
        for (int k = 0; k < 3; ++k)
            walk40_[size_t(k)] = append(drawingtest::makeDynamic(8, 24 + 2 * k, 21 + k));
        walk64_ = append(drawingtest::makeDynamic(9, 20, 31));
        static_ = append(drawingtest::makeStatic(8));
        still_ = append(drawingtest::makeBlank(kDynamic, 8, 10)); // a walk that never touched the plate
        walk48_ = append(drawingtest::makeDynamic(7, 10, 51));
        QVERIFY(walk40_[0] > 0 && walk40_[2] > 0 && walk64_ > 0 && static_ > 0 && still_ > 0);
        QVERIFY(comparison());
    }

    // The start flags choose the controls of the comparison window created by PBInit.
    void startFlags_data() {
        QTest::addColumn<int>("flags");
        QTest::addColumn<bool>("labels");
        QTest::addColumn<bool>("references");
        QTest::addColumn<bool>("rotation");
        QTest::addColumn<bool>("speed");
        QTest::newRow("all") << kAllCurveFlags << true << true << true << true;
        QTest::newRow("speed and references")
            << int(PB_INIT_DYNAMIC | PB_INIT_SPEED_CURVE | PB_INIT_REFERENCE_CURVES) << false << true << false
            << true;
    }
    void startFlags() {
        QFETCH(int, flags);
        QCOMPARE(PBExit(), 1);
        const int started = PBInit(nullptr, nullptr, kAlias.toUtf8().constData(), flags);
        QVERIFY(started == 1 || started == -5);
        TfmGraphDyn* w = comparison();
        QVERIFY(w);
        QTEST(w->labelsBox()->isVisibleTo(w), "labels");
        QTEST(w->diagonalBox()->isVisibleTo(w), "labels");
        QTEST(w->referencePanel()->isVisibleTo(w), "references");
        QTEST(w->kindButton(4)->isVisibleTo(w), "rotation");
        QTEST(w->kindButton(3)->isVisibleTo(w), "speed");
        // The chart menus (copy, save, series export) come with the popup-menu flag only.
        QCOMPARE(w->leftChart()->contextMenuPolicy() == Qt::CustomContextMenu,
                 (flags & PB_INIT_POPUP_MENUS) != 0);
        PBShowDlgbox(PB_WINDOW_DYNAMIC_CURVES, PB_DLGBOX_SHOW);
        QVERIFY(w->isVisible());
        PBShowDlgbox(PB_WINDOW_DYNAMIC_CURVES, 0);
        QVERIFY(!w->isVisible());
    }
    void restoreFullStart() {
        QCOMPARE(PBExit(), 1);
        const int started = PBInit(nullptr, nullptr, kAlias.toUtf8().constData(), kAllCurveFlags);
        QVERIFY(started == 1 || started == -5);
        QVERIFY(comparison());
    }

    // Every kind, with and without the diagonal: the window's series and the export file against the
    // curves recomputed here from the stored images.
    void curvesMatchTheImages_data() {
        QTest::addColumn<int>("kind");
        QTest::addColumn<bool>("diagonal");
        for (int kind = 0; kind <= 4; ++kind)
            for (bool diagonal : {false, true})
                QTest::addRow("kind %d%s", kind, diagonal ? " diagonal" : "") << kind << diagonal;
    }
    void curvesMatchTheImages() {
        QFETCH(int, kind);
        QFETCH(bool, diagonal);
        addFour();
        TfmGraphDyn* w = comparison();
        w->diagonalBox()->setChecked(diagonal); // adds the four again
        w->kindButton(kind)->click();           // and again, in the new kind
        QCOMPARE(PBGraphDynCount(), 4);
        const std::array<int32_t, 4> ids{walk40_[0], walk40_[1], walk40_[2], walk64_};
        const double tolerance = kind <= 2 ? 0.0 : 1e-9;
        double low = 0, high = 0;
        for (int foot = 1; foot <= 2; ++foot) {
            const QList<GraphSeries> series = (foot == 1 ? w->leftChart() : w->rightChart())->exportSeries();
            QCOMPARE(series.size(), qsizetype(4));
            for (size_t k = 0; k < 4; ++k) {
                const QList<double> expected =
                    curvetest::expectedCurve(readWalk(ids[k]), kind, diagonal, foot);
                QVERIFY2(sameValues(series[qsizetype(k)].values, expected, tolerance),
                         qPrintable(describe(series[qsizetype(k)].values, expected)));
                for (double v : expected) {
                    low = std::min(low, v);
                    high = std::max(high, v);
                }
            }
        }
        QCOMPARE(w->leftChart()->exportSeries().at(3).title, QStringLiteral("Grande plaque"));
        // The vertical range holds 0 and reaches 5 % beyond the extreme values.
        const QValueAxis* axis = w->leftChart()->verticalAxis();
        QVERIFY(close(axis->min(), 1.05 * low, 1e-6));
        QVERIFY(close(axis->max(), high > low ? 1.05 * high : 1.0, 1e-6));

        // The export file holds the same values (2 decimals, at most 5 significant digits).
        TfmExportGraphData dialog(w->rightChart()->exportSeries());
        dialog.setDecimalSeparator(QLatin1Char('.'));
        const QString file = tmp(QStringLiteral("series_%1_%2.TXT").arg(kind).arg(diagonal));
        dialog.fileNameEdit()->setText(file);
        QVERIFY(dialog.exportSeries());
        QFile f(file);
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QList<QByteArray> lines = f.readAll().split('\n');
        QCOMPARE(lines.size(), qsizetype(5)); // four lines and the end
        for (size_t k = 0; k < 4; ++k) {
            const QList<QByteArray> fields = lines[qsizetype(k)].trimmed().split(';');
            const QList<double> expected = curvetest::expectedCurve(readWalk(ids[k]), kind, diagonal, 2);
            QCOMPARE(fields.size(), expected.size());
            for (qsizetype i = 0; i < fields.size(); ++i) {
                bool ok = false;
                const double v = fields[i].toDouble(&ok);
                QVERIFY2(ok, fields[i].constData());
                QVERIFY2(std::fabs(v - expected[i]) <= std::max(0.0101, std::fabs(expected[i]) * 1e-4),
                         qPrintable(QStringLiteral("%1 vs %2").arg(v).arg(expected[i])));
            }
        }
    }

    // Measurements that cannot be shown are refused and the window keeps what it holds.
    void refusals() {
        addFour();
        QCOMPARE(PBGraphDynAdd("cinquième", walk40_[0]), -1);
        PBGraphDynInit("Courbes", 1, 0);
        QCOMPARE(PBGraphDynAdd("statique", static_), -1); // not a walk
        QCOMPARE(PBGraphDynAdd("absente", 999999), -1);
        QCOMPARE(PBGraphDynAdd("marche", walk40_[1]), 1);
        QCOMPARE(PBGraphDynCount(), 1);
        PBGraphDynInit("Courbes", 7, 0); // no such kind: nothing changes
        QCOMPARE(PBGraphDynCount(), 1);
        QCOMPARE(comparison()->kind(), 1);

        char legend[32] = "unchanged";
        QCOMPARE(PBGraphDynGetLegend(legend, sizeof legend, 1), 6);
        QCOMPARE(QString::fromUtf8(legend), QStringLiteral("marche"));
        QCOMPARE(PBGraphDynGetLegend(legend, sizeof legend, 3), 0);
        QCOMPARE(QString::fromUtf8(legend), QString());
        qstrcpy(legend, "unchanged");
        QCOMPARE(PBGraphDynGetLegend(legend, sizeof legend, 5), -1);
        QCOMPARE(QString::fromUtf8(legend), QStringLiteral("unchanged"));
        QVERIFY(comparison()->swatch(0)->isVisibleTo(comparison()));
        QVERIFY(!comparison()->swatch(1)->isVisibleTo(comparison()));
    }

    // The diagonal choice is offered unless the current measurement lies on the plate of kind 7; the
    // window shows only when it holds a measurement, and without a host window it runs no modal loop.
    void diagonalChoiceAndShow() {
        TfmGraphDyn* w = comparison();
        QVERIFY(PBLoadData(walk48_, nullptr) >= 0);
        PBGraphDynInit("Courbes", 3, 1);
        QVERIFY(!w->diagonalBox()->isVisibleTo(w));
        QVERIFY(!w->diagonalBox()->isChecked());
        PBGraphDynShow();
        QVERIFY(!w->isVisible());
        QVERIFY(PBLoadData(walk40_[0], nullptr) >= 0);
        PBGraphDynInit("Courbes", 3, 1);
        QVERIFY(w->diagonalBox()->isVisibleTo(w) && w->diagonalBox()->isChecked());
        QCOMPARE(PBGraphDynAdd("marche", walk40_[0]), 1);
        PBGraphDynShow();
        QVERIFY(w->isVisible());
        QCOMPARE(w->windowTitle(), QStringLiteral("Courbes"));
        PBGraphDynClose();
        QVERIFY(!w->isVisible());
    }

    // "&Imprimer" asks the host synchronously: the comparison window with its curve kind in bits 8-15 and
    // the first measurement, the left/right window with its cursor + 1, the single-foot window with its
    // measurement.
    void printRequests() {
        Host host;
        restart(kAllCurveFlags, &host);
        PBGraphDynInit("Courbes", 2, 0);
        QCOMPARE(PBGraphDynAdd("marche", walk40_[1]), 1);
        QCOMPARE(PBGraphDynAdd("marche", walk40_[2]), 1);
        // The host saves the charts for its report while it handles the request.
        const QString bmp = tmp(QStringLiteral("printed.bmp"));
        int saved = -1;
        bool enabledWhilePrinting = true;
        QPushButton* print = comparison()->findChild<QPushButton*>(QStringLiteral("btPrint"));
        host.onMessage = [&] {
            saved = PBGraphDynSaveToFile(2, bmp.toUtf8().constData(), 0, 0, 400, 300, 0);
            enabledWhilePrinting = print->isEnabled();
            host.onMessage = nullptr;
        };
        comparison()->show();
        print->click();
        QCOMPARE(saved, 1);
        QVERIFY(!enabledWhilePrinting);
        QVERIFY(print->isEnabled());
        QVERIFY(comparison()->isVisible());
        QVERIFY(comparison()->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
        comparison()->hide();
        QCOMPARE(QImage(bmp).size(), QSize(400, 300));
        QCOMPARE(PBGraphDynLR(walk40_[0], 3, 1, "LR", 0), 1);
        auto* lr = WindowRegistry::instance().find<TfmGraphDynLR>(kWindowCurvesLeftRight);
        for (QPushButton* b : lr->findChildren<QPushButton*>())
            if (b->text() == QStringLiteral("&Imprimer")) b->click();
        PBCloseGraphDynLR();
        QCOMPARE(PBGraphDynSP(walk40_[0], 1, "SP", 0), 1);
        for (QPushButton* b :
             WindowRegistry::instance().get(kWindowCurvesSpeed)->findChildren<QPushButton*>())
            if (b->text() == QStringLiteral("&Imprimer")) b->click();
        PBGraphDynSPClose();
        QCOMPARE(host.messages.size(), qsizetype(3));
        QCOMPARE(host.messages[0], (std::array<qint64, 3>{pelta::kMsgPrintRequest, 0x0200, walk40_[1]}));
        QCOMPARE(host.messages[1], (std::array<qint64, 3>{pelta::kMsgPrintRequest, 6, 3}));
        QCOMPARE(host.messages[2], (std::array<qint64, 3>{pelta::kMsgPrintRequest, 5, walk40_[0]}));
        restart(kAllCurveFlags, nullptr);
    }

    // Reference rows of the kind in table order; an empty value is a gap; the rotation references of the
    // right chart are negated; the move buttons scale them by 0.05.
    void references() {
        TfmGraphDyn* w = comparison();
        PBGraphDynInit("Courbes", 0, 0);
        CurveChart* left = w->leftChart();
        QCOMPARE(left->referenceLower(), (std::vector<double>{10, 15, 12}));
        QCOMPARE(left->referenceUpper().size(), size_t(3));
        QVERIFY(std::isnan(left->referenceUpper()[1]));
        QVERIFY(!left->referencesVisible());
        QVERIFY(!w->moveButton(1, 1)->isEnabled());
        w->referencesBox()->setChecked(true);
        QVERIFY(left->referencesVisible() && w->moveButton(2, 3)->isEnabled());
        w->moveButton(1, 1)->click(); // up
        w->moveButton(1, 0)->click(); // left
        QVERIFY(close(left->referenceScaleY(), 1.05, 1e-12));
        QVERIFY(close(left->referenceScaleX(), 0.95, 1e-12));
        QCOMPARE(w->rightChart()->referenceScaleY(), 1.0);
        w->kindButton(4)->click();
        QCOMPARE(left->referenceUpper(), (std::vector<double>{2, 4}));
        QCOMPARE(w->rightChart()->referenceUpper(), (std::vector<double>{-2, -4}));
        QCOMPARE(w->rightChart()->referenceLower(), (std::vector<double>{-1, 3}));
        w->referencesBox()->setChecked(false);
    }

    // Rotation points without contact are gaps in the drawing but one curve, and 0 in the export.
    void gapsStayOneCurve() {
        TfmGraphDyn* w = comparison();
        PBGraphDynInit("Courbes", 4, 0);
        QCOMPARE(PBGraphDynAdd("marche", walk40_[0]), 1);
        const curves::Curve& c = w->leftChart()->curve(0);
        int runs = 0;
        bool inRun = false;
        for (const curves::CurvePoint& p : c.points) {
            if (!p.empty && !inRun) ++runs;
            inRun = !p.empty;
        }
        QVERIFY(c.points.front().empty);
        QCOMPARE(w->leftChart()->segments(0).size(), qsizetype(runs));
        QCOMPARE(PBGraphDynCount(), 1);
        QCOMPARE(w->leftChart()->exportSeries().at(0).values.size(), qsizetype(c.points.size()));
    }

    // Time marks of the current measurement (the last one added): clicks add up to four, stored at once;
    // a click on a mark drags it; "G" clears the left foot.
    void timeMarks() {
        TfmGraphDyn* w = comparison();
        PBGraphDynInit("Courbes", 0, 0);
        QCOMPARE(PBGraphDynAdd("marche", walk40_[1]), 1);
        w->resize(1280, 1024);
        w->show();
        QVERIFY(QTest::qWaitForWindowExposed(w));
        CurveChart* chart = w->leftChart();
        for (int p : {3, 6, 9, 12})
            QTest::mouseClick(chart->viewport(), Qt::LeftButton, {}, chartPoint(chart, p));
        QTest::mouseClick(chart->viewport(), Qt::LeftButton, {}, chartPoint(chart, 15)); // a fifth: nothing
        int32_t t[4] = {};
        QCOMPARE(PBGetTimeDyn(walk40_[1], 1, &t[0], &t[1], &t[2], &t[3]), 1);
        QCOMPARE((std::array<int32_t, 4>{t[0], t[1], t[2], t[3]}), (std::array<int32_t, 4>{3, 6, 9, 12}));
        QTest::mousePress(chart->viewport(), Qt::LeftButton, {}, chartPoint(chart, 9));
        QTest::mouseMove(chart->viewport(), chartPoint(chart, 11));
        QTest::mouseRelease(chart->viewport(), Qt::LeftButton, {}, chartPoint(chart, 11));
        QCOMPARE(PBGetTimeDyn(walk40_[1], 1, &t[0], &t[1], &t[2], &t[3]), 1);
        QCOMPARE(t[2], 11);
        chart->grab();
        const QStringList shown = w->markTextsShown(1);
        const double period = 1000.0 / PBGetFreq(walk40_[1]);
        QVERIFY2(shown.contains(QStringLiteral("T3 / %1 ms").arg(11 * period, 4, 'f', 0)),
                 qPrintable(shown.join('|')));
        QVERIFY(shown.contains(QStringLiteral("Ph1 / %1 ms").arg(3 * period, 4, 'f', 0)));
        w->percentagesBox()->setChecked(true);
        chart->grab();
        const int h = PBNbImg(walk40_[1]);
        QVERIFY(w->markTextsShown(1).contains(QStringLiteral("T1 / %1 %").arg(300.0 / h, 3, 'f', 1)));
        w->grab().save(tmp(QStringLiteral("comparison_marks.png")));
        w->resetButton(1)->click();
        QCOMPARE(PBGetTimeDyn(walk40_[1], 1, &t[0], &t[1], &t[2], &t[3]), 1);
        QCOMPARE(t[0], -1);
        w->percentagesBox()->setChecked(false);
        w->hide();
    }

    // The marks belong to the measurement the window shows, not to whatever the host loads meanwhile: with
    // walk A in the window and walk B made current through the exports, clicks and "G" change A's stored
    // marks and leave B's alone; marks the host sets on A through the exports are the window's too.
    void marksStayWithTheWindowsMeasurement() {
        const int32_t a = walk40_[0], b = walk40_[2];
        for (int32_t id : {a, b})
            for (int foot : {1, 2})
                for (int i = 1; i <= 4; ++i)
                    QCOMPARE(PBSetTimeDyn(id, foot, i, -1), 1);
        QCOMPARE(PBSetTimeDyn(b, 1, 1, 7), 1);
        TfmGraphDyn* w = comparison();
        PBGraphDynInit("Courbes", 0, 0);
        QCOMPARE(PBGraphDynAdd("A", a), 1);
        w->resize(1280, 1024);
        w->show();
        QVERIFY(QTest::qWaitForWindowExposed(w));
        int32_t t[4] = {};
        QCOMPARE(PBGetTimeDyn(b, 1, &t[0], &t[1], &t[2], &t[3]), 1); // B is now the current measurement
        QCOMPARE(session().current.Id, b);

        CurveChart* left = w->leftChart();
        CurveChart* right = w->rightChart();
        for (int p : {2, 5})
            QTest::mouseClick(left->viewport(), Qt::LeftButton, {}, chartPoint(left, p));
        QTest::mouseClick(right->viewport(), Qt::LeftButton, {}, chartPoint(right, 4));
        QCOMPARE(session().current.Id, b); // the clicks loaded nothing
        using Marks = std::array<int32_t, 4>;
        auto marks = [&](int32_t id, int foot) {
            int32_t v[4] = {};
            if (PBGetTimeDyn(id, foot, &v[0], &v[1], &v[2], &v[3]) != 1) return Marks{-9, -9, -9, -9};
            return Marks{v[0], v[1], v[2], v[3]};
        };
        QCOMPARE(marks(a, 1), (Marks{2, 5, -1, -1}));
        QCOMPARE(marks(a, 2), (Marks{4, -1, -1, -1}));
        QCOMPARE(marks(b, 1), (Marks{7, -1, -1, -1}));
        QCOMPARE(marks(b, 2), (Marks{-1, -1, -1, -1}));

        // The host sets a third left mark on A through the exports (A becomes current): the window's next
        // mark comes after it.
        QCOMPARE(PBSetTimeDyn(a, 1, 3, 9), 1);
        QTest::mouseClick(left->viewport(), Qt::LeftButton, {}, chartPoint(left, 11));
        QCOMPARE(marks(a, 1), (Marks{2, 5, 9, 11}));
        left->grab();
        QVERIFY2(w->markTextsShown(1).size() == 4 + 3, qPrintable(w->markTextsShown(1).join('|')));
        w->resetButton(1)->click();
        w->closeWindow();
        QCOMPARE(marks(a, 1), (Marks{-1, -1, -1, -1}));
        QCOMPARE(marks(a, 2), (Marks{4, -1, -1, -1}));
        QCOMPARE(marks(b, 1), (Marks{7, -1, -1, -1}));
        QCOMPARE(w->markedMeasurement().Id, a);
        w->hide();
    }

    // Saves: the chart at the size asked, bitmap or SVG; another chart, an empty size or an unwritable file
    // write nothing and say so.
    void saves() {
        addFour();
        const QString bmp = tmp(QStringLiteral("left.bmp")), svg = tmp(QStringLiteral("right.svg"));
        QCOMPARE(PBGraphDynSaveToFile(1, bmp.toUtf8().constData(), 0, 0, 640, 480, 0), 1);
        QCOMPARE(QImage(bmp).size(), QSize(640, 480));
        QCOMPARE(PBGraphDynSaveToFile(2, svg.toUtf8().constData(), 0, 0, 500, 300, 1), 1);
        QFile f(svg);
        QVERIFY(f.open(QIODevice::ReadOnly) && f.readAll().contains("<svg"));
        const QString other = tmp(QStringLiteral("third.bmp"));
        QCOMPARE(PBGraphDynSaveToFile(3, other.toUtf8().constData(), 0, 0, 640, 480, 0), 0);
        QCOMPARE(PBGraphDynSaveToFile(1, "/nonexistent/dir/left.bmp", 0, 0, 640, 480, 0), 0);
        QCOMPARE(PBGraphDynSaveToFile(1, other.toUtf8().constData(), 0, 0, 0, 480, 0), 0);
        QVERIFY(!QFile::exists(other));
        QCOMPARE(PBGraphDynLRSaveToFile(1, other.toUtf8().constData(), 0, 0, 640, 480, 0), 0); // no window
        QCOMPARE(PBGraphDynSPSaveToFile(other.toUtf8().constData(), 0, 0, 640, 480, 0), 0);
        QVERIFY(!QFile::exists(other));

        // The four measurements at the screen size, labels, references and depth on.
        TfmGraphDyn* w = comparison();
        w->labelsBox()->setChecked(true);
        w->referencesBox()->setChecked(true);
        w->resize(1280, 1024);
        w->show();
        QVERIFY(QTest::qWaitForWindowExposed(w));
        QVERIFY(w->grab().save(tmp(QStringLiteral("comparison.png"))));
        w->depthBox()->setChecked(true);
        w->timeAxisButton()->setChecked(true);
        QCoreApplication::processEvents();
        QVERIFY(w->grab().save(tmp(QStringLiteral("comparison_depth.png"))));
        w->depthBox()->setChecked(false);
        w->labelsBox()->setChecked(false);
        w->timeAxisButton()->setChecked(false);
        w->hide();
    }

    // The left/right window: refusals, the cursor from the image number, and a drag that moves both
    // image panels, the boxes and the cursor line of the charts.
    void leftRight() {
        QCOMPARE(PBGraphDynLR(static_, 1, 1, "LR", 0), 0);
        QCOMPARE(PBGraphDynLR(999999, 1, 1, "LR", 0), 0);
        QCOMPARE(PBGraphDynLR(still_, 1, 1, "LR", 0), 0); // no load
        QVERIFY(!WindowRegistry::instance().get(kWindowCurvesLeftRight));

        const int32_t id = walk40_[2];
        const curvetest::RawWalk raw = readWalk(id);
        const int h = raw.images / 2;
        QCOMPARE(PBGraphDynLR(id, 0, 1, "Gauche / droite", 0), 1); // image 0 reads as image 1
        auto* w = WindowRegistry::instance().find<TfmGraphDynLR>(kWindowCurvesLeftRight);
        QVERIFY(w);
        QCOMPARE(w->leftCursor(), 0);
        QCOMPARE(w->rightCursor(), h);
        w->setWindowState(Qt::WindowNoState);
        w->resize(1280, 1024);
        QVERIFY(QTest::qWaitForWindowExposed(w));

        const QList<double> surfaceL = curvetest::expectedCurve(raw, 0, false, 1);
        const QList<double> surfaceR = curvetest::expectedCurve(raw, 0, false, 2);
        QCOMPARE(w->chart(0)->exportSeries().at(0).values, surfaceL);
        QCOMPARE(w->chart(0)->exportSeries().at(1).values, surfaceR);
        QCOMPARE(w->chart(1)->exportSeries().at(1).values, curvetest::expectedCurve(raw, 1, false, 2));

        const QImage before = w->imagePanel(1)->grab().toImage();
        CurveChart* chart = w->chart(1);
        QTest::mousePress(chart->viewport(), Qt::LeftButton, {}, chartPoint(chart, 4));
        QTest::mouseMove(chart->viewport(), chartPoint(chart, 10));
        QTest::mouseRelease(chart->viewport(), Qt::LeftButton, {}, chartPoint(chart, 10));
        QCOMPARE(w->leftCursor(), 9);
        QCOMPARE(w->rightCursor(), h + 9);
        QCOMPARE(w->imagePanel(1)->imageIndex(), 9);
        QCOMPARE(w->imagePanel(2)->imageIndex(), h + 9);
        QVERIFY(w->imagePanel(1)->grab().toImage() != before);
        QCOMPARE(w->valueBox(0)->text(), QStringLiteral("%1 ").arg(surfaceL[10], 3, 'f', 0));
        QCOMPARE(w->valueBox(3)->text(), QStringLiteral("%1 ").arg(surfaceR[10], 3, 'f', 0));
        QVERIFY(w->grab().save(tmp(QStringLiteral("left_right.png"))));

        // Dragged past the foot: the maximum images, surfaces as whole numbers of the surface unit.
        QTest::mousePress(chart->viewport(), Qt::LeftButton, {}, chartPoint(chart, h - 2));
        QTest::mouseMove(chart->viewport(), chartPoint(chart, h + 2));
        QTest::mouseRelease(chart->viewport(), Qt::LeftButton, {}, chartPoint(chart, h + 2));
        QCOMPARE(w->leftCursor(), raw.images);
        QCOMPARE(w->rightCursor(), raw.images + 1);
        PBResultValues maxLeft{};
        QCOMPARE(PBResult(id, h + 1, 1, &maxLeft), 1);
        QCOMPARE(w->valueBox(0)->text(), QStringLiteral("%1 ").arg(qRound(maxLeft.Surface), 3));

        const QString file = tmp(QStringLiteral("lr_peak.bmp"));
        QCOMPARE(PBGraphDynLRSaveToFile(3, file.toUtf8().constData(), 0, 0, 300, 200, 0), 1);
        QCOMPARE(QImage(file).size(), QSize(300, 200));
        PBCloseGraphDynLR();
        QVERIFY(!WindowRegistry::instance().get(kWindowCurvesLeftRight));
        QCOMPARE(PBGraphDynLRSaveToFile(3, file.toUtf8().constData(), 0, 0, 300, 200, 0), 0);

        // On the 64 × 64 plate, past the foot from the start.
        QCOMPARE(PBGraphDynLR(walk64_, 1000, 1, "LR", 0), 1);
        w = WindowRegistry::instance().find<TfmGraphDynLR>(kWindowCurvesLeftRight);
        QCOMPARE(w->leftCursor(), 2 * PBNbImg(walk64_));
        PBCloseGraphDynLR();
    }

    // The single-foot window: surface and pressures of one foot, its marks, its save.
    void singleFoot() {
        QCOMPARE(PBGraphDynSP(static_, 1, "SP", 0), 0);
        QCOMPARE(PBGraphDynSP(still_, 1, "SP", 0), 0);
        const int32_t id = walk64_;
        QCOMPARE(PBGraphDynSP(id, 2, "Pied droit", 0), 1);
        auto* w = WindowRegistry::instance().find<TfmGraphDynSP>(kWindowCurvesSpeed);
        QVERIFY(w);
        const curvetest::RawWalk raw = readWalk(id);
        const QList<GraphSeries> series = w->chart()->exportSeries();
        QCOMPARE(series.size(), qsizetype(3));
        QCOMPARE(series[0].values, curvetest::expectedCurve(raw, 0, false, 2));
        QCOMPARE(series[1].values, curvetest::expectedCurve(raw, 1, false, 2));
        w->resize(1280, 1024);
        QVERIFY(QTest::qWaitForWindowExposed(w));
        CurveChart* chart = w->chart();
        QTest::mouseClick(chart->viewport(), Qt::LeftButton, {}, chartPoint(chart, 4));
        QTest::mouseClick(chart->viewport(), Qt::LeftButton, {}, chartPoint(chart, 7));
        int32_t t[4] = {};
        QCOMPARE(PBGetTimeDyn(id, 2, &t[0], &t[1], &t[2], &t[3]), 1);
        QCOMPARE(t[0], 4);
        QCOMPARE(t[1], 7);
        chart->grab();
        QVERIFY(w->markTextsShown().size() == 3); // two marks and one phase
        QVERIFY(w->grab().save(tmp(QStringLiteral("single_foot.png"))));
        const QString svg = tmp(QStringLiteral("sp.svg"));
        QCOMPARE(PBGraphDynSPSaveToFile(svg.toUtf8().constData(), 0, 0, 800, 400, 1), 1);
        QVERIFY(QFile::exists(svg));
        PBGraphDynSPClose();
        QVERIFY(!WindowRegistry::instance().get(kWindowCurvesSpeed));
    }

    void cleanupTestCase() {
        PBGraphDynInit("Courbes", 0, 0); // nothing of this run stays shown for the next backend
        PBExit();
    }
};

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    TestCurvesWindows test;
    return testsupport::runOnBackends(test, argc, argv);
}
#include "tst_curves_windows.moc"
