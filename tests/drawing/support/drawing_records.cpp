/*
 * Builds seeded measurement records from simulated standing and walking scenes and writes them
 * into a practice database. Each maker looks up a plate description by kind, creates a zeroed
 * record, copies scene frames into its images, then calls finish to compute summary images and
 * results. The coupled maker first records a denser posture run and reuses that run's per-frame
 * results for its force samples. createPracticeHome sets up the alias that storeRecord later
 * connects to, so it must run first.
 */
#include "drawing_records.h"

#include <results/results.h>
#include <schema/fresh_database.h>
#include <schema/plates.h>
#include <simulation/force_platform.h>
#include <simulation/standing_scene.h>
#include <simulation/walking_scene.h>
#include <store/aliases.h>
#include <store/database.h>
#include <store/table.h>

#include <QDir>

#include <cmath>
#include <cstring>
#include <stdexcept>

namespace drawingtest {

using namespace pelta::engine;

// The loop does not stop at the first match, so if kinds repeat the last matching row wins. When
// no row matches, the plate keeps its default fields. The sensor count is recomputed in both
// cases.
TPlate plateOfKind(int kind) {
    TPlate p;
    for (const auto& row : schema::plateRows())
        if (row.kind == kind) {
            p.kind = row.kind;
            p.name = QString::fromLatin1(row.name);
            p.columns = static_cast<uint16_t>(row.columns);
            p.rows = static_cast<uint16_t>(row.rows);
            p.pitchX = static_cast<float>(row.pitchX);
            p.pitchY = static_cast<float>(row.pitchY);
        }
    p.recomputeSensorCount();
    return p;
}

namespace {

pelta::sim::PlateGeometry geometryOf(const TPlate& p) {
    return {p.columns, p.rows, p.pitchX, p.pitchY};
}

// The image buffer is sized only after DimImage and NbImages are set, and the interval is updated
// after Rate, so these assignments must keep this order. All images start at zero.
TAcqui blankRecord(uint8_t kind, const TPlate& plate, int images, float rate) {
    TAcqui m;
    m.Kind = kind;
    m.Plate = plate;
    m.DimImage = plate.sensorCount;
    m.NbImages = static_cast<uint16_t>(images);
    m.Rate = rate;
    m.updateImageInterval();
    m.Weight = 70;
    m.Images.assign(m.expectedStreamSize(), 0);
    m.Loaded = true;
    return m;
}

// Copies no more than DimImage bytes, so a frame larger than the plate is cut short. A shorter
// frame leaves the rest of the image unchanged, which means zero in a fresh record.
void put(TAcqui& m, int k, const pelta::sim::Frame& f) {
    std::memcpy(m.image(k), f.data(), std::min<size_t>(f.size(), m.DimImage));
}

} // namespace

// Call this again whenever the images change; the maximum images are computed before the results.
void finish(TAcqui& m) {
    m.calcMaxImages();
    calcResults(m);
}

TAcqui makeBlank(int acqKind, int plateKind, int images) {
    return blankRecord(static_cast<uint8_t>(acqKind), plateOfKind(plateKind), images, 25);
}

TAcqui makeStatic(int kind, uint64_t seed) {
    const TPlate plate = plateOfKind(kind);
    pelta::sim::StandingParams params;
    params.seed = seed;
    pelta::sim::StandingScene scene(geometryOf(plate), params);
    // A static record holds a single image, taken from frame 10 of the scene, and has a rate of 0.
    TAcqui m = blankRecord(kStatic, plate, 1, 0);
    put(m, 0, scene.frame(10));
    finish(m);
    return m;
}

TAcqui makePosture(int kind, int images, uint64_t seed) {
    const TPlate plate = plateOfKind(kind);
    pelta::sim::StandingParams params;
    params.seed = seed;
    params.frequency = 10;
    params.driftMm = 8;
    pelta::sim::StandingScene scene(geometryOf(plate), params);
    TAcqui m = blankRecord(kPosture, plate, images, 10);
    for (int k = 0; k < images; ++k)
        put(m, k, scene.frame(k));
    finish(m);
    return m;
}

TAcqui makeCoupled(int kind, int images, uint64_t seed) {
    const TPlate plate = plateOfKind(kind);
    // The coupled run records frames and force samples at `frequency` and keeps one image per fifth of a
    // second; the force samples keep every frame, with the centres of pressure of that frame's results.
    const int frequency = 10;
    // With a frequency of 10 this gives 2. For 40 images the run records 80 frames, and image k is
    // frame 2k.
    const int decimation = frequency / 5;
    const int frames = images * decimation;
    pelta::sim::StandingParams params;
    params.seed = seed;
    params.frequency = frequency;
    params.driftMm = 8;
    pelta::sim::StandingScene scene(geometryOf(plate), params);
    TAcqui all = blankRecord(kPosture, plate, frames, float(frequency));
    for (int k = 0; k < frames; ++k)
        put(all, k, scene.frame(k));
    finish(all);

    TAcqui m = blankRecord(kCoupled, plate, images, float(frequency));
    for (int k = 0; k < images; ++k)
        std::memcpy(m.image(k), all.image(k * decimation), m.DimImage);
    // There is one force sample per recorded frame, not per kept image: 80 samples for 40 images.
    m.CoupledData.assign(static_cast<size_t>(frames), ForceSample{});
    // The model gives force coordinates from the plate's centre; the force platform reports them from its
    // own origin (the mat's placement on the platform is the model's).
    const pelta::sim::PlateGeometry matGeometry = geometryOf(plate);
    // A result point that is not valid is written as (0, 0).
    auto xy = [](const TResultPoint& p, float& x, float& y) {
        x = p.Valid ? float(p.X) : 0.0f;
        y = p.Valid ? float(p.Y) : 0.0f;
    };
    for (int k = 0; k < frames; ++k) {
        // The results come from the full run, so each sample holds the centres of pressure of its
        // own frame. at() throws if there are fewer results than frames.
        const ResultFields& r = all.Results.at(static_cast<size_t>(k));
        const pelta::sim::GroundTruth t = scene.truth(k);
        ForceSample& f = m.CoupledData[static_cast<size_t>(k)];
        xy(r.CG, f.cgX, f.cgY);
        xy(r.CGLeft, f.leftX, f.leftY);
        xy(r.CGRight, f.rightX, f.rightY);
        double platformX = 0.0, platformY = 0.0;
        pelta::sim::matToForcePlatform(matGeometry, t.forceXmm, t.forceYmm, platformX, platformY);
        f.forceX = float(platformX);
        f.forceY = float(platformY);
    }
    m.PostureFrequency = frequency;
    // The duration is in milliseconds: 80 frames at 10 per second gives 8000.
    m.PostureDuration = frames * 1000 / frequency;
    m.Situation = QStringLiteral("1");
    m.SituationDigit = 1;
    m.CodeType = QStringLiteral("YEUX OUVERTS");
    m.Pointure = 42;
    // These results are computed from the kept images only, separately from those of the full run.
    finish(m);
    return m;
}

TAcqui makeDynamic(int kind, int perFoot, uint64_t seed) {
    const TPlate plate = plateOfKind(kind);
    pelta::sim::WalkingParams params;
    params.seed = seed;
    params.frequency = 30;
    params.steps = 2;
    pelta::sim::WalkingScene scene(geometryOf(plate), params);
    TAcqui m = blankRecord(kDynamic, plate, 2 * perFoot, 30);
    // The frames of each step, from heel strike on.
    int filled[2] = {0, 0};
    for (int64_t f = 0; f < scene.frameCount() && (filled[0] < perFoot || filled[1] < perFoot); ++f) {
        int step = 0;
        double phase = 0;
        // The frame is skipped if it has no phase, belongs to a step after the second, or its step
        // already has perFoot images.
        if (!scene.phaseAt(f, step, phase) || step > 1 || filled[step] >= perFoot) continue;
        put(m, step * perFoot + filled[step]++, scene.frame(f));
    }
    finish(m);
    return m;
}

void createPracticeHome(const QString& dir, const QString& alias) {
    const QString data = QDir(dir).filePath(QStringLiteral("DATA"));
    if (!QDir().mkpath(data)) throw std::runtime_error("cannot create the practice home");
    // Any existing alias of this name is replaced, so it points at the new DATA folder.
    if (store::aliases::exists(alias)) store::aliases::remove(alias);
    store::aliases::add(alias, data);
    store::Database db(alias, QStringLiteral("drawingtest_create"));
    db.connect(store::Database::OpenMode::Create);
    schema::createFreshDatabase(db);
    db.disconnect();
}

int32_t storeRecord(TAcqui& m, const QString& alias) {
    store::Database db(alias, QStringLiteral("drawingtest_store"));
    db.connect();
    int32_t id = -1;
    {
        // The posture row is posted and flushed before ID_Acq is read into VP. Because this
        // happens before the append to Data, the measurement row carries the link.
        if (m.Kind == kCoupled) {
            // The force samples live in the posture table; the measurement links its record by VP.
            store::Table posturo(db, QStringLiteral("Posturo"));
            posturo.open();
            posturo.append();
            posturo.setInteger(QStringLiteral("TypeAcq"), kCoupled);
            posturo.setInteger(QStringLiteral("ID_Pla"), 0);
            posturo.setString(QStringLiteral("CodeType"), m.CodeType);
            posturo.setInteger(QStringLiteral("Duree"), m.PostureDuration);
            posturo.setInteger(QStringLiteral("Frequence"), m.PostureFrequency);
            posturo.setInteger(QStringLiteral("TypePatient"), m.TypePatient);
            posturo.setString(QStringLiteral("Situation"), m.Situation);
            posturo.setString(QStringLiteral("Pointure"), QString::number(m.Pointure));
            // The samples are stored as their raw in-memory bytes: count × sizeof(ForceSample).
            posturo.setBlob(QStringLiteral("Data"),
                            QByteArray(reinterpret_cast<const char*>(m.CoupledData.data()),
                                       static_cast<qsizetype>(m.CoupledData.size() * sizeof(ForceSample))));
            posturo.post();
            posturo.flush();
            m.VP = posturo.asInteger(QStringLiteral("ID_Acq"));
            posturo.close();
        }
        store::Table data(db, QStringLiteral("Data"));
        data.open();
        id = m.appendToTable(data);
        data.close();
    }
    db.disconnect();
    return id;
}

} // namespace drawingtest
