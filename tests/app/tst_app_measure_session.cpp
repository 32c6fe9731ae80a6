// The measurement session on a scripted engine.  The window "Acquisition dynamique multiple": steps arrive
// and fill the panels of their foot (eight at most), curves follow the held steps, moves and deletions
// reach the engine's step table, and validation combines the two reference steps.  The type window's
// "Multiple" kept in the engine's settings.  The platform test and the live views of the "Mesure" page.
#include "app_fixture.h"
#include "data_module.h"
#include "fake_engine.h"
#include "main_window.h"
#include "measure_type_dialog.h"
#include "multiple_dynamic_window.h"
#include "pages/measure_page.h"
#include "scripted_dialogs.h"
#include "sibling_program.h"
#include "startup.h"
#include "step_curves.h"
#include "step_panel.h"
#include "store/query.h"
#include "unstored_recording.h"

#include <practice/files.h>
#include <practice/ini_file.h>

#include <QApplication>
#include <QChartView>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineSeries>
#include <QLocalServer>
#include <QLocalSocket>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

using namespace pelta;

namespace {

// A step of `images` images whose mean pressure rises with its number (so curves can be told apart).
FakeEngine::FakeStep step(int foot, int images, float pressure) {
    FakeEngine::FakeStep s;
    s.foot = foot;
    for (int i = 0; i < images; ++i)
        s.values.append({10.0f + i, pressure * 2, pressure});
    return s;
}

int seriesCount(MultipleDynamicWindow& w, int foot) {
    return int(w.chartView(foot)->chart()->series().size());
}

} // namespace

class TestAppMeasureSession : public QObject {
    Q_OBJECT
    std::unique_ptr<FakeEngine> m_engine;
    std::unique_ptr<ScriptedDialogs> m_dialogs;

    // Runs the window modally; `steps` are queued before it opens, `script` runs once they are all held
    // (or after `waitMs`), and should close the window. The session's pauses are shortened: the steps come
    // one after another, as they do after the real pauses.
    int runWindow(MultipleDynamicWindow& w, int expectedSteps, const std::function<void()>& script) {
        w.setPauses(10, 10);
        QTimer poll;
        bool done = false;
        poll.setInterval(20);
        QObject::connect(&poll, &QTimer::timeout, [&] {
            const int held = w.board().count(0) + w.board().count(1);
            if (done || held < expectedSteps || !w.isScanning()) return;
            done = true;
            script();
        });
        poll.start();
        QTimer::singleShot(15000, &w, [&w] { w.done(99); }); // never hangs
        return w.exec();
    }

private slots:
    void init() {
        m_engine = std::make_unique<FakeEngine>();
        m_dialogs = std::make_unique<ScriptedDialogs>();
    }
    void cleanup() {
        m_dialogs.reset();
        m_engine.reset();
    }

    // The force of an image in newtons whatever pressure unit the engine works in.
    void forceInEveryUnit_data() {
        QTest::addColumn<int>("unit");
        QTest::addColumn<float>("meanPressure");
        QTest::newRow("g/cm²") << 0 << 1000.0f;
        QTest::newRow("kPa") << 1 << 98.07f;
        QTest::newRow("psi") << 2 << 14.22f;
    }
    void forceInEveryUnit() {
        QFETCH(int, unit);
        QFETCH(float, meanPressure);
        // 10 cm² at 1000 g/cm² (98.07 kPa, 14.22 psi) carry 98.07 N.
        QVERIFY(qAbs(stepForce({10.0f, 0.0f, meanPressure}, unit) - 98.07) < 0.01);
    }

    // Steps fill their foot's panels in order; the engine's first step is asked as the first one only;
    // printing is possible once both feet hold a step; each held step has its curve.
    void stepsFillTheirFoot() {
        m_engine->queuedSteps = {step(1, 5, 100), step(2, 6, 110), step(1, 7, 120)};
        MultipleDynamicWindow w(*m_engine, 72.5, 1);
        bool printBefore = true;
        QTimer::singleShot(0, &w, [&] { printBefore = w.printButton()->isEnabled(); });
        m_dialogs->confirmAnswers.enqueue(true);
        const int result = runWindow(w, 3, [&] {
            QCOMPARE(w.board().count(0), 2);
            QCOMPARE(w.board().count(1), 1);
            QCOMPARE(w.panel(0, 0)->step(), 1);
            QCOMPARE(w.panel(1, 0)->step(), 2);
            QCOMPARE(w.panel(0, 1)->step(), 3);
            QCOMPARE(w.panel(0, 2)->step(), 0); // empty
            QVERIFY(w.printButton()->isEnabled());
            QCOMPARE(seriesCount(w, 0), 2);
            QCOMPARE(seriesCount(w, 1), 1);
            // The curves of the kind chosen: the mean pressure of the second left step.
            w.setCurveKind(StepCurveKind::MeanPressure);
            auto* second = qobject_cast<QLineSeries*>(w.chartView(0)->chart()->series().at(1));
            QVERIFY(second);
            QCOMPARE(second->count(), 7);
            QCOMPARE(second->at(0).y(), 120.0);
            QVERIFY(w.scanIndicator()->isVisible());
            // "Imprimer" prints the steps held (two left, one right) and the charts, and leaves the window
            // as it was.
            m_dialogs->messages.clear();
            int printedPages = 0, printedPictures = 0;
            w.setPrintSink([&](const documents::Report& r) {
                printedPages = int(r.pages.size());
                QImage page(210 * 4, 297 * 4, QImage::Format_RGB32);
                page.fill(Qt::white);
                QPainter p(&page);
                documents::PageFrame frame(p, QSizeF(210, 297), 4);
                r.pages.front()(frame);
                p.end();
                // Steps and charts leave their pictures on the page.
                for (int y = 0; y < page.height(); y += 8)
                    for (int x = 0; x < page.width(); x += 8)
                        if (page.pixel(x, y) != qRgb(255, 255, 255)) ++printedPictures;
            });
            QTest::mouseClick(w.printButton(), Qt::LeftButton);
            QCOMPARE(printedPages, 1);
            QVERIFY(printedPictures > 100);
            QCOMPARE(w.stepsReport().title, w.windowTitle());
            QVERIFY(m_dialogs->messages.isEmpty());
            QVERIFY(w.isVisible() && w.printButton()->isEnabled());
            w.quitButton()->click();
        });
        QCOMPARE(result, int(QDialog::Rejected));
        QVERIFY(!QApplication::activeModalWidget());
        QVERIFY(!QWidget::mouseGrabber() && !QWidget::keyboardGrabber());
        QVERIFY(!printBefore);
        QCOMPARE(w.measurementId(), -1);
        QCOMPARE(m_engine->continuousStarts, 1);
        QCOMPARE(m_engine->continuousStops, 1);
        QVERIFY(m_engine->cancelCalls >= 1);
        QVERIFY(!m_engine->stepFirstFlags.isEmpty());
        QCOMPARE(m_engine->stepFirstFlags.first(), true);
        QVERIFY(!m_engine->stepFirstFlags.mid(1).contains(true));
        // Every held step was drawn in its panel as a thumbnail.
        for (int id : {1, 2, 3})
            QVERIFY(m_engine->stepDraws.contains(qMakePair(1, id)));
        QCOMPARE(m_dialogs->confirmations, QStringList{QStringLiteral("Voulez-vous quitter ?")});
    }

    // A foot holds eight steps: a ninth is not kept (the engine drops it) and scanning goes on for the
    // other foot; a move to a full foot is refused.
    void eightStepsPerFoot() {
        for (int i = 0; i < 9; ++i)
            m_engine->queuedSteps.append(step(1, 4, 100 + i));
        m_engine->queuedSteps.append(step(2, 4, 90));
        MultipleDynamicWindow w(*m_engine, 70, 0);
        const int result = runWindow(w, 9, [&] {
            QCOMPARE(w.board().count(0), 8);
            QCOMPARE(w.board().count(1), 1);
            QVERIFY(w.isScanning()); // the right foot still has room
            const std::array<int, 3> dropped{0, 9, 0};
            QVERIFY(m_engine->stepEdits.contains(dropped));
            // Right to left is refused while the left foot is full; left to right moves step 3.
            w.moveStep(1, 0);
            QCOMPARE(w.board().count(1), 1);
            w.moveStep(0, 2);
            QCOMPARE(w.board().count(0), 7);
            QCOMPARE(w.board().steps(1).last().id, 3);
            QCOMPARE(w.panel(0, 2)->step(), 4); // the steps after it shifted down
            const std::array<int, 3> moved{1, 3, 0};
            QCOMPARE(m_engine->stepEdits.last(), moved);
            w.done(QDialog::Rejected);
        });
        QCOMPARE(result, int(QDialog::Rejected));
    }

    // Validation needs a reference step on each foot; then the engine combines them and the window
    // closes with the new measurement.  A deleted or moved reference step is no reference any more.
    void validationCombinesTheReferenceSteps() {
        m_engine->queuedSteps = {step(1, 5, 100), step(2, 5, 100), step(2, 5, 100)};
        MultipleDynamicWindow w(*m_engine, 70, 1);
        const int result = runWindow(w, 3, [&] {
            w.validateButton()->click();
            QCOMPARE(m_dialogs->messages.size(), 1);
            QCOMPARE(m_dialogs->messages.last(),
                     QStringLiteral("Il faut au moins un pied gauche et un pied droit"));
            QTest::mouseClick(w.panel(0, 0), Qt::LeftButton);
            QVERIFY(w.panel(0, 0)->isReference());
            QTest::mouseClick(w.panel(1, 0), Qt::LeftButton);
            w.deleteStep(1, 0); // the right reference goes
            QCOMPARE(w.board().selectedId(1), 0);
            const std::array<int, 3> deleted{0, 2, 0};
            QCOMPARE(m_engine->stepEdits.last(), deleted);
            w.validateButton()->click();
            QCOMPARE(m_dialogs->messages.size(), 2);
            QTest::mouseClick(w.panel(1, 0), Qt::LeftButton); // step 3 moved up into the first panel
            QCOMPARE(w.board().selectedId(1), 3);
            w.validateButton()->click();
        });
        QCOMPARE(result, int(QDialog::Accepted));
        QCOMPARE(w.measurementId(), m_engine->combineResult);
        const std::array<int, 3> combined{4, 1, 3};
        QCOMPARE(m_engine->stepEdits.last(), combined);
        QCOMPARE(m_engine->continuousStops, 1);
    }

    // The database refuses the combined measurement: the engine keeps it and the window says so with the
    // database's message; "&Réessayer" stores it once the database accepts (the window closes with it), and
    // "&Fermer" leaves it kept for the next start and closes the window without a measurement.
    void refusedCombinationIsSaidAndRetried_data() {
        QTest::addColumn<bool>("retry");
        QTest::newRow("retried") << true;
        QTest::newRow("left for the next start") << false;
    }
    void refusedCombinationIsSaidAndRetried() {
        QFETCH(bool, retry);
        m_engine->queuedSteps = {step(1, 5, 100), step(2, 5, 100)};
        m_engine->combineResult = kEngineNotStored;
        m_engine->storeRefused = true;
        QStringList seen;
        // The real box, shown and answered with its own buttons.
        auto answer = [&seen](bool again, std::function<void()> before) {
            return [&seen, again, before](QDialog* d) {
                auto* box = qobject_cast<UnstoredRecordingBox*>(d);
                if (!box) return int(QDialog::Rejected);
                seen << box->message()->text();
                if (before) before();
                box->show();
                QTest::mouseClick(again ? box->retryButton() : box->closeButton(), Qt::LeftButton);
                return box->result();
            };
        };
        if (retry) {
            m_dialogs->scripts.enqueue(answer(true, {}));
            m_dialogs->scripts.enqueue(answer(true, [this] { m_engine->storeRefused = false; }));
        } else {
            m_dialogs->scripts.enqueue(answer(false, {}));
        }
        MultipleDynamicWindow w(*m_engine, 70, 1);
        const int result = runWindow(w, 2, [&] {
            QTest::mouseClick(w.panel(0, 0), Qt::LeftButton);
            QTest::mouseClick(w.panel(1, 0), Qt::LeftButton);
            w.validateButton()->click();
        });
        QCOMPARE(seen.size(), retry ? 2 : 1);
        for (const QString& text : seen) {
            QVERIFY2(text.contains(QStringLiteral("disk I/O error")), qPrintable(text));
            QVERIFY(text.contains(QStringLiteral("conservé")));
        }
        QCOMPARE(m_engine->kept.size(), 1);
        const QString name = m_engine->kept.firstKey();
        if (retry) {
            QCOMPARE(result, int(QDialog::Accepted));
            QCOMPARE(w.measurementId(), m_engine->nextKeptRecord - 1);
            QCOMPARE(w.keptRecording(), name);
            QCOMPARE(m_engine->keptStores, QStringList({name, name}));
        } else {
            QCOMPARE(result, int(QDialog::Rejected));
            QCOMPARE(w.measurementId(), -1);
            QVERIFY(m_engine->keptStores.isEmpty());
        }
        // Validated once: the combination was asked for once, whatever came after.
        int combinations = 0;
        for (const auto& e : m_engine->stepEdits)
            combinations += e[0] == 4;
        QCOMPARE(combinations, 1);
    }

    // "&Quitter" answered with "&Annuler" keeps the window; a plate that does not start (or records no
    // steps) is said once and leaves the window open without scanning.
    void quitAskedAndPlateRefusal() {
        m_engine->startContinuousResult = -6;
        MultipleDynamicWindow w(*m_engine, 70, 1);
        bool stayed = false;
        QTimer::singleShot(900, &w, [&] {
            QVERIFY(!w.isScanning());
            QVERIFY(m_engine->stepFirstFlags.isEmpty());
            m_dialogs->confirmAnswers.enqueue(false);
            m_dialogs->confirmAnswers.enqueue(true);
            w.quitButton()->click();
            stayed = w.isVisible();
            w.quitButton()->click();
        });
        QTimer::singleShot(15000, &w, [&w] { w.done(99); });
        QCOMPARE(w.exec(), int(QDialog::Rejected));
        QVERIFY(stayed);
        QCOMPARE(w.measurementId(), -1);
        QCOMPARE(m_dialogs->messages,
                 QStringList{QStringLiteral(
                     "Cette plate-forme n'enregistre pas de pas : acquisition multiple impossible.")});
    }

    // On a plate that records steps, "Multiple" starts as the engine's settings file says and goes back
    // there when the window closes; without the file it starts unchecked and nothing is written.
    void multipleKeptInTheEngineSettings_data() {
        QTest::addColumn<QString>("stored"); // the file's [Dynamic] Multiple; "none": no file
        QTest::addColumn<bool>("openedChecked");
        QTest::addColumn<bool>("leftChecked");
        QTest::addColumn<int>("written"); // -1: nothing written
        QTest::newRow("no file") << "none" << false << true << -1;
        QTest::newRow("stored 1, unchecked") << "1" << true << false << 0;
        QTest::newRow("stored 0, checked") << "0" << false << true << 1;
        QTest::newRow("key missing") << "" << false << false << 0;
    }
    void multipleKeptInTheEngineSettings() {
        QFETCH(QString, stored);
        QFETCH(bool, openedChecked);
        QFETCH(bool, leftChecked);
        QFETCH(int, written);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("PELTABOX.INI"));
        if (stored != QLatin1String("none")) {
            QFile f(path);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(stored.isEmpty()
                        ? QByteArray("[PLATE]\nNAME=VYR4848S\n")
                        : "[PLATE]\nNAME=VYR4848S\n[Dynamic]\nMultiple=" + stored.toLatin1() + "\n");
        }
        MeasureTypeDialog d(nullptr, path);
        QCOMPARE(d.multipleBox()->isChecked(), openedChecked);
        d.setType(1);
        d.multipleBox()->setChecked(leftChecked);
        d.done(QDialog::Rejected); // closing in any way keeps the choice
        QCOMPARE(QFile::exists(path), written >= 0);
        if (written < 0) return;
        practice::IniFile ini;
        QVERIFY(ini.load(path));
        QCOMPARE(ini.integer(QStringLiteral("Dynamic"), QStringLiteral("Multiple"), -1), written);
    }

    // The platform test runs the engine's snapshot run with 80 kg, steered by "&Pause" and "&Annuler"
    // only; it creates no measurement row and leaves no engine record behind.  The live views open the
    // engine's windows.
    void platformTestAndLiveViews() {
        const QString home = apptest::freshHome(QStringLiteral("session"));
        Startup startup(home, *m_engine);
        QCOMPARE(startup.run(), Startup::Ready);
        MainWindow* win = startup.window();
        QVERIFY(win->showPage(MainWindow::MeasurePage));
        auto* page = win->findChild<MeasureRecordPage*>();
        QVERIFY(page);
        m_engine->createResult = 77; // the snapshot stored by the engine
        bool testing = false, recordOff = false, recordStaysOff = false, liveOff = false;
        m_engine->whileCreating = [&] {
            testing = page->isTesting() && page->isAcquiring();
            recordOff = !page->runButton(0)->isEnabled() && page->runButton(2)->isEnabled();
            page->runButton(1)->click();
            page->runButton(1)->click();
            recordStaysOff = !page->runButton(0)->isEnabled() && page->runButton(2)->isEnabled();
            liveOff = !win->acquisitionButton(1)->isEnabled() && !win->acquisitionButton(2)->isEnabled();
            win->button(2, MainWindow::Validate)->click(); // does not start a recording
        };
        win->acquisitionButton(0)->click();
        QVERIFY(testing);
        QVERIFY(recordOff);
        QVERIFY(recordStaysOff);
        QVERIFY(liveOff);
        QCOMPARE(m_engine->creates.size(), 1);
        QCOMPARE(m_engine->creates.first(), qMakePair(3, 80.0));
        QCOMPARE(m_engine->validateCalls, 0);
        QCOMPARE(m_engine->pauseCalls, 2);
        QCOMPARE(m_engine->deleted, QList<int>{77});
        store::Query q = startup.data()->db().query(QStringLiteral("SELECT count(*) FROM Mesure"));
        QVERIFY(q.next());
        QCOMPARE(q.value(0).toInt(), 0);
        QVERIFY(!page->isTesting());
        QCOMPARE(win->editPage(), -1);
        for (int i = 0; i < 3; ++i)
            QVERIFY(win->acquisitionButton(i)->isEnabled());
        m_engine->whileCreating = nullptr;

        win->acquisitionButton(1)->click();
        win->acquisitionButton(2)->click();
        QCOMPARE(m_engine->liveCalls, 1);
        QCOMPARE(m_engine->electroCalls, QList<int>{100});
        QVERIFY(m_dialogs->messages.isEmpty());
    }
    // The sibling gait program's button: hidden unless the settings ask for it; a click brings a running
    // program forward (it listens on its local socket), starts the program of the program's folder with the
    // current patient and user, or says that it cannot.
    void siblingProgram() {
        {
            const QString home = apptest::freshHome(QStringLiteral("nosibling"));
            Startup startup(home, *m_engine);
            QCOMPARE(startup.run(), Startup::Ready);
            auto* page = startup.window()->findChild<MeasureRecordPage*>();
            QVERIFY(page && page->siblingButton()->isHidden());
        }
        const QString home = apptest::freshHome(QStringLiteral("sibling"));
        {
            practice::IniFile ini;
            QVERIFY(ini.load(QDir(home).filePath(QString::fromLatin1(practice::kMainSettingsFile))));
            ini.setInteger(QStringLiteral("Main"), QStringLiteral("Kinora"), 1);
            QVERIFY(ini.save());
        }
        Startup startup(home, *m_engine);
        QCOMPARE(startup.run(), Startup::Ready);
        MainWindow* win = startup.window();
        QVERIFY(win->showPage(MainWindow::MeasurePage));
        auto* page = win->findChild<MeasureRecordPage*>();
        QVERIFY(page && !page->siblingButton()->isHidden());
        // No program beside this one: a message names the file looked for.
        page->siblingButton()->click();
        QCOMPARE(m_dialogs->messages.size(), 1);
        QVERIFY(
            m_dialogs->messages.first().contains(siblingProgramPath(QCoreApplication::applicationDirPath())));
        // A running program is asked to come forward; nothing is started.
        QLocalServer sibling;
        QLocalServer::removeServer(QStringLiteral("TfmKinoraMain"));
        QVERIFY(sibling.listen(QStringLiteral("TfmKinoraMain")));
        QByteArray received;
        connect(&sibling, &QLocalServer::newConnection, this, [&] {
            QLocalSocket* s = sibling.nextPendingConnection();
            connect(s, &QLocalSocket::readyRead, this, [&received, s] { received += s->readAll(); });
        });
        page->siblingButton()->click();
        // The sibling's name is the machine's: the patient messages of other programs running at the same
        // time (other test programs) may arrive too; the button's own line is "raise".
        QTRY_VERIFY2(received.split('\n').contains(QByteArray("raise")), received.constData());
        QCOMPARE(m_dialogs->messages.size(), 1);
    }

    // Starting the program itself: found and given the keys, missing, or not executable.
    void siblingProgramStart_data() {
        QTest::addColumn<QString>("script"); // empty: no file
        QTest::addColumn<bool>("executable");
        QTest::addColumn<int>("expected");
        QTest::newRow("started") << QStringLiteral(
                                        "#!/bin/sh\necho \"$@\" > args.tmp && mv args.tmp args.txt\n")
                                 << true << int(SiblingStart::Started);
        QTest::newRow("missing") << QString() << false << int(SiblingStart::Missing);
        QTest::newRow("not executable")
            << QStringLiteral("#!/bin/sh\n") << false << int(SiblingStart::Failed);
    }
    void siblingProgramStart() {
        QFETCH(QString, script);
        QFETCH(bool, executable);
        QFETCH(int, expected);
        QTemporaryDir dir;
        if (!script.isEmpty()) {
            QFile f(siblingProgramPath(dir.path()));
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(script.toUtf8());
            f.close();
            if (executable) f.setPermissions(f.permissions() | QFileDevice::ExeOwner);
        }
        QCOMPARE(int(startSiblingProgram(dir.path(), 12, 3)), expected);
        if (expected != int(SiblingStart::Started)) return;
        QFile args(dir.filePath(QStringLiteral("args.txt")));
        QTRY_VERIFY(args.exists());
        QVERIFY(args.open(QIODevice::ReadOnly));
        QCOMPARE(args.readAll(), QByteArray("12 3\n")); // started in its own folder
    }
};

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    TestAppMeasureSession test;
    return QTest::qExec(&test, argc, argv);
}
#include "tst_app_measure_session.moc"
