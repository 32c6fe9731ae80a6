// A foot's pressures handed over by the engine (PBFootPressures): the same pictures as the engine's own
// reading of the stored walk, the surface and peak of each picture as the engine's results give them, the
// current measurement left alone, and its errors.
#include <drawing_records.h>
#include <peltabox/peltabox.h>
#include <schema/fresh_database.h>
#include <session/engine_session.h>
#include <store/aliases.h>
#include <store/database.h>
#include <testbackend.h>
#include <trials/trials.h>

#include <QDir>
#include <QGuiApplication>
#include <QtTest>

#include <cmath>

using namespace pelta::engine;

namespace {
const QString kAlias = QStringLiteral("PELTATRIALS");

int32_t append(const TAcqui& m) {
    return PBAppendRecord(m.Kind, m.NbImages, static_cast<int32_t>(m.Rate), m.Plate.kind, m.Weight,
                          m.Images.data(), static_cast<int32_t>(m.NbImages) * m.DimImage);
}
} // namespace

class TestTrialsEngine : public QObject {
    Q_OBJECT
    int32_t m_walk = 0, m_static = 0;

private slots:
    void initTestCase() {
        const QString home = qEnvironmentVariable("PELTA_HOME");
        QVERIFY2(!home.isEmpty(), "PELTA_HOME must name the test's practice home");
        QDir().mkpath(home);
        const QString location =
            testsupport::freshLocation(testsupport::currentBackend(), QStringLiteral("trials_engine"));
        if (store::aliases::exists(kAlias)) store::aliases::remove(kAlias);
        store::aliases::add(kAlias, location);
        {
            store::Database db(kAlias, QStringLiteral("trialstest_create"));
            db.connect(store::Database::OpenMode::Create);
            schema::createFreshDatabase(db);
            db.disconnect();
        }
        const int started = PBInit(nullptr, nullptr, kAlias.toUtf8().constData(), 0);
        QVERIFY2(started == 1 || started == -5, qPrintable(QString::number(started)));
        m_walk = append(drawingtest::makeDynamic(8, 30, 13));
        m_static = append(drawingtest::makeStatic(8));
        QVERIFY(m_walk > 0 && m_static > 0);
    }
    void cleanupTestCase() { PBExit(); }

    // Both feet: the engine's own reading of the stored walk, value for value; the current measurement (the
    // static one) is still current afterwards.
    void feetAsTheEngineReadsThem() {
        QVERIFY(PBLoadData(m_static, nullptr) >= 0);
        TAcqui stored;
        QVERIFY(session().loadPrivate(m_walk, stored) > 0);
        for (int foot = 1; foot <= 2; ++foot) {
            const indices::FootFrames expected = indices::dynamicFoot(stored, foot);
            PBFootGeometry g{};
            const int32_t count = PBFootPressures(m_walk, foot, &g, nullptr, 0);
            QCOMPARE(count, int32_t(expected.pressure.size()));
            QCOMPARE(g.columns, expected.columns);
            QCOMPARE(g.rows, expected.rows);
            QCOMPARE(g.frames, expected.frames);
            QCOMPARE(g.pitchX, expected.pitchXmm);
            QCOMPARE(g.secondsPerFrame, expected.secondsPerFrame);
            std::vector<float> values(size_t(count) + 1, -7.0f); // one more: nothing written past the count
            QCOMPARE(PBFootPressures(m_walk, foot, &g, values.data(), count + 1), count);
            QCOMPARE(values.back(), -7.0f);
            for (size_t i = 0; i < expected.pressure.size(); ++i)
                QCOMPARE(values[i], float(expected.pressure[i]));
            // A smaller buffer is filled as far as it goes.
            std::vector<float> part(10, -7.0f);
            QCOMPARE(PBFootPressures(m_walk, foot, nullptr, part.data(), 4), count);
            QCOMPARE(part[4], -7.0f);
        }
        QCOMPARE(PBLoadData(m_static, nullptr), 0); // still the current measurement
    }

    // Each picture's loaded surface and peak pressure from the handed-over pressures equal the engine's
    // results of that image (g/cm² and cm², the units of a fresh engine).
    void picturesAgreeWithTheResults() {
        for (int foot = 1; foot <= 2; ++foot) {
            PBFootGeometry g{};
            std::vector<float> values(size_t(PBFootPressures(m_walk, foot, &g, nullptr, 0)));
            PBFootPressures(m_walk, foot, &g, values.data(), int32_t(values.size()));
            const size_t cells = size_t(g.columns) * size_t(g.rows);
            int loadedPictures = 0;
            for (int k = 0; k < g.frames; ++k) {
                double peak = 0;
                int loaded = 0;
                for (size_t c = 0; c < cells; ++c) {
                    const float v = values[size_t(k) * cells + c];
                    peak = std::max(peak, double(v));
                    loaded += v > 0 ? 1 : 0;
                }
                PBResultValues r{};
                const int32_t code = PBResult(m_walk, k + 1, foot, &r); // image k of that foot
                if (loaded == 0) continue;
                ++loadedPictures;
                QCOMPARE(code, 1);
                const double surface = loaded * g.pitchX * g.pitchY / 100.0;
                QVERIFY2(std::abs(r.Surface - surface) <= 1e-3 * surface,
                         qPrintable(QStringLiteral("%1 against %2").arg(r.Surface).arg(surface)));
                QVERIFY2(std::abs(r.PMax - peak) <= 1e-3 * peak,
                         qPrintable(QStringLiteral("%1 against %2").arg(r.PMax).arg(peak)));
            }
            QVERIFY(loadedPictures > 5);
        }
    }

    void errors() {
        PBFootGeometry g{};
        g.columns = 99;
        QCOMPARE(PBFootPressures(m_static, 1, &g, nullptr, 0), -3);
        QCOMPARE(g.columns, 0);
        QCOMPARE(PBFootPressures(m_walk, 3, &g, nullptr, 0), -5);
        QCOMPARE(PBFootPressures(m_walk, 0, nullptr, nullptr, 0), -5);
        QCOMPARE(PBFootPressures(999999, 1, &g, nullptr, 0), -1);
    }
};

int main(int argc, char** argv) {
    QGuiApplication app(argc, argv);
    TestTrialsEngine test;
    return testsupport::runOnBackends(test, argc, argv);
}
#include "tst_trials_engine.moc"
