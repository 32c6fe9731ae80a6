// The windows of a run: the dynamic and posture parameter rules as a user meets them, and the progress
// window's counter and cancel button.
#include <acquisition_windows.h>
#include <messages/user_messages.h>

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QtTest>

using namespace pelta::engine;
using namespace pelta::engine::acquisition;

// The user-message handler is replaced in each test, so every message a window raises lands in
// messages_ instead of a dialog, and the tests check the exact texts.
class TestAcquisitionWindows : public QObject {
    Q_OBJECT
    QStringList messages_;

    // Caps the frequency at 200 and the images per foot at 200, the limits the dynamic-window test
    // runs into with 250 and with 67 × 3 = 201.
    EngineSettings settings() {
        EngineSettings s;
        s.freqMax = 200;
        s.dynNbImgMax = 200;
        return s;
    }
    // Selecting all first makes the typed keys replace the edit's text rather than add to it.
    void type(QLineEdit* edit, const QString& text) {
        edit->setFocus();
        edit->selectAll();
        QTest::keyClicks(edit, text);
    }

private slots:
    void init() {
        messages_.clear();
        // Answering Ok lets a window that asks a question carry on without a user.
        UserMessages::setHandler([this](const QString&, const QString& text, bool) {
            messages_ << text;
            return UserMessages::Ok;
        });
    }
    // An empty handler is set after each test, so no handler still points at this test object.
    void cleanup() { UserMessages::setHandler({}); }

    void dynamicCountsAndLimits() {
        TfmParamDyn w(DynamicParameters::fromSettings(settings()));
        w.show();
        QCOMPARE(w.typeList()->currentText(), QStringLiteral("Normale"));
        QVERIFY(w.frequencyEdit()->isReadOnly());
        w.typeList()->setCurrentIndex(kWalkSlow);
        QCOMPARE(w.frequencyEdit()->text(), QStringLiteral("30"));
        // Only the custom walk type lets the frequency edit be typed into.
        w.typeList()->setCurrentIndex(kWalkCustom);
        QVERIFY(!w.frequencyEdit()->isReadOnly());
        type(w.frequencyEdit(), QStringLiteral("60"));
        type(w.durationEdit(), QStringLiteral("2"));
        // Images per foot follow from frequency × duration: 60 × 2 = 120.
        QCOMPARE(w.imageCount()->text(), QStringLiteral("120"));
        // Letters never reach the edits; Enter moves on.
        QTest::keyClicks(w.durationEdit(), QStringLiteral("x"));
        QCOMPARE(w.durationEdit()->text(), QStringLiteral("2"));

        // Above the maximum frequency: the message, and the last accepted frequency back.
        w.frequencyEdit()->clearFocus();
        // With the frequency edit no longer focused, the next typing focuses it again.
        w.activateWindow();
        type(w.frequencyEdit(), QStringLiteral("250"));
        QVERIFY2(messages_.contains(QStringLiteral("La fréquence maximale est limitée à 200 !")),
                 qPrintable(messages_.join(QLatin1Char('|'))));
        QVERIFY(w.frequencyEdit()->text().toInt() <= 200);

        // 201 images per foot with a maximum of 200: refused, the window stays.
        type(w.frequencyEdit(), QStringLiteral("67"));
        type(w.durationEdit(), QStringLiteral("3"));
        // 67 × 3 = 201, one more than dynNbImgMax from settings().
        QCOMPARE(w.imageCount()->text(), QStringLiteral("201"));
        messages_.clear();
        // The check runs on accept, and a refused accept leaves the result at 0.
        w.accept();
        QCOMPARE(messages_, QStringList{QStringLiteral("Paramètre hors limite")});
        QVERIFY(w.isVisible());
        QCOMPARE(w.result(), 0);

        type(w.durationEdit(), QStringLiteral("0"));
        messages_.clear();
        w.accept();
        QCOMPARE(messages_, QStringList{QStringLiteral("La durée doit être supérieure à zéro !")});

        type(w.durationEdit(), QStringLiteral("1"));
        w.accept();
        QCOMPARE(w.result(), int(QDialog::Accepted));
        // After the duration goes back to 1, 67 × 1 = 67 is within the limit and the dialog is
        // accepted.
        QCOMPARE(w.parameters().imagesPerFoot, 67);
        QCOMPARE(w.parameters().presets[kWalkCustom], 67); // the custom preset keeps the typed frequency
    }

    void postureCounts() {
        EngineSettings s;
        s.posDuration = 51;
        s.posFreq = 100;
        s.scanFact = 50;
        TfmParamPos w(PostureParameters::fromSettings(s));
        w.show();
        // With a frequency of 100 and a scan factor of 50, the effective frequency is 2, and 51 ×
        // 2 = 102 images.
        QCOMPARE(w.imageCount()->text(), QStringLiteral("102"));
        w.accept();
        QCOMPARE(w.result(), int(QDialog::Accepted));
        QCOMPARE(w.parameters().effectiveFrequency, 2);

        TfmParamPos refused(PostureParameters::fromSettings(s));
        refused.show();
        // Set directly, with no key clicks, so the check on accept is what refuses it.
        refused.factorEdit()->setText(QStringLiteral("101"));
        refused.accept();
        QCOMPARE(messages_, QStringList{QStringLiteral("Paramètre hors limite")});
        QCOMPARE(refused.result(), 0);
    }

    void progressCountsAndCancels() {
        RunFlags flags;
        flags.stopRequested = false;
        TfmProgress w(flags);
        // The counter counts from 1, so it reads "1 / 10" before any advance.
        w.start(10);
        QCOMPARE(w.counter()->text(), QStringLiteral("1 / 10"));
        w.advance(3, 10);
        QCOMPARE(w.counter()->text(), QStringLiteral("3 / 10"));
        QCOMPARE(w.bar()->value(), 3);
        QCOMPARE(w.height(), 170);
        auto* cancel = w.findChild<QPushButton*>(QStringLiteral("btCancel"));
        QVERIFY(cancel);
        // Cancel only sets the shared stopRequested flag that the caller's run reads.
        cancel->click();
        QVERIFY(flags.stopRequested);
    }
};

QTEST_MAIN(TestAcquisitionWindows)
#include "tst_acquisition_windows.moc"
