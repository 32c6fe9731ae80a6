// The analysis pages on the real engine: stored static, walking and posture records of a fresh home shown on
// the detail page (results read back from the engine's own exports), the mosaic, the curve window, the
// comparison layouts and the engine's posture and 3D windows opened from their doors, with pictures of each
// at 1280 x 1024. The 3D view needs OpenGL: on the offscreen platform its door says so instead.
#include "analysis_pages.h"
#include "analysis_texts.h"
#include "analysis_toolbar.h"
#include "app_fixture.h"
#include "compare_page.h"
#include "data_module.h"
#include "detail_page.h"
#include "display_panel.h"
#include "engine_api.h"
#include "main_window.h"
#include "mosaic_window.h"
#include "peltabox/peltabox.h"
#include "practice_setup.h"
#include "report_printing.h"
#include "scripted_dialogs.h"
#include "startup.h"
#include "store/table.h"
#include "view_slots.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QMenu>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QSet>
#include <QTest>
#include <QTimer>
#include <QToolButton>

using namespace pelta;

namespace {
constexpr int kSide = 40; // plate kind 8: 40 x 40 sensors

// Image k: a footprint-like block whose load moves with k (left half for foot 1, right half for foot 2).
QByteArray footImage(int foot, int k) {
    QByteArray image(kSide * kSide, '\0');
    const int c0 = foot == 1 ? 6 : 22;
    for (int row = 4 + k % 3; row < 34; ++row)
        for (int col = c0; col < c0 + 11; ++col)
            image[row * kSide + col] = char(60 + (row * 5 + col * 3 + k * 7) % 150);
    return image;
}

QString shots() {
    const QString dir = QDir(qEnvironmentVariable("PELTA_TEST_TMP", QDir::tempPath()))
                            .filePath(QStringLiteral("screenshots"));
    QDir().mkpath(dir);
    return dir;
}

// The distinct colours of a picture (a blank panel has one or two).
int colours(QWidget* w) {
    const QImage picture = w->grab().toImage();
    QSet<QRgb> seen;
    for (int y = 0; y < picture.height(); y += 3)
        for (int x = 0; x < picture.width(); x += 3)
            seen.insert(picture.pixel(x, y));
    return int(seen.size());
}

// What the engine window opened by the next call showed: its title and class, and one of its fields.
struct Opened {
    QString title, className;
    QStringList fields; // the texts of the line edits asked for, in order
    int colours = 0;
};

// Waits (from inside the window's own modal loop) for the engine's window to open, keeps what it shows and
// its picture at 1280 x 1024, then closes it.
void closeWhenShown(Opened* o, const QString& shot, const QStringList& fields = {}, int tries = 100) {
    QTimer::singleShot(100, [=] {
        QWidget* w = QApplication::activeModalWidget();
        if (!w) {
            if (tries > 0) closeWhenShown(o, shot, fields, tries - 1);
            return;
        }
        w->showNormal();
        w->resize(1280, 1024);
        QCoreApplication::processEvents();
        o->title = w->windowTitle();
        o->className = QString::fromLatin1(w->metaObject()->className());
        for (const QString& f : fields) {
            auto* e = w->findChild<QLineEdit*>(f);
            o->fields << (e ? e->text() : QStringLiteral("<none>"));
        }
        o->colours = colours(w);
        if (QGuiApplication::platformName() == QLatin1String("offscreen")) {
            w->grab().save(QDir(shots()).filePath(shot));
        } else {
            // An OpenGL graph is a window of its own that grab() leaves blank: the screen is taken once
            // drawn.
            QTest::qWait(1500);
            w->screen()->grabWindow(0).save(QDir(shots()).filePath(shot));
        }
        w->close();
    });
}

// A button of `w` by its caption, the shortcut mark left out ("&Imprimer" and "Imprimer" alike).
QAbstractButton* buttonCaptioned(QWidget* w, const QString& caption) {
    for (QAbstractButton* b : w->findChildren<QAbstractButton*>())
        if (b->isVisible() && b->text().remove(QLatin1Char('&')) == caption) return b;
    return nullptr;
}

// What became of a window after its "Imprimer", pressed as a user does: a click, then, once the program
// went back to waiting, a click on "Fermer".
struct Printed {
    QString className;
    bool printFound = false, shownAfterPrint = false, closed = false, done = false;
};

// Closes the print preview once it is shown, as its user would (tries for 20 s).
void closePreviewWhenShown(int tries = 200) {
    QTimer::singleShot(100, [=] {
        QWidget* preview = QApplication::activeModalWidget();
        if (preview && preview->inherits("QPrintPreviewDialog"))
            preview->close();
        else if (tries > 0)
            closePreviewWhenShown(tries - 1);
    });
}

// Clicks "Imprimer" then "Fermer" of `w` (a window shown by the program, modal or not).  A preview that the
// print opens is closed as its user would.
void printThenClose(QWidget* w, Printed* p) {
    p->className = QString::fromLatin1(w->metaObject()->className());
    QAbstractButton* print = buttonCaptioned(w, QStringLiteral("Imprimer"));
    p->printFound = print != nullptr;
    if (!print) {
        p->done = true;
        return;
    }
    const QPointer<QWidget> window(w);
    closePreviewWhenShown();
    QTest::mouseClick(print, Qt::LeftButton);
    QTimer::singleShot(50, [=] {
        p->shownAfterPrint = window && window->isVisible();
        if (window) {
            if (QAbstractButton* close = buttonCaptioned(window, QStringLiteral("Fermer"))) {
                QTest::mouseClick(close, Qt::LeftButton);
                p->closed = true;
            }
        }
        p->done = true;
    });
}

// Waits for the engine's modal window to open, then prints and closes it.
void printWhenShown(Printed* p, int tries = 100) {
    QTimer::singleShot(100, [=] {
        QWidget* w = QApplication::activeModalWidget();
        if (!w) {
            if (tries > 0) printWhenShown(p, tries - 1);
            return;
        }
        printThenClose(w, p);
    });
}
} // namespace

class TestAppAnalysisEngine : public QObject {
    Q_OBJECT

    QString m_home;
    std::unique_ptr<EngineApi> m_engine;
    std::unique_ptr<ScriptedDialogs> m_dialogs;
    std::unique_ptr<Startup> m_startup;
    int m_static = 0, m_walk = 0, m_posture = 0, m_stillerPosture = 0;

    QTimer m_engineMessages; // on a real display: answers the engine's own message boxes

    MainWindow* win() { return m_startup->window(); }
    DetailPage* detail() { return win()->findChild<DetailPage*>(); }

    void showRecord(int index) {
        store::Table& mes = m_startup->data()->tMes();
        mes.first();
        for (int i = 0; i < index; ++i)
            mes.next();
        win()->reloadSelectedSlot();
    }

private slots:
    void initTestCase() {
        m_home = QDir(qEnvironmentVariable("PELTA_TEST_TMP", QDir::tempPath()))
                     .filePath(QStringLiteral("app/analysis-home-") + QGuiApplication::platformName());
        QDir(m_home).removeRecursively();
        qputenv("PELTA_HOME", QFile::encodeName(m_home));
        QString error;
        QVERIFY2(ensurePracticeHome(m_home, &error), qPrintable(error));
        m_dialogs = std::make_unique<ScriptedDialogs>();
        // On a display the engine shows its messages itself (this home has no plate): they are answered.
        m_engineMessages.setInterval(100);
        connect(&m_engineMessages, &QTimer::timeout, this, [] {
            QWidget* w = QApplication::activeModalWidget();
            if (w && QLatin1String(w->metaObject()->className()).endsWith(QLatin1String("TfmMsgBox")))
                w->close();
        });
        m_engineMessages.start();
        m_engine = createPeltaboxEngine();
        m_startup = std::make_unique<Startup>(m_home, *m_engine);
        QCOMPARE(m_startup->run(), Startup::Ready);

        QByteArray still = footImage(1, 0);
        const QByteArray right = footImage(2, 0);
        for (int i = 0; i < still.size(); ++i)
            still[i] = char(std::max(quint8(still[i]), quint8(right[i])));
        m_static = PBAppendRecord(0, 1, 0, 8, 70.0, reinterpret_cast<const uint8_t*>(still.constData()),
                                  int32_t(still.size()));
        QByteArray walk;
        for (int foot = 1; foot <= 2; ++foot)
            for (int k = 0; k < 9; ++k)
                walk += footImage(foot, k);
        m_walk = PBAppendRecord(1, 18, 100, 8, 70.0, reinterpret_cast<const uint8_t*>(walk.constData()),
                                int32_t(walk.size()));
        QByteArray sway;
        for (int k = 0; k < 20; ++k) {
            QByteArray image = footImage(1, k);
            const QByteArray other = footImage(2, k + 1);
            for (int i = 0; i < image.size(); ++i)
                image[i] = char(std::max(quint8(image[i]), quint8(other[i])));
            sway += image;
        }
        m_posture = PBAppendRecord(2, 20, 10, 8, 70.0, reinterpret_cast<const uint8_t*>(sway.constData()),
                                   int32_t(sway.size()));
        QVERIFY2(m_static > 0 && m_walk == m_static + 1 && m_posture == m_walk + 1,
                 qPrintable(QStringLiteral("%1 %2 %3").arg(m_static).arg(m_walk).arg(m_posture)));
        // A second posture record swaying over fewer rows: a shorter trace than the first.
        QByteArray stiller;
        for (int k = 0; k < 20; ++k)
            stiller += footImage(1, (k / 4) * 3);
        m_stillerPosture =
            PBAppendRecord(2, 20, 10, 8, 70.0, reinterpret_cast<const uint8_t*>(stiller.constData()),
                           int32_t(stiller.size()));
        QVERIFY(m_stillerPosture > m_posture);
        apptest::addPatient(m_home, QStringLiteral("MARTIN"), QStringLiteral("Paul"), 1, 3, m_static);
        m_startup->data()->tPat().refresh();
        win()->showNormal();
        QVERIFY(QTest::qWaitForWindowExposed(win()));
        win()->resize(1280, 1024);
        QTRY_COMPARE(win()->size(), QSize(1280, 1024));
        store::Table& pat = m_startup->data()->tPat();
        pat.first();
        QVERIFY(win()->selectRecords(pat.asInteger(QStringLiteral("PK_PAT")), 0, 0));
        QVERIFY(win()->showPage(MainWindow::DetailPage));
        m_dialogs->messages.clear(); // the start says that this home has no plate
    }

    void cleanupTestCase() {
        if (m_engine) m_engine->exit();
        m_startup.reset();
        m_dialogs.reset();
    }

    void staticDetail() {
        showRecord(0);
        DetailPage* page = detail();
        const ViewSlot& s = win()->viewSlots().slot(1);
        QCOMPARE(s.id, m_static);
        QVERIFY(colours(page->panel()) > 3);
        // The texts are the engine's own results in its formats.
        ZoneResult r;
        QCOMPARE(m_engine->result(m_static, 1, 0, &r), 1);
        QVERIFY(r.surface > 0);
        QCOMPARE(page->text(QStringLiteral("lbSurface")), formatNumber(m_engine->surfaceFormat(), r.surface));
        QCOMPARE(page->text(QStringLiteral("lbPMax")),
                 formatNumber(m_engine->pressureFormat(), r.peakPressure));
        PartResult upper, lower;
        QCOMPARE(m_engine->resultDetail(m_static, 1, 2, &upper, &lower), 1);
        QCOMPARE(page->text(QStringLiteral("lbRightTotalSurface")),
                 formatNumber(m_engine->surfaceFormat(), double(upper.surface) + double(lower.surface)));
        // Both halves together carry the whole load.
        PartResult leftUpper, leftLower;
        m_engine->resultDetail(m_static, 1, 1, &leftUpper, &leftLower);
        QVERIFY(qAbs(leftUpper.loadPercent + leftLower.loadPercent + upper.loadPercent + lower.loadPercent -
                     100) < 0.5);
        // The pressure under the cursor, in the middle of the loaded block.
        const QPoint inside(page->panel()->width() * 16 / 40, page->panel()->height() * 20 / 40);
        QTest::mouseMove(page->panel(), inside);
        QVERIFY(!page->text(QStringLiteral("lbCursor")).trimmed().isEmpty());
        QVERIFY(QLocale().toDouble(page->text(QStringLiteral("lbCursor")).trimmed()) >
                0); // shown in the interface's locale
        QVERIFY(win()->grab().save(QDir(shots()).filePath(QStringLiteral("analysis_detail_static.png"))));
    }

    void walkDetailMosaicAndCurves() {
        showRecord(1);
        DetailPage* page = detail();
        AnalysisPages* pages = win()->findChild<AnalysisPages*>();
        QCOMPARE(win()->viewSlots().slot(1).id, m_walk);
        QVERIFY(page->navigation()->isVisible());
        page->navigation()->stepButton(NavigationBar::Next)->click();
        page->navigation()->stepButton(NavigationBar::Next)->click();
        QCOMPARE(page->text(QStringLiteral("lbTime")),
                 timeText(m_engine->time(m_walk, 3), win()->viewSlots().slot(1).duration));
        QVERIFY(colours(page->panel()) > 3);
        QVERIFY(win()->grab().save(QDir(shots()).filePath(QStringLiteral("analysis_detail_walk.png"))));

        // The mosaic draws the foot's images through the engine.
        int drawn = 0;
        m_dialogs->scripts.enqueue([&](QDialog* d) {
            auto* mosaic = static_cast<MosaicWindow*>(d);
            mosaic->resize(1280, 1024);
            mosaic->show();
            if (!QTest::qWaitForWindowExposed(mosaic)) return int(QDialog::Rejected);
            drawn = mosaic->lastDrawResult();
            if (colours(mosaic->picture()) <= 3) drawn = -100;
            mosaic->grab().save(QDir(shots()).filePath(QStringLiteral("analysis_mosaic.png")));
            return int(QDialog::Rejected);
        });
        page->button(QStringLiteral("btnMosaic"))->click();
        QCOMPARE(drawn, 1);

        // "Courbes" opens the engine's curve window with this walk.
        // The curve window is modal: it is counted and closed from inside its loop.
        int curves = -1;
        QString title;
        QTimer::singleShot(300, [&] {
            curves = PBGraphDynCount();
            if (QWidget* w = QApplication::activeModalWidget()) {
                title = w->windowTitle();
                w->grab().save(QDir(shots()).filePath(QStringLiteral("analysis_curves.png")));
                w->close();
            }
        });
        pages->fillGraphsMenu(page->graphsMenu(), page->shownSlot());
        page->graphsMenu()->findChild<QAction*>(QStringLiteral("actCurves"))->trigger();
        QCOMPARE(curves, 1);
        QVERIFY2(title.contains(QStringLiteral("MARTIN Paul")), qPrintable(title));
        PBGraphDynClose();
        QVERIFY2(m_dialogs->messages.isEmpty(), qPrintable(m_dialogs->messages.join(QLatin1Char('|'))));
    }

    void postureDetail() {
        showRecord(2);
        DetailPage* page = detail();
        QCOMPARE(win()->viewSlots().slot(1).id, m_posture);
        QVERIFY(page->postureResults()->isVisible());
        PostureResult p;
        QCOMPARE(m_engine->resultPosture(m_posture, &p), 1);
        const PostureTexts t = postureTexts(p, m_engine->traceFormat(), false);
        QCOMPARE(page->text(QStringLiteral("lbLength")), t.length);
        QCOMPARE(page->text(QStringLiteral("lbRatio")), t.ratio);
        QVERIFY(p.pathLength > 0);
        QVERIFY(win()->grab().save(QDir(shots()).filePath(QStringLiteral("analysis_detail_posture.png"))));
    }

    // The doors of a posture measurement: the trace, the stabilogram ("Courbes") and the spectrum open the
    // engine's windows on this record, with the page's caption.
    void postureWindows() {
        showRecord(2);
        DetailPage* page = detail();
        AnalysisPages* pages = win()->findChild<AnalysisPages*>();
        QCOMPARE(win()->viewSlots().slot(1).id, m_posture);
        const QString caption = pages->windowCaption(1);
        QVERIFY2(caption.contains(QStringLiteral("MARTIN Paul")), qPrintable(caption));

        QToolButton* traceButton = page->button(QStringLiteral("btnTrace"));
        QVERIFY(traceButton->isEnabled());
        Opened trace;
        closeWhenShown(&trace, QStringLiteral("analysis_trace.png"), {QStringLiteral("edLong")});
        traceButton->click();
        QCOMPARE(trace.title, caption);
        QVERIFY2(trace.className.endsWith(QLatin1String("TfmPosturo")), qPrintable(trace.className));
        QVERIFY(trace.colours > 3);
        // The trace parameters are shown (the data panel) and are those of this record.
        PostureResult p;
        QCOMPARE(m_engine->resultPosture(m_posture, &p), 1);
        QVERIFY(p.pathLength > 0);
        QVERIFY2(qAbs(QLocale().toDouble(trace.fields.value(0).trimmed()) - p.pathLength) < 0.06,
                 qPrintable(trace.fields.join(',')));

        pages->fillGraphsMenu(page->graphsMenu(), 1);
        Opened stabilogram;
        closeWhenShown(&stabilogram, QStringLiteral("analysis_stabilogram.png"));
        page->graphsMenu()->findChild<QAction*>(QStringLiteral("actCurves"))->trigger();
        QCOMPARE(stabilogram.title, caption);
        QVERIFY2(stabilogram.className.endsWith(QLatin1String("TfmStabilo")),
                 qPrintable(stabilogram.className));

        // The spectrum reads the engine's current measurement: another record is made current first.
        QVERIFY(m_engine->loadData(m_walk) >= 0);
        pages->fillGraphsMenu(page->graphsMenu(), 1);
        Opened spectrum;
        closeWhenShown(&spectrum, QStringLiteral("analysis_spectrum.png"));
        page->graphsMenu()->findChild<QAction*>(QStringLiteral("actSpectrum"))->trigger();
        QVERIFY2(spectrum.className.endsWith(QLatin1String("TfmFFT")), qPrintable(spectrum.className));
        QCOMPARE(spectrum.title, caption);
        QVERIFY2(m_dialogs->messages.isEmpty(), qPrintable(m_dialogs->messages.join(QLatin1Char('|'))));

        // A walk offers none of the three.
        showRecord(1);
        QVERIFY(!page->button(QStringLiteral("btnTrace"))->isEnabled());
        pages->fillGraphsMenu(page->graphsMenu(), page->shownSlot());
        QVERIFY(!page->graphsMenu()->findChild<QAction*>(QStringLiteral("actSpectrum"))->isEnabled());
    }

    // The 3D view of the walk's right foot: the engine's window where OpenGL is, else a message and no
    // window.
    void threeDWindow() {
        showRecord(1);
        DetailPage* page = detail();
        page->navigation()->footButton(2)->click();
        AnalysisPages* pages = win()->findChild<AnalysisPages*>();
        QToolButton* button = page->button(QStringLiteral("btn3D"));
        QVERIFY(button->isEnabled());
        m_dialogs->messages.clear();
        Opened relief;
        if (QGuiApplication::platformName() == QLatin1String("offscreen")) {
            button->click();
            QCOMPARE(m_dialogs->messages.size(), 1);
            QVERIFY2(m_dialogs->messages.first().contains(QLatin1String("OpenGL")),
                     qPrintable(m_dialogs->messages.first()));
            QVERIFY(!QApplication::activeModalWidget());
            return;
        }
        closeWhenShown(&relief, QStringLiteral("analysis_3d.png"));
        button->click();
        QVERIFY2(m_dialogs->messages.isEmpty(), qPrintable(m_dialogs->messages.join(QLatin1Char('|'))));
        QCOMPARE(relief.title, pages->windowCaption(2));
        QVERIFY2(relief.className.endsWith(QLatin1String("Tfm3D")), qPrintable(relief.className));
    }

    // "Comparaison données posturographiques": slot 1 against slot 2, in that order (the ratios are slot 1's
    // values over slot 2's).
    void postureComparison() {
        showRecord(2);
        m_dialogs->messages.clear();
        ViewSlots& views = win()->viewSlots();
        QVERIFY(win()->showPage(MainWindow::ComparePage));
        ComparePage* page = win()->findChild<ComparePage*>();
        AnalysisPages* pages = win()->findChild<AnalysisPages*>();
        SlotSource source;
        source.patientText = views.slot(1).patientText;
        QVERIFY(views.load(2, m_stillerPosture, 25, 50, 75, source) > 0);
        pages->repaintAll();
        QPushButton* door = page->button(QStringLiteral("btnPostureCompare"));
        QVERIFY(door->isEnabled());
        Opened comparison;
        closeWhenShown(&comparison, QStringLiteral("analysis_posture_comparison.png"),
                       {QStringLiteral("edRLength")});
        door->click();
        QVERIFY2(comparison.className.endsWith(QLatin1String("TfmPostComp")),
                 qPrintable(comparison.className));
        PostureResult first, second;
        QCOMPARE(m_engine->resultPosture(m_posture, &first), 1);
        QCOMPARE(m_engine->resultPosture(m_stillerPosture, &second), 1);
        QVERIFY(second.pathLength > 0 && qAbs(first.pathLength - second.pathLength) > 1);
        const double ratio = 100.0 * first.pathLength / second.pathLength;
        QVERIFY2(qAbs(QLocale().toDouble(comparison.fields.value(0).trimmed()) - ratio) < 0.01 * ratio,
                 qPrintable(comparison.fields.value(0) + QStringLiteral(" vs ") + QString::number(ratio)));
        QVERIFY2(m_dialogs->messages.isEmpty(), qPrintable(m_dialogs->messages.join(QLatin1Char('|'))));
        views.clear(2);
        QVERIFY(win()->showPage(MainWindow::DetailPage));
    }

    void comparisonLayouts() {
        showRecord(0);
        ViewSlots& views = win()->viewSlots();
        const ViewSlot first = views.slot(1);
        SlotSource source;
        source.patientText = first.patientText;
        source.weight = first.weight;
        QVERIFY(win()->showPage(MainWindow::ComparePage));
        ComparePage* page = win()->findChild<ComparePage*>();
        QVERIFY(views.load(2, m_posture, 25, 50, 75, source) > 0);
        QVERIFY(views.load(3, m_walk, 25, 50, 75, source) > 0);
        for (int n = 1; n <= 4; ++n)
            views.repaint(n, 5);
        for (int n = 1; n <= 4; ++n)
            QVERIFY2(colours(page->frame(n)) > 3, qPrintable(QString::number(n)));
        QVERIFY(win()->grab().save(QDir(shots()).filePath(QStringLiteral("analysis_compare_four.png"))));
        page->button(QStringLiteral("btnTwoFrames"))->click();
        QVERIFY(page->results(1)->text().startsWith(QStringLiteral("Surface : ")));
        QVERIFY(win()->grab().save(QDir(shots()).filePath(QStringLiteral("analysis_compare_two.png"))));
        page->button(QStringLiteral("btnFourFrames"))->click();
    }

    // "Imprimer" of the detail page prints the layout of slot 1's type, with every picture made.
    void detailPrint_data() {
        QTest::addColumn<int>("record"); // 0 static, 1 walk, 2 posture
        QTest::addColumn<QString>("layout");
        QTest::addColumn<QString>("heading");
        QTest::newRow("static") << 0 << "ppStatic"
                                << "Analyse statique";
        QTest::newRow("walk, both feet") << 1 << "ppDyn1"
                                         << "Analyse dynamique";
        QTest::newRow("posture") << 2 << "ppPosturo"
                                 << "Analyse posturologique";
    }
    void detailPrint() {
        QFETCH(int, record);
        QFETCH(QString, layout);
        QFETCH(QString, heading);
        showRecord(record);
        QVERIFY(win()->showPage(MainWindow::DetailPage));
        documents::Report printed;
        win()->printing().setSink([&](const documents::Report& r) { printed = r; });
        m_dialogs->messages.clear();
        detail()->button(QStringLiteral("btnPrint"))->click();
        win()->printing().setSink({});
        QCOMPARE(documents::layoutName(win()->printing().lastLayout()), layout);
        QCOMPARE(printed.title, heading);
        QCOMPARE(printed.pages.size(), size_t(1));
        QVERIFY2(printed.problems.isEmpty(), qPrintable(printed.problems.join(QLatin1Char('|'))));
        QVERIFY(m_dialogs->messages.isEmpty());
        // The walk without its right foot prints nothing.
        if (record == 1) {
            ViewSlots& views = win()->viewSlots();
            views.clear(2);
            detail()->button(QStringLiteral("btnPrint"))->click();
            QCOMPARE(win()->printing().lastLayout(), documents::Layout::None);
            showRecord(record);
        }
    }

    // "Imprimer" of the comparison page by the score of its frames.
    void comparisonPrint() {
        ViewSlots& views = win()->viewSlots();
        QVERIFY(win()->showPage(MainWindow::ComparePage));
        ComparePage* page = win()->findChild<ComparePage*>();
        documents::Report printed;
        win()->printing().setSink([&](const documents::Report& r) { printed = r; });
        const auto print = [&] {
            printed = documents::Report();
            page->button(QStringLiteral("btnPrint"))->click();
            return documents::layoutName(win()->printing().lastLayout());
        };
        showRecord(0);
        SlotSource source;
        source.patientText = views.slot(1).patientText;
        QVERIFY(views.load(2, m_posture, 25, 50, 75, source) > 0);
        page->button(QStringLiteral("btnTwoFrames"))->click();
        QCOMPARE(print(), QStringLiteral("pp2imgs"));
        QVERIFY(printed.problems.isEmpty());
        QVERIFY(views.load(3, m_stillerPosture, 25, 50, 75, source) > 0);
        QCOMPARE(print(), QStringLiteral("pp2imgs")); // two frames: slot 3 does not count
        page->button(QStringLiteral("btnFourFrames"))->click();
        QCOMPARE(print(), QStringLiteral("pp4imgs"));
        QVERIFY(printed.problems.isEmpty());
        views.clear(3);
        QCOMPARE(print(), QStringLiteral("pp2imgs"));
        showRecord(1); // the walk fills slots 1 and 2
        page->button(QStringLiteral("btnTwoFrames"))->click();
        QCOMPARE(print(), QStringLiteral("ppDyn2"));
        QVERIFY(printed.problems.isEmpty());
        win()->printing().setSink({});
        page->button(QStringLiteral("btnFourFrames"))->click();
    }

    // "Imprimer" of every window that has one, opened as the program opens it: the window's report shows in
    // the preview (closed as its user would), the window stays until "Fermer", and afterwards nothing is left
    // modal or grabbing: the main window takes a click.
    void printLeavesTheProgramUsable_data() {
        QTest::addColumn<QString>("door");
        QTest::addColumn<QString>("window");
        QTest::addColumn<QString>("layout");
        const auto row = [](const char* door, const char* window, const char* layout) {
            QTest::newRow(door) << QString::fromLatin1(door) << QString::fromLatin1(window)
                                << QString::fromLatin1(layout);
        };
        row("3D", "Tfm3D", "pp3D");
        row("curves", "TfmGraphDyn", "ppGrDyn");
        row("superposition", "TfmGraphDynSP", "ppGrDynSP");
        row("left-right", "TfmGraphDynLR", "ppGrDynLR");
        row("trace", "TfmPosturo", "ppPosturo");
        row("stabilogram", "TfmStabilo", "ppStabGraph");
        row("spectrum", "TfmFFT", "ppGraphFFT");
        row("distribution", "TfmRepart", "ppRepart");
        row("posture comparison", "TfmPostComp", "ppPostComp");
        row("zones", "TfrmAnalZone", "");
        row("mosaic", "MosaicWindow", "ppMosaic");
    }

    void printLeavesTheProgramUsable() {
        QFETCH(QString, door);
        QFETCH(QString, window);
        QFETCH(QString, layout);
        if (door == QLatin1String("3D") && QGuiApplication::platformName() == QLatin1String("offscreen"))
            QSKIP("the 3D window needs OpenGL (run on a display by test_app_analysis_engine_3d)");
        DetailPage* page = detail();
        AnalysisPages* pages = win()->findChild<AnalysisPages*>();
        QVERIFY(win()->showPage(MainWindow::DetailPage));
        m_dialogs->messages.clear();
        Printed printed;
        // The program's own windows come to the dialog service, the engine's run their own loop.
        if (door == QLatin1String("zones") || door == QLatin1String("mosaic"))
            m_dialogs->scripts.enqueue([&](QDialog* d) {
                d->show();
                if (!QTest::qWaitForWindowExposed(d)) return int(QDialog::Rejected);
                printThenClose(d, &printed);
                if (!QTest::qWaitFor([&] { return printed.done; }, 20000)) return int(QDialog::Rejected);
                return d->result();
            });
        const auto graphs = [&](int record, const char* action) {
            showRecord(record);
            pages->fillGraphsMenu(page->graphsMenu(), page->shownSlot());
            QAction* a = page->graphsMenu()->findChild<QAction*>(QLatin1String(action));
            QVERIFY(a && a->isEnabled());
            if (door != QLatin1String("zones")) printWhenShown(&printed);
            a->trigger();
        };
        const auto tool = [&](int record, const char* button) {
            showRecord(record);
            printWhenShown(&printed);
            page->button(QLatin1String(button))->click();
        };
        if (door == QLatin1String("3D")) {
            showRecord(1);
            page->navigation()->footButton(2)->click();
            printWhenShown(&printed);
            page->button(QStringLiteral("btn3D"))->click();
        } else if (door == QLatin1String("curves")) {
            graphs(1, "actCurves");
        } else if (door == QLatin1String("superposition")) {
            graphs(1, "actSuperposition");
        } else if (door == QLatin1String("left-right")) {
            graphs(1, "actLeftRight");
        } else if (door == QLatin1String("trace")) {
            tool(2, "btnTrace");
        } else if (door == QLatin1String("stabilogram")) {
            graphs(2, "actCurves");
        } else if (door == QLatin1String("spectrum")) {
            graphs(2, "actSpectrum");
        } else if (door == QLatin1String("distribution")) {
            tool(0, "btnDistribution");
        } else if (door == QLatin1String("zones")) {
            graphs(1, "actZones");
        } else if (door == QLatin1String("mosaic")) {
            showRecord(1);
            page->button(QStringLiteral("btnMosaic"))->click();
        } else if (door == QLatin1String("posture comparison")) {
            showRecord(2);
            ViewSlots& views = win()->viewSlots();
            QVERIFY(win()->showPage(MainWindow::ComparePage));
            SlotSource source;
            source.patientText = views.slot(1).patientText;
            QVERIFY(views.load(2, m_stillerPosture, 25, 50, 75, source) > 0);
            pages->repaintAll();
            printWhenShown(&printed);
            win()->findChild<ComparePage*>()->button(QStringLiteral("btnPostureCompare"))->click();
            views.clear(2);
        }
        // The door returned: the window's loop ended; "Fermer" may still be on its way (it must be, when the
        // print ended the loop).
        QTRY_VERIFY_WITH_TIMEOUT(printed.done, 20000);
        QCoreApplication::processEvents();
        QVERIFY2(printed.className.endsWith(window), qPrintable(printed.className));
        QVERIFY(printed.printFound);
        QVERIFY2(printed.shownAfterPrint, "the window went away on \"Imprimer\"");
        QVERIFY(printed.closed);
        // Every picture of the report was made (nothing to say) and the report was the window's.
        QCOMPARE(m_dialogs->messages, QStringList());
        if (!layout.isEmpty()) QCOMPARE(documents::layoutName(win()->printing().lastLayout()), layout);

        // Nothing is left modal, nothing grabs, and a click on the main window lands.
        QTRY_VERIFY2(
            !QApplication::activeModalWidget(),
            qPrintable(QString::fromLatin1(QApplication::activeModalWidget()
                                               ? QApplication::activeModalWidget()->metaObject()->className()
                                               : "")));
        QVERIFY(!QGuiApplication::modalWindow());
        QVERIFY(!QWidget::mouseGrabber());
        QVERIFY(!QWidget::keyboardGrabber());
        QPushButton probe(QStringLiteral("probe"), win());
        probe.setGeometry(4, win()->height() - 40, 80, 30);
        probe.show();
        probe.raise();
        int clicks = 0;
        connect(&probe, &QPushButton::clicked, this, [&] { ++clicks; });
        win()->activateWindow();
        QTest::mouseClick(&probe, Qt::LeftButton);
        QTRY_COMPARE(clicks, 1);
        if (door == QLatin1String("curves")) PBGraphDynClose();
        QVERIFY(win()->showPage(MainWindow::DetailPage));
    }

    // The isopressure window and the engine's measuring tool open beside the picture, not over it, wide
    // enough for their titles (the screen has room beside the picture of the main window).
    void toolWindowsBesideThePicture() {
        const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
        win()->move(screen.topLeft());
        QVERIFY(win()->showPage(MainWindow::DetailPage));
        showRecord(0);
        DetailPage* page = detail();
        const QRect picture(page->panel()->mapToGlobal(QPoint(0, 0)), page->panel()->size());
        // The screen as the user sees it: the main window and each tool window where it opened, outlined.
        QImage screenShot = win()->grab().toImage();
        const auto checked = [&](QWidget* tool, const QString& name) {
            QVERIFY2(tool && tool->isVisible(), qPrintable(name));
            QVERIFY2(!tool->frameGeometry().intersects(picture),
                     qPrintable(QStringLiteral("%1 at %2,%3 over the picture")
                                    .arg(name)
                                    .arg(tool->frameGeometry().x())
                                    .arg(tool->frameGeometry().y())));
            QVERIFY2(screen.contains(tool->frameGeometry()), qPrintable(name));
            // The title and the frame's buttons fit in the title bar.
            QVERIFY2(tool->width() >= tool->fontMetrics().horizontalAdvance(tool->windowTitle()) + 60,
                     qPrintable(name + QStringLiteral(" %1 wide").arg(tool->width())));
            QVERIFY(tool->grab().save(QDir(shots()).filePath(name + QStringLiteral(".png"))));
            QPainter paint(&screenShot);
            const QPoint at = tool->geometry().topLeft() - win()->geometry().topLeft();
            paint.drawPixmap(at, tool->grab());
            paint.setPen(QPen(Qt::red, 2));
            paint.drawRect(QRect(at, tool->size()));
            paint.drawText(at + QPoint(4, -4), tool->windowTitle());
        };
        page->modes()->button(2)->click(); // "Isopression"
        QWidget* iso = win()->findChild<QWidget*>(QStringLiteral("isopressureWindow"));
        checked(iso, QStringLiteral("tool_isopressures"));
        page->modes()->button(1)->click();
        QVERIFY(!iso->isVisible());

        page->button(QStringLiteral("btnMeasure"))->click();
        QWidget* tool = nullptr;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (QLatin1String(w->metaObject()->className()).endsWith(QLatin1String("TfmToolMes"))) tool = w;
        checked(tool, QStringLiteral("tool_measuring"));
        QVERIFY(screenShot.save(QDir(shots()).filePath(QStringLiteral("tool_windows_placed.png"))));
        tool->hide();
    }

    // The program's engine hands out a record's recorded images in an array the engine sizes: both feet of
    // the walk (18 images) where the image count says 9 per foot; no force record for a walk.
    void recordedDataOfAWalk() {
        QByteArray walk;
        for (int foot = 1; foot <= 2; ++foot)
            for (int k = 0; k < 9; ++k)
                walk += footImage(foot, k);
        QByteArray images, force("x");
        QVERIFY(m_engine->recordedData(m_walk, &images, &force) >= 0);
        QCOMPARE(m_engine->imageCount(m_walk), 9);
        QCOMPARE(images, walk);
        QVERIFY(force.isEmpty());
        QVERIFY(m_engine->recordedData(987654, &images, &force) < 0);
        QVERIFY(images.isEmpty() && force.isEmpty());
    }
};

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    TestAppAnalysisEngine test;
    return QTest::qExec(&test, argc, argv);
}
#include "tst_app_analysis_engine.moc"
