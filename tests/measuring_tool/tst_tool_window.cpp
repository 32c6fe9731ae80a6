// The measuring-tool window on the real engine: created by PBInit with the marker icons of the practice
// home, measurements placed through PBMesureSet / PBMesureMove on a stored measurement, the host told
// through 0x7F12 and repainting the item, the clear buttons and the refusals.
#include <support/drawing_records.h>

#include <peltabox/host_message.h>
#include <peltabox/peltabox.h>
#include <session/engine_session.h>
#include <tool_window.h>
#include <window_numbers.h>
#include <window_registry.h>

#include <QComboBox>
#include <QDir>
#include <QImageWriter>
#include <QLabel>
#include <QListWidget>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QtTest>

using namespace drawingtest;
using namespace pelta::engine;
using namespace pelta::engine::windows;

namespace {

const QString kAlias = QStringLiteral("PELTAQOR");

// The engine's host: counts the tool's notifications and repaints the picture on each, as the practice
// program does.
class Host : public QObject {
public:
    int changes = 0;
    int32_t id = -1;
    bool event(QEvent* e) override {
        if (e->type() != pelta::WindowMessage::eventType()) return QObject::event(e);
        if (static_cast<pelta::WindowMessage*>(e)->message() == pelta::kMsgMeasureChanged) {
            ++changes;
            if (id > 0) PBDraw(id, 1, 0, PB_MODE_NORMAL);
        }
        return true;
    }
};

void writeIcon(const QString& path, QColor colour) {
    QImage icon(32, 32, QImage::Format_ARGB32);
    icon.fill(Qt::transparent);
    QPainter p(&icon);
    p.setBrush(colour);
    p.drawEllipse(4, 4, 24, 24);
    p.end();
    QImageWriter w(path, "ico");
    QVERIFY2(w.write(icon), qPrintable(w.errorString()));
}

} // namespace

class TestToolWindow : public QObject {
    Q_OBJECT

    QString home_;
    Host host_;
    QWidget picture_; // the host's picture panel
    int32_t static_ = -1;

    TfmToolMes* tool() { return WindowRegistry::instance().find<TfmToolMes>(kWindowMeasuringTool); }
    void settle() {
        for (int i = 0; i < 3; ++i)
            QCoreApplication::processEvents();
    }

private slots:
    void initTestCase() {
        home_ = qEnvironmentVariable("PELTA_HOME");
        QVERIFY2(!home_.isEmpty(), "PELTA_HOME must name the test's practice home");
        QDir(home_).removeRecursively();
        createPracticeHome(home_, kAlias);
        const QDir home(home_);
        writeIcon(home.filePath(QStringLiteral("verrue.ico")), Qt::darkGreen);
        writeIcon(home.filePath(QStringLiteral("Cor.ICO")), Qt::red);
        QFile bad(home.filePath(QStringLiteral("brulure.ico")));
        QVERIFY(bad.open(QIODevice::WriteOnly));
        bad.write("this is no icon");
        bad.close();
        TAcqui s = makeStatic(8);
        static_ = storeRecord(s, kAlias);
        QVERIFY(static_ > 0);
        PBMesureInit(&picture_, 0); // before the start: no window yet, nothing happens
        const int started = PBInit(nullptr, &host_, kAlias.toUtf8().constData(), 0);
        QVERIFY2(started == 1 || started == -5, qPrintable(QString::number(started)));
        QVERIFY(tool());
        picture_.resize(400, 400);
        picture_.show();
        QVERIFY(QTest::qWaitForWindowExposed(&picture_));
        PBInitDraw(&picture_, 0, 0, 400, 400);
        QCOMPARE(PBDraw(static_, 1, 0, PB_MODE_NORMAL), 1);
    }
    void cleanupTestCase() { PBExit(); }

    // Marker files in name order, without regard to case; a file that is no icon is skipped.
    void markersFromThePracticeHome() {
        QStringList captions;
        for (const Marker& m : tool()->markers())
            captions << m.caption;
        QCOMPARE(captions, (QStringList{QStringLiteral("COR"), QStringLiteral("VERRUE")}));
        QCOMPARE(tool()->markerList()->count(), 2);
        QCOMPARE(tool()->markerImage(1).size(), QSize(32, 32));
        QVERIFY(tool()->markerImage(5).isNull());
        // ">>>" shows the list and widens the window; "<<<" puts it back.
        QCOMPARE(tool()->width(), 170);
        tool()->markButton()->click();
        QCOMPARE(tool()->width(), 287);
        QCOMPARE(tool()->markButton()->text(), QStringLiteral("<<<"));
        tool()->markButton()->click();
        QCOMPARE(tool()->width(), 170);
    }

    // Mouse calls before PBMesureInit do nothing.
    void nothingBeforeInit() {
        tool()->startKind(kMeasureLength);
        QCOMPARE(PBMesureSet(10, 10), uint16_t{0});
        PBMesureMove(20, 20);
        QVERIFY(tool()->tool().placing()); // the press was not taken
        tool()->cancelPlacing();
    }

    // A zone placed on the picture: the rubber band follows, the item is added, the host is told and its
    // repaint shows the zone's rectangle.
    void zoneReachesTheHostPicture() {
        PBMesureInit(&picture_, 0);
        PBMesureShow(1);
        settle();
        QVERIFY(tool()->isVisible());
        QCOMPARE(session().measures.count(), 0);
        host_.changes = 0;
        host_.id = static_;
        tool()->toolButton(kMeasureZone)->click();
        QVERIFY(!tool()->toolButton(kMeasureLength)->isEnabled());
        QVERIFY(tool()->cancelButton()->isEnabled());
        QCOMPARE(PBMesureSet(138, 192), uint16_t{1}); // snapped to (140, 190)
        PBMesureMove(262, 308);
        QVERIFY(tool()->rubberBand()->band());
        QCOMPARE(tool()->rubberBand()->band()->anchor, QPoint(140, 190));
        QVERIFY(tool()->resultBox()->toPlainText().startsWith(QStringLiteral("Surf.")));
        QCOMPARE(tool()->coordinates()->text(), QStringLiteral("(26.0/31.0)"));
        QCOMPARE(PBMesureSet(262, 308), uint16_t{0});
        QVERIFY(!tool()->rubberBand()->band());
        QCOMPARE(session().measures.count(), 1);
        QCOMPARE(tool()->results()->currentText(), QStringLiteral("Zone/(14/19),(26/31)"));
        QVERIFY(tool()->resultBox()->toPlainText().isEmpty());
        QVERIFY(tool()->toolButton(kMeasureLength)->isEnabled());
        settle();
        QCOMPARE(host_.changes, 1);
        // The repaint draws the zone's rectangle in the axes colour.
        const QImage shown = picture_.grab().toImage().convertToFormat(QImage::Format_RGB32);
        shown.save(QDir(home_).filePath(QStringLiteral("tool_zone.png")));
        const uint32_t bgr = PBGetColor(22);
        const QRgb axes = qRgb(bgr & 0xFF, (bgr >> 8) & 0xFF, (bgr >> 16) & 0xFF);
        // The rectangle's edges lie on the cell boundaries at x 140 and y 190 (within the pixel the drawing
        // rounds to).
        auto near = [&](int x, int y, bool vertical) {
            for (int d = -1; d <= 1; ++d)
                if (shown.pixel(vertical ? x + d : x, vertical ? y : y + d) == axes) return true;
            return false;
        };
        QVERIFY(near(140, 250, true));
        QVERIFY(near(260, 250, true));
        QVERIFY(near(200, 190, false));
        QVERIFY(near(200, 310, false));
        QVERIFY(!near(120, 250, true));
    }

    // A search preview draws with fixed options (no items) and leaves the host's options as they were: with
    // the items switched off, the normal picture after a preview is the picture drawn before it; with them
    // on, the preview still shows no item.
    void previewLeavesTheOptionsAlone() {
        QVERIFY(session().measures.count() > 0); // the zone of the test before
        auto drawn = [&](int mode) {
            PBDraw(static_, 1, 0, mode);
            return picture_.grab().toImage().convertToFormat(QImage::Format_RGB32);
        };
        QCOMPARE(PBConfig(PB_CONFIG_SHOW_MEASURES, 0), 1);
        const QImage before = drawn(PB_MODE_NORMAL);
        const QImage preview = drawn(PB_MODE_PREVIEW);
        const QImage after = drawn(PB_MODE_NORMAL);
        if (after != before) {
            after.save(QDir(home_).filePath(QStringLiteral("after_preview.png")));
            QFAIL("the normal picture changed after a preview");
        }
        QVERIFY(!session().options.showMeasures);
        QCOMPARE(PBConfig(PB_CONFIG_SHOW_MEASURES, 1), 1);
        const QImage withItems = drawn(PB_MODE_NORMAL);
        QVERIFY(withItems != before); // the zone is drawn: the comparison above can see it
        QCOMPARE(drawn(PB_MODE_PREVIEW), preview);
        QCOMPARE(drawn(PB_MODE_NORMAL), withItems);
    }

    // Lengths, angle and marker through the exports; "&Effacer" and "Effacer &tout".
    void listAndClearing() {
        PBMesureInit(&picture_, 0);
        PBMesureShow(1);
        tool()->toolButton(kMeasureLength)->click();
        QCOMPARE(PBMesureSet(-5, -7), uint16_t{1}); // left of and above the picture: no failure
        QCOMPARE(PBMesureSet(95, 93), uint16_t{0});
        tool()->toolButton(kMeasureAngle)->click();
        QCOMPARE(PBMesureSet(100, 0), uint16_t{2});
        QCOMPARE(PBMesureSet(0, 0), uint16_t{1});
        QCOMPARE(PBMesureSet(0, 100), uint16_t{0});
        tool()->startMarker(0);
        PBMesureMove(200, 150);
        QCOMPARE(PBMesureSet(200, 150), uint16_t{0});
        QCOMPARE(session().measures.count(), 3);
        QCOMPARE(tool()->results()->itemText(1), QString("Angle/90.0") + QChar(0x00B0));
        QCOMPARE(tool()->results()->itemText(2), QStringLiteral("COR/(20.0/15.0)"));
        settle();
        host_.changes = 0;
        tool()->results()->setCurrentIndex(1);
        tool()->clearSelected();
        QCOMPARE(session().measures.count(), 2);
        QCOMPARE(int(session().measures.at(1)->kind), int(kMeasureMarker));
        QCOMPARE(tool()->results()->currentIndex(), 1);
        tool()->toolButton(kMeasureLength)->click();
        PBMesureHide(); // hiding ends the measurement in progress, the items stay
        QVERIFY(!tool()->tool().placing());
        QVERIFY(!tool()->isVisible());
        QCOMPARE(session().measures.count(), 2);
        PBMesureClear();
        QCOMPARE(session().measures.count(), 0);
        QCOMPARE(tool()->results()->count(), 0);
        settle();
        QCOMPARE(host_.changes, 2);
    }

    void screenshot() {
        PBMesureShow(0);
        tool()->markButton()->click();
        tool()->toolButton(kMeasureLength)->click();
        PBMesureSet(20, 20);
        PBMesureMove(120, 80);
        QVERIFY(QTest::qWaitForWindowExposed(tool()));
        QVERIFY(tool()->grab().save(QDir(home_).filePath(QStringLiteral("tool_window.png"))));
        QVERIFY(picture_.grab().save(QDir(home_).filePath(QStringLiteral("tool_band.png"))));
        tool()->cancelPlacing();
        tool()->markButton()->click();
    }
};

QTEST_MAIN(TestToolWindow)
#include "tst_tool_window.moc"
