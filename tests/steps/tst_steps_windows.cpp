// The step windows of the widgets build stay hidden without a real display or without a host window: the
// settings and the save-file variable are used instead, and no modal loop runs.
#include <session/engine_session.h>
#include <settings/engine_settings.h>
#include <step_windows.h>
#include <step_windows_qt.h>

#include <QtTest>

using namespace pelta::engine;

class TestStepsWindows : public QObject {
    Q_OBJECT
private slots:
    void hiddenOffscreen() {
        installStepWindows();
        EngineSettings settings;
        StepParameters p{3, 0.5, 6};
        QCOMPARE(int(askStepParameters(settings, p)), int(WindowAnswer::NotShown));
        QCOMPARE(p.imagesPerContact, 3); // untouched
        const SaveFileRequest request{QStringLiteral("matrix.txt"),
                                      QStringLiteral("Text files (*.txt)|*.txt"), QStringLiteral("Txt")};
        QString file;
        qunsetenv(kSaveFileVariable);
        QCOMPARE(int(askSaveFile(request, file)), int(WindowAnswer::Cancel));
        qputenv(kSaveFileVariable, "/tmp/chosen.txt");
        QCOMPARE(int(askSaveFile(request, file)), int(WindowAnswer::Ok));
        QCOMPARE(file, QStringLiteral("/tmp/chosen.txt"));
        qunsetenv(kSaveFileVariable);
    }

    // The dynamic settings: images = round(rate × duration), refused outside 1 … NBImgMax or without a
    // positive rate and duration.
    void parametersFromSettings_data() {
        QTest::addColumn<int>("rate");
        QTest::addColumn<double>("duration");
        QTest::addColumn<int>("images"); // 0: refused
        QTest::newRow("60 Hz for 2 s") << 60 << 2.0 << 120;
        QTest::newRow("201 images above 200") << 201 << 1.0 << 0;
        QTest::newRow("no rate") << 0 << 1.0 << 0;
        QTest::newRow("no duration") << 60 << 0.0 << 0;
        QTest::newRow("under half an image") << 1 << 0.4 << 0;
    }
    void parametersFromSettings() {
        QFETCH(int, rate);
        QFETCH(double, duration);
        QFETCH(int, images);
        EngineSettings s;
        s.dynFreq = rate;
        s.dynDuration = duration;
        s.dynNbImgMax = 200;
        const auto p = stepParametersFromSettings(s);
        QCOMPARE(p.has_value() ? p->imagesPerContact : 0, images);
    }
};

QTEST_MAIN(TestStepsWindows)
#include "tst_steps_windows.moc"
