// The posture windows on the real engine (offscreen): posture measurements of the patient model stored in a
// practice database, read back through the C interface, their centres of pressure recomputed here from the
// raw images, and the windows' series and fields compared with the definitions written out below (a direct
// DFT for the spectra; the step lengths and speeds of the trace for the stabilogram; the quotients and
// Romberg ratios of the comparison).  Saves, print requests, PBShowDlgbox, context menus and refusals.
#include <support/drawing_records.h>

#include <field_text.h>
#include <peltabox/host_message.h>
#include <peltabox/peltabox.h>
#include <posture_comparison_window.h>
#include <posture_picture.h>
#include <session/engine_session.h>
#include <spectrum_window.h>
#include <stabilogram_window.h>
#include <sway_chart.h>
#include <sway_series.h>
#include <window_numbers.h>
#include <window_registry.h>

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QImageReader>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QSpinBox>
#include <QTimer>
#include <QValueAxis>
#include <QtTest>

#include <array>
#include <cmath>
#include <complex>
#include <functional>

using namespace pelta::engine;
using namespace pelta::engine::windows;

namespace {

const QString kAlias = QStringLiteral("PELTASTABILO");

// The centres of pressure of a stored measurement, recomputed from its raw images: the mean sensor column
// and row (0-based) weighted by the values above the noise threshold; (0, 0) for an image carrying less
// than a total of 2.
struct Trace {
    std::vector<double> x, y;
    double intervalMs = 0;
    int images = 0;
};

Trace readTrace(int32_t id) {
    Trace t;
    const int32_t size = PBSize(id);
    int32_t bytes = 0;
    if (size <= 0 || PBGetDataSizes(id, &bytes, nullptr) != 1 || bytes <= 0) return t;
    const int32_t n = bytes / size;
    std::vector<uint8_t> data(static_cast<size_t>(bytes));
    if (PBLoadData(id, data.data()) < 0) return t;
    const int kind = PBGetPlateAcq();
    const TPlate plate = drawingtest::plateOfKind(kind);
    const int threshold = kind == 7 || kind == 9 ? PBGetUsbFilter() : PBGetFilter();
    t.images = n;
    t.intervalMs = 1000.0 / PBGetFreq(id);
    for (int q = 0; q < n; ++q) {
        const uint8_t* img = data.data() + size_t(q) * size_t(size);
        double total = 0, cx = 0, cy = 0;
        for (int r = 0; r < plate.rows; ++r)
            for (int c = 0; c < plate.columns; ++c) {
                const int v = img[r * plate.columns + c];
                if (v <= threshold) continue;
                total += v;
                cx += double(v) * c;
                cy += double(v) * r;
            }
        t.x.push_back(total >= 2 ? cx / total : 0.0);
        t.y.push_back(total >= 2 ? cy / total : 0.0);
    }
    return t;
}

// One-sided power of a 1024-point direct DFT of the displacement from image 0 (double precision):
// P[0] = |X0|² / n², P[k] = (|Xk|² + |X(n−k)|²) / n², P[n/2] = 2 |X(n/2)|² / n².
std::vector<double> directPowers(const std::vector<double>& axis) {
    constexpr int n = 1024;
    std::vector<double> a(n, 0.0);
    for (size_t q = 0; q < axis.size() && q < size_t(n); ++q)
        a[q] = axis[0] - axis[q];
    std::vector<std::complex<double>> X(n);
    for (int k = 0; k < n; ++k) {
        std::complex<double> s = 0;
        for (int j = 0; j < n; ++j)
            s += a[size_t(j)] * std::polar(1.0, -2 * M_PI * double(j) * k / n);
        X[size_t(k)] = s;
    }
    std::vector<double> p(n / 2 + 1);
    const double e = 1.0 / (double(n) * n);
    p[0] = std::norm(X[0]) * e;
    for (int k = 1; k < n / 2; ++k)
        p[size_t(k)] = e * (std::norm(X[size_t(k)]) + std::norm(X[size_t(n - k)]));
    p[n / 2] = 2 * std::norm(X[n / 2]) * e;
    return p;
}

QList<double> yValues(const QList<QPointF>& points) {
    QList<double> out;
    for (const QPointF& p : points)
        out << p.y();
    return out;
}

bool closeTo(double a, double b, double tolerance) {
    return std::fabs(a - b) <= tolerance;
}

int32_t append(const TAcqui& m) {
    return PBAppendRecord(m.Kind, m.NbImages, static_cast<int32_t>(m.Rate), m.Plate.kind, m.Weight,
                          m.Images.data(), static_cast<int32_t>(m.NbImages) * m.DimImage);
}

// A host window that records the engine's messages and runs a handler while it handles one (as a host
// prints while the window waits).
class Host : public QWidget {
public:
    QList<std::array<qint64, 2>> requests; // report kind, argument
    std::function<void()> onMessage;
    bool event(QEvent* e) override {
        if (e->type() == pelta::WindowMessage::eventType()) {
            const auto* m = static_cast<pelta::WindowMessage*>(e);
            if (m->message() == pelta::kMsgPrintRequest) requests.append({m->wParam() & 0xFF, m->lParam()});
            if (onMessage) onMessage();
            return true;
        }
        return QWidget::event(e);
    }
};

void restart(uint32_t flags, QWidget* host = nullptr) {
    QCOMPARE(PBExit(), 1);
    const int started = PBInit(nullptr, host, kAlias.toUtf8().constData(), int32_t(flags));
    QVERIFY2(started == 1 || started == -5, qPrintable(QString::number(started)));
}

} // namespace

class TestStabiloWindows : public QObject {
    Q_OBJECT

    QString home_;
    int32_t posture_ = -1, long_ = -1, still_ = -1, single_ = -1, static_ = -1, coupled_ = -1, wide_ = -1;

    QString tmp(const QString& name) const { return QDir(home_).filePath(name); }

private slots:
    void initTestCase() {
        home_ = qEnvironmentVariable("PELTA_HOME");
        QVERIFY2(!home_.isEmpty(), "PELTA_HOME must name the test's practice home");
        QDir(home_).removeRecursively();
        drawingtest::createPracticeHome(home_, kAlias);
        QCOMPARE(PBCheckDBVersion(kAlias.toUtf8().constData(), 1), 1);
        const int started = PBInit(nullptr, nullptr, kAlias.toUtf8().constData(), PB_INIT_POPUP_MENUS);
        QVERIFY2(started == 1 || started == -5, qPrintable(QString::number(started)));

        TAcqui p = drawingtest::makePosture(8, 60, 7);
        TAcqui l = drawingtest::makePosture(8, 300, 11);
        TAcqui w = drawingtest::makePosture(8, 1100, 5); // more images than the spectrum's transform
        // A still trace: every image a copy of the first.
        TAcqui s = drawingtest::makePosture(8, 30, 7);
        for (int k = 1; k < s.NbImages; ++k)
            std::memcpy(s.image(k), s.image(0), s.DimImage);
        TAcqui one = drawingtest::makePosture(8, 1, 3);
        TAcqui st = drawingtest::makeStatic(8);
        TAcqui c = drawingtest::makeCoupled(8, 20);
        posture_ = append(p);
        long_ = append(l);
        wide_ = append(w);
        still_ = append(s);
        single_ = append(one);
        static_ = append(st);
        coupled_ = drawingtest::storeRecord(c, kAlias);
        for (int32_t id : {posture_, long_, wide_, still_, single_, static_, coupled_})
            QVERIFY2(id > 0, qPrintable(QString::number(id)));
    }

    void cleanup() { WindowRegistry::instance().clear(); }

    // The texts of the value fields: two decimals, at least three characters, never more than ten; "#" for
    // a quotient or ratio without a divisor.
    void fieldTexts_data() {
        QTest::addColumn<int>("kind"); // 0 value, 1 quotient, 2 ratio
        QTest::addColumn<double>("a");
        QTest::addColumn<double>("b");
        QTest::addColumn<int>("decimals");
        QTest::addColumn<QString>("text");
        QTest::newRow("value") << 0 << 3.14159 << 0.0 << 2 << "3.14";
        QTest::newRow("negative") << 0 << -0.005 << 0.0 << 2 << "-0.01";
        QTest::newRow("one decimal") << 0 << 12.26 << 0.0 << 1 << "12.3";
        QTest::newRow("ten characters") << 0 << 1234567.891 << 0.0 << 2 << "1234567.89";
        QTest::newRow("too long") << 0 << 12345678.9 << 0.0 << 2 << "1.235e+07";
        QTest::newRow("not a number") << 0 << std::nan("") << 0.0 << 2 << "#";
        QTest::newRow("quotient") << 1 << 7.0 << 2.0 << 2 << "3.50";
        QTest::newRow("quotient by 0") << 1 << 7.0 << 0.0 << 2 << "#";
        QTest::newRow("ratio") << 2 << 3.0 << 4.0 << 2 << "75.00";
        QTest::newRow("ratio by 0") << 2 << 3.0 << 0.0 << 2 << "#";
        QTest::newRow("ratio of 0") << 2 << 0.0 << 4.0 << 2 << "0.00";
    }
    void fieldTexts() {
        QFETCH(int, kind);
        QFETCH(double, a);
        QFETCH(double, b);
        QFETCH(int, decimals);
        QFETCH(QString, text);
        const QString got = kind == 0   ? fieldText(a, decimals)
                            : kind == 1 ? quotientText(a, b, decimals)
                                        : ratioText(a, b);
        QCOMPARE(got, text);
        QVERIFY(got.size() <= 10);
    }

    // The spectrum window: each chart's 513 points equal the one-sided power of a direct DFT of the
    // displacement from image 0 (anteroposterior in the upper chart), at the frequencies k / (1024 × the
    // image interval); "Logarithme" gives 10 + log₁₀(P / M); the two charts share their vertical range.
    void spectrumSeries() {
        const Trace t = readTrace(posture_);
        QCOMPARE(t.images, 60);
        const std::vector<double> lat = directPowers(t.x), ant = directPowers(t.y);
        PBGraphFFT("Spectre");
        auto* w = WindowRegistry::instance().find<TfmFFT>(kWindowSpectrum);
        QVERIFY(w);
        QCOMPARE(w->windowTitle(), QStringLiteral("Spectre"));
        QCOMPARE(w->anteroPosteriorChart()->title(), QStringLiteral("DEVIATION ANTERO-POSTERO"));
        QCOMPARE(w->lateralChart()->title(), QStringLiteral("DEVIATION LATERO-LATERALE"));
        for (bool logarithm : {false, true}) {
            w->logarithmBox()->setChecked(logarithm);
            const QList<QPointF> a = w->anteroPosteriorChart()->points(0), l = w->lateralChart()->points(0);
            QCOMPARE(a.size(), 513);
            QCOMPARE(l.size(), 513);
            const double ma = *std::max_element(ant.begin(), ant.end());
            const double ml = *std::max_element(lat.begin(), lat.end());
            QVERIFY(ma > 0 && ml > 0);
            for (int k = 0; k <= 512; ++k) {
                const double f = k / (1024 * t.intervalMs * 0.001);
                QVERIFY(closeTo(a[k].x(), f, 1e-6) && closeTo(l[k].x(), f, 1e-6));
                QCOMPARE(w->curves().labels[k], QString::asprintf("%4.2f", a[k].x()));
                double ea = ant[size_t(k)], el = lat[size_t(k)];
                // Single-precision powers far below the peak carry little of their value: their logarithms
                // are compared only down to five decades below it.
                if (logarithm && (ea < 1e-5 * ma || el < 1e-5 * ml)) continue;
                if (logarithm) {
                    ea = 10 + std::log10(ea / ma);
                    el = 10 + std::log10(el / ml);
                }
                const double tol = logarithm ? 1e-3 : 1e-4 * std::max(ma, ml);
                QVERIFY2(closeTo(a[k].y(), ea, tol) && closeTo(l[k].y(), el, tol),
                         qPrintable(QStringLiteral("k %1: %2/%3 %4/%5")
                                        .arg(k)
                                        .arg(a[k].y())
                                        .arg(ea)
                                        .arg(l[k].y())
                                        .arg(el)));
            }
            double lo = 1e300, hi = -1e300;
            for (const QList<QPointF>* s : {&a, &l})
                for (const QPointF& p : *s) {
                    lo = std::min(lo, p.y());
                    hi = std::max(hi, p.y());
                }
            QVERIFY(
                closeTo(w->anteroPosteriorChart()->verticalAxis()->min(), lo - 0.05 * (hi - lo), 1e-9 * hi));
            QVERIFY(closeTo(w->lateralChart()->verticalAxis()->max(), hi + 0.05 * (hi - lo), 1e-9 * hi));
        }
        // The export hands the antero-posterior series first, then the lateral one.
        const QList<GraphSeries> series = w->exportedSeries();
        QCOMPARE(series.size(), 2);
        QCOMPARE(series[0].values, yValues(w->anteroPosteriorChart()->points(0)));
        QCOMPARE(series[1].values, yValues(w->lateralChart()->points(0)));
    }

    // Neighbouring labels of the vertical axis never read alike, however small the values (a spectrum's
    // powers may all lie below 0.01).
    void verticalLabelsDiffer_data() {
        QTest::addColumn<double>("low");
        QTest::addColumn<double>("high");
        QTest::newRow("millimetres") << -50.0 << 50.0;
        QTest::newRow("unit") << 0.0 << 1.0;
        QTest::newRow("small powers") << 0.0 << 0.0004;
        QTest::newRow("tiny powers") << 0.0 << 3e-7;
    }
    void verticalLabelsDiffer() {
        QFETCH(double, low);
        QFETCH(double, high);
        SwayChart chart;
        chart.setVerticalRange(low, high);
        const QValueAxis* axis = chart.verticalAxis();
        const QByteArray format = axis->labelFormat().toLatin1();
        const double step = axis->tickInterval();
        const double first = std::ceil(low / step) * step;
        QVERIFY2(QString::asprintf(format.constData(), first) !=
                     QString::asprintf(format.constData(), first + step),
                 format.constData());
    }

    // A lateral sway of one frequency sampled every half second peaks at k ≈ 512 × f₀ (1/512 Hz apart),
    // labelled from 0.00 to 1.00 Hz; the antero-posterior trace, still, has no power.
    void spectrumOfATone_data() {
        QTest::addColumn<double>("f0");
        QTest::newRow("0.2 Hz") << 0.2;
        QTest::newRow("0.3 Hz") << 0.3;
        QTest::newRow("0.75 Hz") << 0.75;
    }
    void spectrumOfATone() {
        QFETCH(double, f0);
        TAcqui m;
        m.Kind = kPosture;
        m.NbImages = 1024;
        m.ImageInterval = 500;
        m.Results.resize(1024);
        for (int q = 0; q < 1024; ++q) {
            m.Results[size_t(q)].CG = {true, 20 + 3 * std::sin(2 * M_PI * f0 * q * 0.5), 12.0};
        }
        const SpectrumCurves c = spectrumCurves(m, false);
        QCOMPARE(c.lateral.size(), 513);
        QCOMPARE(c.labels.first(), QStringLiteral("0.00"));
        QCOMPARE(c.labels.last(), QStringLiteral("1.00"));
        const auto peak = std::max_element(c.lateral.begin() + 1, c.lateral.end()) - c.lateral.begin();
        QVERIFY2(std::abs(double(peak) - 512 * f0) <= 1, qPrintable(QString::number(peak)));
        for (double v : c.anteroPosterior)
            QCOMPARE(v, 0.0);
        // On the logarithmic scale the peak (or the value at 0 Hz when it is larger) reads 10.
        const SpectrumCurves l = spectrumCurves(m, true);
        QVERIFY(closeTo(*std::max_element(l.lateral.begin(), l.lateral.end()), 10.0, 1e-9));
    }

    // A still trace has no power at all, also on the logarithmic scale (no largest value to divide by).
    void spectrumOfStillTrace() {
        QVERIFY(PBLoadData(still_, nullptr) >= 0);
        PBGraphFFT("Spectre");
        auto* w = WindowRegistry::instance().find<TfmFFT>(kWindowSpectrum);
        QVERIFY(w);
        for (bool logarithm : {false, true}) {
            w->logarithmBox()->setChecked(logarithm);
            for (SwayChart* c : {w->anteroPosteriorChart(), w->lateralChart()})
                for (const QPointF& p : c->points(0))
                    QCOMPARE(p.y(), 0.0);
        }
    }

    // More images than the transform holds: the first 1024 take part.
    void spectrumOfALongRecord() {
        const Trace t = readTrace(wide_);
        QCOMPARE(t.images, 1100);
        PBGraphFFT("Spectre");
        auto* w = WindowRegistry::instance().find<TfmFFT>(kWindowSpectrum);
        QVERIFY(w);
        const std::vector<double> lat = directPowers(t.x);
        const double m = *std::max_element(lat.begin(), lat.end());
        const QList<QPointF> l = w->lateralChart()->points(0);
        for (int k : {0, 1, 7, 100, 512})
            QVERIFY(closeTo(l[k].y(), lat[size_t(k)], 1e-4 * m));
    }

    // Chart saves of the spectrum window: BMP or SVG at the size asked, the chart back in its place; another
    // chart number, no window or an unwritable file: 0.
    void spectrumSaves() {
        QVERIFY(PBLoadData(posture_, nullptr) >= 0);
        PBGraphFFT("Spectre");
        auto* w = WindowRegistry::instance().find<TfmFFT>(kWindowSpectrum);
        QVERIFY(w);
        const QSize before = w->lateralChart()->size();
        const QByteArray bmp = tmp(QStringLiteral("fft.bmp")).toUtf8(),
                         svg = tmp(QStringLiteral("fft.svg")).toUtf8();
        QCOMPARE(PBGraphFFTSaveToFile(1, bmp.constData(), 0, 0, 640, 300, 0), 1);
        QCOMPARE(PBGraphFFTSaveToFile(0, svg.constData(), 0, 0, 500, 250, 1), 1);
        QCOMPARE(w->lateralChart()->size(), before);
        QImageReader reader(QString::fromUtf8(bmp));
        QCOMPARE(reader.format(), QByteArray("bmp"));
        QCOMPARE(reader.read().size(), QSize(640, 300));
        QFile file(QString::fromUtf8(svg));
        QVERIFY(file.open(QIODevice::ReadOnly));
        QVERIFY(file.readAll().contains("<svg"));
        QCOMPARE(PBGraphFFTSaveToFile(2, bmp.constData(), 0, 0, 640, 300, 0), 0);
        QCOMPARE(PBGraphFFTSaveToFile(0, "/nonexistent/dir/x.bmp", 0, 0, 640, 300, 0), 0);
        WindowRegistry::instance().clear();
        QCOMPARE(PBGraphFFTSaveToFile(0, bmp.constData(), 0, 0, 640, 300, 0), 0);
    }

    // The stabilogram: displacements from the first position in mm (antero-posterior positive towards the
    // plate's first row), step speeds over the whole duration, and the fields of the trace parameters, all
    // worked out here from the recomputed centres of pressure.
    void stabilogramSeriesAndFields() {
        const Trace t = readTrace(posture_);
        const int n = t.images;
        const double lf = session().units.lengthUnitFactor;
        QCOMPARE(PBStabilo("Stabilogramme", posture_, 0), 1);
        auto* w = WindowRegistry::instance().find<TfmStabilo>(kWindowStabilogram);
        QVERIFY(w);
        QVERIFY(!w->isVisible());
        QCOMPARE(w->windowTitle(), QStringLiteral("Stabilogramme"));
        const QList<QPointF> ant = w->anteroPosteriorChart()->points(0), lat = w->lateralChart()->points(0);
        QCOMPARE(ant.size(), n);
        QCOMPARE(lat.size(), n);
        for (int i = 0; i < n; ++i) {
            QCOMPARE(ant[i].x(), double(i));
            QVERIFY(closeTo(ant[i].y(), (10 * t.y[0] - 10 * t.y[size_t(i)]) * lf, 1e-9));
            QVERIFY(closeTo(lat[i].y(), (10 * t.x[size_t(i)] - 10 * t.x[0]) * lf, 1e-9));
        }
        QCOMPARE(ant[0].y(), 0.0);
        QCOMPARE(lat[0].y(), 0.0);

        // Steps: lengths in mm, speeds over the whole duration T = n × interval.
        const double T = n * t.intervalMs;
        double path = 0, sdx = 0, sdy = 0;
        QList<double> speeds{0.0};
        for (int i = 0; i + 1 < n; ++i) {
            const double dx = std::fabs(t.x[size_t(i + 1)] - t.x[size_t(i)]) * 10;
            const double dy = std::fabs(t.y[size_t(i + 1)] - t.y[size_t(i)]) * 10;
            path += std::hypot(dx, dy);
            sdx += dx;
            sdy += dy;
            speeds << std::hypot(dx, dy) / T * 1000 * lf;
        }
        const QList<QPointF> ins = w->instabilityChart()->points(0);
        QCOMPARE(ins.size(), speeds.size());
        for (qsizetype i = 0; i < ins.size(); ++i)
            QVERIFY(closeTo(ins[i].y(), speeds[i], 1e-9));
        const double vx = sdx / T * 1000 * lf, vy = sdy / T * 1000 * lf;
        double sx = 0, sx2 = 0, sy = 0, sy2 = 0;
        double minX = 10000, maxX = 0, minY = 10000, maxY = 0;
        for (int i = 0; i < n; ++i) {
            const double x = 10 * t.x[size_t(i)], y = 10 * t.y[size_t(i)];
            sx += x;
            sx2 += x * x;
            sy += y;
            sy2 += y * y;
            if (x < minX) minX = std::round(x);
            if (x > maxX) maxX = std::round(x);
            if (y < minY) minY = std::round(y);
            if (y > maxY) maxY = std::round(y);
        }
        const double devX = std::sqrt((n * sx2 - sx * sx) / (double(n) * (n - 1))) * lf;
        const double devY = std::sqrt((n * sy2 - sy * sy) / (double(n) * (n - 1))) * lf;
        const std::map<QString, double> expected = {
            {QStringLiteral("edLength"), path * lf},
            {QStringLiteral("edSpeed"), std::hypot(vx, vy)},
            {QStringLiteral("edSpeedLat"), vx},
            {QStringLiteral("edSpeedAnt"), vy},
            {QStringLiteral("edEcartLat"), devX},
            {QStringLiteral("edEcartAnt"), devY},
            {QStringLiteral("edEtdLat"), std::fabs(maxX - minX) * lf},
            {QStringLiteral("edEtdAnt"), std::fabs(maxY - minY) * lf},
        };
        for (const auto& [name, value] : expected) {
            QVERIFY2(w->field(name), qPrintable(name));
            QVERIFY2(
                std::fabs(w->field(name)->text().toDouble() - value) <= 0.0051,
                qPrintable(name + QStringLiteral(": %1 against %2").arg(w->field(name)->text()).arg(value)));
        }
        PBPostureParameters params;
        QCOMPARE(PBResultPost(posture_, &params), 1);
        QCOMPARE(w->field(QStringLiteral("edSurface"))->text(),
                 QString::asprintf("%3.2f", double(params.SurfaceColumns)));
        QCOMPARE(w->field(QStringLiteral("edLS"))->text(),
                 QString::asprintf("%3.1f", path * lf / w->result().SurfaceColumns));

        // The fitted curve is the least-squares parabola over the point index: its residuals are orthogonal
        // to 1, i and i².
        const QList<QPointF> fit = w->instabilityChart()->points(1);
        QCOMPARE(fit.size(), ins.size());
        double r0 = 0, r1 = 0, r2 = 0, scale = 0;
        for (qsizetype i = 0; i < fit.size(); ++i) {
            const double r = ins[i].y() - fit[i].y(), u = double(i) / double(fit.size());
            r0 += r;
            r1 += r * u;
            r2 += r * u * u;
            scale += std::fabs(ins[i].y());
        }
        QVERIFY(std::fabs(r0) < 1e-9 * scale && std::fabs(r1) < 1e-9 * scale && std::fabs(r2) < 1e-9 * scale);

        // Shared vertical range of the two displacement charts; the instability chart from 1.2 × its lowest
        // value to 1.1 × its highest.
        QCOMPARE(w->anteroPosteriorChart()->verticalAxis()->min(), w->lateralChart()->verticalAxis()->min());
        QCOMPARE(w->anteroPosteriorChart()->verticalAxis()->max(), w->lateralChart()->verticalAxis()->max());
        double lo = 0, hi = 0;
        for (const QList<QPointF>* s : {&ins, &fit})
            for (const QPointF& p : *s) {
                lo = std::min(lo, p.y());
                hi = std::max(hi, p.y());
            }
        QVERIFY(closeTo(w->instabilityChart()->verticalAxis()->min(), 1.2 * lo, 1e-9));
        QVERIFY(closeTo(w->instabilityChart()->verticalAxis()->max(), 1.1 * hi, 1e-9));

        // The information box of a point: image number, its time and the value with its unit.
        const Units& u = session().units;
        QCOMPARE(w->pointInformation(1, 12), QStringLiteral("N° Image 12 - %1 ms\n%2 %3")
                                                 .arg(QString::asprintf("%4.0f", 12 * t.intervalMs),
                                                      QString::asprintf("%f", lat[12].y()), u.lengthLabel));
        QVERIFY(w->pointInformation(2, 3).endsWith(u.speedLabel));
        QVERIFY(w->pointInformation(0, n).isEmpty());
        QCOMPARE(w->exportedSeries()[0].values, yValues(ant));
        QCOMPARE(w->exportedSeries()[1].values, yValues(lat));
    }

    // Hidden stabilogram: its charts saved as BMP and SVG, then closed; the saves then answer 0.
    void stabilogramSavesThenClose() {
        QCOMPARE(PBStabilo("S", posture_, 0), 1);
        auto* w = WindowRegistry::instance().find<TfmStabilo>(kWindowStabilogram);
        QVERIFY(w && !w->isVisible());
        for (uint8_t chart : {0, 1, 2}) {
            const QByteArray bmp = tmp(QStringLiteral("stab%1.bmp").arg(chart)).toUtf8();
            const QByteArray svg = tmp(QStringLiteral("stab%1.svg").arg(chart)).toUtf8();
            QCOMPARE(PBStabiloSaveToFile(chart, bmp.constData(), 0, 0, 600, 320, 0), 1);
            QCOMPARE(PBStabiloSaveToFile(chart, svg.constData(), 0, 0, 600, 320, 1), 1);
            QImageReader reader(QString::fromUtf8(bmp));
            QCOMPARE(reader.format(), QByteArray("bmp"));
            QCOMPARE(reader.read().size(), QSize(600, 320));
            QFile f(QString::fromUtf8(svg));
            QVERIFY(f.open(QIODevice::ReadOnly) && f.readAll().contains("<svg"));
        }
        QCOMPARE(PBStabiloSaveToFile(3, tmp(QStringLiteral("x.bmp")).toUtf8().constData(), 0, 0, 600, 320, 0),
                 0);
        QCOMPARE(PBStabiloSaveToFile(0, tmp(QStringLiteral("x.bmp")).toUtf8().constData(), 0, 0, 0, 320, 0),
                 0);
        QVERIFY(!w->isVisible());
        PBStabiloClose();
        QVERIFY(!WindowRegistry::instance().get(kWindowStabilogram));
        QCOMPARE(PBStabiloSaveToFile(0, tmp(QStringLiteral("y.bmp")).toUtf8().constData(), 0, 0, 600, 320, 0),
                 0);
        QVERIFY(!QFile::exists(tmp(QStringLiteral("y.bmp"))));
        PBStabiloClose(); // nothing open: nothing happens
    }

    // The controls act on every chart together: the pen width (1 … 10) on every series, "3D" on every chart,
    // "Libellés" on the marks of the three measured curves (not on the fitted one).
    void stabilogramControls() {
        QCOMPARE(PBStabilo("S", posture_, 0), 1);
        auto* w = WindowRegistry::instance().find<TfmStabilo>(kWindowStabilogram);
        QVERIFY(w);
        auto* spin = w->findChild<QSpinBox*>(QStringLiteral("sbWidth"));
        QVERIFY(spin);
        const QList<SwayChart*> charts = {w->anteroPosteriorChart(), w->lateralChart(),
                                          w->instabilityChart()};
        for (int value : {4, 12}) {
            spin->setValue(value);
            for (SwayChart* c : charts)
                QCOMPARE(c->penWidth(), std::min(value, 10));
        }
        w->depthBox()->setChecked(true);
        for (SwayChart* c : charts)
            QVERIFY(c->depthView());
        w->labelsBox()->setChecked(true);
        for (SwayChart* c : charts)
            QVERIFY(c->marksVisible(0));
        QVERIFY(!w->instabilityChart()->marksVisible(1));
        QVERIFY(w->anteroPosteriorChart()->zeroLine() && w->lateralChart()->zeroLine());
        QVERIFY(!w->instabilityChart()->zeroLine());
    }

    // PBShowDlgbox reaches the stabilogram (34) and the spectrum (36) windows.
    void showDlgbox() {
        QCOMPARE(PBStabilo("S", posture_, 0), 1);
        QVERIFY(PBLoadData(posture_, nullptr) >= 0);
        PBGraphFFT("F");
        auto* s = WindowRegistry::instance().find<TfmStabilo>(kWindowStabilogram);
        auto* f = WindowRegistry::instance().find<TfmFFT>(kWindowSpectrum);
        QVERIFY(s && f);
        QVERIFY(!s->isVisible());
        PBShowDlgbox(PB_WINDOW_STABILOGRAM, PB_DLGBOX_SHOW);
        QVERIFY(s->isVisible());
        PBShowDlgbox(PB_WINDOW_STABILOGRAM, 0);
        QVERIFY(!s->isVisible());
        QVERIFY(f->isVisible());
        PBShowDlgbox(PB_WINDOW_SPECTRUM, 0);
        QVERIFY(!f->isVisible());
        PBShowDlgbox(PB_WINDOW_SPECTRUM, PB_DLGBOX_SHOW);
        QVERIFY(f->isVisible());
    }

    // The comparison: each field worked out from the recomputed trace of each measurement, 100.00 in every
    // ratio of a measurement compared with itself, "#" wherever a divisor is 0.
    void comparisonFieldsAndRatios() {
        QCOMPARE(PBPostComp("Yeux fermés", "Yeux ouverts", posture_, posture_), 1);
        auto* w = WindowRegistry::instance().find<TfmPostComp>(kWindowPostureComparison);
        QVERIFY(w);
        QCOMPARE(w->windowTitle(), QStringLiteral("Comparaison des données posturologiques"));
        QCOMPARE(w->size(), QSize(792, 428));
        QCOMPARE(w->heading(1)->text(), QStringLiteral("Yeux fermés"));
        QCOMPARE(w->heading(2)->text(), QStringLiteral("Yeux ouverts"));
        QCOMPARE(w->ratioFieldNames(), QStringList({"edRLength", "edRLT", "edRSurf", "edRLS", "edRRectArea",
                                                    "edREnvArea", "edRRMSArea", "edRLSE"}));
        for (const QString& name : w->ratioFieldNames())
            QCOMPARE(w->field(name)->text(), QStringLiteral("100.00"));
        for (const QString& name : w->fieldNames()) {
            if (name.endsWith(QLatin1Char('2'))) continue;
            QCOMPARE(w->field(name)->text(), w->field(name.left(name.size() - 1) + QLatin1Char('2'))->text());
        }
        const Trace t = readTrace(posture_);
        double path = 0;
        for (int i = 0; i + 1 < t.images; ++i)
            path += 10 * std::hypot(t.x[size_t(i + 1)] - t.x[size_t(i)], t.y[size_t(i + 1)] - t.y[size_t(i)]);
        const double lf = session().units.lengthUnitFactor;
        QVERIFY(std::fabs(w->field(QStringLiteral("edLong1"))->text().toDouble() - path * lf) <= 0.0051);
        const double seconds = t.images * t.intervalMs / 1000.0;
        QVERIFY(std::fabs(w->field(QStringLiteral("edLengthTime1"))->text().toDouble() -
                          path * lf / seconds) <= 0.0051);
        PBPostureParameters p;
        QCOMPARE(PBResultPost(posture_, &p), 1);
        QCOMPARE(w->field(QStringLiteral("edLES1"))->text(),
                 QString::asprintf("%3.2f", w->result(1).PathLength / w->result(1).SurfaceEnvelope));
        QCOMPARE(w->field(QStringLiteral("edRMSArea1"))->text(),
                 QString::asprintf("%3.2f", double(p.SurfaceCircle)));
        WindowRegistry::instance().clear();

        // Against a still trace: no path, no rectangle, envelope or circle surface to divide by.
        QCOMPARE(PBPostComp("A", "B", posture_, still_), 1);
        w = WindowRegistry::instance().find<TfmPostComp>(kWindowPostureComparison);
        QVERIFY(w);
        for (const char* name :
             {"edRLength", "edRLT", "edRLS", "edRRectArea", "edREnvArea", "edRRMSArea", "edRLSE"})
            QVERIFY2(w->field(QString::fromLatin1(name))->text() == QLatin1String("#"), name);
        QCOMPARE(w->field(QStringLiteral("edLES2"))->text(), QStringLiteral("#"));
        QCOMPARE(w->field(QStringLiteral("edLong2"))->text(), QStringLiteral("0.00"));
        QCOMPARE(w->field(QStringLiteral("EdSurf2"))->text(), QStringLiteral("1.00")); // one column, width 1
        QCOMPARE(w->field(QStringLiteral("edRSurf"))->text(),
                 QString::asprintf("%3.2f", w->result(1).SurfaceColumns * 100.0));
        // The other way round every ratio of a zero value is 0.
        WindowRegistry::instance().clear();
        QCOMPARE(PBPostComp("B", "A", still_, posture_), 1);
        w = WindowRegistry::instance().find<TfmPostComp>(kWindowPostureComparison);
        QCOMPARE(w->field(QStringLiteral("edRLength"))->text(), QStringLiteral("0.00"));
        QCOMPARE(w->field(QStringLiteral("edRLSE"))->text(), QStringLiteral("#"));
    }

    // Records of another kind, or that do not load: −1 and no window.  A record of one image shows.
    void refusals() {
        QCOMPARE(PBStabilo("S", static_, 1), -1);
        QCOMPARE(PBStabilo("S", coupled_, 1), -1);
        QCOMPARE(PBStabilo("S", 99999, 1), -1);
        QVERIFY(!WindowRegistry::instance().get(kWindowStabilogram));
        QCOMPARE(PBPostComp("A", "B", posture_, static_), -1);
        QCOMPARE(PBPostComp("A", "B", coupled_, posture_), -1);
        QCOMPARE(PBPostComp("A", "B", posture_, 99999), -1);
        QVERIFY(!WindowRegistry::instance().get(kWindowPostureComparison));
        QVERIFY(PBLoadData(static_, nullptr) >= 0);
        PBGraphFFT("F");
        QVERIFY(!WindowRegistry::instance().get(kWindowSpectrum));
        QCOMPARE(PBStabilo("S", single_, 0), 1);
        auto* w = WindowRegistry::instance().find<TfmStabilo>(kWindowStabilogram);
        QVERIFY(w);
        QCOMPARE(w->anteroPosteriorChart()->points(0).size(), 1);
        for (const char* name : {"edLength", "edSpeed", "edEcartLat", "edEcartAnt", "edLS"}) {
            const QString text = w->field(QString::fromLatin1(name))->text();
            QVERIFY2(text == QLatin1String("#") || std::isfinite(text.toDouble()), qPrintable(text));
        }
        QCOMPARE(PBPostComp("A", "B", single_, single_), 1);
        QVERIFY(PBLoadData(single_, nullptr) >= 0);
        PBGraphFFT("F");
        QVERIFY(WindowRegistry::instance().get(kWindowSpectrum));
    }

    // A record without an image rate has no time base: no speeds, "#" for the path over the duration, the
    // spectrum's frequencies all 0; nothing fails.
    void recordWithoutRate() {
        TAcqui m = drawingtest::makePosture(8, 20, 5);
        m.Rate = 0;
        const int32_t id = append(m);
        if (id <= 0) QSKIP("the store refuses a record without a rate");
        QCOMPARE(PBStabilo("S", id, 0), 1);
        auto* s = WindowRegistry::instance().find<TfmStabilo>(kWindowStabilogram);
        QVERIFY(s);
        QCOMPARE(s->anteroPosteriorChart()->points(0).size(), 20);
        QVERIFY(s->instabilityChart()->points(0).isEmpty());
        QCOMPARE(PBPostComp("A", "B", id, id), 1);
        auto* c = WindowRegistry::instance().find<TfmPostComp>(kWindowPostureComparison);
        QVERIFY(c);
        QCOMPARE(c->field(QStringLiteral("edLengthTime1"))->text(), QStringLiteral("#"));
        QCOMPARE(c->field(QStringLiteral("edRLT"))->text(), QStringLiteral("#"));
        QVERIFY(PBLoadData(id, nullptr) >= 0);
        PBGraphFFT("F");
        auto* f = WindowRegistry::instance().find<TfmFFT>(kWindowSpectrum);
        QVERIFY(f);
        for (const QPointF& p : f->lateralChart()->points(0))
            QVERIFY(p.x() == 0 && std::isfinite(p.y()));
    }

    // The charts' context menus exist only when the host keeps context menus.
    void contextMenusFollowTheOption() {
        for (bool menus : {false, true}) {
            restart(menus ? PB_INIT_POPUP_MENUS : 0);
            QCOMPARE(PBStabilo("S", posture_, 0), 1);
            QVERIFY(PBLoadData(posture_, nullptr) >= 0);
            PBGraphFFT("F");
            auto* s = WindowRegistry::instance().find<TfmStabilo>(kWindowStabilogram);
            auto* f = WindowRegistry::instance().find<TfmFFT>(kWindowSpectrum);
            QVERIFY(s && f);
            const Qt::ContextMenuPolicy expected = menus ? Qt::CustomContextMenu : Qt::DefaultContextMenu;
            for (SwayChart* c : {s->anteroPosteriorChart(), s->lateralChart(), s->instabilityChart(),
                                 f->anteroPosteriorChart(), f->lateralChart()})
                QCOMPARE(c->contextMenuPolicy(), expected);
            WindowRegistry::instance().clear();
        }
    }

    // "&Imprimer" of each window reaches the host synchronously with its report kind, while the window is
    // open: the host saves the window's charts meanwhile.  With a host window, the exports show modally
    // and release their windows.
    void printRequests() {
        Host host;
        restart(PB_INIT_POPUP_MENUS, &host);
        int saved = 0;
        host.onMessage = [&] {
            const QByteArray file = tmp(QStringLiteral("print.bmp")).toUtf8();
            if (host.requests.last()[0] == 1)
                saved += PBStabiloSaveToFile(2, file.constData(), 0, 0, 300, 200, 0);
            if (host.requests.last()[0] == 7)
                saved += PBGraphFFTSaveToFile(0, file.constData(), 0, 0, 300, 200, 0);
        };
        bool modal = true;
        auto clickPrintThenClose = [&](int number) {
            QTimer::singleShot(0, [&, number] {
                QWidget* w = WindowRegistry::instance().get(number);
                QVERIFY(w);
                auto* d = qobject_cast<QDialog*>(w);
                modal = modal && d && d->isModal() && d->isVisible();
                auto* print = w->findChild<QPushButton*>(QStringLiteral("btnPrint"));
                QVERIFY(print);
                print->click();
                QVERIFY(print->isEnabled());
                d->close();
            });
        };
        clickPrintThenClose(kWindowStabilogram);
        QCOMPARE(PBStabilo("S", posture_, 1), 1);
        QVERIFY(!WindowRegistry::instance().get(kWindowStabilogram));
        QVERIFY(PBLoadData(posture_, nullptr) >= 0);
        clickPrintThenClose(kWindowSpectrum);
        PBGraphFFT("F");
        QVERIFY(!WindowRegistry::instance().get(kWindowSpectrum));
        clickPrintThenClose(kWindowPostureComparison);
        QCOMPARE(PBPostComp("A", "B", posture_, long_), 1);
        QVERIFY(!WindowRegistry::instance().get(kWindowPostureComparison));
        QVERIFY(modal);
        QCOMPARE(host.requests.size(), 3);
        QCOMPARE(host.requests[0], (std::array<qint64, 2>{1, posture_}));
        QCOMPARE(host.requests[1], (std::array<qint64, 2>{7, 0}));
        QCOMPARE(host.requests[2], (std::array<qint64, 2>{8, 0}));
        QCOMPARE(saved, 2);

        // A host that, while it prints, asks for another stabilogram or closes the open one: the open
        // window is neither replaced nor deleted under its modal loop; closing it ends the loop.
        int again = 0;
        host.onMessage = [&] {
            again = PBStabilo("S", long_, 0);
            PBStabiloClose();
        };
        QTimer::singleShot(0, [&] {
            if (QWidget* w = WindowRegistry::instance().get(kWindowStabilogram))
                w->findChild<QPushButton*>(QStringLiteral("btnPrint"))->click();
        });
        QCOMPARE(PBStabilo("S", posture_, 1), 1);
        QCOMPARE(again, -1);
        QVERIFY(!WindowRegistry::instance().get(kWindowStabilogram));
        restart(PB_INIT_POPUP_MENUS);
    }

    // Pictures of the three windows at 1280 × 1024 on a 30 s posture record, when PELTA_SCREENSHOT_DIR names
    // a folder.
    void screenshots() {
        const QString dir = qEnvironmentVariable("PELTA_SCREENSHOT_DIR");
        if (dir.isEmpty()) QSKIP("PELTA_SCREENSHOT_DIR not set");
        QDir().mkpath(dir);
        auto shoot = [&](QWidget* w, const QString& name) {
            w->setWindowState(Qt::WindowNoState);
            w->setMinimumSize(0, 0);
            w->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
            w->resize(1280, 1024);
            w->show();
            QCoreApplication::processEvents();
            QVERIFY(w->grab().save(QDir(dir).filePath(name)));
        };
        QCOMPARE(PBStabilo("Stabilogramme", long_, 0), 1);
        auto* s = WindowRegistry::instance().find<TfmStabilo>(kWindowStabilogram);
        shoot(s, QStringLiteral("stabilogram.png"));
        s->depthBox()->setChecked(true);
        s->labelsBox()->setChecked(true);
        shoot(s, QStringLiteral("stabilogram_3d_labels.png"));
        QVERIFY(PBLoadData(long_, nullptr) >= 0);
        PBGraphFFT("Spectre");
        auto* f = WindowRegistry::instance().find<TfmFFT>(kWindowSpectrum);
        shoot(f, QStringLiteral("spectrum.png"));
        f->depthBox()->setChecked(true);
        f->logarithmBox()->setChecked(true);
        shoot(f, QStringLiteral("spectrum_3d_log.png"));
        QCOMPARE(PBPostComp("Yeux fermés", "Yeux ouverts", long_, posture_), 1);
        QWidget* c = WindowRegistry::instance().get(kWindowPostureComparison);
        c->show();
        QCoreApplication::processEvents();
        QVERIFY(c->grab().save(QDir(dir).filePath(QStringLiteral("comparison.png"))));
    }

    // The windows show their numbers in the interface's locale, which the host program sets: a decimal
    // comma in French, a point in English.
    void numbersFollowTheInterfaceLocale_data() {
        QTest::addColumn<QLocale>("locale");
        QTest::addColumn<QString>("point");
        QTest::newRow("French") << QLocale(QLocale::French, QLocale::France) << ",";
        QTest::newRow("English") << QLocale(QLocale::English, QLocale::UnitedKingdom) << ".";
    }
    void numbersFollowTheInterfaceLocale() {
        QFETCH(QLocale, locale);
        QFETCH(QString, point);
        QLocale::setDefault(locale);
        const auto restore = qScopeGuard([] { QLocale::setDefault(QLocale::c()); });
        QCOMPARE(PBPostComp("Yeux fermés", "Yeux ouverts", posture_, posture_), 1);
        auto* comparison = WindowRegistry::instance().find<TfmPostComp>(kWindowPostureComparison);
        QVERIFY(comparison);
        for (const QString& name : comparison->ratioFieldNames())
            QCOMPARE(comparison->field(name)->text(), QStringLiteral("100") + point + QStringLiteral("00"));
        QVERIFY(PBLoadData(posture_, nullptr) >= 0); // the spectrum is of the current measurement
        PBGraphFFT("Spectre");
        auto* spectrum = WindowRegistry::instance().find<TfmFFT>(kWindowSpectrum);
        QVERIFY(spectrum);
        QCOMPARE(spectrum->curves().labels.first(), QStringLiteral("0") + point + QStringLiteral("00"));
        QCOMPARE(spectrum->anteroPosteriorChart()->chart()->locale().decimalPoint(), point);
    }

    void cleanupTestCase() {
        WindowRegistry::instance().clear();
        PBExit();
    }
};

QTEST_MAIN(TestStabiloWindows)
#include "tst_stabilo_windows.moc"
