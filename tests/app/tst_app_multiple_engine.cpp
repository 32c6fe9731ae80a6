// The multiple dynamic acquisition taken from the "Mesure" page with the real engine on the multiplexer's
// simulated mat, the patient model walking over it: the type window opens with "Multiple" as the engine's
// settings left it, steps arrive in the window's panels, one is moved to the other foot, one reference step
// per foot is chosen and validated, and the combined measurement is stored and described by its row.
#include "app_fixture.h"
#include "data_module.h"
#include "engine_api.h"
#include "main_window.h"
#include "multiple_dynamic_window.h"
#include "pages/measure_page.h"
#include "peltabox/peltabox.h"
#include "practice_setup.h"
#include "scripted_dialogs.h"
#include "startup.h"
#include "step_panel.h"
#include "store/aliases.h"
#include "store/database.h"
#include "store/query.h"

#include <practice/files.h>
#include <practice/ini_file.h>

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>

using namespace pelta;

namespace {

QString testTmp() {
    return qEnvironmentVariable("PELTA_TEST_TMP", QDir::tempPath());
}

} // namespace

class TestAppMultipleEngine : public QObject {
    Q_OBJECT
    QString m_home;
    std::unique_ptr<ScriptedDialogs> m_dialogs;
    std::unique_ptr<EngineApi> m_engine;
    std::unique_ptr<Startup> m_startup;

    MainWindow* win() { return m_startup->window(); }
    QVariant scalar(const QString& sql) {
        store::Query q = m_startup->data()->db().query(sql);
        return q.next() ? q.value(0) : QVariant();
    }
    QString engineIni() const {
        return practice::findFileNoCase(m_home, QString::fromLatin1(practice::kEngineSettingsFile));
    }

private slots:
    void initTestCase() {
        m_home = QDir(testTmp()).filePath(QStringLiteral("app/multiple-home"));
        QDir(m_home).removeRecursively();
        qputenv("PELTA_HOME", QFile::encodeName(m_home));
        QString error;
        QVERIFY2(ensurePracticeHome(m_home, &error), qPrintable(error));
        // The multiplexer's sensor mat, simulated, with the patient walking; the last multiple choice kept.
        {
            practice::IniFile ini;
            QVERIFY(ini.load(engineIni()));
            ini.setText(QStringLiteral("PLATE"), QStringLiteral("Interface"), QStringLiteral("USB"));
            ini.setText(QStringLiteral("PLATE"), QStringLiteral("NAME"), QStringLiteral("VYR4848S"));
            ini.setInteger(QStringLiteral("Dynamic"), QStringLiteral("Multiple"), 1);
            QVERIFY(ini.save());
        }
        // The walk starts with the mat, when the engine starts: long enough to reach the window.
        qputenv("SENSOLINK_DEVICE", "simulated:Scene=walking:200,Seed=5");
        qunsetenv("SENSOLINK_CONFIG");

        store::aliases::add(QStringLiteral("MULTIPLE_FIXTURE"), apptest::databaseOf(m_home));
        {
            store::Database db(QStringLiteral("MULTIPLE_FIXTURE"), QStringLiteral("multiple_fixture"));
            db.connect();
            QCOMPARE(db.execute(QStringLiteral("INSERT INTO Patient (NOM, PRENOM, POIDS, POINTURE, FK_USE) "
                                               "VALUES ('DURAND', 'Marie', '60', '38', 1)")),
                     1);
            QCOMPARE(db.execute(QStringLiteral("INSERT INTO Examen (FK_PAT, DATE_EXA, INTITULE, POIDS) "
                                               "SELECT PK_PAT, ?, 'Marche', '61' FROM Patient"),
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
        QVERIFY(win()->button(2, MainWindow::New)->isEnabled());
    }

    void multipleMeasurementIsCombinedAndStored() {
        bool openedChecked = false;
        m_dialogs->scripts.enqueue([&](QDialog* d) {
            for (QRadioButton* r : d->findChildren<QRadioButton*>())
                if (r->text() == QStringLiteral("Dynamique")) r->click();
            auto* box = d->findChild<QCheckBox*>();
            openedChecked = box && box->isChecked();
            d->done(QDialog::Accepted);
            return d->result();
        });
        // The multiple window runs for real; a timer plays the user.
        bool moved = false, shot = false;
        int leftId = 0, rightId = 0;
        MultipleDynamicWindow* window = nullptr;
        QTimer user;
        user.setInterval(50);
        connect(&user, &QTimer::timeout, this, [&] {
            // With a display the engine asks the first step's timing in its own window: accepted as it
            // stands (without one it takes its settings).
            QWidget* modal = QApplication::activeModalWidget();
            if (modal && modal != window && modal->windowTitle() == QStringLiteral("Acquisition dynamique")) {
                qobject_cast<QDialog*>(modal)->accept();
                return;
            }
            if (!window || !window->isScanning()) return;
            const StepBoard& b = window->board();
            if (b.count(0) + b.count(1) < 3) return;
            if (!moved) {
                // A step moved to the foot that holds fewer steps goes to the end of its list.
                const int from = b.count(0) >= b.count(1) ? 0 : 1;
                const int id = b.steps(from).first().id;
                window->moveStep(from, 0);
                QCOMPARE(window->board().steps(1 - from).last().id, id);
                moved = true;
                return;
            }
            if (!shot) {
                QTest::mouseClick(window->panel(0, 0), Qt::LeftButton);
                QTest::mouseClick(window->panel(1, 0), Qt::LeftButton);
                leftId = window->board().selectedId(0);
                rightId = window->board().selectedId(1);
                const QString dir = QDir(testTmp()).filePath(QStringLiteral("screenshots"));
                QDir().mkpath(dir);
                window->grab().save(QDir(dir).filePath(QStringLiteral("multiple_dynamic.png")));
                shot = true;
                window->validateButton()->click();
            }
        });
        m_dialogs->scripts.enqueue([&](QDialog* d) {
            window = qobject_cast<MultipleDynamicWindow*>(d);
            d->resize(1280, 900);
            user.start();
            QTimer::singleShot(60000, d, [d] { d->done(QDialog::Rejected); }); // never hangs
            return d->exec();
        });
        win()->button(2, MainWindow::New)->click();
        user.stop();
        QVERIFY(openedChecked);
        QVERIFY(moved);
        QVERIFY(shot);
        QVERIFY(leftId > 0 && rightId > 0 && leftId != rightId);
        QVERIFY2(m_dialogs->messages.isEmpty(), qPrintable(m_dialogs->messages.join(QLatin1Char('\n'))));
        QCOMPARE(win()->editPage(), -1);

        // The row describes the combined measurement, a dynamic record with a contact in each half.
        store::Query q = m_startup->data()->db().query(
            QStringLiteral("SELECT FK_DAT, NBIMAGE, FREQUENCE, TYPE FROM Mesure"));
        QVERIFY(q.next());
        const int id = q.value(0).toInt();
        QVERIFY(id > 0);
        QCOMPARE(q.value(3).toString(), QStringLiteral("D"));
        QCOMPARE(PBType(id), 1);
        QCOMPARE(q.value(1).toInt(), PBNbImg(id));
        QCOMPARE(q.value(2).toInt(), int(PBGetFreq(id)));
        QVERIFY(!q.next());
        QCOMPARE(scalar(QStringLiteral("SELECT count(*) FROM Data WHERE ID_Acq=%1").arg(id)).toInt(), 1);
        PBResultValues left{}, right{};
        QCOMPARE(PBResult(id, PBNbImg(id) / 2 + 1, 1, &left), 1);  // the left foot's summary image
        QCOMPARE(PBResult(id, PBNbImg(id) / 2 + 1, 2, &right), 1); // the right foot's
        QVERIFY(left.Surface > 0 && right.Surface > 0);
        // The box's last state went back to the engine's settings.
        practice::IniFile ini;
        QVERIFY(ini.load(engineIni()));
        QCOMPARE(ini.integer(QStringLiteral("Dynamic"), QStringLiteral("Multiple"), -1), 1);
    }

    void cleanupTestCase() {
        if (m_engine) m_engine->exit();
        m_startup.reset();
    }
};

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    TestAppMultipleEngine test;
    return QTest::qExec(&test, argc, argv);
}
#include "tst_app_multiple_engine.moc"
