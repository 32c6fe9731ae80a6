// The options reach PELTA.INI when their window closes with "&Quitter"; the idle lock hides the patient in
// the title bar too; what this version does not do yet says so (menus, controls, pages); "Multiple" is
// offered only on a plate that records steps; the colour swatches say what they colour and stay readable.
#include "app_fixture.h"
#include "app_settings.h"
#include "data_module.h"
#include "fake_engine.h"
#include "idle_lock.h"
#include "main_window.h"
#include "measure_type_dialog.h"
#include "options_dialog.h"
#include "practice/ini_file.h"
#include "program_fixture.h"
#include "scripted_dialogs.h"
#include "startup.h"
#include "store/table.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QSet>
#include <QSlider>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

using namespace pelta;

namespace {
QList<QAction*> menuEntries(const QList<QAction*>& actions) {
    QList<QAction*> all;
    for (QAction* a : actions) {
        all << a;
        if (a->menu()) all << menuEntries(a->menu()->actions());
    }
    return all;
}
} // namespace

class TestAppSettings : public QObject {
    Q_OBJECT

    QString m_home;
    std::unique_ptr<FakeEngine> m_engine;
    std::unique_ptr<ScriptedDialogs> m_dialogs;
    std::unique_ptr<Startup> m_startup;

    MainWindow* win() { return m_startup->window(); }

    void start() {
        m_engine = std::make_unique<FakeEngine>();
        m_engine->records.insert(100, FakeMeasurement{0, 1, 50});
        m_engine->colors.insert(0, QColor(Qt::black));
        m_home = apptest::freshHome(QStringLiteral("settings"));
        apptest::addPatient(m_home, QStringLiteral("MARTIN"), QStringLiteral("Paul"), 1, 1, 100);
        m_startup = std::make_unique<Startup>(m_home, *m_engine);
        QCOMPARE(m_startup->run(), Startup::Ready);
        win()->resize(1100, 800);
        win()->show();
        QVERIFY(QTest::qWaitForWindowExposed(win()));
        QVERIFY(apptest::selectFirstMeasurement(*m_startup));
    }

    int storedSpeed() {
        AppSettings stored(m_home);
        if (!stored.load(nullptr)) return -1;
        return stored.integer("Options", "tbSpeed_Position", -1);
    }

    void shoot(QWidget* w, const QString& name) {
        const QString dir = qEnvironmentVariable("PELTA_SHOTS");
        if (dir.isEmpty()) return;
        QDir().mkpath(dir);
        QVERIFY(w->grab().save(QDir(dir).filePath(name)));
    }

private slots:
    void initTestCase() { m_dialogs = std::make_unique<ScriptedDialogs>(); }
    void cleanup() {
        m_startup.reset();
        m_engine.reset();
        m_dialogs->messages.clear();
        m_dialogs->scripts.clear();
    }

    // "&Quitter" writes the options at once (no program exit); closing the window otherwise writes nothing.
    void optionsSavedWhenClosedWithOk() {
        start();
        const int before = storedSpeed();
        m_dialogs->scripts.enqueue([this](QDialog* d) {
            auto* o = static_cast<OptionsDialog*>(d);
            o->show();
            o->speed()->setValue(700);
            shoot(o, QStringLiteral("options_general.png"));
            o->findChild<QTabWidget*>()->setCurrentIndex(1);
            shoot(o, QStringLiteral("options_colours.png"));
            o->findChild<QPushButton*>(QStringLiteral("btnQuit"))->click();
            return o->result();
        });
        win()->openOptions();
        QVERIFY(m_dialogs->scripts.isEmpty());
        QCOMPARE(storedSpeed(), 700);
        QVERIFY(before != 700);

        m_dialogs->scripts.enqueue([](QDialog* d) {
            auto* o = static_cast<OptionsDialog*>(d);
            o->show();
            o->speed()->setValue(300);
            QTest::keyClick(o, Qt::Key_Escape);
            return o->result();
        });
        win()->openOptions();
        QVERIFY(m_dialogs->scripts.isEmpty());
        QCOMPARE(storedSpeed(), 700);
    }

    // While locked, no window title shows the patient's name or weight; a title set meanwhile is the one
    // shown after the unlock.
    void lockHidesThePatientInTheTitle() {
        start();
        const QString shown = win()->windowTitle();
        QVERIFY2(shown.contains(QLatin1String("MARTIN")) && shown.contains(QLatin1String("Kg")),
                 qPrintable(shown));
        QString whileLocked, afterChange;
        m_dialogs->scripts.enqueue([&](QDialog*) {
            whileLocked = win()->windowTitle();
            win()->setWindowTitle(shown + QStringLiteral(" (2)"));
            afterChange = win()->windowTitle();
            return int(QDialog::Accepted);
        });
        win()->idleLock()->lock();
        QVERIFY(m_dialogs->scripts.isEmpty());
        for (const QString& t : {whileLocked, afterChange}) {
            QVERIFY2(!t.contains(QLatin1String("MARTIN")) && !t.contains(QLatin1String("Kg")), qPrintable(t));
            QVERIFY(t.startsWith(QCoreApplication::applicationName()));
        }
        QCOMPARE(win()->windowTitle(), shown + QStringLiteral(" (2)"));
    }

    // Every disabled entry of the menus says "Pas encore disponible" (tip and status bar), and so do the
    // disabled controls of missing features; the pages of missing features say it in a sentence.
    void missingFeaturesSaySo() {
        start();
        const QString tip = QStringLiteral("Pas encore disponible");
        QStringList disabled;
        for (QAction* a : menuEntries(win()->menuBar()->actions())) {
            if (a->isSeparator() || !a->isVisible() || a->isEnabled()) continue;
            disabled << a->text();
            QCOMPARE(a->toolTip(), tip);
            QCOMPARE(a->statusTip(), tip);
        }
        for (const char* expected : {"&Rechercher"})
            QVERIFY2(disabled.contains(QString::fromUtf8(expected)), expected);

        // The prints are there: their buttons carry no such tip.
        for (const char* text : {"Imprimer la fiche de ce patient", "Imprimer la liste des patients"}) {
            QPushButton* b = nullptr;
            for (QPushButton* p : win()->findChildren<QPushButton*>())
                if (p->text() == QString::fromUtf8(text)) b = p;
            QVERIFY2(b, text);
            QVERIFY(b->toolTip() != tip);
        }
        QVERIFY(win()->findChild<QToolButton*>(QStringLiteral("btnPrint"))->toolTip() != tip);
        QVERIFY(win()->findChild<QPushButton*>(QStringLiteral("btnVideoPrint"))->toolTip() != tip);
        QList<QWidget*> controls;
        controls << win()->options()->findChild<QComboBox*>(QStringLiteral("cbMeasureSystem"))
                 << win()->options()->findChild<QComboBox*>(QStringLiteral("cbPressureUnit"));
        for (QWidget* w : controls) {
            QVERIFY(w && !w->isEnabled());
            QCOMPARE(w->toolTip(), tip);
            QCOMPARE(w->statusTip(), tip);
        }

        // Every page is there: none says it is missing.
        QVERIFY(win()->showPage(MainWindow::ReportPage));
        QWidget* shown = win()->findChild<QTabWidget*>()->currentWidget();
        QCOMPARE(shown->objectName(), QStringLiteral("report"));
        QVERIFY(!shown->findChild<QLabel*>(QStringLiteral("notYetAvailable")));
        QVERIFY(shown->findChild<QToolButton*>(QStringLiteral("B_Print"))->toolTip() != tip);
        QVERIFY2(m_dialogs->messages.isEmpty(), qPrintable(m_dialogs->messages.join(QLatin1Char('|'))));
    }

    // "Multiple" is offered for a dynamic measurement on a plate that records steps; on another plate it
    // stays disabled, says why, and is never taken even when the stored choice was on.
    void multipleOnlyOnAStepPlate_data() {
        QTest::addColumn<QByteArray>("settings");
        QTest::addColumn<bool>("offered");
        QTest::newRow("SL40") << QByteArray("[PLATE]\nNAME=SL40\n[Dynamic]\nMultiple=1\n") << false;
        QTest::newRow("no plate named") << QByteArray("[Dynamic]\nMultiple=1\n") << false;
        QTest::newRow("VYR4848S") << QByteArray("[PLATE]\nNAME=VYR4848S\n[Dynamic]\nMultiple=1\n") << true;
        QTest::newRow("win_sl, lower case")
            << QByteArray("[PLATE]\nNAME=win_sl\n[Dynamic]\nMultiple=1\n") << true;
    }
    void multipleOnlyOnAStepPlate() {
        QFETCH(QByteArray, settings);
        QFETCH(bool, offered);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("PELTABOX.INI"));
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(settings);
        f.close();
        MeasureTypeDialog d(nullptr, path);
        d.show();
        QVERIFY(QTest::qWaitForWindowExposed(&d));
        // The dynamic type chosen as a user chooses it.
        auto* dynamic = d.findChildren<QRadioButton*>().value(1);
        QVERIFY(dynamic);
        QTest::mouseClick(dynamic, Qt::LeftButton, {}, QPoint(8, dynamic->height() / 2));
        QCOMPARE(d.type(), 1);
        QCOMPARE(d.multipleBox()->isEnabled(), offered);
        QCOMPARE(d.multipleBox()->isChecked(), offered);
        QCOMPARE(d.multiple(), offered);
        QCOMPARE(d.reasonLabel()->isVisible(), !offered);
        if (!offered) {
            QVERIFY(d.reasonLabel()->text().contains(QLatin1String("pas")));
            QCOMPARE(d.multipleBox()->toolTip(), d.reasonLabel()->text());
            if (qstrcmp(QTest::currentDataTag(), "SL40") == 0)
                shoot(&d, QStringLiteral("type_window_sl40.png"));
        }
        d.reject();
        // The stored choice stays for a plate that records steps.
        practice::IniFile ini;
        QVERIFY(ini.load(path));
        QCOMPARE(ini.integer(QStringLiteral("Dynamic"), QStringLiteral("Multiple"), -1), 1);
    }

    // Each colour swatch says what it colours, and its number reads on its colour (black background).
    void colourSwatchesSayWhatTheyColour() {
        start();
        OptionsDialog* o = win()->options();
        o->show();
        o->findChild<QTabWidget*>()->setCurrentIndex(1);
        QPushButton* background = o->findChild<QPushButton*>(QStringLiteral("Shape0"));
        QVERIFY(background);
        QVERIFY(QTest::qWaitForWindowExposed(o));
        QVERIFY2(background->toolTip().contains(QLatin1String("Fond")), qPrintable(background->toolTip()));
        QSet<QString> tips;
        for (QPushButton* b : o->findChildren<QPushButton*>()) {
            if (!b->objectName().startsWith(QLatin1String("Shape"))) continue;
            QVERIFY2(!b->toolTip().isEmpty(), qPrintable(b->objectName()));
            tips.insert(b->toolTip());
        }
        QCOMPARE(tips.size(), 35);
        // The text of the black swatch is drawn in a colour far from black.
        const QImage picture = background->grab().toImage();
        int light = 0;
        for (int y = 4; y < picture.height() - 4; ++y)
            for (int x = 4; x < picture.width() - 4; ++x)
                if (qGray(picture.pixel(x, y)) > 160) ++light;
        QVERIFY2(light >= 8, qPrintable(QString::number(light)));
        o->hide();
    }
};

QTEST_MAIN(TestAppSettings)
#include "tst_app_settings.moc"
