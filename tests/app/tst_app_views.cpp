// The measurement view views: loading, dynamic pairs, image navigation and the caption.
#include "fake_engine.h"
#include "options_dialog.h"
#include "view_slots.h"

#include <QTest>

using namespace pelta;

// Every test builds its own ViewSlots on one shared FakeEngine, without any widget; init resets
// the engine's records and the painted list before each test function, so no test sees another's
// loads or repaints.
class TestAppViews : public QObject {
    Q_OBJECT

    FakeEngine engine;
    // Receives, in call order, each number that ViewSlots passes to its repaint callback; only
    // tests that build ViewSlots with the recording lambda fill it.
    QList<int> painted;

    // The note has two lines so the tests can check that a slot keeps only the first line; the
    // 72.5 weight shows in the caption as "72.5 Kg".
    SlotSource source() {
        SlotSource s;
        s.patientText = QStringLiteral("MARTIN Paul");
        s.examDate = QStringLiteral("03/04/2024");
        s.measureTime = QStringLiteral("10:15:00");
        s.note = QStringLiteral("first line\nsecond line");
        s.weight = 72.5;
        return s;
    }

private slots:
    // Record 1 is static (type 0, 10 images) and record 2 is dynamic (type 1, 8 images); each test
    // function starts from these two records and an empty painted list.
    void init() {
        engine.records.clear();
        engine.records.insert(1, FakeMeasurement{0, 10, 50});
        engine.records.insert(2, FakeMeasurement{1, 8, 100});
        painted.clear();
    }

    void staticMeasurement() {
        ViewSlots views(engine, [this](int p) { painted << p; });
        // The three numbers after the record id are the slot's isopressure levels, as the 20, 40,
        // 60 handed to the engine in the drawing test show. The return value is the record's image
        // count, 10 here.
        QCOMPARE(views.load(1, 1, 20, 40, 60, source()), 10);
        const ViewSlot& s = views.slot(1);
        QCOMPARE(s.type, 0);
        QCOMPARE(s.foot, 0);
        QCOMPARE(s.note, QStringLiteral("first line"));
        QCOMPARE(s.duration, 200);
        QCOMPARE(views.caption(1), QStringLiteral("MARTIN Paul 72.5 Kg - 03/04/2024 - 10:15:00"));
        views.last(1);
        // With 10 images, last() lands on image 11, one past the image count.
        QCOMPARE(views.slot(1).currentImage, 11); // "Image globale"
        views.next(1);
        QCOMPARE(views.slot(1).currentImage, 1); // wraps
        views.previous(1);
        QCOMPARE(views.slot(1).currentImage, 11);
        QVERIFY(views.slot(2).isEmpty());
        QCOMPARE(views.caption(2), QString());
    }

    // Loading into slot 1 gives the pair 1-2, and loading into slot 4 gives the pair 3-4, so
    // "first" is the left partner that each row expects.
    void dynamicPairMovesTogether_data() {
        QTest::addColumn<int>("slot");
        QTest::addColumn<int>("first");
        QTest::newRow("slot 1") << 1 << 1;
        QTest::newRow("slot 4") << 4 << 3;
    }
    // Only the left partner keeps the note's first line. With the 8-image record, last() on the
    // right partner puts the left one on image 9 and the right one on image 10, and a step on
    // either partner moves both.
    void dynamicPairMovesTogether() {
        QFETCH(int, slot);
        QFETCH(int, first);
        ViewSlots views(engine, {});
        QVERIFY(views.load(slot, 2, 20, 40, 60, source()) > 0);
        QCOMPARE(views.slot(first).foot, 1);
        QCOMPARE(views.slot(first + 1).foot, 2);
        QCOMPARE(views.slot(first + 1).note, QString());
        QCOMPARE(views.slot(first).note, QStringLiteral("first line"));
        views.last(first + 1);
        QCOMPARE(views.slot(first).currentImage, 9);
        QCOMPARE(views.slot(first + 1).currentImage, 10);
        views.first(first);
        views.next(first + 1);
        QCOMPARE(views.slot(first).currentImage, 2);
        QCOMPARE(views.slot(first + 1).currentImage, 2);
        // The isopressure levels set on the left partner reach the right one as well, as the check
        // on iso[2] shows.
        views.setIso(first, 10, 20, 30);
        QCOMPARE(views.slot(first + 1).iso[2], 30);
        // Loading a static measurement over the pair clears the partner.
        QVERIFY(views.load(first, 1, 20, 40, 60, source()) > 0);
        QVERIFY(views.slot(first + 1).isEmpty());
    }

    // swap() moves the record from slot 1 to slot 3 and leaves slot 1 empty. copy(4, 3) fills slot
    // 4 from slot 3, taking the isopressure levels along with the id.
    void swapAndCopy() {
        ViewSlots views(engine, {});
        views.load(1, 1, 20, 40, 60, source());
        views.swap(1, 3);
        QVERIFY(views.slot(1).isEmpty());
        QCOMPARE(views.slot(3).id, 1);
        views.copy(4, 3);
        QCOMPARE(views.slot(4).id, 1);
        QCOMPARE(views.slot(4).iso[1], 40);
    }

    // An unknown id (99) returns -1 and leaves the slot as it was. Id 0 returns 0 and empties the
    // slot.
    void failedLoadLeavesTheSlot() {
        ViewSlots views(engine, {});
        views.load(1, 1, 20, 40, 60, source());
        QCOMPARE(views.load(1, 99, 20, 40, 60, source()), -1);
        QCOMPARE(views.slot(1).id, 1);
        QCOMPARE(views.load(1, 0, 0, 0, 0, source()), 0); // id 0 clears
        QVERIFY(views.slot(1).isEmpty());
    }

    // The row names give the bytes in units of 1024. For example, 2048000 / 1024 = 2000, which is
    // shown as 2.0 Mo, and 1024000000 / 1024 = 1000000, which is shown as 1.0 Go. 1000000 bytes
    // gives 976.5, which is below that step and reads "< 1 mo".
    void databaseSizes_data() {
        QTest::addColumn<qint64>("bytes");
        QTest::addColumn<QString>("text");
        QTest::newRow("976.5 KB") << qint64(1000000) << "< 1 mo";
        QTest::newRow("2000 KB") << qint64(2048000) << "  2.0 Mo";
        QTest::newRow("1 000 000 KB") << qint64(1024000000) << "  1.0 Go";
    }
    void databaseSizes() {
        QFETCH(qint64, bytes);
        QFETCH(QString, text);
        // The C locale makes the decimal separator a dot, so the expected strings hold whatever
        // the default locale of the machine running the test.
        QLocale::setDefault(QLocale::c());
        QCOMPARE(OptionsDialog::formatSize(bytes), text);
    }

    // For the dynamic pair loaded at slot 3, repainting frame 5 calls the callback with 6 and then
    // 5. For static slot 1, frames 3, 4 and 7 give 1, 2 and 7, as the second comparison expects.
    void repaintFollowsThePage() {
        ViewSlots views(engine, [this](int p) { painted << p; });
        views.load(3, 2, 20, 40, 60, source());
        painted.clear();
        views.repaint(3, 5);
        QCOMPARE(painted, QList<int>({6, 5})); // the partner's frame, then the slot's own
        painted.clear();
        views.repaint(1, 3);
        views.repaint(1, 4);
        views.repaint(1, 7);
        QCOMPARE(painted, QList<int>({1, 2, 7}));
    }

    // What each slot hands the engine: its isopressure levels, the window and rectangle, then its current
    // image, foot and mode.
    void drawingCallsTheEngineWithTheSlot() {
        // No repaint callback is given, so only the engine's recorded draws are checked.
        ViewSlots views(engine, {});
        int window = 0; // any address stands for a window
        const QRect rect(0, 0, 300, 200);
        engine.draws.clear();
        // An empty slot returns 0 without calling the engine.
        QCOMPARE(views.draw(1, &window, rect), 0); // empty slot: nothing drawn
        QVERIFY(engine.draws.isEmpty());

        views.load(1, 1, 20, 40, 60, source());
        views.last(1);
        QCOMPARE(views.draw(1, &window, rect), 1);
        // In the expected FakeDraw, the fields are the id, the image (11, the global image reached
        // by last()), the foot (0 for a static record), the mode (1), the window, the rectangle
        // and the isopressure levels.
        QCOMPARE(engine.draws.last(), (FakeDraw{1, 11, 0, 1, &window, rect, {20, 40, 60}}));

        // A dynamic pair in frames 3 and 4: left foot, right foot, their own summaries at the global image.
        views.load(4, 2, 10, 30, 90, source());
        // Only slot 4 gets mode 6; slot 3 keeps mode 1 in the next expected draw. next(3) moves
        // both partners to image 2.
        views.setMode(4, 6);
        views.next(3);
        QCOMPARE(views.draw(3, &window, rect), 1);
        QCOMPARE(engine.draws.last(), (FakeDraw{2, 2, 1, 1, &window, rect, {10, 30, 90}}));
        QCOMPARE(views.draw(4, &window, rect), 1);
        QCOMPARE(engine.draws.last(), (FakeDraw{2, 2, 2, 6, &window, rect, {10, 30, 90}}));
        views.last(4);
        views.draw(3, &window, rect);
        QCOMPARE(engine.draws.last().image, 9);
        views.draw(4, &window, rect);
        QCOMPARE(engine.draws.last().image, 10);
    }

    // A negative engine result is returned as it is and sets the slot's id to -1. Later draws then
    // return 0 without calling the engine, until a new load.
    void failedDrawingMarksTheSlot() {
        ViewSlots views(engine, {});
        int window = 0;
        views.load(1, 1, 20, 40, 60, source());
        engine.drawResult = -5;
        QCOMPARE(views.draw(1, &window, QRect(0, 0, 100, 100)), -5);
        QCOMPARE(views.slot(1).id, -1);
        engine.drawResult = 1;
        const qsizetype calls = engine.draws.size();
        QCOMPARE(views.draw(1, &window, QRect(0, 0, 100, 100)), 0); // blank until another load
        QCOMPARE(engine.draws.size(), calls);
        QVERIFY(views.load(1, 1, 20, 40, 60, source()) > 0);
        QCOMPARE(views.draw(1, &window, QRect(0, 0, 100, 100)), 1);
    }
};

// QTEST_GUILESS_MAIN is enough here because ViewSlots and OptionsDialog::formatSize are used
// without showing any widget.
QTEST_GUILESS_MAIN(TestAppViews)
#include "tst_app_views.moc"
