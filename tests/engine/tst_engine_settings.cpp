// Settings file, units and display options of the engine.
#include <settings/display_options.h>
#include <settings/engine_settings.h>
#include <settings/ini_file.h>
#include <settings/units.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

using namespace pelta::engine;

// Qt Test runs each private slot as one test; a slot ending in _data fills the rows that the slot
// of the same name reads through QFETCH and QTEST, once per row.
class TestEngineSettings : public QObject {
    Q_OBJECT

    static QString writeFile(const QTemporaryDir& dir, const QString& name, const QByteArray& text) {
        // The path lies inside the temporary directory, which is deleted when the caller's
        // QTemporaryDir goes out of scope, so the file lives only as long as that object.
        const QString path = dir.filePath(name);
        QFile f(path);
        // The helper returns a QString, so QVERIFY cannot be used here; qFatal instead stops the
        // whole run when the file cannot be created.
        if (!f.open(QIODevice::WriteOnly)) qFatal("cannot write %s", qPrintable(path));
        // The file is closed and flushed when f is destroyed at the return, so the text is on disk
        // before the caller loads it.
        f.write(text);
        return path;
    }

private slots:
    // The first two columns are inputs; the rest are the texts and factors expected after a
    // computation of the units.
    void units_data() {
        QTest::addColumn<int>("unitPressure");
        QTest::addColumn<int>("mesureSystem");
        QTest::addColumn<QString>("pressureLabel");
        // Factors are floats, and QCOMPARE on float uses a fuzzy comparison, so 0.09807f need not
        // match bit for bit.
        QTest::addColumn<float>("pressureFactor");
        QTest::addColumn<QString>("pressureFormat");
        QTest::addColumn<QString>("surfaceLabel");
        QTest::addColumn<float>("surfaceFactor");
        QTest::addColumn<QString>("surfaceFormat");
        QTest::addColumn<QString>("pathFormat");
        QTest::addColumn<QString>("distanceLabel");
        QTest::newRow("g/cm2 metric") << 0 << 0 << "g/cm²" << 1.0f << "%5.0f"
                                      << "cm²" << 1.0f << "%5.0f"
                                      << "%3.1f"
                                      << "cm";
        // With mesureSystem 2 the surface and distance texts are the same as with 0.
        QTest::newRow("kPa metric 2") << 1 << 2 << "KPa" << 0.09807f << "%4.1f"
                                      << "cm²" << 1.0f << "%5.0f"
                                      << "%3.1f"
                                      << "cm";
        QTest::newRow("psi imperial") << 2 << 1 << "psi" << 0.01422f << "%4.1f"
                                      << "in²" << 0.155f << "%3.2f"
                                      << "%2.2f"
                                      << "x10in";
    }
    // Both numbers are set before the single recompute() call, because the derived texts follow
    // the numbers only through that call.
    void units() {
        QFETCH(int, unitPressure);
        QFETCH(int, mesureSystem);
        Units u;
        u.unitPressure = unitPressure;
        u.mesureSystem = mesureSystem;
        u.recompute();
        QTEST(u.pressureLabel, "pressureLabel");
        // QTEST reads the expected value from the current row by column name and compares it with
        // the field.
        QTEST(u.pressureUnitFactor, "pressureFactor");
        QTEST(u.pressureFormat, "pressureFormat");
        QTEST(u.surfaceLabel, "surfaceLabel");
        QTEST(u.surfaceUnitFactor, "surfaceFactor");
        QTEST(u.surfaceFormat, "surfaceFormat");
        QTEST(u.pathFieldFormat, "pathFormat");
        QTEST(u.distanceLabel, "distanceLabel");
    }

    // The unit numbers change at once; the texts only at the next unit computation, and an unknown number
    // leaves the previous texts.
    void unitFormatsFollowRecomputation() {
        Units u;
        QVERIFY(u.pressureFormat.isEmpty()); // nothing derived before the first computation
        u.unitPressure = 1;
        u.recompute();
        QCOMPARE(u.pressureFormat, QStringLiteral("%4.1f"));
        // Changing the number alone leaves the text from the previous computation, "%4.1f".
        u.unitPressure = 0;
        QCOMPARE(u.pressureFormat, QStringLiteral("%4.1f"));
        u.recompute();
        QCOMPARE(u.pressureFormat, QStringLiteral("%5.0f"));
        // 7 and 5 match no row above: after recompute the pressure format stays "%5.0f" and the
        // surface label stays "cm²" from the computation before.
        u.unitPressure = 7;
        u.mesureSystem = 5;
        u.recompute();
        QCOMPARE(u.pressureFormat, QStringLiteral("%5.0f"));
        QCOMPARE(u.surfaceLabel, QStringLiteral("cm²"));
    }

    // Each pair is applied in order. lastResult is the return of the last applyCode only: 1 for an
    // accepted code, -1 for a refused one.
    void configurationCodes_data() {
        QTest::addColumn<QList<int>>("codes"); // pairs code, value
        QTest::addColumn<int>("lastResult");
        QTest::addColumn<int>("smoothing");
        QTest::addColumn<bool>("showImageLabel");
        // The second pair overrides the first, so smoothing ends at 0.
        QTest::newRow("smoothing 4 then off") << QList<int>{2, 1, 1, 0} << 1 << 0 << false;
        QTest::newRow("smoothing 8") << QList<int>{25, 1} << 1 << 8 << false;
        QTest::newRow("code 21 accepted") << QList<int>{21, 1} << 1 << 0 << false;
        QTest::newRow("code 29 refused") << QList<int>{29, 1} << -1 << 0 << false;
        QTest::newRow("code 0 refused") << QList<int>{0, 1} << -1 << 0 << false;
        QTest::newRow("label on") << QList<int>{15, 1} << 1 << 0 << true;
        // Only the low byte of the value counts: 256 is off.
        QTest::newRow("label low byte") << QList<int>{15, 1, 15, 256} << 1 << 0 << false;
    }
    void configurationCodes() {
        QFETCH(QList<int>, codes);
        DisplayOptions o;
        int result = 0;
        // The loop stops when fewer than two entries remain, so an unpaired last code is ignored.
        // Each value is masked to its low byte before the cast, so 256 becomes 0.
        for (int i = 0; i + 1 < codes.size(); i += 2)
            result = o.applyCode(codes[i], static_cast<uint8_t>(codes[i + 1] & 0xFF));
        QTEST(result, "lastResult");
        QTEST(int(o.smoothing), "smoothing");
        QTEST(o.showImageLabel, "showImageLabel");
        // showAxes starts true, and no code used in these rows changes it.
        QVERIFY(o.showAxes); // untouched by all of these
    }

    // restoreCopy before any saveCopy leaves the values set at construction.
    void saveAndRestoreCoverTheSavedOptionsOnly() {
        DisplayOptions o;
        o.restoreCopy(); // before any save: the load values stay
        QVERIFY(o.showGaitLine && o.showCG && !o.squareCells);
        o.saveCopy();
        // The three codes change the saved fields and showAxes; after restoreCopy the saved fields
        // return, while showAxes keeps the false one of these codes gave it.
        o.applyCode(9, 0);
        o.applyCode(17, 0);
        o.applyCode(1, 1);
        o.restoreCopy();
        QVERIFY(o.showGaitLine);
        QCOMPARE(int(o.smoothing), 0);
        QVERIFY(!o.showAxes); // not part of the saved copy
    }

    // Sections and keys are written in mixed case on purpose; every one must still be found.
    void readsEveryKeyWithoutRegardToCase() {
        QTemporaryDir dir;
        const QString path = writeFile(dir, "peltabox.ini",
                                       "[config]\nunitpressure=2\nMESURESYSTEM=1\nPositioneur=258\n"
                                       "[Plate]\nname=vyr4848s\nFILTER=12\nUsbFilter=4\n"
                                       "[Dynamic]\nDuration=abc\nFreq=75\n"
                                       "[POSTURO]\nDuration=25.6\n"
                                       "[IsoPression]\nPC1=300\n"
                                       "[WIN_SL]\nmesure_etendue=1\n");
        IniFile ini;
        QVERIFY(ini.load(path));
        EngineSettings s;
        s.readEngineIni(ini);
        QCOMPARE(s.unitPressure, 2);
        QCOMPARE(s.mesureSystem, 1);
        // 258 is 256 + 2: only the low byte is kept.
        QCOMPARE(int(s.positioneur), 2); // used as a byte
        QCOMPARE(s.plateName, QStringLiteral("vyr4848s"));
        QCOMPARE(int(s.filter), 12);
        QCOMPARE(int(s.usbFilter), 4);
        // "abc" is no decimal number, so the default 1.0 stays.
        QCOMPARE(s.dynDuration, 1.0); // unreadable decimal: its default
        QCOMPARE(s.dynFreq, 75);
        QCOMPARE(s.posDuration, 25.6);
        // 300 is 256 + 44: the low byte again.
        QCOMPARE(int(s.pc1), 44);
        QVERIFY(s.mesureEtendue);
        // Absent keys: their defaults.
        QCOMPARE(s.lastUser, 99);
        // These keys are absent from the file, so their defaults stay.
        QCOMPARE(s.dynNbImgMax, 200);
        QCOMPARE(s.posNbImgMax, 512);
        QCOMPARE(int(s.calibrateMinVal), 255);
        QCOMPARE(s.freqAcq5Hz, 45);
    }

    // A record counts its images in a SMALLINT column: an NBImgMax beyond what it holds (both feet for a
    // dynamic recording) is brought down to that limit and said; values within it are kept unsaid.
    void imageLimitsFitARecord_data() {
        // said lists, in order, a text that each message must contain; an empty list means nothing
        // is reported.
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<int>("dynamic");
        QTest::addColumn<int>("posture");
        QTest::addColumn<QStringList>("said");
        // 100000 is past 16 bits and is brought down to 16383, so that two feet fit: 2 × 16383 =
        // 32766 ≤ 32767.
        QTest::newRow("dynamic beyond 16 bits") << QByteArray("[DYNAMIC]\nNBImgMax=100000\n") << 16383 << 512
                                                << QStringList{"[DYNAMIC] NBImgMax = 100000"};
        // 16384 fits 16 bits, but both feet give 32768, one more than the column holds.
        QTest::newRow("dynamic: two feet overflow the column")
            << QByteArray("[DYNAMIC]\nNBImgMax=16384\n") << 16383 << 512
            << QStringList{"[DYNAMIC] NBImgMax = 16384"};
        QTest::newRow("posture past the column and 16 bits")
            << QByteArray("[DYNAMIC]\nNBImgMax=16383\n[POSTURO]\nNBImgMax=65537\n") << 16383 << 32767
            << QStringList{"[POSTURO] NBImgMax = 65537"};
        QTest::newRow("both") << QByteArray("[DYNAMIC]\nNBImgMax=40000\n[POSTURO]\nNBImgMax=32768\n") << 16383
                              << 32767
                              << QStringList{"[DYNAMIC] NBImgMax = 40000", "[POSTURO] NBImgMax = 32768"};
        QTest::newRow("within") << QByteArray("[DYNAMIC]\nNBImgMax=300\n[POSTURO]\nNBImgMax=32767\n") << 300
                                << 32767 << QStringList{};
    }
    // readEngineIni appends one message per limited value to the list passed by pointer.
    void imageLimitsFitARecord() {
        QFETCH(QByteArray, text);
        QFETCH(QStringList, said);
        QTemporaryDir dir;
        IniFile ini;
        QVERIFY(ini.load(writeFile(dir, "PELTABOX.INI", text)));
        EngineSettings s;
        QStringList limited;
        s.readEngineIni(ini, &limited);
        QTEST(s.dynNbImgMax, "dynamic");
        QTEST(s.posNbImgMax, "posture");
        // This checks the rule itself for every row, not only the expected numbers.
        QVERIFY(2 * s.dynNbImgMax <= 32767 && s.posNbImgMax <= 32767);
        QCOMPARE(limited.size(), said.size());
        // contains() is used because a message may carry text around the quoted part.
        for (int i = 0; i < said.size(); ++i)
            QVERIFY2(limited[i].contains(said[i]), qPrintable(limited[i]));
    }

    // Both readers run on a file that does not exist, so every value keeps its default.
    void missingFileGivesDefaults() {
        IniFile ini;
        // load returns true and only exists() tells that no file was found.
        QVERIFY(ini.load(QStringLiteral("/nonexistent/PELTABOX.INI"))); // a missing file is no error
        QVERIFY(!ini.exists());
        EngineSettings s;
        s.readEngineIni(ini);
        s.readMainIni(ini);
        QCOMPARE(s.plateName, QStringLiteral("QOR38"));
        QCOMPARE(int(s.filter), 30);
        QCOMPARE(s.dynDuration, 1.0);
        QCOMPARE(s.posDuration, 51.2);
        QCOMPARE(s.videoFrameRate, 30);
        QVERIFY(!s.capture640 && !s.centerDyn);
    }

    // "True" and "true" are both taken as set; CapWidth=640 turns on capture640.
    void mainSettingsKeys() {
        QTemporaryDir dir;
        const QString path = writeFile(dir, "PELTA.INI",
                                       "[Options]\ncbCenterDyn_Checked=True\ncbCenterSta_Checked=true\n"
                                       "[Video]\nFrameRate=25\nCapWidth=640\n");
        IniFile ini;
        QVERIFY(ini.load(path));
        EngineSettings s;
        s.readMainIni(ini);
        QVERIFY(s.centerDyn);
        QVERIFY(s.centerSta); // the one boolean rule of the practice's INI files: any case
        QCOMPARE(s.videoFrameRate, 25);
        QVERIFY(s.capture640);
    }

    // Writing back keeps the other keys and the existing spelling of sections and keys.
    void writeBackKeepsTheRestOfTheFile() {
        // The file uses upper-case sections and keys that EngineSettings names in other case.
        QTemporaryDir dir;
        const QString path =
            writeFile(dir, "PELTABOX.INI", "[DYNAMIC]\nFREQ=60\nNbStart=7\n[PLATE]\nNAME=SL40\n");
        IniFile ini;
        QVERIFY(ini.load(path));
        EngineSettings s;
        s.dynFreq = 90;
        s.unitPressure = 1;
        s.lastUser = 3;
        s.writeBack(ini);
        QVERIFY(ini.save());
        QFile f(path);
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QString text = QString::fromLatin1(f.readAll());
        // Either line ending is accepted, since save may write CRLF.
        QVERIFY2(text.contains("FREQ=90\n") || text.contains("FREQ=90\r\n"), qPrintable(text));
        QVERIFY(text.contains("NbStart"));
        QVERIFY(text.contains("SL40"));
        // The existing [DYNAMIC] section is reused rather than a second one being added in another
        // spelling.
        QVERIFY(!text.contains("[Dynamic]"));
        IniFile again;
        QVERIFY(again.load(path));
        // These keys were not in the file, so they must have been added; the -1 default tells an
        // absent key from a written one.
        QCOMPARE(again.integer("config", "unitpressure", -1), 1);
        QCOMPARE(again.integer("main", "LastUser", -1), 3);
    }
};

// Runs the tests with a QCoreApplication and no GUI. The moc include supplies the Q_OBJECT code
// for a class declared in this .cpp file.
QTEST_GUILESS_MAIN(TestEngineSettings)
#include "tst_engine_settings.moc"
