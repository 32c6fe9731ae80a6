/*
 * Builds the tables that the open-format writers take from a loaded measurement: a workbook of
 * sheets (description, results, indices, sway, curves, maximum pictures), the frame matrices of
 * every picture, and the coupled record's force samples. The results and indices sheets are drawn
 * from a MeasurementIndices computed beforehand. The curve sheets read the engine's per-image
 * results through imageValues; these are computed once per part and image and shared by all five
 * curve sheets. Units arrive in an ExportUnits made by exportUnits, and its factors scale
 * pressures and surfaces as each cell is written, while forces, lengths and times are left
 * unscaled.
 */
#include "measurement_tables.h"

#include <results/results.h>

#include "open_export_text.h"

#include <QCoreApplication>

#include <charconv>
#include <cmath>
#include <numbers>

namespace pelta::engine::open_export {

namespace {

// Standard gravity in m/s², turning the kilograms carried by an image into newtons.
constexpr double kGravity = 9.80665;

QString withUnit(const QString& name, const QString& unit) {
    return QStringLiteral("%1 (%2)").arg(name, unit);
}

// A kind outside the four listed falls back to its number, so the description sheet is still
// written.
QString kindName(int kind) {
    switch (kind) {
    case kStatic:
        return OpenExport::tr("Statique");
    case kDynamic:
        return OpenExport::tr("Dynamique");
    case kPosture:
        return OpenExport::tr("Posture");
    case kCoupled:
        return OpenExport::tr("Couplée");
    default:
        return QString::number(kind);
    }
}

// The engine's numbers of one image of a part, as its result exports give them.
struct ImageValues {
    // False leaves every other field at its zero default; the centre-of-pressure sheet checks it
    // before reading cop.
    bool valid = false;
    float surface = 0, peak = 0, mean = 0; // display units
    // Newtons, never scaled by the display unit factors.
    double forceN = 0;
    TResultPoint cop;
};

// Reads image k, 0-based over the whole recording, for one part. A whole-plate part reads the
// stored results list, whose mean pressure is already relative to MaxTotal. A plate half is
// recomputed through TResults, and its mean is divided by MaxTotal here. Peak pressure is
// PeakValue × PressureFactor / MaxTotal. Force is the weight's share Total / MaxTotal in newtons:
// 70 kg with Total at half of MaxTotal gives 70 × 0.5 × 9.80665 ≈ 343.2 N.
ImageValues imageValues(const TAcqui& m, const FootPart& part, int k, const ExportUnits& u) {
    ImageValues v;
    // A zero or negative MaxTotal is taken as 1 so the divisions stay finite.
    const double maxTotal = m.MaxTotal > 0 ? m.MaxTotal : 1;
    const auto fill = [&](const ResultFields& e, double meanScale, const TResultPoint& cop) {
        v.valid = e.Valid;
        if (!e.Valid) return;
        v.surface = static_cast<float>(e.Surface * u.surfaceFactor);
        v.peak = static_cast<float>(e.PeakValue * static_cast<double>(e.PressureFactor) / maxTotal *
                                    u.pressureFactor);
        v.mean = static_cast<float>(e.PMoy * meanScale * u.pressureFactor);
        v.forceN = m.Weight * e.Total / maxTotal * kGravity;
        v.cop = cop;
    };
    if (!part.plateHalf) {
        // A k outside the list leaves the values invalid, so the curve sheets write zeros, or
        // empty cells for the centre.
        if (k >= 0 && static_cast<size_t>(k) < m.Results.size()) {
            const ResultFields& e = m.Results[static_cast<size_t>(k)];
            fill(e, 1.0, e.CG);
        }
        return v;
    }
    TResults half(m);
    if (part.foot == 1)
        half.computeLeftHalf(k);
    else
        half.computeRightHalf(k);
    // A half's mean pressure is not yet divided by MaxTotal (the measurement's list is).
    const ResultFields& e = half;
    // A half's centre of pressure comes from the whole image's entry (CGLeft or CGRight). A k past
    // the list, including a negative one, which converts to a huge size_t, gets a
    // default-constructed point.
    const TResultPoint cop =
        static_cast<size_t>(k) < m.Results.size()
            ? (part.foot == 1 ? m.Results[size_t(k)].CGLeft : m.Results[size_t(k)].CGRight)
            : TResultPoint{};
    fill(e, 1.0 / maxTotal, cop);
    return v;
}

// The time of a picture from the first.
double timeMs(const TAcqui& m, int position) {
    const double rate = imageRate(m);
    return rate > 0 ? position * 1000.0 / rate : 0.0;
}
// The time of a force sample from the first.
double sampleTimeMs(const TAcqui& m, int sample) {
    // The same over the force platform's sample rate, for the coupled samples.
    return m.Rate > 0 ? sample * 1000.0 / m.Rate : 0.0;
}

using exports::Cell;
using exports::Table;

Cell num(double v) {
    return Cell(v);
}
Cell text(const QString& s) {
    return Cell(s);
}

// Two-column sheet of name and value rows. Only the coupled kind gets the force sample rate row,
// passed through shortestDouble so it reads as its float's shortest text.
Table describe(const TAcqui& m, const ExportUnits& u) {
    Table t;
    t.name = OpenExport::tr("Mesure");
    t.headings = {OpenExport::tr("Élément"), OpenExport::tr("Valeur")};
    const auto row = [&](const QString& name, Cell value) {
        t.rows.push_back({text(name), std::move(value)});
    };
    row(OpenExport::tr("Identifiant"), num(m.Id));
    row(OpenExport::tr("Type"), text(kindName(m.Kind)));
    row(OpenExport::tr("Images enregistrées"), num(m.NbImages));
    row(withUnit(OpenExport::tr("Fréquence"), OpenExport::tr("images/s")), num(imageRate(m)));
    if (m.Kind == kCoupled)
        row(withUnit(OpenExport::tr("Fréquence des échantillons de force"), OpenExport::tr("échantillons/s")),
            num(shortestDouble(m.Rate)));
    row(OpenExport::tr("Colonnes"), num(m.Plate.columns));
    row(OpenExport::tr("Lignes"), num(m.Plate.rows));
    row(withUnit(OpenExport::tr("Pas en X"), QStringLiteral("mm")), num(m.Plate.pitchX));
    row(withUnit(OpenExport::tr("Pas en Y"), QStringLiteral("mm")), num(m.Plate.pitchY));
    row(withUnit(OpenExport::tr("Poids"), QStringLiteral("kg")), num(m.Weight));
    row(OpenExport::tr("Seuil"), num(m.Threshold));
    row(OpenExport::tr("Unité de pression"), text(u.pressureLabel));
    row(OpenExport::tr("Unité de surface"), text(u.surfaceLabel));
    // A part that carries no load has no results, curves nor maximum picture in the workbook: said here
    // rather than written as sheets of zeros (the other foot of an insole's recording).
    std::vector<FootPart> unloaded;
    // footParts reports the parts without load through its out-parameter; the list it returns is
    // not needed here.
    footParts(m, &unloaded);
    for (const FootPart& p : unloaded)
        row(p.name, text(OpenExport::tr("aucune charge enregistrée : ni résultats, ni courbes, ni image "
                                        "maximale")));
    return t;
}

// One row per part and zone, in ZoneId order, so the index z names the zone through zoneName.
// Times are held in seconds and written in ms. Peak force and the force–time integral are in N and
// take no unit factor. A negative firstContact marks a zone never loaded: its contact start is
// left empty, while its other cells are written as they stand.
Table results(const MeasurementIndices& indices, const ExportUnits& u) {
    Table t;
    t.name = OpenExport::tr("Résultats");
    const QString pressureSeconds = u.pressureLabel + QStringLiteral("·s");
    t.headings = {OpenExport::tr("Pied"),
                  OpenExport::tr("Zone"),
                  withUnit(OpenExport::tr("Surface de contact"), u.surfaceLabel),
                  withUnit(OpenExport::tr("Pression maximale"), u.pressureLabel),
                  withUnit(OpenExport::tr("Force maximale"), QStringLiteral("N")),
                  withUnit(OpenExport::tr("Intégrale pression–temps"), pressureSeconds),
                  withUnit(OpenExport::tr("Intégrale force–temps"), QStringLiteral("N·s")),
                  withUnit(OpenExport::tr("Temps de contact"), QStringLiteral("ms")),
                  withUnit(OpenExport::tr("Début du contact"), QStringLiteral("ms"))};
    for (const PartIndices& p : indices.parts)
        for (size_t z = 0; z < p.zones.size(); ++z) {
            const ZoneFigures& f = p.zones[z];
            const bool loaded = f.indices.firstContact >= 0;
            t.rows.push_back({text(p.part.name), text(zoneName(static_cast<int>(z))),
                              num(f.contactAreaCm2 * u.surfaceFactor), num(f.peakPressure * u.pressureFactor),
                              num(f.peakForce), num(f.indices.pressureTimeIntegral * u.pressureFactor),
                              num(f.indices.forceTimeIntegral), num(f.indices.contactTime * 1000.0),
                              loaded ? num(f.indices.firstContact * 1000.0) : Cell()});
        }
    return t;
}

// Each index group writes its cells only when valid. The loading rate's two columns share one flag
// and the three excursion columns share another, so a part lacking an index keeps its row with
// empty cells.
Table footIndices(const MeasurementIndices& indices) {
    Table t;
    t.name = OpenExport::tr("Indices");
    t.headings = {OpenExport::tr("Pied"),
                  withUnit(OpenExport::tr("Taux de charge du premier pic"), QStringLiteral("N/s")),
                  withUnit(OpenExport::tr("Force du premier pic"), QStringLiteral("N")),
                  OpenExport::tr("Indice d'arche"),
                  withUnit(OpenExport::tr("Indice d'excursion du centre de pression"), QStringLiteral("%")),
                  withUnit(OpenExport::tr("Excursion du centre de pression"), QStringLiteral("mm")),
                  withUnit(OpenExport::tr("Largeur de l'empreinte au tiers distal"), QStringLiteral("mm"))};
    for (const PartIndices& p : indices.parts) {
        const bool rate = p.loadingRate.valid, arch = p.arch.valid, cpei = p.excursion.valid;
        t.rows.push_back({text(p.part.name), rate ? num(p.loadingRate.rate) : Cell(),
                          rate ? num(p.loadingRate.peakForce) : Cell(), arch ? num(p.arch.value) : Cell(),
                          cpei ? num(p.excursion.index) : Cell(),
                          cpei ? num(p.excursion.excursionMm) : Cell(),
                          cpei ? num(p.excursion.widthMm) : Cell()});
    }
    return t;
}

Table swayIndices(const MeasurementIndices& i) {
    Table t;
    t.name = OpenExport::tr("Posture");
    t.headings = {OpenExport::tr("Indice"), OpenExport::tr("Valeur")};
    const auto row = [&](const QString& name, double v) { t.rows.push_back({text(name), num(v)}); };
    row(withUnit(OpenExport::tr("Fréquence moyenne"), QStringLiteral("Hz")), i.sway.meanFrequencyHz);
    row(withUnit(OpenExport::tr("Distance moyenne au centre"), QStringLiteral("mm")), i.sway.meanDistanceMm);
    row(withUnit(OpenExport::tr("Ellipse de prédiction à 95 % : demi-axe a"), QStringLiteral("mm")),
        i.sway.prediction.semiAxisA);
    row(withUnit(OpenExport::tr("Ellipse de prédiction à 95 % : demi-axe b"), QStringLiteral("mm")),
        i.sway.prediction.semiAxisB);
    // Stored in radians, written in degrees: π/2 gives 90°.
    row(withUnit(OpenExport::tr("Ellipse de prédiction à 95 % : angle"), QStringLiteral("°")),
        i.sway.prediction.angle * 180.0 / std::numbers::pi);
    row(withUnit(OpenExport::tr("Ellipse de prédiction à 95 % : surface"), QStringLiteral("mm²")),
        i.sway.prediction.area);
    // The confidence ellipse is carried by MeasurementIndices itself, not by the sway indices.
    row(withUnit(OpenExport::tr("Ellipse de confiance : demi-axe a"), QStringLiteral("mm")),
        i.confidenceSemiAxisA);
    row(withUnit(OpenExport::tr("Ellipse de confiance : demi-axe b"), QStringLiteral("mm")),
        i.confidenceSemiAxisB);
    row(withUnit(OpenExport::tr("Ellipse de confiance : surface"), QStringLiteral("mm²")), i.confidenceArea);
    return t;
}

enum CurveSheet { kForce, kSurface, kPeak, kMean, kCentre };

// Rows run over picture positions counted from each part's own first image. The time column
// therefore starts at 0 for every part, and parts line up by position, not by moment. values must
// hold one list per entry of parts. The centre sheet gives each part an X and a Y column.
Table curveSheet(const TAcqui& m, const std::vector<FootPart>& parts,
                 const std::vector<std::vector<ImageValues>>& values, CurveSheet kind, const ExportUnits& u) {
    Table t;
    QString name, unit;
    switch (kind) {
    case kForce:
        name = OpenExport::tr("Force");
        unit = QStringLiteral("N");
        break;
    case kSurface:
        name = OpenExport::tr("Surface");
        unit = u.surfaceLabel;
        break;
    case kPeak:
        name = OpenExport::tr("Pression maximale");
        unit = u.pressureLabel;
        break;
    case kMean:
        name = OpenExport::tr("Pression moyenne");
        unit = u.pressureLabel;
        break;
    case kCentre:
        name = OpenExport::tr("Centre de pression");
        unit = QStringLiteral("mm");
        break;
    }
    t.name = name;
    t.headings = {OpenExport::tr("Image"), withUnit(OpenExport::tr("Temps"), QStringLiteral("ms"))};
    for (const FootPart& p : parts) {
        if (kind == kCentre) {
            t.headings << withUnit(p.name + QStringLiteral(" X"), unit)
                       << withUnit(p.name + QStringLiteral(" Y"), unit);
        } else {
            t.headings << withUnit(p.name, unit);
        }
    }
    // The longest part sets the row count: parts of 120 and 95 images give 120 rows, with the
    // second part's last 25 cells empty.
    size_t longest = 0;
    for (const auto& v : values)
        longest = std::max(longest, v.size());
    for (size_t k = 0; k < longest; ++k) {
        std::vector<Cell> row{num(static_cast<double>(k + 1)), num(timeMs(m, static_cast<int>(k)))};
        for (size_t p = 0; p < parts.size(); ++p) {
            const bool present = k < values[p].size();
            // An absent position yields a default value that is never written; the present flag
            // chooses an empty cell instead.
            const ImageValues v = present ? values[p][k] : ImageValues{};
            switch (kind) {
            case kForce:
                row.push_back(present ? num(v.forceN) : Cell());
                break;
            case kSurface:
                // Keeps the engine's single-precision results from showing float noise once
                // widened to double.
                row.push_back(present ? num(shortestDouble(v.surface)) : Cell());
                break;
            case kPeak:
                row.push_back(present ? num(shortestDouble(v.peak)) : Cell());
                break;
            case kMean:
                row.push_back(present ? num(shortestDouble(v.mean)) : Cell());
                break;
            case kCentre:
                // mm from the plate's corner to the centre of pressure (sensor centres at half a pitch).
                if (present && v.valid && v.cop.Valid) {
                    // Sensor coordinates to mm: X = 3 with an 8.4 mm pitch gives (3 + 0.5) × 8.4 =
                    // 29.4 mm.
                    row.push_back(num((v.cop.X + 0.5) * m.Plate.pitchX));
                    row.push_back(num((v.cop.Y + 0.5) * m.Plate.pitchY));
                } else {
                    row.push_back(Cell());
                    row.push_back(Cell());
                }
                break;
            }
        }
        t.rows.push_back(std::move(row));
    }
    return t;
}

// One picture as a matrix. The heading row numbers the columns from 1, the first column numbers
// the rows from 1, and the corner heading carries the pressure unit. Cells are read row-major at r
// × columns + c. Raw levels at or below the threshold write 0; the others write level ×
// pressurePerLevel × the unit factor. A picture the measurement cannot give reads as all zeros.
Table maximumMatrix(const TAcqui& m, int image, const QString& name, const ExportUnits& u) {
    Table t;
    t.name = name;
    t.headings = {withUnit(OpenExport::tr("Ligne \\ colonne"), u.pressureLabel)};
    for (int c = 1; c <= m.Plate.columns; ++c)
        t.headings << QString::number(c);
    const uint8_t* img = m.image(image);
    const double perLevel = pressurePerLevel(m) * u.pressureFactor;
    for (int r = 0; r < m.Plate.rows; ++r) {
        std::vector<Cell> row{num(r + 1)};
        for (int c = 0; c < m.Plate.columns; ++c) {
            const uint8_t v = img ? img[static_cast<size_t>(r) * m.Plate.columns + c] : 0;
            row.push_back(num(v > m.Threshold ? v * perLevel : 0.0));
        }
        t.rows.push_back(std::move(row));
    }
    return t;
}

} // namespace

// to_chars writes the float's shortest round-trip text and from_chars reads it back as a double:
// 0.1f becomes 0.1 rather than 0.100000001490116. d starts as the widened value, so NaN and
// infinities pass through unchanged.
double shortestDouble(float v) {
    if (!std::isfinite(v)) return v;
    char buffer[32];
    const auto r = std::to_chars(buffer, buffer + sizeof buffer, v);
    double d = v;
    std::from_chars(buffer, r.ptr, d);
    return d;
}

ExportUnits exportUnits(const Units& units) {
    ExportUnits u;
    u.pressureFactor = units.pressureUnitFactor;
    u.surfaceFactor = units.surfaceUnitFactor;
    // An empty label keeps the default g/cm² or cm²; others are trimmed. The factors are copied as
    // they stand.
    if (!units.pressureLabel.isEmpty()) u.pressureLabel = units.pressureLabel.trimmed();
    if (!units.surfaceLabel.isEmpty()) u.surfaceLabel = units.surfaceLabel.trimmed();
    return u;
}

// The sheet order is fixed: description, results, indices, Posture only when indices.posture, the
// five curves, then the maximum pictures. A dynamic measurement gets one maximum matrix per part,
// named after the part in lower case. Any other kind gets a single matrix from the first part's
// summary image, and none when there is no part.
exports::Workbook measurementWorkbook(const TAcqui& m, const ExportUnits& u,
                                      const MeasurementIndices& indices) {
    exports::Workbook book;
    book.sheets.push_back(describe(m, u));
    book.sheets.push_back(results(indices, u));
    book.sheets.push_back(footIndices(indices));
    if (indices.posture) book.sheets.push_back(swayIndices(indices));
    const std::vector<FootPart> parts = footParts(m);
    // Each part's images run from firstImage over its images count, computed once and shared by
    // the five curve sheets.
    std::vector<std::vector<ImageValues>> values(parts.size());
    for (size_t p = 0; p < parts.size(); ++p)
        for (int k = 0; k < parts[p].images; ++k)
            values[p].push_back(imageValues(m, parts[p], parts[p].firstImage + k, u));
    for (CurveSheet kind : {kForce, kSurface, kPeak, kMean, kCentre})
        book.sheets.push_back(curveSheet(m, parts, values, kind, u));
    if (m.Kind == kDynamic) {
        for (const FootPart& p : parts)
            book.sheets.push_back(
                maximumMatrix(m, p.summaryImage, OpenExport::tr("Maximum %1").arg(p.name.toLower()), u));
    } else if (!parts.empty()) {
        book.sheets.push_back(
            maximumMatrix(m, parts.front().summaryImage, OpenExport::tr("Image maximale"), u));
    }
    return book;
}

// Frames are stored one after another, columns × rows values each in row-major order, with one
// time per frame. The loop stops at the first picture the measurement cannot give, so values and
// times stay in step. Thresholding and scaling follow maximumMatrix.
exports::FrameMatrices frameMatrices(const TAcqui& m, const ExportUnits& u) {
    exports::FrameMatrices f;
    f.columns = m.Plate.columns;
    f.rows = m.Plate.rows;
    f.pitchXmm = m.Plate.pitchX;
    f.pitchYmm = m.Plate.pitchY;
    f.rateHz = imageRate(m);
    f.unit = u.pressureLabel;
    const double perLevel = pressurePerLevel(m) * u.pressureFactor;
    const size_t n = static_cast<size_t>(f.columns) * static_cast<size_t>(f.rows);
    f.values.reserve(n * m.NbImages);
    for (int k = 0; k < m.NbImages; ++k) {
        const uint8_t* img = m.image(k);
        if (!img) break;
        // A walking foot's time runs from its own first picture, as on the curve sheets.
        const int h = m.NbImages / 2;
        f.timesMs.push_back(timeMs(m, m.Kind == kDynamic && k >= h ? k - h : k));
        for (size_t c = 0; c < n; ++c)
            f.values.push_back(img[c] > m.Threshold ? img[c] * perLevel : 0.0);
    }
    return f;
}

exports::Table coupledSamples(const TAcqui& m) {
    Table t;
    t.name = OpenExport::tr("Échantillons");
    const QString sensors = OpenExport::tr("capteurs");
    t.headings = {OpenExport::tr("Échantillon"),
                  withUnit(OpenExport::tr("Temps"), QStringLiteral("ms")),
                  withUnit(OpenExport::tr("Centre de pression X"), sensors),
                  withUnit(OpenExport::tr("Centre de pression Y"), sensors),
                  withUnit(OpenExport::tr("Centre de pression gauche X"), sensors),
                  withUnit(OpenExport::tr("Centre de pression gauche Y"), sensors),
                  withUnit(OpenExport::tr("Centre de pression droit X"), sensors),
                  withUnit(OpenExport::tr("Centre de pression droit Y"), sensors),
                  withUnit(OpenExport::tr("Plateforme de force X"), QStringLiteral("mm")),
                  withUnit(OpenExport::tr("Plateforme de force Y"), QStringLiteral("mm"))};
    // The headings are written for every kind so the table keeps its shape; rows follow only for a
    // coupled record. Each row is one force sample, numbered from 1 and timed over m.Rate. The
    // plate's centres are written in the sensor units their headings name, and the force
    // platform's in mm.
    if (m.Kind != kCoupled) return t;
    for (size_t k = 0; k < m.CoupledData.size(); ++k) {
        const ForceSample& s = m.CoupledData[k];
        t.rows.push_back({num(static_cast<double>(k + 1)), num(sampleTimeMs(m, static_cast<int>(k))),
                          num(shortestDouble(s.cgX)), num(shortestDouble(s.cgY)),
                          num(shortestDouble(s.leftX)), num(shortestDouble(s.leftY)),
                          num(shortestDouble(s.rightX)), num(shortestDouble(s.rightY)),
                          num(shortestDouble(s.forceX)), num(shortestDouble(s.forceY))});
    }
    return t;
}

} // namespace pelta::engine::open_export
