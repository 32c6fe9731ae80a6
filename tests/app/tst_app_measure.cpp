// A measurement taken from the "Mesure" page with the real engine on a fresh practice home whose plate is
// the stub board: "Nouveau", the type window, the engine's preview steered by the page's buttons (timers,
// while the acquisition runs), and the measurement row completed from the engine's record or left out
// entirely when the run is cancelled.
#include "app_fixture.h"
#include "app_settings.h"
#include "data_module.h"
#include "display_panel.h"
#include "engine_api.h"
#include "main_window.h"
#include "measure_type_dialog.h"
#include "pages/measure_page.h"
#include "peltabox/peltabox.h"
#include "practice_setup.h"
#include "raw_connection.h"
#include "scripted_dialogs.h"
#include "startup.h"
#include "store/aliases.h"
#include "store/database.h"
#include "store/query.h"
#include "testbackend.h"
#include "unstored_recording.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QSet>
#include <QTest>
#include <QTimer>

using namespace pelta;

namespace {

QString testTmp() {
    return qEnvironmentVariable("PELTA_TEST_TMP", QDir::tempPath());
}

// Chooses the radio button captioned `caption` in the type window and closes it with OK.
std::function<int(QDialog*)> chooseType(const QString& caption) {
    return [caption](QDialog* d) {
        for (QRadioButton* r : d->findChildren<QRadioButton*>())
            if (r->text() == caption) r->click();
        return int(QDialog::Accepted);
    };
}

// A screenshot of this test.
QString shot(const QString& name) {
    const QString dir = QDir(testTmp()).filePath(QStringLiteral("screenshots"));
    QDir().mkpath(dir);
    return QDir(dir).filePath(name);
}

QString rectText(const QRect& r) {
    return QStringLiteral("%1,%2 %3x%4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
}

// Whether the screen leaves room for a window of `size` beside `picture` (left, right, above or below).
bool screenHasRoomBeside(const QRect& picture, const QSize& size) {
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    return picture.right() + 1 + size.width() <= screen.right() + 1 ||
           picture.left() - size.width() >= screen.left() || picture.top() - size.height() >= screen.top() ||
           picture.bottom() + 1 + size.height() <= screen.bottom() + 1;
}

const QString kRefusal = QStringLiteral("disque plein (essai)");

// Answers the box of a refused record with its own buttons: "&Réessayer" or "&Fermer", after `before`.
std::function<int(QDialog*)> answerUnstored(bool retry, QStringList* seen, std::function<void()> before) {
    return [=](QDialog* d) {
        auto* box = qobject_cast<UnstoredRecordingBox*>(d);
        if (!box) return int(QDialog::Rejected);
        *seen << box->message()->text();
        if (before) before();
        box->show();
        QTest::mouseClick(retry ? box->retryButton() : box->closeButton(), Qt::LeftButton);
        return box->result();
    };
}

} // namespace

class TestAppMeasure : public QObject {
    Q_OBJECT
    QString m_home;
    std::unique_ptr<ScriptedDialogs> m_dialogs;
    std::unique_ptr<EngineApi> m_engine;
    std::unique_ptr<Startup> m_startup;

    MainWindow* win() { return m_startup->window(); }
    MeasureRecordPage* page() { return win()->findChild<MeasureRecordPage*>(); }
    QVariant scalar(const QString& sql) {
        store::Query q = m_startup->data()->db().query(sql);
        return q.next() ? q.value(0) : QVariant();
    }
    int count(const char* table) { return scalar(QStringLiteral("SELECT count(*) FROM ") + table).toInt(); }

private slots:
    void initTestCase() {
        // One home per process: the engine takes the home named before its first call.
        // PELTA_MEASURE_BACKEND=PostgreSQL puts the home's database on the test server (a second run).
        const bool server = qEnvironmentVariable("PELTA_MEASURE_BACKEND") == QLatin1String("PostgreSQL");
        QString url;
        if (server) {
            QString why;
            if (!testsupport::postgresAvailable(&why)) {
                if (testsupport::postgresRequired()) QFAIL(qPrintable(why));
                QSKIP(qPrintable(why));
            }
            url = testsupport::freshLocation(testsupport::Backend::PostgreSQL, QStringLiteral("app_measure"));
        }
        m_home = QDir(testTmp()).filePath(server ? QStringLiteral("app/measure-home-pg")
                                                 : QStringLiteral("app/measure-home"));
        QDir(m_home).removeRecursively();
        qputenv("PELTA_HOME", QFile::encodeName(m_home));
        QString error;
        QVERIFY2(ensurePracticeHome(m_home, &error, url), qPrintable(error));
        // The stub board's driver in the home (the last place the engine looks), standing on the plate.
        QFile::remove(m_home + QStringLiteral("/libplatestub.so"));
        QVERIFY(
            QFile::copy(QStringLiteral(PELTA_PLATESTUB_LIB), m_home + QStringLiteral("/libplatestub.so")));
        QFile stub(m_home + QStringLiteral("/platestub.ini"));
        QVERIFY(stub.open(QIODevice::WriteOnly));
        stub.write("[Plate]\nScene=standing\nSeed=3\nFrequency=100\n");
        stub.close();
        qputenv("PLATESTUB_CONFIG", QFile::encodeName(stub.fileName()));

        // A patient with an examination of today.
        store::aliases::add(QStringLiteral("MEASURE_FIXTURE"), apptest::databaseOf(m_home));
        {
            store::Database db(QStringLiteral("MEASURE_FIXTURE"), QStringLiteral("measure_fixture"));
            db.connect();
            QCOMPARE(db.execute(QStringLiteral("INSERT INTO Patient (NOM, PRENOM, POIDS, POINTURE, FK_USE) "
                                               "VALUES ('MARTIN', 'Paul', '70', '42', 1)")),
                     1);
            QCOMPARE(db.execute(QStringLiteral("INSERT INTO Examen (FK_PAT, DATE_EXA, INTITULE, POIDS) "
                                               "SELECT PK_PAT, ?, 'Bilan', '72.5' FROM Patient"),
                                {QDate::currentDate()}),
                     1);
        }

        m_dialogs = std::make_unique<ScriptedDialogs>();
        m_engine = createPeltaboxEngine();
        m_startup = std::make_unique<Startup>(m_home, *m_engine);
        QCOMPARE(m_startup->run(), Startup::Ready);
        QVERIFY2(m_dialogs->messages.isEmpty(), qPrintable(m_dialogs->messages.join(QLatin1Char('\n'))));
        win()->resize(1280, 900);
        QVERIFY(QTest::qWaitForWindowExposed(win()));
        QVERIFY(win()->showPage(MainWindow::MeasurePage));
        QVERIFY(page());
        QVERIFY(win()->button(2, MainWindow::New)->isEnabled());
    }

    void typeWindowCancelledLeavesNothing() {
        const int rows = count("Mesure");
        m_dialogs->scripts.enqueue([](QDialog*) { return int(QDialog::Rejected); });
        win()->button(2, MainWindow::New)->click();
        QCOMPARE(count("Mesure"), rows);
        QCOMPARE(win()->editPage(), -1);
    }

    void staticMeasurementIsStoredAndShown() {
        const int rows = count("Mesure");
        const int records = count("Data");
        // The type window opens beside the acquisition panel, wide enough for its title.
        QRect typeWindow, panelOnScreen;
        int typeTitleRoom = 0;
        m_dialogs->scripts.enqueue([this, &typeWindow, &panelOnScreen, &typeTitleRoom](QDialog* d) {
            d->show();
            if (!QTest::qWaitForWindowExposed(d)) return int(QDialog::Rejected);
            typeWindow = d->frameGeometry();
            typeTitleRoom = d->width() - d->fontMetrics().horizontalAdvance(d->windowTitle());
            QWidget* panel = page()->acquisitionPanel();
            panelOnScreen = QRect(panel->mapToGlobal(QPoint(0, 0)), panel->size());
            d->grab().save(shot(QStringLiteral("type_window.png")));
            return chooseType(QStringLiteral("Statique"))(d);
        });
        bool acquiring = false, buttonsLive = false, newDisabled = false;
        QSet<QRgb> colours;
        QRect preview, panelArea;
        QTimer::singleShot(600, qApp, [&] {
            acquiring = page()->isAcquiring();
            buttonsLive = page()->runButton(0)->isEnabled() && page()->runButton(1)->isEnabled() &&
                          page()->runButton(2)->isEnabled();
            newDisabled = !win()->button(2, MainWindow::New)->isEnabled();
            // Pause twice: "&Annuler" and "Ac&quisition" are off, then on again.
            page()->runButton(1)->click();
            QVERIFY(!page()->runButton(2)->isEnabled() && !page()->runButton(0)->isEnabled());
            page()->runButton(1)->click();
            QVERIFY(page()->runButton(2)->isEnabled() && page()->runButton(0)->isEnabled());
            // The engine's preview in the acquisition panel, and the page as it looks meanwhile.
            if (QWidget* surface = page()->acquisitionPanel()->pictureSurface()) {
                preview = surface->geometry();
                panelArea = page()->acquisitionPanel()->rect();
                page()->acquisitionPanel()->grab().save(shot(QStringLiteral("measure_preview.png")));
                const QImage picture = surface->grab().toImage();
                for (int y = 0; y < picture.height(); y += 2)
                    for (int x = 0; x < picture.width(); x += 2)
                        colours.insert(picture.pixel(x, y));
            }
            const QString dir = QDir(testTmp()).filePath(QStringLiteral("screenshots"));
            QDir().mkpath(dir);
            page()->grab().save(QDir(dir).filePath(QStringLiteral("measure_preview.png")));
            page()->runButton(0)->click(); // the recording starts
        });
        win()->button(2, MainWindow::New)->click();
        QVERIFY(acquiring);
        QVERIFY(buttonsLive);
        QVERIFY(newDisabled);
        // The engine drew the live frames into the acquisition panel: more than a background.
        QVERIFY2(colours.size() > 3, qPrintable(QString::number(colours.size())));
        QVERIFY2(!typeWindow.intersects(panelOnScreen) ||
                     !screenHasRoomBeside(panelOnScreen, typeWindow.size()),
                 qPrintable(QStringLiteral("type window %1 over the panel %2")
                                .arg(rectText(typeWindow), rectText(panelOnScreen))));
        QVERIFY2(typeTitleRoom >= 60, qPrintable(QString::number(typeTitleRoom)));
        QVERIFY(!page()->isAcquiring());
        QCOMPARE(win()->editPage(), -1);
        QVERIFY2(m_dialogs->messages.isEmpty(), qPrintable(m_dialogs->messages.join(QLatin1Char('\n'))));

        QCOMPARE(count("Mesure"), rows + 1);
        QCOMPARE(count("Data"), records + 1);
        store::Query q = m_startup->data()->db().query(
            QStringLiteral("SELECT FK_DAT, NBIMAGE, DUREE, FREQUENCE, TYPE, FK_EXA, HEURE FROM Mesure "
                           "WHERE PK_MES=(SELECT max(PK_MES) FROM Mesure)"));
        QVERIFY(q.next());
        const int id = q.value(0).toInt();
        QVERIFY(id > 0);
        QCOMPARE(scalar(QStringLiteral("SELECT count(*) FROM Data WHERE ID_Acq=%1").arg(id)).toInt(), 1);
        QCOMPARE(PBType(id), 0);
        // The live picture kept the proportions of the plate it came from: its sensing surface is
        // columns × pitch wide and rows × pitch high, as the plates table describes the plate.
        QVERIFY(PBLoadData(id, nullptr) >= 0);
        store::Query plate = m_startup->data()->db().query(
            QStringLiteral("SELECT NbCol, NbLig, PasX, PasY FROM Plates WHERE ID_Pla=%1")
                .arg(PBGetPlateAcq()));
        QVERIFY(plate.next());
        const double plateWidth = plate.value(0).toInt() * plate.value(2).toDouble();
        const double plateHeight = plate.value(1).toInt() * plate.value(3).toDouble();
        QVERIFY(plateWidth > 0 && plateHeight > 0);
        QVERIFY(panelArea.contains(preview));
        // Whole pixels: one pixel off in either side at most.
        const double drawn = double(preview.width()) / preview.height();
        const double expected = plateWidth / plateHeight;
        QVERIFY2(qAbs(drawn - expected) <= expected * (1.0 / preview.width() + 1.0 / preview.height()) + 1e-9,
                 qPrintable(QStringLiteral("preview %1 for a plate %2 x %3 mm")
                                .arg(rectText(preview))
                                .arg(plateWidth)
                                .arg(plateHeight)));
        // It fills the panel one way and is centred the other.
        QVERIFY(preview.width() == panelArea.width() || preview.height() == panelArea.height());
        QVERIFY(qAbs(preview.center().x() - panelArea.center().x()) <= 1);
        QVERIFY(qAbs(preview.center().y() - panelArea.center().y()) <= 1);
        QCOMPARE(q.value(1).toInt(), PBNbImg(id));
        QCOMPARE(q.value(1).toInt(), 1);
        QCOMPARE(q.value(2).toDouble(), double(PBGetTime(id, PBNbImg(id))));
        QCOMPARE(q.value(3).toDouble(), double(PBGetFreq(id)));
        QCOMPARE(q.value(4).toString(), QStringLiteral("S"));
        QCOMPARE(q.value(5).toInt(), scalar(QStringLiteral("SELECT PK_EXA FROM Examen")).toInt());
        QVERIFY(!q.value(6).isNull());
        // The examination's weight went to the engine's record.
        QCOMPARE(scalar(QStringLiteral("SELECT Poids FROM Data WHERE ID_Acq=%1").arg(id)).toDouble(), 72.5);

        // The page shows the new measurement.
        QCOMPARE(m_startup->data()->tMes().asInteger(QStringLiteral("FK_DAT")), id);
        auto* images = page()->findChild<QLineEdit*>(QStringLiteral("NBIMAGE"));
        if (images) QCOMPARE(images->text(), QString::number(q.value(1).toInt()));
        QVERIFY(win()->button(2, MainWindow::Modify)->isEnabled());
        // The stored picture takes the panel's largest square, in its middle, as on the analysis pages: the
        // page is wider than high, and a picture drawn over all of it stretched the feet.
        QWidget* stored = page()->acquisitionPanel()->pictureSurface();
        QVERIFY(stored);
        const QRect storedArea = stored->geometry();
        QVERIFY2(
            storedArea.width() == storedArea.height() &&
                storedArea.width() == std::min(panelArea.width(), panelArea.height()) &&
                qAbs(storedArea.center().x() - panelArea.center().x()) <= 1,
            qPrintable(
                QStringLiteral("stored picture %1 in %2").arg(rectText(storedArea), rectText(panelArea))));
        page()->grab().save(QDir(testTmp()).filePath(QStringLiteral("screenshots/measure_stored.png")));
    }

    // Cancelled from the page's button or from the tool bar's "Annuler": no row, no engine record.
    void cancelledRunLeavesNothing_data() {
        QTest::addColumn<bool>("fromToolBar");
        QTest::newRow("page button") << false;
        QTest::newRow("tool bar") << true;
    }
    void cancelledRunLeavesNothing() {
        QFETCH(bool, fromToolBar);
        const int rows = count("Mesure");
        const int records = count("Data");
        const int current = m_startup->data()->tMes().asInteger(QStringLiteral("PK_MES"));
        m_dialogs->scripts.enqueue(chooseType(QStringLiteral("Posturologique")));
        bool acquiring = false;
        QTimer::singleShot(400, qApp, [&] {
            acquiring = page()->isAcquiring();
            if (fromToolBar)
                win()->button(2, MainWindow::Cancel)->click();
            else
                page()->runButton(2)->click();
        });
        win()->button(2, MainWindow::New)->click();
        QVERIFY(acquiring);
        QVERIFY(!page()->isAcquiring());
        QCOMPARE(win()->editPage(), -1);
        QCOMPARE(count("Mesure"), rows);
        QCOMPARE(count("Data"), records);
        QCOMPARE(m_startup->data()->tMes().asInteger(QStringLiteral("PK_MES")), current);
        QVERIFY(!page()->runButton(0)->isEnabled());
    }

    // A dynamic run shows the live frames in the acquisition panel before the recording; cancelled there,
    // it stores nothing.
    void dynamicPreviewIsDrawn() {
        const int rows = count("Mesure");
        const int records = count("Data");
        m_dialogs->scripts.enqueue(chooseType(QStringLiteral("Dynamique")));
        QSet<QRgb> colours;
        bool acquiring = false;
        QTimer::singleShot(600, qApp, [&] {
            acquiring = page()->isAcquiring();
            if (QWidget* surface = page()->acquisitionPanel()->pictureSurface()) {
                const QImage picture = surface->grab().toImage();
                for (int y = 0; y < picture.height(); y += 2)
                    for (int x = 0; x < picture.width(); x += 2)
                        colours.insert(picture.pixel(x, y));
            }
            const QString dir = QDir(testTmp()).filePath(QStringLiteral("screenshots"));
            QDir().mkpath(dir);
            page()->grab().save(QDir(dir).filePath(QStringLiteral("measure_dynamic_preview.png")));
            page()->runButton(2)->click();
        });
        win()->button(2, MainWindow::New)->click();
        QVERIFY(acquiring);
        QVERIFY2(colours.size() > 3, qPrintable(QString::number(colours.size())));
        QCOMPARE(count("Mesure"), rows);
        QCOMPARE(count("Data"), records);
    }

    // The platform test shows the preview; "Ac&quisition" (and the tool bar's validation) cannot record,
    // "&Annuler" ends it, and nothing is stored.
    void platformTestStoresNothing() {
        const int rows = count("Mesure");
        const int records = count("Data");
        bool testing = false, recordOff = false, drawn = false;
        QTimer::singleShot(500, qApp, [&] {
            testing = page()->isTesting() && page()->isAcquiring();
            recordOff = !page()->runButton(0)->isEnabled();
            drawn = page()->acquisitionPanel()->pictureSurface() != nullptr;
            win()->button(2, MainWindow::Validate)->click();
            QTimer::singleShot(300, qApp, [&] { page()->runButton(2)->click(); });
        });
        win()->acquisitionButton(0)->click();
        QVERIFY(testing);
        QVERIFY(recordOff);
        QVERIFY(drawn);
        QVERIFY(!page()->isTesting());
        QCOMPARE(win()->editPage(), -1);
        QCOMPARE(count("Mesure"), rows);
        QCOMPARE(count("Data"), records);
        QVERIFY(win()->acquisitionButton(0)->isEnabled());
    }

    // The database refuses the engine's record: the page says so with the database's message while the
    // new row stays open; "&Réessayer" while it still refuses says it again; once it accepts, the retry
    // stores the recording, the row is completed from it and the engine's kept copy is gone.
    void refusedRecordIsSaidAndRetried() {
        RawConnection raw(apptest::databaseOf(m_home));
        const int rows = count("Mesure");
        const int records = count("Data");
        raw.refuseInserts(QStringLiteral("Data"), kRefusal);
        QStringList seen;
        bool rowOpen = false;
        m_dialogs->scripts.enqueue(chooseType(QStringLiteral("Statique")));
        m_dialogs->scripts.enqueue(answerUnstored(true, &seen, [&] { rowOpen = win()->editPage() == 2; }));
        m_dialogs->scripts.enqueue(
            answerUnstored(true, &seen, [&] { raw.allowWrites(QStringLiteral("Data")); }));
        QTimer::singleShot(600, qApp, [&] { page()->runButton(0)->click(); });
        win()->button(2, MainWindow::New)->click();
        raw.allowWrites(QStringLiteral("Data"));
        QCOMPARE(seen.size(), 2);
        for (const QString& text : seen) {
            QVERIFY2(text.contains(kRefusal), qPrintable(text));
            QVERIFY(text.contains(QStringLiteral("conservé")));
        }
        QVERIFY(rowOpen);
        QCOMPARE(win()->editPage(), -1);
        QVERIFY2(m_dialogs->messages.isEmpty(), qPrintable(m_dialogs->messages.join(QLatin1Char('\n'))));
        QCOMPARE(count("Mesure"), rows + 1);
        QCOMPARE(count("Data"), records + 1);
        const int id =
            scalar(QStringLiteral("SELECT FK_DAT FROM Mesure WHERE PK_MES=(SELECT max(PK_MES) FROM Mesure)"))
                .toInt();
        QCOMPARE(scalar(QStringLiteral("SELECT count(*) FROM Data WHERE ID_Acq=%1").arg(id)).toInt(), 1);
        QCOMPARE(PBType(id), 0);
        QCOMPARE(PBRescueCount(), 0);
    }

    // Left for later: the new row is cancelled and the recording stays kept with where it belongs; the
    // start's offer names its patient and stores it as a measurement of its examination.
    void refusedRecordIsOfferedAtTheNextStart() {
        RawConnection raw(apptest::databaseOf(m_home));
        const int rows = count("Mesure");
        const int records = count("Data");
        raw.refuseInserts(QStringLiteral("Data"), kRefusal);
        QStringList seen;
        m_dialogs->scripts.enqueue(chooseType(QStringLiteral("Statique")));
        m_dialogs->scripts.enqueue(answerUnstored(false, &seen, {}));
        QTimer::singleShot(600, qApp, [&] { page()->runButton(0)->click(); });
        win()->button(2, MainWindow::New)->click();
        raw.allowWrites(QStringLiteral("Data"));
        QCOMPARE(seen.size(), 1);
        QCOMPARE(win()->editPage(), -1);
        QCOMPARE(count("Mesure"), rows);
        QCOMPARE(count("Data"), records);
        QCOMPARE(PBRescueCount(), 1);

        QString offered;
        m_dialogs->scripts.enqueue([&offered](QDialog* d) {
            auto* box = qobject_cast<KeptRecordingBox*>(d);
            if (!box) return int(QDialog::Rejected);
            offered = box->message()->text();
            box->show();
            QTest::mouseClick(box->storeButton(), Qt::LeftButton);
            return box->result();
        });
        QCOMPARE(offerKeptRecordings(win(), *m_startup->data(), *m_engine), 1);
        QVERIFY2(offered.contains(QStringLiteral("MARTIN Paul")) && offered.contains(kRefusal),
                 qPrintable(offered));
        QCOMPARE(PBRescueCount(), 0);
        QCOMPARE(count("Mesure"), rows + 1);
        QCOMPARE(count("Data"), records + 1);
        store::Query q = m_startup->data()->db().query(
            QStringLiteral("SELECT FK_DAT, TYPE, FK_EXA, NBIMAGE, FK_USE FROM Mesure WHERE PK_MES=(SELECT "
                           "max(PK_MES) FROM Mesure)"));
        QVERIFY(q.next());
        const int id = q.value(0).toInt();
        QCOMPARE(PBType(id), 0);
        QCOMPARE(q.value(1).toString(), QStringLiteral("S"));
        QCOMPARE(q.value(2).toInt(), scalar(QStringLiteral("SELECT PK_EXA FROM Examen")).toInt());
        QCOMPARE(q.value(3).toInt(), PBNbImg(id));
        // The user of the page, as on the rows it completed itself.
        QVERIFY(q.value(4).toInt() > 0);
        QCOMPARE(
            q.value(4).toInt(),
            scalar(QStringLiteral("SELECT FK_USE FROM Mesure WHERE PK_MES=(SELECT min(PK_MES) FROM Mesure)"))
                .toInt());
    }

    void cleanupTestCase() {
        if (m_engine) m_engine->exit();
        m_startup.reset();
    }
};

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    TestAppMeasure test;
    return QTest::qExec(&test, argc, argv);
}
#include "tst_app_measure.moc"
