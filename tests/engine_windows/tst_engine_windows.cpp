// The series export, the registry of the engine's analysis windows and the picture saves.
#include <export_graph_data_window.h>
#include <graph_export_format.h>
#include <picture_save.h>
#include <session/engine_session.h>
#include <window_numbers.h>
#include <window_registry.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include <cmath>
#include <limits>

using namespace pelta::engine;
using namespace pelta::engine::windows;

namespace {
QByteArray readAll(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}
} // namespace

class TestEngineWindows : public QObject {
    Q_OBJECT
    QTemporaryDir home_;

private slots:
    void initTestCase() {
        QVERIFY(home_.isValid());
        qputenv("PELTA_HOME", QFile::encodeName(home_.path()));
        EngineSession::instance().load(home_.path());
    }

    void valueFormats_data() {
        QTest::addColumn<double>("value");
        QTest::addColumn<QString>("general");
        QTest::addColumn<QString>("fixed");
        const double nan = std::numeric_limits<double>::quiet_NaN();
        QTest::newRow("integer") << 1.0 << "1"
                                 << "1.00";
        QTest::newRow("half") << 2.5 << "2.5"
                              << "2.50";
        QTest::newRow("zero") << 0.0 << "0"
                              << "0.00";
        QTest::newRow("third") << 1.0 / 3.0 << "0.333333333333333"
                               << "0.33";
        QTest::newRow("tenth exact") << 0.1 << "0.1"
                                     << "0.10";
        QTest::newRow("rounds up") << 2.346 << "2.346"
                                   << "2.35";
        // One rounding of the stored value: 2.675 is stored just below the half, 1.23499 is no 1.235.
        QTest::newRow("stored below half") << 2.675 << "2.675"
                                           << "2.67";
        QTest::newRow("no double rounding") << 1.23499 << "1.23499"
                                            << "1.23";
        // Five significant digits first, then two decimals.
        QTest::newRow("five digits") << 12345.678 << "12345.678"
                                     << "12346.00";
        QTest::newRow("four digits") << 1234.567 << "1234.567"
                                     << "1234.60";
        QTest::newRow("small") << 0.004 << "0.004"
                               << "0.00";
        QTest::newRow("negative") << -3.14159 << "-3.14159"
                                  << "-3.14";
        QTest::newRow("tiny negative is no -0") << -0.001 << "-0.001"
                                                << "0.00";
        // More integer digits than five: scientific.
        QTest::newRow("six digits") << 123456.0 << "123456"
                                    << "1.2346E+005";
        QTest::newRow("rounds to six digits") << 99999.7 << "99999.7"
                                              << "1.0000E+005";
        QTest::newRow("nan written as zero") << nan << "0"
                                             << "0.00";
        QTest::newRow("infinity written as zero") << std::numeric_limits<double>::infinity() << "0"
                                                  << "0.00";
    }
    void valueFormats() {
        QFETCH(double, value);
        QFETCH(QString, general);
        QFETCH(QString, fixed);
        QCOMPARE(formatGeneral(value, QLatin1Char('.')), general);
        QCOMPARE(formatFixed2(value, QLatin1Char('.')), fixed);
        // The separator is the one given, in both forms.
        QString g = general, f = fixed;
        QCOMPARE(formatGeneral(value, QLatin1Char(',')), g.replace(QLatin1Char('.'), QLatin1Char(',')));
        QCOMPARE(formatFixed2(value, QLatin1Char(',')), f.replace(QLatin1Char('.'), QLatin1Char(',')));
    }

    void fileLines() {
        const QList<GraphSeries> series{{QStringLiteral("a"), {1, 2.5, 3}},
                                        {QStringLiteral("empty"), {}},
                                        {QStringLiteral("b"), {0.5, 0, 10}}};
        QCOMPARE(formatSeriesFile(series, QLatin1Char('.')), QByteArray("1;2.50;3.00\r\n0.5;0.00;10.00\r\n"));
        QCOMPARE(formatSeriesFile(series, QLatin1Char(',')), QByteArray("1;2,50;3,00\r\n0,5;0,00;10,00\r\n"));
        QCOMPARE(formatSeriesFile({{QStringLiteral("x"), {}}}, QLatin1Char('.')), QByteArray());
    }

    void failedWrite() {
        // A file whose directory is missing cannot be written; one that is a directory cannot be replaced.
        QString error;
        const QString missing = home_.filePath(QStringLiteral("no/such/dir/series.TXT"));
        QVERIFY(!writeSeriesFile(missing, {{QStringLiteral("a"), {1}}}, QLatin1Char('.'), &error));
        QVERIFY2(error.contains(missing), qPrintable(error));
        QVERIFY(!QFile::exists(missing));

        // A directory standing where the file should be is not replaced.
        const QString taken = home_.filePath(QStringLiteral("taken.TXT"));
        QVERIFY(QDir().mkpath(taken));
        QVERIFY(!writeSeriesFile(taken, {{QStringLiteral("a"), {1}}}, QLatin1Char('.'), &error));
        QVERIFY(QFileInfo(taken).isDir());
    }

    // The window as a user drives it: the proposed name in the home, a name typed, "&Exporter".
    void exportWindow() {
        TfmExportGraphData window({{QStringLiteral("AP"), {1, 2.5}}, {QStringLiteral("ML"), {0.5, 10}}});
        window.setDecimalSeparator(QLatin1Char(','));
        QCOMPARE(window.windowTitle(), QStringLiteral("Export"));
        QCOMPARE(QDir::fromNativeSeparators(window.fileNameEdit()->text()),
                 QDir(home_.path()).filePath(QStringLiteral("series.TXT")));
        QVERIFY(window.exportButton()->isDefault());
        window.show();

        // An empty name does nothing.
        window.fileNameEdit()->clear();
        QTest::mouseClick(window.exportButton(), Qt::LeftButton);
        QVERIFY(window.isVisible());
        QCOMPARE(window.result(), int(QDialog::Rejected));

        // A name that cannot be written leaves the window open.
        QTest::keyClicks(window.fileNameEdit(), home_.filePath(QStringLiteral("missing/serie.csv")));
        QTest::mouseClick(window.exportButton(), Qt::LeftButton);
        QVERIFY(window.isVisible());

        window.fileNameEdit()->clear();
        // Typed as a user does; the accented letter comes through the input method, not a key.
        const QString path = home_.filePath(QStringLiteral("courbes d'essai é.csv"));
        QTest::keyClicks(window.fileNameEdit(), home_.filePath(QStringLiteral("courbes d'essai ")));
        window.fileNameEdit()->insert(QStringLiteral("é"));
        QTest::keyClicks(window.fileNameEdit(), QStringLiteral(".csv"));
        QTest::keyClick(window.fileNameEdit(), Qt::Key_Return);
        QCOMPARE(window.result(), int(QDialog::Accepted));
        QVERIFY(!window.isVisible());
        QCOMPARE(readAll(path), QByteArray("1;2,50\r\n0,5;10,00\r\n"));
    }

    void registry() {
        WindowRegistry& r = WindowRegistry::instance();
        r.clear();
        QPointer<QWidget> first = new QLabel(QStringLiteral("first"));
        r.put(kWindowDistribution, first);
        QCOMPARE(r.get(kWindowDistribution), first.data());
        QCOMPARE(r.find<QLabel>(kWindowDistribution), qobject_cast<QLabel*>(first.data()));

        // The host's show and hide reach the window; unknown numbers do nothing.
        WindowRegistry::install();
        AnalysisWindowHost* host = EngineSession::analysisWindowHost();
        QVERIFY(host == &r);
        host->showWindow(kWindowDistribution, true);
        QVERIFY(first->isVisible());
        host->showWindow(kWindowDistribution, false);
        QVERIFY(!first->isVisible());
        host->showWindow(kWindow3D, true);

        // Replacing deletes the old window; a window deleting itself leaves the registry.
        QPointer<QWidget> second = new QLabel(QStringLiteral("second"));
        r.put(kWindowDistribution, second);
        QVERIFY(first.isNull());
        delete second.data();
        QVERIFY(r.get(kWindowDistribution) == nullptr);

        // Start-ups run with the flags of each start.
        uint32_t seen = 0;
        r.addStartUp([&seen](uint32_t flags) { seen = flags; });
        r.startUp(0x21);
        QCOMPARE(seen, 0x21u);
        r.clear();
    }

    void pictureSaves() {
        QLabel label(QStringLiteral("Répartition"));
        label.resize(120, 40);
        const QString bmp = home_.filePath(QStringLiteral("label.bmp"));
        const QString svg = home_.filePath(QStringLiteral("label.svg"));
        QVERIFY(saveWidgetPicture(&label, bmp, PictureFormat::Bitmap)); // a hidden window saves too
        QCOMPARE(readAll(bmp).left(2), QByteArray("BM"));
        QCOMPARE(QImage(bmp).size(), QSize(120, 40));
        QVERIFY(saveWidgetPicture(&label, svg, PictureFormat::Metafile));
        QVERIFY(readAll(svg).contains("<svg"));
        QVERIFY(!saveWidgetPicture(nullptr, bmp, PictureFormat::Bitmap));
        QVERIFY(
            !saveWidgetPicture(&label, home_.filePath(QStringLiteral("no/dir.bmp")), PictureFormat::Bitmap));
    }
};

QTEST_MAIN(TestEngineWindows)
#include "tst_engine_windows.moc"
