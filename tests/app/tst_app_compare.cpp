// The comparison page driven as a user drives it, on an engine that records its calls: a frame is clicked,
// F3 or "Recherche" finds a measurement and the selected frame receives it; the layout and the frames stay
// when the page is left; the posture comparison opens on the selected posture measurement and its
// neighbour.
#include "analysis_pages.h"
#include "analysis_toolbar.h"
#include "app_fixture.h"
#include "compare_page.h"
#include "data_module.h"
#include "display_panel.h"
#include "fake_engine.h"
#include "main_window.h"
#include "program_fixture.h"
#include "scripted_dialogs.h"
#include "search_dialog.h"
#include "startup.h"
#include "store/database.h"
#include "store/query.h"
#include "store/table.h"
#include "view_slots.h"

#include <QAbstractItemModel>
#include <QDir>
#include <QPushButton>
#include <QTableView>
#include <QTest>

using namespace pelta;

class TestAppCompare : public QObject {
    Q_OBJECT

    std::unique_ptr<FakeEngine> m_engine;
    std::unique_ptr<ScriptedDialogs> m_dialogs;
    std::unique_ptr<Startup> m_startup;

    MainWindow* win() { return m_startup->window(); }
    ComparePage* page() { return win()->findChild<ComparePage*>(); }
    ViewSlots& views() { return win()->viewSlots(); }

    // A patient whose examination holds measurements of the given types (records 100, 101 ...), the first
    // current.
    void startWith(const QList<FakeMeasurement>& measurements) {
        m_engine = std::make_unique<FakeEngine>();
        for (int i = 0; i < measurements.size(); ++i)
            m_engine->records.insert(100 + i, measurements[i]);
        const QString home = apptest::freshHome(QStringLiteral("compare"));
        apptest::addPatient(home, QStringLiteral("MARTIN"), QStringLiteral("Paul"), 1,
                            int(measurements.size()), 100);
        m_startup = std::make_unique<Startup>(home, *m_engine);
        QCOMPARE(m_startup->run(), Startup::Ready);
        win()->resize(1280, 900);
        win()->show();
        QVERIFY(QTest::qWaitForWindowExposed(win()));
        QVERIFY(apptest::selectFirstMeasurement(*m_startup));
        QVERIFY(win()->showPage(MainWindow::ComparePage));
    }

    // The search window's script: the measurement of engine record `record` is chosen in the grid.
    void chooseNext(int record) {
        store::Query q = m_startup->data()->db().query(
            QStringLiteral("SELECT PK_MES FROM Mesure WHERE FK_DAT=?"), {record});
        QVERIFY(q.next());
        const int key = q.value(0).toInt();
        m_dialogs->scripts.enqueue([key](QDialog* d) {
            auto* s = static_cast<SearchDialog*>(d);
            const QAbstractItemModel* m = s->measures()->model();
            for (int row = 0; row < m->rowCount(); ++row) {
                if (m->data(m->index(row, 0)).toInt() != key) continue;
                s->selectMeasureRow(row);
                return int(SearchDialog::ChoseMeasure);
            }
            return int(SearchDialog::Quit);
        });
    }

    void clickFrame(int n) {
        DisplayPanel* f = page()->frame(n);
        QVERIFY(f->isVisible());
        QTest::mouseClick(f, Qt::LeftButton, {}, f->rect().center());
    }

    QString caption(int n) {
        return QCoreApplication::applicationName() + QStringLiteral(" - ") + views().caption(n);
    }

    void shoot(const QString& name) {
        const QString dir = qEnvironmentVariable("PELTA_SHOTS");
        if (dir.isEmpty()) return;
        QDir().mkpath(dir);
        QVERIFY(win()->grab().save(QDir(dir).filePath(name)));
    }

private slots:
    void initTestCase() { m_dialogs = std::make_unique<ScriptedDialogs>(); }
    void cleanup() {
        m_startup.reset();
        m_engine.reset();
        m_dialogs->messages.clear();
        m_dialogs->scripts.clear();
    }

    // "2 cadres", the right frame clicked, F3: the right frame gets the measurement and the left one keeps
    // its own. Another page and back: two frames, both measurements. "4 cadres", a bottom frame clicked,
    // "Recherche": that frame gets it; a walk chosen for a right frame fills the pair from its left frame.
    void searchFillsTheSelectedFrame() {
        startWith({FakeMeasurement{0, 1, 50}, FakeMeasurement{0, 1, 50}, FakeMeasurement{0, 1, 50},
                   FakeMeasurement{1, 6, 50}});
        page()->button(QStringLiteral("btnTwoFrames"))->click();
        clickFrame(2);
        QCOMPARE(views().selected(), 2);
        chooseNext(101);
        QTest::keyClick(page()->frame(2), Qt::Key_F3);
        QVERIFY(m_dialogs->scripts.isEmpty());
        QCOMPARE(views().slot(1).id, 100);
        QCOMPARE(views().slot(2).id, 101);
        QVERIFY(page()->selection()->geometry().contains(page()->frame(2)->geometry()));
        QTRY_VERIFY(!page()->results(2)->text().isEmpty());
        shoot(QStringLiteral("compare_two_frames.png"));

        QVERIFY(win()->showPage(MainWindow::DetailPage));
        QVERIFY(win()->showPage(MainWindow::ComparePage));
        QVERIFY(!page()->fourFrames());
        QVERIFY(page()->frame(2)->isVisible() && !page()->frame(3)->isVisible());
        QCOMPARE(views().slot(1).id, 100);
        QCOMPARE(views().slot(2).id, 101);

        page()->button(QStringLiteral("btnFourFrames"))->click();
        clickFrame(3);
        chooseNext(102);
        page()->button(QStringLiteral("btnSearch"))->click();
        QCOMPARE(views().slot(3).id, 102);
        QCOMPARE(views().slot(2).id, 101);
        clickFrame(4);
        QCOMPARE(views().selected(), 4);
        chooseNext(103);
        QTest::keyClick(page()->frame(4), Qt::Key_F3);
        QCOMPARE(views().slot(3).id, 103);
        QCOMPARE(views().slot(3).foot, 1);
        QCOMPARE(views().slot(4).id, 103);
        QCOMPARE(views().slot(4).foot, 2);
        QCOMPARE(views().selected(), 3);
        QVERIFY(page()->navigation()->isVisible());
        QCOMPARE(views().slot(1).id, 100);
        QCOMPARE(views().slot(2).id, 101);
        for (int n = 1; n <= 4; ++n)
            QVERIFY(page()->frame(n)->isVisible());
        shoot(QStringLiteral("compare_four_frames.png"));
        QVERIFY2(m_dialogs->messages.isEmpty(), qPrintable(m_dialogs->messages.join(QLatin1Char('|'))));
    }

    // Two posture measurements of the patient: the door opens as soon as a posture measurement is selected;
    // alone on display it says how to add the second; with the second beside it, the engine's comparison
    // gets both, the left frame first. A static measurement selected keeps it closed.
    void postureComparisonOfTwoStoredMeasurements() {
        startWith({FakeMeasurement{2, 30, 10}, FakeMeasurement{2, 20, 10}, FakeMeasurement{0, 1, 50}});
        QPushButton* door = page()->button(QStringLiteral("btnPostureCompare"));
        QVERIFY(door->isEnabled());
        m_engine->calls.clear();
        door->click();
        QCOMPARE(m_engine->countOf(QStringLiteral("postureComparison")), 0);
        QCOMPARE(m_dialogs->messages.size(), 1);
        QVERIFY2(m_dialogs->messages.first().contains(QLatin1String("F3")),
                 qPrintable(m_dialogs->messages.first()));

        page()->button(QStringLiteral("btnTwoFrames"))->click();
        clickFrame(2);
        chooseNext(101);
        QTest::keyClick(page()->frame(2), Qt::Key_F3);
        QCOMPARE(views().slot(2).id, 101);
        QVERIFY(door->isEnabled());
        m_engine->calls.clear();
        door->click();
        QCOMPARE(m_engine->calls,
                 QStringList{QStringLiteral("postureComparison(%1,%2,100,101)").arg(caption(1), caption(2))});

        // A static measurement in frame 2: selecting it closes the door; frame 1 alone has no partner.
        chooseNext(102);
        QTest::keyClick(page()->frame(2), Qt::Key_F3);
        QCOMPARE(views().slot(2).id, 102);
        QVERIFY(!door->isEnabled());
        clickFrame(1);
        QVERIFY(door->isEnabled());
        m_dialogs->messages.clear();
        m_engine->calls.clear();
        door->click();
        QCOMPARE(m_engine->countOf(QStringLiteral("postureComparison")), 0);
        QCOMPARE(m_dialogs->messages.size(), 1);
    }
};

QTEST_MAIN(TestAppCompare)
#include "tst_app_compare.moc"
