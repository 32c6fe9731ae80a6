#include "simulation/patient.h"
#include "simulation/scene.h"
#include "simulation/standing_scene.h"
#include "simulation/walking_scene.h"

#include <QTemporaryDir>
#include <QTest>

#include <cmath>
#include <numbers>
#include <vector>

using namespace pelta::sim;

namespace {

// Connected regions of loaded sensors (4-neighbourhood), each as its list of sensor indices.
std::vector<std::vector<int>> blobs(const PlateGeometry& g, const Frame& frame) {
    std::vector<int> label(frame.size(), -1);
    std::vector<std::vector<int>> result;
    for (int start = 0; start < static_cast<int>(frame.size()); ++start) {
        if (frame[start] == 0 || label[start] >= 0) continue;
        std::vector<int> blob{start};
        label[start] = static_cast<int>(result.size());
        for (std::size_t k = 0; k < blob.size(); ++k) {
            const int i = blob[k], r = i / g.columns, c = i % g.columns;
            const int next[4][2] = {{r - 1, c}, {r + 1, c}, {r, c - 1}, {r, c + 1}};
            for (const auto& n : next) {
                if (n[0] < 0 || n[1] < 0 || n[0] >= g.rows || n[1] >= g.columns) continue;
                const int j = n[0] * g.columns + n[1];
                if (frame[j] != 0 && label[j] < 0) {
                    label[j] = label[start];
                    blob.push_back(j);
                }
            }
        }
        result.push_back(std::move(blob));
    }
    return result;
}

double loadKg(const PlateGeometry& g, const Frame& frame) {
    double sum = 0.0;
    for (auto v : frame)
        sum += v;
    return sum * kGramsPerCm2PerUnit * g.pitchXmm * g.pitchYmm / 100.0 / 1000.0;
}

} // namespace

class TestSimulation : public QObject {
    Q_OBJECT
private slots:
    void standingFeetOnEveryPlate_data();
    void standingFeetOnEveryPlate();
    void seedsDecideTheFrames();
    void groundTruthFollowsTheTone();
    void walkingRollsOverOneFootAtATime_data();
    void walkingRollsOverOneFootAtATime();
    void emptyPlateAndBadInput();
    void devicesShareThePatientsMoment();
    void theAskedFootRollsAlone_data();
    void theAskedFootRollsAlone();
    void patientScriptFile();
};

void TestSimulation::standingFeetOnEveryPlate_data() {
    QTest::addColumn<int>("columns");
    QTest::addColumn<int>("rows");
    QTest::addColumn<double>("pitch");
    QTest::newRow("40x40 at 10 mm") << 40 << 40 << 10.0;
    QTest::newRow("48x48 at 8.5 mm") << 48 << 48 << 8.5;
    QTest::newRow("64x64 at 7.5 mm") << 64 << 64 << 7.5;
    QTest::newRow("64x64 at 5 mm") << 64 << 64 << 5.0;
}

void TestSimulation::standingFeetOnEveryPlate() {
    QFETCH(int, columns);
    QFETCH(int, rows);
    QFETCH(double, pitch);
    const PlateGeometry g{columns, rows, pitch, pitch};
    StandingParams params;
    params.bodyMassKg = 70.0;
    const StandingScene scene(g, params);
    for (std::int64_t index : {0, 137, 999}) {
        const Frame frame = scene.frame(index);
        QCOMPARE(frame.size(), g.sensorCount());
        // Two feet: two separate regions (toes may show as small islands), the two largest each a foot.
        auto regions = blobs(g, frame);
        std::sort(regions.begin(), regions.end(), [](auto& a, auto& b) { return a.size() > b.size(); });
        QVERIFY(regions.size() >= 2);
        const double expectedLength = std::min(250.0, 0.8 * g.heightMm());
        double centreX[2] = {};
        for (int foot = 0; foot < 2; ++foot) {
            int top = rows, bottom = -1;
            double sx = 0;
            for (int i : regions[foot]) {
                top = std::min(top, i / columns);
                bottom = std::max(bottom, i / columns);
                sx += i % columns;
            }
            centreX[foot] = sx / regions[foot].size() * pitch;
            const double lengthMm = (bottom - top + 1) * pitch;
            QVERIFY2(lengthMm > 0.75 * expectedLength && lengthMm < 1.15 * expectedLength,
                     qPrintable(QString::number(lengthMm)));
        }
        QVERIFY(std::abs(centreX[0] - centreX[1]) > 80.0);
        // The body weight is on the plate (sway and rounding aside) and no sensor saturates.
        QVERIFY2(std::abs(loadKg(g, frame) - 70.0) < 7.0, qPrintable(QString::number(loadKg(g, frame))));
        QVERIFY(*std::max_element(frame.begin(), frame.end()) < 255);
        // The centre of pressure put in is the one the model aimed at, within a sensor.
        const GroundTruth truth = scene.truth(index);
        QVERIFY(truth.loaded);
        QVERIFY(std::abs(truth.copXmm - truth.targetXmm) < pitch);
        QVERIFY(std::abs(truth.copYmm - truth.targetYmm) < pitch);
        QCOMPARE(truth.forceXmm, truth.copXmm - g.widthMm() / 2);
        QCOMPARE(truth.forceYmm, g.heightMm() / 2 - truth.copYmm);
    }
}

void TestSimulation::seedsDecideTheFrames() {
    const PlateGeometry g{64, 64, 7.5, 7.5};
    StandingParams a;
    a.seed = 42;
    StandingParams b = a;
    b.seed = 43;
    const StandingScene first(g, a), again(g, a), other(g, b);
    int differing = 0;
    for (std::int64_t i = 0; i < 300; i += 25) {
        QCOMPARE(first.frame(i), again.frame(i));
        differing += first.frame(i) != other.frame(i);
    }
    QVERIFY(differing > 0);
    // Random access: a frame does not depend on the frames drawn before it.
    const StandingScene fresh(g, a);
    QCOMPARE(fresh.frame(275), first.frame(275));
}

void TestSimulation::groundTruthFollowsTheTone() {
    // Only a 1 Hz side-to-side tone of 6 mm: the measured centre of pressure must carry it.
    const PlateGeometry g{48, 48, 8.5, 8.5};
    StandingParams params;
    params.driftMm = 0.0;
    params.breathingMm = 0.0;
    params.toneHz = 1.0;
    params.toneAmplitudeMm = 6.0;
    params.frequency = 100.0;
    const StandingScene scene(g, params);
    double mean = 0.0;
    std::vector<double> x;
    for (int i = 0; i < 200; ++i) {
        x.push_back(scene.truth(i).copXmm);
        mean += x.back() / 200.0;
    }
    double inPhase = 0.0, quadrature = 0.0, meanY = 0.0, spreadY = 0.0;
    for (int i = 0; i < 200; ++i) {
        inPhase += (x[i] - mean) * std::sin(2 * std::numbers::pi * i / 100.0) * 2.0 / 200.0;
        quadrature += (x[i] - mean) * std::cos(2 * std::numbers::pi * i / 100.0) * 2.0 / 200.0;
        meanY += scene.truth(i).copYmm / 200.0;
    }
    for (int i = 0; i < 200; ++i)
        spreadY = std::max(spreadY, std::abs(scene.truth(i).copYmm - meanY));
    QVERIFY2(std::abs(inPhase - 6.0) < 1.0, qPrintable(QString::number(inPhase)));
    QVERIFY(std::abs(quadrature) < 1.0);
    QVERIFY2(spreadY < 1.5, qPrintable(QString::number(spreadY))); // no forward sway was asked for
}

void TestSimulation::walkingRollsOverOneFootAtATime_data() {
    QTest::addColumn<double>("angle");
    QTest::addColumn<int>("columns");
    QTest::addColumn<double>("pitch");
    QTest::newRow("straight, 64x64") << 0.0 << 64 << 7.5;
    QTest::newRow("30 deg right, 64x64") << 30.0 << 64 << 7.5;
    QTest::newRow("20 deg left, 40x40") << -20.0 << 40 << 10.0;
}

void TestSimulation::walkingRollsOverOneFootAtATime() {
    QFETCH(double, angle);
    QFETCH(int, columns);
    QFETCH(double, pitch);
    const PlateGeometry g{columns, columns, pitch, pitch};
    WalkingParams params;
    params.angleDeg = angle;
    params.stanceSeconds = 0.6;
    params.steps = 2;
    const WalkingScene scene(g, params);
    QCOMPARE(scene.stanceFrames(), 60);
    int loadedFrames = 0;
    for (int step = 0; step < 2; ++step) {
        std::vector<GroundTruth> track;
        for (std::int64_t i = 0; i < scene.frameCount(); ++i) {
            int s = -1;
            double phase = 0.0;
            const bool down = scene.phaseAt(i, s, phase);
            const Frame frame = scene.frame(i);
            const bool loaded = std::any_of(frame.begin(), frame.end(), [](auto v) { return v != 0; });
            if (!down) {
                QVERIFY2(!loaded, "no foot down, yet the plate is loaded");
                continue;
            }
            if (s != step) continue;
            ++loadedFrames;
            track.push_back(scene.truth(i));
        }
        QCOMPARE(static_cast<int>(track.size()), 60);
        // Heel strike to toe off: the centre of pressure travels forward along the walking direction.
        const GroundTruth& first = track[2];
        const GroundTruth& last = track[track.size() - 3];
        const double dx = last.copXmm - first.copXmm, dy = last.copYmm - first.copYmm;
        const double travelled = std::hypot(dx, dy);
        QVERIFY2(travelled > 0.45 * std::min(250.0, 0.8 * g.heightMm()),
                 qPrintable(QString::number(travelled)));
        const double direction = std::atan2(dx, -dy) * 180.0 / std::numbers::pi;
        QVERIFY2(std::abs(direction - angle) < 8.0, qPrintable(QString::number(direction)));
        // Mid-stance: one foot, one main region, the body weight within the force curve's range.
        const Frame mid = scene.frame(scene.placementOf(step).side == Side::Left ? 20 + 30 : 20 + 90 + 30);
        QVERIFY2(loadKg(g, mid) > 45.0 && loadKg(g, mid) < 90.0, qPrintable(QString::number(loadKg(g, mid))));
        QCOMPARE(static_cast<int>(blobs(g, mid).size() > 0), 1);
    }
    QCOMPARE(loadedFrames, 120);
}

void TestSimulation::emptyPlateAndBadInput() {
    const PlateGeometry g{40, 40, 10.0, 10.0};
    auto empty = makeScene("empty", g, 100.0, 7);
    QVERIFY(empty);
    const Frame frame = empty->frame(12);
    QCOMPARE(frame.size(), g.sensorCount());
    QVERIFY(std::all_of(frame.begin(), frame.end(), [](auto v) { return v == 0; }));
    QVERIFY(!empty->truth(12).loaded);
    QVERIFY(makeScene("standing", g, 100.0, 7));
    QVERIFY(makeScene("walking", g, 100.0, 7));
    // A longer walk by name: its twelfth step lands on the plate.
    auto longWalk = makeScene("walking:12", g, 100.0, 7);
    auto* walk = dynamic_cast<WalkingScene*>(longWalk.get());
    QVERIFY(walk);
    int last = -1;
    for (std::int64_t i = 0; i < walk->frameCount(); ++i) {
        int step = -1;
        double phase = 0;
        if (walk->phaseAt(i, step, phase)) last = std::max(last, step);
    }
    QCOMPARE(last, 11);
    for (const char* bad : {"walking:", "walking:0", "walking:x", "walking:99999"})
        QVERIFY2(!makeScene(bad, g, 100.0, 7), bad);
    QVERIFY(!makeScene("dancing", g, 100.0, 7));
    QVERIFY(!makeScene("standing", PlateGeometry{2, 2, 1.0, 1.0}, 100.0, 7));
    QVERIFY(!makeScene("standing", g, 0.0, 7));
    QVERIFY(!measureFrame(g, Frame(10, 5)).loaded); // wrong size
    // Capped frames (the multiplexer keeps values below its frame marker).
    StandingParams heavy;
    heavy.bodyMassKg = 400.0;
    const Frame capped = StandingScene(g, heavy).frame(0, 0xFD);
    QCOMPARE(static_cast<int>(*std::max_element(capped.begin(), capped.end())), 0xFD);
}

// Three devices of different matrices and rates, asked at the same moment of the patient clock, see the
// patient in the same posture: their centres of pressure, from the centre of their own plate, agree to a
// fraction of a sensor, and move together as the patient sways.
void TestSimulation::devicesShareThePatientsMoment() {
    QTemporaryDir dir;
    const std::string script = dir.filePath("patient.ini").toStdString();
    const PlateGeometry stub{40, 40, 10.0, 10.0}, mux{64, 64, 8.0, 8.0}, mat{48, 48, 8.0, 8.0};
    SimulatedPatient board(stub, 100.0, "", 1, script);
    SimulatedPatient multiplexer(mux, 100.0, "", 1, script);
    // The force platform lies under the plate that the engine names.
    PatientScript named;
    named.plate = mat;
    named.plateKnown = true;
    QVERIFY(writePatientScript(script, named));
    SimulatedPatient force(mux, 40.0, "patient", 1, script, true);
    QVERIFY(board.valid() && multiplexer.valid() && force.valid());
    QCOMPARE(force.scene().geometry().columns, 48);
    auto centre = [](SimulatedPatient& p, double t, double& x, double& y) {
        p.refresh();
        const GroundTruth g = p.scene().truth(p.indexAt(t));
        x = g.forceXmm;
        y = g.forceYmm;
        return g.loaded;
    };
    const double start = patientSeconds();
    double travelled = 0.0, previous = 0.0;
    for (int k = 0; k < 40; ++k) {
        const double t = start + 0.25 * k; // every rate falls on these moments
        double bx = 0, by = 0, mx = 0, my = 0, fx = 0, fy = 0;
        QVERIFY(centre(board, t, bx, by) && centre(multiplexer, t, mx, my) && centre(force, t, fx, fy));
        QVERIFY2(std::hypot(bx - mx, by - my) < 2.0,
                 qPrintable(QStringLiteral("%1 %2 / %3 %4").arg(bx).arg(by).arg(mx).arg(my)));
        QVERIFY2(std::hypot(fx - mx, fy - my) < 2.0,
                 qPrintable(QStringLiteral("%1 %2 / %3 %4").arg(fx).arg(fy).arg(mx).arg(my)));
        if (k > 0) travelled += std::fabs(mx - previous);
        previous = mx;
    }
    QVERIFY2(travelled > 5.0, qPrintable(QString::number(travelled))); // the sway moved the centre meanwhile
}

// A dynamic measurement asks for one foot: that foot alone is put on the plate once, heel first, on its own
// side of the plate, toes towards row 0, beginning when the act was asked for. A pinned scene begins with the
// device when no act has a beginning.
void TestSimulation::theAskedFootRollsAlone_data() {
    QTest::addColumn<int>("act");
    QTest::newRow("left foot") << int(Act::LeftFoot);
    QTest::newRow("right foot") << int(Act::RightFoot);
}

void TestSimulation::theAskedFootRollsAlone() {
    QFETCH(int, act);
    QTemporaryDir dir;
    const std::string path = dir.filePath("patient.ini").toStdString();
    const PlateGeometry g{40, 40, 10.0, 10.0};
    SimulatedPatient patient(g, 100.0, "", 1, path);
    QCOMPARE(patient.origin(), 0.0); // standing: the patient clock itself
    PatientScript asked;
    asked.act = Act(act);
    asked.since = patientSeconds();
    QVERIFY(writePatientScript(path, asked));
    QVERIFY(patient.refresh());
    QVERIFY(!patient.refresh()); // nothing new
    QCOMPARE(patient.origin(), asked.since);
    std::vector<GroundTruth> contact;
    for (double t = 0.0; t < 2.0; t += 0.01) {
        const Frame frame = patient.scene().frame(patient.indexAt(asked.since + t + 0.001));
        const GroundTruth truth = measureFrame(g, frame);
        if (!truth.loaded) continue;
        QCOMPARE(int(blobs(g, frame).size() >= 1), 1);
        contact.push_back(truth);
    }
    QVERIFY2(contact.size() >= 60 && contact.size() <= 80, qPrintable(QString::number(contact.size())));
    for (const GroundTruth& c : contact) {
        // Its own half of the plate.
        if (Act(act) == Act::LeftFoot)
            QVERIFY2(c.copColumn < 19.5, qPrintable(QString::number(c.copColumn)));
        else
            QVERIFY2(c.copColumn > 19.5, qPrintable(QString::number(c.copColumn)));
    }
    // Heel first (the lowest rows), toes last.
    QVERIFY(contact[2].copRow > contact[contact.size() - 3].copRow + 8);
    // Back to standing: the patient clock again, both feet.
    QVERIFY(writePatientScript(path, PatientScript{}));
    QVERIFY(patient.refresh());
    QCOMPARE(patient.origin(), 0.0);
    QCOMPARE(int(blobs(g, patient.scene().frame(patient.indexAt(patientSeconds()))).size() >= 2), 1);
    // A walk pinned by the device's settings begins with the device, and again with an act that begins.
    SimulatedPatient pinned(g, 100.0, "walking:3", 1, path);
    pinned.restart(100.0);
    QCOMPARE(pinned.origin(), 100.0);
    asked.act = Act::Walking;
    asked.since = 250.0;
    QVERIFY(writePatientScript(path, asked));
    QVERIFY(pinned.refresh());
    QCOMPARE(pinned.origin(), 250.0);
}

void TestSimulation::patientScriptFile() {
    QTemporaryDir dir;
    const std::string path = dir.filePath("patient.ini").toStdString();
    PatientScript script;
    QVERIFY(!readPatientScript(path, script)); // missing
    PatientScript written;
    written.act = Act::RightFoot;
    written.since = 123456.789012345;
    written.plate = {48, 48, 8.0, 8.0};
    written.plateKnown = true;
    QVERIFY(writePatientScript(path, written));
    QVERIFY(readPatientScript(path, script));
    QCOMPARE(int(script.act), int(Act::RightFoot));
    QCOMPARE(script.since, written.since);
    QVERIFY(script.plateKnown);
    QCOMPARE(script.plate.columns, 48);
    QCOMPARE(script.plate.pitchYmm, 8.0);
    // What a reader cannot use is not an act; a plate out of range is unknown.
    for (const char* text : {"", "[Patient]\nAct=dancing\n", "Since=3\n"}) {
        PatientScript kept = script;
        QVERIFY2(!parsePatientScript(text, kept), text);
        QCOMPARE(int(kept.act), int(Act::RightFoot)); // left as it was
    }
    QVERIFY(parsePatientScript("act = Walking\nPlateColumns=1e300\nPlateRows=-4\nPlatePitchX=nan\n", script));
    QCOMPARE(int(script.act), int(Act::Walking));
    QVERIFY(!script.plateKnown);
    // The file beside the practice home unless one is named.
    qputenv("PELTA_PATIENT", "");
    QCOMPARE(patientScriptPath("/h"), std::string("/h/simulated-patient.ini"));
    qputenv("PELTA_HOME", "/practice");
    QCOMPARE(patientScriptPath(), std::string("/practice/simulated-patient.ini"));
    qputenv("PELTA_PATIENT", "/elsewhere/p.ini");
    QCOMPARE(patientScriptPath("/h"), std::string("/elsewhere/p.ini"));
    qunsetenv("PELTA_PATIENT");
    QVERIFY(!writePatientScript("/nonexistent-folder/p.ini", written));
}

QTEST_GUILESS_MAIN(TestSimulation)
#include "tst_simulation.moc"
