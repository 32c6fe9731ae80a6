// Pictures delivered to a window: shown at once at their rectangle, from outside or inside the window's
// own paint event.
#include <picture_output.h>
#include <window_presenter.h>

#include <QPainter>
#include <QWidget>
#include <QtTest>

using namespace pelta::engine;

namespace {

// Format_RGB32 with a single fill gives every pixel exactly `c`, so the pixel comparisons below
// can match colours exactly.
QImage solid(QSize size, QColor c) {
    QImage img(size, QImage::Format_RGB32);
    img.fill(c);
    return img;
}

// A host that delivers a picture from its own paint event, as a view slot does.
class PaintingHost : public QWidget {
public:
    QImage picture;

protected:
    void paintEvent(QPaintEvent*) override {
        // The gray fill comes before the delivery, so the pixels outside the picture's rectangle
        // stay gray and show that only that rectangle is covered.
        QPainter(this).fillRect(rect(), Qt::gray);
        deliverPicture(picture, PictureOutput{OutputMode::Window, this, nullptr, {}, QRect(10, 20, 50, 40)});
    }
};

} // namespace

class TestDrawingWindow : public QObject {
    Q_OBJECT

private slots:
    // The presenter is installed once, before any test delivers a picture to a window.
    void initTestCase() { installWindowPresenter(); }

    void fromOutsideThePaintEvent() {
        QWidget host;
        host.resize(200, 150);
        host.show();
        QVERIFY(QTest::qWaitForWindowExposed(&host));
        QVERIFY(deliverPicture(solid({50, 40}, Qt::red),
                               PictureOutput{OutputMode::Window, &host, nullptr, {}, QRect(10, 20, 50, 40)}));
        QImage shown = host.grab().toImage();
        QCOMPARE(shown.pixelColor(10, 20), QColor(Qt::red));
        // QRect(10, 20, 50, 40) spans x 10..59 and y 20..59, so (59, 59) is its last covered pixel
        // and (60, 60) lies just outside.
        QCOMPARE(shown.pixelColor(59, 59), QColor(Qt::red));
        QVERIFY(shown.pixelColor(60, 60) != QColor(Qt::red));
        // The next picture replaces it.
        QVERIFY(deliverPicture(solid({50, 40}, Qt::blue),
                               PictureOutput{OutputMode::Window, &host, nullptr, {}, QRect(10, 20, 50, 40)}));
        shown = host.grab().toImage();
        QCOMPARE(shown.pixelColor(30, 30), QColor(Qt::blue));
    }

    void fromTheHostsPaintEvent() {
        PaintingHost host;
        host.picture = solid({50, 40}, Qt::green);
        host.resize(200, 150);
        host.show();
        QVERIFY(QTest::qWaitForWindowExposed(&host));
        // QTRY_COMPARE retries because the host's paint event, and so the delivery, runs only when
        // the shown window is painted.
        QTRY_COMPARE(host.grab().toImage().pixelColor(30, 30), QColor(Qt::green));
        QCOMPARE(host.grab().toImage().pixelColor(100, 100), QColor(Qt::gray));
    }

    // With a null window in the output the delivery must report failure.
    void noWindow() {
        QVERIFY(!deliverPicture(solid({5, 5}, Qt::red),
                                PictureOutput{OutputMode::Window, nullptr, nullptr, {}, {}}));
    }
};

QTEST_MAIN(TestDrawingWindow)
#include "tst_drawing_window.moc"
