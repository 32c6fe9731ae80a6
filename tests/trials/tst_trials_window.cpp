// The window "Plusieurs essais" driven as a practitioner does: measurements ticked, "Calculer" clicked; the
// message for each choice that cannot be summarised, and for a good choice the curves, the two turned
// pictures and the index table of the engine computation's summary, with a picture of the window.
#include "app_fixture.h"
#include "fake_engine.h"
#include "main_window.h"
#include "scripted_dialogs.h"
#include "startup.h"
#include "trial_picture.h"
#include "trials_window.h"

#include <drawing_records.h>

#include <QAbstractButton>
#include <QApplication>
#include <QChartView>
#include <QComboBox>
#include <QDir>
#include <QLineSeries>
#include <QListWidget>
#include <QPushButton>
#include <QSet>
#include <QTableWidget>
#include <QTest>

using namespace pelta;
using namespace pelta::engine::trials;

namespace {

FootPressures pressuresOf(const pelta::engine::indices::FootFrames& f) {
    FootPressures p;
    p.columns = f.columns;
    p.rows = f.rows;
    p.frames = f.frames;
    p.pitchX = f.pitchXmm;
    p.pitchY = f.pitchYmm;
    p.secondsPerFrame = f.secondsPerFrame;
    for (double v : f.pressure)
        p.values.append(float(v));
    return p;
}

// The fake engine with walks: the feet of each record, and its kind.
class WalkEngine : public FakeEngine {
public:
    struct Walk {
        int type = 1;
        FootPressures left, right;
    };
    QHash<int, Walk> walks;
    int type(int id) override { return walks.contains(id) ? walks[id].type : -1; }
    int footPressures(int id, int foot, FootPressures* out) override {
        if (!walks.contains(id)) return -1;
        if (walks[id].type != 1) return -3;
        *out = foot == 1 ? walks[id].left : walks[id].right;
        return 1;
    }
};

// Candidates: 0 … 10 walks of examination 1 (records 1 … 11), 11 a static measurement of examination 1,
// 12 a walk of examination 1 without a left foot, 13 a walk of examination 2, 14 a record the engine does
// not have.
enum : int { kStaticIndex = 11, kNoLeftIndex = 12, kOtherExamIndex = 13, kGoneIndex = 14 };

QString shots() {
    const QString dir = QDir(qEnvironmentVariable("PELTA_TEST_TMP", QDir::tempPath()))
                            .filePath(QStringLiteral("screenshots"));
    QDir().mkpath(dir);
    return dir;
}

} // namespace

class TestTrialsWindow : public QObject {
    Q_OBJECT

    WalkEngine m_engine;
    QList<TrialCandidate> m_candidates;
    std::vector<Trial> m_trials; // the walks of candidates 0 … 2, as the engine computation takes them

    TrialCandidate candidate(int record, int exam, const QString& type, int minute) {
        TrialCandidate c;
        c.record = record;
        c.exam = exam;
        c.examDate = QDate(2026, 3, exam);
        c.time = QTime(10, minute);
        c.type = type;
        return c;
    }

private slots:
    void initTestCase() {
        const uint64_t seeds[3] = {13, 21, 34};
        for (int k = 0; k < 3; ++k) {
            m_trials.push_back(trialOf(drawingtest::makeDynamic(8, 30, seeds[k]), QString(), 1));
            // The window reads the feet as floats, as the engine hands them over.
            for (auto* f : {&m_trials.back().left, &m_trials.back().right})
                for (double& v : f->pressure)
                    v = double(float(v));
        }
        for (int i = 0; i < 11; ++i) {
            const Trial& t = m_trials[size_t(i % 3)];
            m_engine.walks[i + 1] = {1, pressuresOf(t.left), pressuresOf(t.right)};
            m_candidates.append(candidate(i + 1, 1, QStringLiteral("D"), i));
        }
        m_engine.walks[20] = {0, {}, {}};
        m_candidates.append(candidate(20, 1, QStringLiteral("S"), 30));
        FootPressures empty = pressuresOf(m_trials[0].left);
        std::fill(empty.values.begin(), empty.values.end(), 0.0f);
        m_engine.walks[21] = {1, empty, pressuresOf(m_trials[0].right)};
        m_candidates.append(candidate(21, 1, QStringLiteral("D"), 31));
        m_engine.walks[22] = m_engine.walks[1];
        m_candidates.append(candidate(22, 2, QStringLiteral("D"), 5));
        m_candidates.append(candidate(23, 1, QStringLiteral("D"), 40)); // not in the engine
    }

    // The window opens with the walks of the current examination ticked, at most ten of them.
    void startsWithTheExaminationsWalks() {
        TrialsWindow w(m_engine, m_candidates, 1);
        auto* list = w.findChild<QListWidget*>(QStringLiteral("trialList"));
        QVERIFY(list);
        QCOMPARE(list->count(), m_candidates.size());
        int ticked = 0;
        for (int i = 0; i < list->count(); ++i)
            if (list->item(i)->checkState() == Qt::Checked) {
                ++ticked;
                QCOMPARE(m_candidates[i].exam, 1);
                QCOMPARE(m_candidates[i].type, QStringLiteral("D"));
            }
        QCOMPARE(ticked, kMaxTrials);
        QVERIFY(w.message().isEmpty());
    }

    // Choices that cannot be summarised: a message that says why, and nothing shown.
    void badChoices_data() {
        QTest::addColumn<QList<int>>("chosen");
        QTest::addColumn<QString>("words");
        QTest::newRow("one measurement") << QList<int>{0} << QStringLiteral("au moins 2");
        QTest::newRow("eleven") << QList<int>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10}
                                << QStringLiteral("au plus 10");
        QTest::newRow("two examinations")
            << QList<int>{0, 1, kOtherExamIndex} << QStringLiteral("même examen");
        QTest::newRow("a static measurement")
            << QList<int>{0, kStaticIndex} << QStringLiteral("n'est pas une mesure dynamique");
        QTest::newRow("no left foot") << QList<int>{0, kNoLeftIndex} << QStringLiteral("pas de pied gauche");
        QTest::newRow("a record gone") << QList<int>{0, kGoneIndex} << QStringLiteral("Impossible de lire");
    }
    void badChoices() {
        QFETCH(QList<int>, chosen);
        QFETCH(QString, words);
        TrialsWindow w(m_engine, m_candidates, 1);
        w.show();
        w.choose(chosen);
        QTest::mouseClick(w.findChild<QAbstractButton*>(QStringLiteral("compute")), Qt::LeftButton);
        QVERIFY2(w.message().contains(words), qPrintable(w.message()));
        QVERIFY(!w.outcome().ok());
        QVERIFY(w.findChild<QChartView*>(QStringLiteral("curveChart"))->chart()->series().isEmpty());
        QVERIFY(w.findChild<TrialPicture*>(QStringLiteral("leftPicture"))->picture().values.empty());
        // The trial at fault is named by its time and examination.
        if (chosen.size() == 2 && chosen[1] != kGoneIndex)
            QVERIFY(
                w.message().contains(QLocale().toString(m_candidates[chosen[1]].time, QLocale::ShortFormat)));
    }

    // Three walks: the window shows the summary of the engine computation on the same walks: each foot's
    // mean curve and its ± SD, the turned pictures, the indices with their symmetry index.
    void threeWalks() {
        TrialsWindow w(m_engine, m_candidates, 1);
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        w.choose({0, 1, 2});
        QTest::mouseClick(w.findChild<QAbstractButton*>(QStringLiteral("compute")), Qt::LeftButton);
        QVERIFY2(w.outcome().ok(), qPrintable(w.message()));
        QVERIFY(w.message().isEmpty());
        const Summary direct = summarise(m_trials);
        const Summary& shown = w.outcome().summary;
        QCOMPARE(shown.trials, 3);
        for (int i = 0; i < kIndexCount; ++i)
            QCOMPARE(shown.symmetry[size_t(i)].index, direct.symmetry[size_t(i)].index);

        auto* curve = w.findChild<QComboBox*>(QStringLiteral("curve"));
        curve->setCurrentIndex(kForce);
        QChart* chart = w.findChild<QChartView*>(QStringLiteral("curveChart"))->chart();
        QCOMPARE(chart->series().size(), 6); // per foot: mean, mean + SD, mean − SD
        auto* leftMean = qobject_cast<QLineSeries*>(chart->series().at(0));
        QCOMPARE(leftMean->count(), kCurvePoints);
        for (int i = 0; i < kCurvePoints; i += 10)
            QCOMPARE(leftMean->at(i).y(), direct.left.curves[kForce].mean[size_t(i)]);
        auto* leftUpper = qobject_cast<QLineSeries*>(chart->series().at(1));
        QCOMPARE(leftUpper->at(50).y(),
                 direct.left.curves[kForce].mean[50] + direct.left.curves[kForce].sd[50]);

        auto* left = w.findChild<TrialPicture*>(QStringLiteral("leftPicture"));
        auto* right = w.findChild<TrialPicture*>(QStringLiteral("rightPicture"));
        QCOMPARE(left->picture().values, direct.left.meanMaximum.values);
        QCOMPARE(right->picture().values, direct.right.meanMaximum.values);
        // The pictures are painted in the scale's colours.
        for (TrialPicture* p : {left, right}) {
            const QImage image = p->grab().toImage();
            QSet<QRgb> colours;
            for (int y = 0; y < image.height(); y += 2)
                for (int x = 0; x < image.width(); x += 2)
                    colours.insert(image.pixel(x, y));
            QVERIFY2(colours.size() > 10, qPrintable(QString::number(colours.size())));
        }
        auto* table = w.findChild<QTableWidget*>(QStringLiteral("indexTable"));
        for (int i = 0; i < kIndexCount; ++i) {
            QVERIFY(table->item(i, 0) && !table->item(i, 0)->text().isEmpty());
            const double si = direct.symmetry[size_t(i)].index;
            if (direct.symmetry[size_t(i)].valid)
                QCOMPARE(table->item(i, 2)->text(), QStringLiteral("%1 %").arg(QLocale().toString(
                                                        std::abs(si) < 0.05 ? 0.0 : si, 'f', 1)));
        }
        curve->setCurrentIndex(kProgression);
        w.resize(1280, 860);
        QCoreApplication::processEvents();
        QVERIFY(w.grab().save(QDir(shots()).filePath(QStringLiteral("trials_window.png"))));
    }

    // The examination page's "Plusieurs essais" opens the window on the patient's measurements, read from
    // the practice database: every examination's, the current examination's first.
    void examPageOpensTheWindow() {
        ScriptedDialogs dialogs;
        const QString home = apptest::freshHome(QStringLiteral("trials"));
        const int patient =
            apptest::addPatient(home, QStringLiteral("MARTIN"), QStringLiteral("Paul"), 2, 3, 1);
        Startup startup(home, m_engine);
        QCOMPARE(startup.run(), Startup::Ready);
        QVERIFY(startup.window()->selectRecords(patient, 0, 0));
        QVERIFY(startup.window()->showPage(MainWindow::ExamPage));
        bool ran = false;
        dialogs.scripts.enqueue([&](QDialog* d) {
            ran = true;
            auto* w = qobject_cast<TrialsWindow*>(d);
            if (!w) return int(QDialog::Rejected);
            auto* list = w->findChild<QListWidget*>(QStringLiteral("trialList"));
            [&] { QCOMPARE(list->count(), 6); }();
            // Records 1 … 3 belong to the first examination, 4 … 6 to the second.
            w->choose({0, 1, 2});
            [&] { QVERIFY2(w->compute(), qPrintable(w->message())); }();
            [&] { QCOMPARE(w->outcome().summary.trials, 3); }();
            w->choose({0, 3});
            [&] { QVERIFY(!w->compute()); }();
            [&] {
                QVERIFY2(w->message().contains(QStringLiteral("même examen")), qPrintable(w->message()));
            }();
            return int(QDialog::Accepted);
        });
        auto* button = startup.window()->findChild<QPushButton*>(QStringLiteral("severalTrials"));
        QVERIFY(button);
        QTest::mouseClick(button, Qt::LeftButton);
        QVERIFY(ran);
        QVERIFY(dialogs.messages.isEmpty());
    }
};

QTEST_MAIN(TestTrialsWindow)
#include "tst_trials_window.moc"
