// Numbers in the interface's language, through the practice program's real windows: a decimal comma in
// French, a point in English, as the home's settings choose at start-up; the files the program writes keep
// their own formats whatever the interface's language.
#include "about_window.h"
#include "app_fixture.h"
#include "data_module.h"
#include "fake_engine.h"
#include "main_window.h"
#include "mosaic_window.h"
#include "options_dialog.h"
#include "program_fixture.h"
#include "scripted_dialogs.h"
#include "series_export.h"
#include "startup.h"
#include "store/aliases.h"
#include "store/database.h"
#include "store/table.h"

#include <practice/files.h>
#include <practice/ini_file.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpression>
#include <QTest>

using namespace pelta;

// One ScriptedDialogs serves the whole test case, while each test builds its own engine, home and
// Startup through startIn(). cleanup() puts the default locale back to C so that no data row
// inherits the previous row's language.
class TestAppLocale : public QObject {
    Q_OBJECT

    QString m_home;
    std::unique_ptr<FakeEngine> m_engine;
    std::unique_ptr<ScriptedDialogs> m_dialogs;
    std::unique_ptr<Startup> m_startup;

    MainWindow* win() { return m_startup->window(); }

    // A patient of 72,5 kg (as the practice stores it) with one static measurement, in a home whose interface
    // language is `language`; the measurement current in slot 1.
    void startIn(int language) {
        // partResult gives the same pair for any argument; 8.3 in the second PartResult is the
        // value the detail page shows as "  8.3" or "  8,3".
        m_engine = std::make_unique<FakeEngine>();
        m_engine->records.insert(100, FakeMeasurement{0, 1, 50});
        m_engine->partResult = [](int, int, int) {
            return std::pair{PartResult{12.5f, 30, 40}, PartResult{8.3f, 20, 60}};
        };
        m_home = apptest::freshHome(QStringLiteral("locale"));
        // The language is written into the home's main settings before Startup runs, so the
        // interface's locale comes from the start-up, not from the test.
        practice::IniFile ini;
        QVERIFY(ini.load(QDir(m_home).filePath(QString::fromLatin1(practice::kMainSettingsFile))));
        ini.setInteger(QStringLiteral("Main"), QStringLiteral("Language"), language);
        QVERIFY(ini.save());
        apptest::addPatient(m_home, QStringLiteral("MARTIN"), QStringLiteral("Paul"), 1, 1, 100);
        {
            store::aliases::add(QStringLiteral("LOCALEFIX"), apptest::databaseOf(m_home));
            store::Database db(QStringLiteral("LOCALEFIX"), QStringLiteral("locale-fixture"));
            db.connect();
            db.execute(QStringLiteral("UPDATE Patient SET POIDS = '72,5'"));
            db.execute(QStringLiteral("UPDATE Examen SET POIDS = '72,5'"));
        }
        m_startup = std::make_unique<Startup>(m_home, *m_engine);
        QCOMPARE(m_startup->run(), Startup::Ready);
        // Makes the patient's measurement current, so the detail page has results to show.
        QVERIFY(apptest::selectFirstMeasurement(*m_startup));
    }

    // Returns the first match in findChildren order, or nullptr when no label ends with `end`.
    QLabel* labelEndingWith(QWidget* in, const QString& end) {
        for (QLabel* l : in->findChildren<QLabel*>())
            if (l->text().endsWith(end)) return l;
        return nullptr;
    }

private slots:
    void initTestCase() { m_dialogs = std::make_unique<ScriptedDialogs>(); }
    void cleanup() {
        m_startup.reset();
        m_engine.reset();
        m_dialogs->messages.clear();
        // Startup changes the default locale; putting C back keeps the next test independent of
        // this one.
        QLocale::setDefault(QLocale::c());
    }

    void shownNumbersFollowTheInterface_data() {
        QTest::addColumn<int>("language");
        QTest::addColumn<QString>("point");
        QTest::newRow("French") << 12 << ",";
        QTest::newRow("English") << 9 << ".";
    }
    void shownNumbersFollowTheInterface() {
        QFETCH(int, language);
        QFETCH(QString, point);
        // Replaces every '.' in the text: "T1 : 40 ms 10.0 %" becomes "T1 : 40 ms 10,0 %" in the
        // French row.
        const auto decimal = [&point](const char* text) {
            return QString::fromLatin1(text).replace('.', point);
        };
        startIn(language);
        // A QVERIFY failing inside startIn() returns only from startIn(), so the test stops here.
        if (QTest::currentTestFailed()) return;
        // The default locale after start-up must already use the row's separator.
        QCOMPARE(QLocale().decimalPoint(), point);

        // The title names the patient with the weight of the examination.
        QVERIFY2(win()->windowTitle().contains(decimal("MARTIN Paul 72.5 ")),
                 qPrintable(win()->windowTitle()));
        // The weight fields of the patient and examination pages, as stored "72,5".
        for (int page : {0, 1}) {
            auto* weight = qobject_cast<QLineEdit*>(win()->field(page, QStringLiteral("POIDS")));
            QVERIFY(weight);
            QCOMPARE(weight->text(), decimal("72.5"));
        }
        // The results of the detail page.
        QVERIFY(win()->showPage(MainWindow::DetailPage));
        // The expected two leading spaces are part of how the label pads the value.
        auto* surface = win()->findChild<QLabel*>(QStringLiteral("lbLeftLowerSurface"));
        QVERIFY(surface);
        QCOMPARE(surface->text(), decimal("  8.3"));
        // The options' database size, from a 2 MB file in DATA.
        {
            // Scoped so the file is closed before the options compute the database size.
            QFile big(QDir(m_home).filePath(QStringLiteral("DATA/locale-padding.bin")));
            QVERIFY(big.open(QIODevice::WriteOnly));
            QVERIFY(big.resize(2048000));
        }
        OptionsDialog* options = win()->options();
        QVERIFY(options);
        options->activate();
        // One digit after the separator and a unit in either language; the captured separator must
        // be the interface's own.
        const QRegularExpression sizeText(QStringLiteral("^ *\\d+([.,])\\d (Mo|MB)$"));
        QString size;
        for (QLabel* l : options->findChildren<QLabel*>())
            if (sizeText.match(l->text()).hasMatch()) size = l->text();
        QVERIFY2(sizeText.match(size).captured(1) == point, qPrintable(size));
        // The mosaic's walking markers in % of the image count.
        m_engine->records.insert(5, FakeMeasurement{1, 40, 100});
        m_engine->markers.insert(1, {4, 10, 0, 0});
        {
            // Scoped so the mosaic window is destroyed before the about box is built.
            MosaicWindow mosaic(*m_engine, 5, 1, 40, 1, QStringLiteral("M"));
            QCOMPARE(mosaic.markerTexts().at(0), decimal("T1 : 40 ms 10.0 %"));
        }
        // The engine's version in the about box.
        AboutWindow about(227, QStringLiteral("plate"));
        QVERIFY(labelEndingWith(&about, decimal("PeltaBox V2.27")));

        // Screenshots are taken only when the variable is set; otherwise the test ends here.
        const QString shots = qEnvironmentVariable("PELTA_SCREENSHOT_DIR");
        if (shots.isEmpty()) return;
        QDir().mkpath(shots);
        // The locale name tells the two languages' shots apart, for example "fr_FR.png".
        const QString suffix = QLocale().name() + QStringLiteral(".png");
        win()->resize(1280, 1024);
        win()->show();
        QVERIFY(QTest::qWaitForWindowExposed(win()));
        QVERIFY(win()->grab().save(QDir(shots).filePath(QStringLiteral("detail_") + suffix)));
        QVERIFY(win()->showPage(MainWindow::ExamPage));
        QVERIFY(win()->grab().save(QDir(shots).filePath(QStringLiteral("exam_") + suffix)));
        options->resize(900, 700);
        options->show();
        QVERIFY(options->grab().save(QDir(shots).filePath(QStringLiteral("options_") + suffix)));
        options->hide();
    }

    // Typed with either separator, a weight shows the interface's one and is stored with the practice's
    // comma.
    void typedWeightShowsTheInterfaceSeparator_data() {
        QTest::addColumn<int>("language");
        QTest::addColumn<QString>("keys");
        QTest::addColumn<QString>("shown");
        QTest::newRow("French, point typed") << 12 << "71.5"
                                             << "71,5";
        QTest::newRow("French, comma typed") << 12 << "71,5"
                                             << "71,5";
        QTest::newRow("English, point typed") << 9 << "71.5"
                                              << "71.5";
        QTest::newRow("English, comma typed") << 9 << "71,5"
                                              << "71.5";
    }
    void typedWeightShowsTheInterfaceSeparator() {
        QFETCH(int, language);
        QFETCH(QString, keys);
        QFETCH(QString, shown);
        startIn(language);
        if (QTest::currentTestFailed()) return;
        win()->showPage(MainWindow::ExamPage);
        // F4 from the examination page edits the existing examination on edit page 1.
        QTest::keyClick(win(), Qt::Key_F4);
        QCOMPARE(win()->editPage(), 1);
        auto* weight = qobject_cast<QLineEdit*>(win()->field(1, QStringLiteral("POIDS")));
        QVERIFY(weight);
        // Cleared so the keys replace the stored "72,5" instead of being added to it.
        weight->clear();
        QTest::keyClicks(weight, keys);
        // The separator is converted as it is typed: "71,5" in the English row already shows
        // "71.5" before validation.
        QCOMPARE(weight->text(), shown);
        QTest::keyClick(win(), Qt::Key_F5);
        QVERIFY2(m_dialogs->messages.isEmpty(), qPrintable(m_dialogs->messages.join(QLatin1Char('|'))));
        // Reads through the alias registered in startIn() over a separate connection; whatever was
        // typed or shown, the stored weight must be "71,5".
        store::Database db(QStringLiteral("LOCALEFIX"), QStringLiteral("locale-check"));
        db.connect();
        store::Table exa(db, QStringLiteral("Examen"));
        exa.open();
        exa.first();
        QCOMPARE(exa.asString(QStringLiteral("POIDS")).trimmed(), QStringLiteral("71,5"));
    }

    // Under the French interface, the files keep their points: the posture series export and a decimal
    // setting.
    void filesKeepTheirFormat() {
        // Set directly with no Startup, so cleanup() is the only thing that puts C back.
        QLocale::setDefault(QLocale(QLocale::French, QLocale::France));
        FakeEngine engine;
        engine.records.insert(7, FakeMeasurement{2, 3, 50});
        engine.imageResult = [](int, int image, int) { return ZoneResult{1, float(image) + 0.126f, 2.5f}; };
        const QString dir =
            QDir(apptest::freshHome(QStringLiteral("locale-files"))).filePath(QStringLiteral("out"));
        QVERIFY(QDir().mkpath(dir));
        QString error;
        const QString path = exportSeries(engine, 7, 3, 4, dir, QStringLiteral("10:20:30"), &error);
        QFile file(path);
        QVERIFY2(file.open(QIODevice::ReadOnly), qPrintable(error));
        const QByteArray first = file.readLine();
        // The export must use points, with two decimals, even though the default locale is French.
        QVERIFY2(first.startsWith("P max;4.13;P moy;2.50"), first.constData());

        practice::IniFile ini;
        const QString iniPath = QDir(dir).filePath(QStringLiteral("decimal.ini"));
        // On a fresh folder the load may fail only because the file does not exist yet.
        QVERIFY(ini.load(iniPath) || !QFile::exists(iniPath));
        ini.setDecimal(QStringLiteral("Config"), QStringLiteral("Ratio"), 2.5);
        QVERIFY(ini.saveAs(iniPath));
        QFile written(iniPath);
        QVERIFY(written.open(QIODevice::ReadOnly));
        // 2.5 must be written with a point under the French default.
        QVERIFY2(written.readAll().contains("Ratio=2.5"), qPrintable(iniPath));
    }
};

QTEST_MAIN(TestAppLocale)
#include "tst_app_locale.moc"
