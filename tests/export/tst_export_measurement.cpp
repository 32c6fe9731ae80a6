// A measurement's workbook, frame matrices and samples against the engine's own numbers of the same
// measurement: the per-image results that PBResult hands out, the force curve and integrals of the indices,
// the stored force samples; and the workbook's parts against each other (maximum pictures against the frame
// matrices, zones against the whole foot).
#include "xlsx_dump.h"

#include <drawing_records.h>
#include <indices/foot_indices.h>
#include <indices/posture_indices.h>
#include <open_export/measurement_export.h>
#include <plate/plate.h>
#include <plate/plate_kinds.h>
#include <pressure_scale.h>
#include <readers.h>
#include <recording_measurement.h>
#include <results/result_queries.h>
#include <stabilometry/result_posturo.h>
#include <stabilometry/stabilometry_queries.h>

#include <csv_files.h>
#include <xlsx_workbook.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <cmath>

using namespace pelta::engine;
using namespace pelta::engine::open_export;
namespace exports = pelta::interchange::exports;
namespace interchange = pelta::interchange;

namespace {

bool near(double a, double b, double relative = 1e-9) {
    return std::abs(a - b) <= relative * std::max({1.0, std::abs(a), std::abs(b)});
}

Units kilopascals() {
    Units u;
    u.unitPressure = 1;
    u.recompute();
    return u;
}

QByteArray readAll(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Column `name` of a sheet's heading row, −1 when absent.
int column(const QJsonArray& rows, const QString& name) {
    const QJsonArray head = rows[0].toArray();
    for (qsizetype c = 0; c < head.size(); ++c)
        if (head[c].toString() == name) return static_cast<int>(c);
    return -1;
}
QJsonValue cell(const QJsonArray& rows, int row, int col) {
    return rows[row].toArray()[col];
}

struct Written {
    exporttest::Sheets sheets;
    QString frames, samples;
};

Written writeAll(const TAcqui& m, const Units& units, const QString& dir) {
    Written w;
    const ExportPaths paths{dir + QStringLiteral("/m.xlsx"), dir + QStringLiteral("/frames.csv"),
                            dir + QStringLiteral("/samples.csv")};
    const ExportOutcome out = exportMeasurement(m, units, paths);
    if (out.code != kExported) {
        w.sheets.error = out.message;
        return w;
    }
    w.sheets = exporttest::readWorkbook(paths.workbook);
    w.frames = paths.frames;
    w.samples = paths.samples;
    return w;
}

// The workbook and indices of `m`, whose part `foot` alone carries a load: what onePartRecords says.
void checkOnePart(const TAcqui& m, int foot, const QString& present, const QString& missing) {
    const int kind = m.Kind;
    const int columns = m.Plate.columns;
    const Units units = kilopascals();
    QTemporaryDir dir;
    const Written w = writeAll(m, units, dir.path());
    QVERIFY2(w.sheets.error.isEmpty(), qPrintable(w.sheets.error));

    // The description says which part is missing and why.
    bool said = false;
    for (const QJsonValue& row : w.sheets.rows.at(QStringLiteral("Mesure")))
        said = said || (row.toArray()[0].toString() == missing &&
                        row.toArray()[1].toString().startsWith(QStringLiteral("aucune charge")));
    QVERIFY(said);
    // Results and indices of the loaded part only.
    const QJsonArray results = w.sheets.rows.at(QStringLiteral("Résultats"));
    QCOMPARE(results.size(), 1 + kZoneCount);
    for (int r = 1; r < results.size(); ++r)
        QCOMPARE(cell(results, r, 0).toString(), present);
    const QJsonArray idx = w.sheets.rows.at(QStringLiteral("Indices"));
    QCOMPARE(idx.size(), 2);
    QCOMPARE(cell(idx, 1, 0).toString(), present);
    // Each curve: one column, the part's, holding the engine's results of that part.
    const UnitFactors factors{units.pressureUnitFactor, units.surfaceUnitFactor};
    const QJsonArray surface = w.sheets.rows.at(QStringLiteral("Surface"));
    const QJsonArray peak = w.sheets.rows.at(QStringLiteral("Pression maximale"));
    QCOMPARE(surface[0].toArray().size(), 3);
    QCOMPARE(cell(peak, 0, 2).toString(), QStringLiteral("%1 (%2)").arg(present, units.pressureLabel));
    int loaded = 0;
    for (int j = 1; j < surface.size(); ++j) {
        ValuesRecord r;
        const int code = resultValues(m, j, foot, factors, r);
        QVERIFY(code == 1 || code == -2);
        loaded += code == 1;
        QCOMPARE(static_cast<float>(cell(surface, j, 2).toDouble()), r.surface);
        QCOMPARE(static_cast<float>(cell(peak, j, 2).toDouble()), r.pmax);
    }
    QVERIFY(loaded > 0);
    for (const QString& sheet : {QStringLiteral("Force"), QStringLiteral("Pression moyenne")})
        QCOMPARE(w.sheets.rows.at(sheet)[0].toArray().size(), 3);
    QCOMPARE(w.sheets.rows.at(QStringLiteral("Centre de pression"))[0].toArray().size(), 4);
    // The maximum picture of the loaded foot only, and not a blank one.
    if (kind == kDynamic) {
        QVERIFY(!w.sheets.names.contains(QStringLiteral("Maximum %1").arg(missing.toLower())));
        const QJsonArray matrix = w.sheets.rows.at(QStringLiteral("Maximum %1").arg(present.toLower()));
        double highest = 0;
        for (int r = 1; r < matrix.size(); ++r)
            for (int c = 1; c <= columns; ++c)
                highest = std::max(highest, cell(matrix, r, c).toDouble());
        QVERIFY(highest > 0);
    }
    // The indices text has no key of the missing part.
    const QString text = indicesText(measurementIndices(m));
    QVERIFY(text.contains(
        QLatin1String(foot == 1 ? "left.PressureTimeIntegral=" : "right.PressureTimeIntegral=")));
    QVERIFY(!text.contains(QLatin1String(foot == 1 ? "right." : "left.")));
}

} // namespace

class TestExportMeasurement : public QObject {
    Q_OBJECT

private slots:
    // A simulated walk: every curve sheet holds, image by image, what the engine hands out for that image.
    void walkCurvesAreTheEnginesResults() {
        const TAcqui m = drawingtest::makeDynamic(8, 30, 5);
        const Units units = kilopascals();
        const UnitFactors factors{units.pressureUnitFactor, units.surfaceUnitFactor};
        QTemporaryDir dir;
        const Written w = writeAll(m, units, dir.path());
        QVERIFY2(w.sheets.error.isEmpty(), qPrintable(w.sheets.error));
        const QStringList expected = {QStringLiteral("Mesure"),
                                      QStringLiteral("Résultats"),
                                      QStringLiteral("Indices"),
                                      QStringLiteral("Force"),
                                      QStringLiteral("Surface"),
                                      QStringLiteral("Pression maximale"),
                                      QStringLiteral("Pression moyenne"),
                                      QStringLiteral("Centre de pression"),
                                      QStringLiteral("Maximum pied gauche"),
                                      QStringLiteral("Maximum pied droit")};
        QCOMPARE(w.sheets.names, expected);

        const QJsonArray surface = w.sheets.rows.at(QStringLiteral("Surface"));
        const QJsonArray peak = w.sheets.rows.at(QStringLiteral("Pression maximale"));
        const QJsonArray mean = w.sheets.rows.at(QStringLiteral("Pression moyenne"));
        const QJsonArray force = w.sheets.rows.at(QStringLiteral("Force"));
        const QJsonArray centre = w.sheets.rows.at(QStringLiteral("Centre de pression"));
        QCOMPARE(column(surface, QStringLiteral("Pied gauche (cm²)")), 2);
        QCOMPARE(column(peak, QStringLiteral("Pied droit (%1)").arg(units.pressureLabel)), 3);
        QCOMPARE(column(force, QStringLiteral("Temps (ms)")), 1);
        const int h = m.NbImages / 2;
        QCOMPARE(surface.size(), h + 1);
        int loaded = 0;
        for (int foot = 1; foot <= 2; ++foot) {
            const std::vector<double> engineForce = indices::forceCurve(indices::dynamicFoot(m, foot));
            for (int j = 1; j <= h; ++j) {
                ValuesRecord r;
                const int code = resultValues(m, j, foot, factors, r);
                QVERIFY(code == 1 || code == -2);
                loaded += code == 1;
                // Single-precision results read back to the very float the engine gives.
                QCOMPARE(static_cast<float>(cell(surface, j, foot + 1).toDouble()), r.surface);
                QCOMPARE(static_cast<float>(cell(peak, j, foot + 1).toDouble()), r.pmax);
                QCOMPARE(static_cast<float>(cell(mean, j, foot + 1).toDouble()), r.pmoy);
                QVERIFY2(near(cell(force, j, foot + 1).toDouble(), engineForce[size_t(j - 1)]),
                         qPrintable(QStringLiteral("force of foot %1, image %2").arg(foot).arg(j)));
                QCOMPARE(cell(force, j, 1).toDouble(), (j - 1) * 1000.0 / double(m.Rate));
                const ResultFields& e = m.Results[size_t((foot - 1) * h + j - 1)];
                const QJsonValue x = cell(centre, j, 2 * foot), y = cell(centre, j, 2 * foot + 1);
                QCOMPARE(x.isNull(), !(e.Valid && e.CG.Valid));
                if (!x.isNull()) {
                    QCOMPARE(x.toDouble(), (e.CG.X + 0.5) * m.Plate.pitchX);
                    QCOMPARE(y.toDouble(), (e.CG.Y + 0.5) * m.Plate.pitchY);
                }
            }
        }
        QVERIFY(loaded > 0);
    }

    // The results per zone and the indices: the whole foot is the indices' own whole foot, the zones share
    // it out, and the maximum pictures are the highest values of the frame matrices.
    void walkResultsZonesAndMaximumPictures() {
        const TAcqui m = drawingtest::makeDynamic(8, 30, 6);
        const Units units = kilopascals();
        const double kpa = units.pressureUnitFactor;
        QTemporaryDir dir;
        const Written w = writeAll(m, units, dir.path());
        QVERIFY2(w.sheets.error.isEmpty(), qPrintable(w.sheets.error));
        const QJsonArray results = w.sheets.rows.at(QStringLiteral("Résultats"));
        QCOMPARE(results.size(), 1 + 2 * kZoneCount);
        const int area = column(results, QStringLiteral("Surface de contact (cm²)"));
        const int pti =
            column(results, QStringLiteral("Intégrale pression–temps (%1·s)").arg(units.pressureLabel));
        const int fti = column(results, QStringLiteral("Intégrale force–temps (N·s)"));
        const int contact = column(results, QStringLiteral("Temps de contact (ms)"));
        const int peak = column(results, QStringLiteral("Pression maximale (%1)").arg(units.pressureLabel));
        QVERIFY(area > 0 && pti > 0 && fti > 0 && contact > 0 && peak > 0);
        const std::optional<exports::FrameMatrices> frames = exports::parseFramesCsv(readAll(w.frames));
        QVERIFY(frames);
        QCOMPARE(frames->frames(), int(m.NbImages));
        const size_t cells = size_t(m.Plate.columns) * m.Plate.rows;
        for (int foot = 1; foot <= 2; ++foot) {
            const indices::FootFrames f = indices::dynamicFoot(m, foot);
            const indices::ZoneIndices whole = indices::zoneIndices(f, {}).back();
            const int wholeRow = foot * kZoneCount; // rows 1 … 5 left, 6 … 10 right; whole foot last
            QCOMPARE(cell(results, wholeRow, 1).toString(), QStringLiteral("Pied entier"));
            QVERIFY(near(cell(results, wholeRow, pti).toDouble(), whole.pressureTimeIntegral * kpa));
            QVERIFY(near(cell(results, wholeRow, fti).toDouble(), whole.forceTimeIntegral));
            QVERIFY(near(cell(results, wholeRow, contact).toDouble(), whole.contactTime * 1000.0));
            double zoneFti = 0, zoneArea = 0, zonePeak = 0;
            for (int z = 0; z < kZoneCount - 1; ++z) {
                zoneFti += cell(results, wholeRow - 4 + z, fti).toDouble();
                zoneArea += cell(results, wholeRow - 4 + z, area).toDouble();
                zonePeak = std::max(zonePeak, cell(results, wholeRow - 4 + z, peak).toDouble());
            }
            QVERIFY2(near(zoneFti, cell(results, wholeRow, fti).toDouble(), 1e-9),
                     "zones share the foot's load");
            QVERIFY(near(zoneArea, cell(results, wholeRow, area).toDouble()));
            QCOMPARE(zonePeak, cell(results, wholeRow, peak).toDouble());
            QVERIFY(cell(results, wholeRow - 4, fti).toDouble() > 0); // the rearfoot carries load

            // The maximum picture: each sensor's highest value over the foot's frames of the CSV.
            const QString sheet =
                foot == 1 ? QStringLiteral("Maximum pied gauche") : QStringLiteral("Maximum pied droit");
            const QJsonArray matrix = w.sheets.rows.at(sheet);
            QCOMPARE(matrix.size(), m.Plate.rows + 1);
            QCOMPARE(matrix[0].toArray().size(), m.Plate.columns + 1);
            QCOMPARE(cell(matrix, 0, 0).toString(),
                     QStringLiteral("Ligne \\ colonne (%1)").arg(units.pressureLabel));
            const int h = m.NbImages / 2;
            const int first = foot == 1 ? 0 : h, last = foot == 1 ? h : m.NbImages;
            for (int r = 0; r < m.Plate.rows; ++r)
                for (int c = 0; c < m.Plate.columns; ++c) {
                    double highest = 0;
                    for (int k = first; k < last; ++k)
                        highest = std::max(
                            highest, frames->values[size_t(k) * cells + size_t(r) * m.Plate.columns + c]);
                    QCOMPARE(cell(matrix, r + 1, c + 1).toDouble(), highest);
                }
        }
        // Each frame of the CSV carries the load the Force sheet gives for its image.
        const QJsonArray force = w.sheets.rows.at(QStringLiteral("Force"));
        const double cellArea = m.Plate.pitchX * m.Plate.pitchY / 100.0;
        for (int k = 0; k < m.NbImages; ++k) {
            double sum = 0;
            for (size_t c = 0; c < cells; ++c)
                sum += frames->values[size_t(k) * cells + c];
            const int h = m.NbImages / 2;
            const double sheet = cell(force, k % h + 1, k < h ? 2 : 3).toDouble();
            QVERIFY(near(sum / kpa * cellArea * 9.80665e-3, sheet, 1e-6));
            QCOMPARE(frames->timesMs[size_t(k)], cell(force, k % h + 1, 1).toDouble()); // each foot from 0
        }
        // The frame file reads back and writes again to the same bytes.
        const QByteArray text = readAll(w.frames);
        QCOMPARE(exports::framesCsv(*frames), text);

        const QJsonArray idx = w.sheets.rows.at(QStringLiteral("Indices"));
        const int arch = column(idx, QStringLiteral("Indice d'arche"));
        for (int foot = 1; foot <= 2; ++foot) {
            const indices::FootFrames f = indices::dynamicFoot(m, foot);
            const indices::ArchIndex a =
                indices::archIndex(indices::footprint(f), f.columns, f.rows, f.pitchXmm, f.pitchYmm);
            QVERIFY(a.valid);
            QVERIFY(near(cell(idx, foot, arch).toDouble(), a.value));
        }
    }

    // A coupled measurement: the samples file holds the stored samples, the sway's indices their sheet.
    void coupledSamplesAndSway() {
        const TAcqui m = drawingtest::makeCoupled(8, 60, 9);
        QVERIFY(!m.CoupledData.empty());
        QTemporaryDir dir;
        const Written w = writeAll(m, kilopascals(), dir.path());
        QVERIFY2(w.sheets.error.isEmpty(), qPrintable(w.sheets.error));
        TResultPosturo posturo(m);
        posturo.SampleCount = TResultPosturo::coupledSampleCount(m);
        const indices::PostureIndices sway = indices::postureIndices(posturo);
        QVERIFY(sway.valid);
        // The confidence ellipse as the stabilometry's export gives it.
        ForceStatisticsRecord statistics{};
        SpectralSummaryRecord summary{};
        forceResults(m, 0, SpectralParams{}, statistics, summary);
        QVERIFY(w.sheets.names.contains(QStringLiteral("Posture")));
        QVERIFY(w.sheets.names.contains(QStringLiteral("Image maximale")));
        const QByteArray text = readAll(w.samples);
        const auto table = exports::parseTableCsv(text);
        QVERIFY(table);
        QCOMPARE(exports::tableCsv(*table), text);
        QCOMPARE(table->rows.size(), m.CoupledData.size());
        QCOMPARE(table->headings.value(8), QStringLiteral("Plateforme de force X (mm)"));
        for (size_t k = 0; k < m.CoupledData.size(); ++k) {
            const auto& row = table->rows[k];
            const ForceSample& s = m.CoupledData[k];
            const float stored[] = {s.cgX, s.cgY, s.leftX, s.leftY, s.rightX, s.rightY, s.forceX, s.forceY};
            for (int c = 0; c < 8; ++c)
                QCOMPARE(static_cast<float>(std::get<double>(row[size_t(c + 2)])), stored[c]);
        }
        const QJsonArray posture = w.sheets.rows.at(QStringLiteral("Posture"));
        QCOMPARE(cell(posture, 1, 0).toString(), QStringLiteral("Fréquence moyenne (Hz)"));
        QVERIFY(near(cell(posture, 1, 1).toDouble(), sway.meanFrequencyHz));
        QVERIFY(near(cell(posture, 6, 1).toDouble(), sway.prediction.area));
        QCOMPARE(cell(posture, 9, 0).toString(), QStringLiteral("Ellipse de confiance : surface (mm²)"));
        QCOMPARE(static_cast<float>(cell(posture, 9, 1).toDouble()), statistics[kForceEllipse]);
    }

    // Plate halves of a static picture: the engine's results of each half.
    void staticHalves() {
        const TAcqui m = drawingtest::makeStatic(8, 3);
        const Units units = kilopascals();
        QTemporaryDir dir;
        const Written w = writeAll(m, units, dir.path());
        QVERIFY2(w.sheets.error.isEmpty(), qPrintable(w.sheets.error));
        const QJsonArray peak = w.sheets.rows.at(QStringLiteral("Pression maximale"));
        QCOMPARE(peak.size(), 2);
        QCOMPARE(cell(peak, 0, 2).toString(), QStringLiteral("Moitié gauche (%1)").arg(units.pressureLabel));
        for (int foot = 1; foot <= 2; ++foot) {
            ValuesRecord r;
            QCOMPARE(resultValues(m, 1, foot, {units.pressureUnitFactor, units.surfaceUnitFactor}, r), 1);
            QCOMPARE(static_cast<float>(cell(peak, 1, foot + 1).toDouble()), r.pmax);
        }
        QVERIFY(!QFile::exists(w.samples)); // not a coupled measurement
    }

    // A record with one part that carries nothing (the other foot of an insole's recording, the empty half
    // of a one-footed standing): the workbook holds the loaded part alone, each of its sheets with the
    // engine's numbers of that part, and its description names the missing part; the indices leave it out.
    void onePartRecords_data() {
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("emptyFoot");
        QTest::addColumn<QString>("present");
        QTest::addColumn<QString>("missing");
        QTest::newRow("walk, left foot empty") << int(kDynamic) << 1 << "Pied droit"
                                               << "Pied gauche";
        QTest::newRow("walk, right foot empty") << int(kDynamic) << 2 << "Pied gauche"
                                                << "Pied droit";
        QTest::newRow("standing, right half empty") << int(kStatic) << 2 << "Moitié gauche"
                                                    << "Moitié droite";
    }
    void onePartRecords() {
        QFETCH(int, kind);
        QFETCH(int, emptyFoot);
        QFETCH(QString, present);
        QFETCH(QString, missing);
        TAcqui m = kind == kDynamic ? drawingtest::makeDynamic(8, 30, 5) : drawingtest::makeStatic(8, 3);
        const int h = m.NbImages / 2, columns = m.Plate.columns;
        for (int k = 0; k < m.NbImages; ++k)
            for (int r = 0; r < m.Plate.rows; ++r)
                for (int c = 0; c < columns; ++c) {
                    const bool inFoot = kind == kDynamic ? (k < h) == (emptyFoot == 1)
                                                         : (c < columns / 2) == (emptyFoot == 1);
                    if (inFoot) m.image(k)[size_t(r) * columns + c] = 0;
                }
        drawingtest::finish(m);
        m.Loaded = true;
        checkOnePart(m, 3 - emptyFoot, present, missing);
    }

    // The in-shoe sample recording of a left foot, laid out as its import stores it (the right foot's
    // half empty).
    void importedInsole() {
        QString peers = qEnvironmentVariable("PELTA_PEERS_DIR");
        if (peers.isEmpty()) peers = QStringLiteral("/work/shared/data/peers");
        const QString path = peers + QStringLiteral("/fscan_testL.asf");
        if (!QFile::exists(path)) QSKIP("the sample exports are not in PELTA_PEERS_DIR");
        const interchange::Recording r = interchange::readRecording(path);
        QVERIFY(r.frames > 1);
        PlateRow row;
        row.kind = kFirstImportedPlateKind;
        row.columns = r.columns;
        row.rows = r.rows;
        row.pitchX = static_cast<float>(r.pitchXmm);
        row.pitchY = static_cast<float>(r.pitchYmm);
        TPlate plate;
        plate.readRecord(row);
        TAcqui m = interchange::measurementOf(r, interchange::toEngineScale(r, 0, 0), plate,
                                              interchange::Foot::Left);
        drawingtest::finish(m);
        checkOnePart(m, 1, QStringLiteral("Pied gauche"), QStringLiteral("Pied droit"));
    }

    // What cannot be exported says why, and writes nothing.
    void refusals() {
        QTemporaryDir dir;
        TAcqui empty = drawingtest::makeBlank(kDynamic, 8, 10);
        empty.Id = 77;
        empty.Rate = 50;
        drawingtest::finish(empty);
        empty.Loaded = true;
        ExportOutcome out =
            exportMeasurement(empty, Units{}, {dir.filePath(QStringLiteral("e.xlsx")), {}, {}});
        QCOMPARE(out.code, int(kNothingToExport));
        QVERIFY2(out.message.contains(QLatin1String("77")), qPrintable(out.message));
        QVERIFY(QDir(dir.path()).isEmpty());

        TAcqui m = drawingtest::makeDynamic(8, 10, 5);
        m.Loaded = true;
        const QString bad = dir.filePath(QStringLiteral("missing/m.xlsx"));
        out = exportMeasurement(m, Units{}, {bad, dir.filePath(QStringLiteral("f.csv")), {}});
        QCOMPARE(out.code, int(kNotWritten));
        QVERIFY2(out.message.contains(bad), qPrintable(out.message));
        QVERIFY(QDir(dir.path()).isEmpty()); // the first failure stops the export

        QVERIFY(notLoadedMessage(12345, kLoadNotFound).contains(QLatin1String("12345")));
    }

    // The zones of a footprint on a walk with a known layout: a heel block (rows 0–5), a narrow band (6–11),
    // a forefoot block (12–17) and a toe apart (row 19); the stance starts at the heel.
    void zonesOfAKnownFootprint() {
        indices::FootFrames f;
        f.columns = 10;
        f.rows = 20;
        f.pitchXmm = f.pitchYmm = 5;
        f.secondsPerFrame = 0.01;
        f.frames = 3;
        f.pressure.assign(size_t(f.columns) * f.rows * 3, 0.0);
        const auto set = [&](int frame, int r0, int r1, int c0, int c1) {
            for (int r = r0; r <= r1; ++r)
                for (int c = c0; c <= c1; ++c)
                    f.pressure[(size_t(frame) * f.rows + r) * f.columns + c] = 100;
        };
        set(0, 0, 5, 2, 7);   // heel strike
        set(1, 0, 17, 2, 7);  // flat foot
        set(2, 12, 17, 2, 7); // push-off
        set(2, 19, 19, 4, 5); // a toe
        // Narrow the midfoot to two columns.
        for (int frame = 0; frame < 3; ++frame)
            for (int r = 6; r <= 11; ++r)
                for (int c : {2, 3, 4, 5})
                    f.pressure[(size_t(frame) * f.rows + r) * f.columns + c] = 0;
        const std::vector<indices::Zone> zones = footZones(f);
        QCOMPARE(zones.size(), size_t(4));
        const auto zoneAt = [&](int r, int c) {
            for (int z = 0; z < 4; ++z)
                if (zones[size_t(z)].cells[size_t(r) * f.columns + c]) return z;
            return -1;
        };
        QCOMPARE(zoneAt(0, 2), int(kRearfoot));
        QCOMPARE(zoneAt(8, 6), int(kMidfoot));
        QCOMPARE(zoneAt(17, 7), int(kForefoot));
        QCOMPARE(zoneAt(19, 4), int(kToes));
        QCOMPARE(zoneAt(8, 2), -1);
        // The same print walked from the front: the rearfoot follows the first centre of pressure.
        std::swap_ranges(f.pressure.begin(), f.pressure.begin() + f.columns * f.rows,
                         f.pressure.begin() + 2 * f.columns * f.rows);
        QCOMPARE(footZones(f)[kRearfoot].cells[size_t(17) * f.columns + 7], true);
    }
};

QTEST_GUILESS_MAIN(TestExportMeasurement)
#include "tst_export_measurement.moc"
