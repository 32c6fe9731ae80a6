/*
 * Builds and paints the indices block of a report from the engine's index values, keyed as
 * "left.", "right." or "sway." followed by the zone and the index name. footIndicesBlock turns the
 * two feet's value tables into translated captions and formatted texts once. footIndicesHeight
 * gives the height that paintFootIndices then fills, so a caller can reserve the box before
 * painting. With timed data the block is a grid of three measures by five zones per foot plus the
 * foot-level pairs; without it, only a title and the arch index of each foot.
 */
#include "indices_section.h"

#include "open_formats.h"
#include "report.h"

#include <QCoreApplication>

#include <algorithm>

namespace pelta::documents {

namespace {

// Translates in the same context that the QT_TRANSLATE_NOOP markers name, so the extracted strings
// and the lookups match; changing one context without the other leaves the text untranslated.
QString text(const char* source) {
    return QCoreApplication::translate("pelta::documents::IndicesSection", source);
}

// An index: the engine's key (after "left." or "right." and the zone), its scale to the printed unit and
// its decimals, as the indices panel shows it.
struct Index {
    const char* key;
    double scale;
    int decimals;
};
// Row order of the zone grid: measure m of values[f][m][z] and the three measure captions built in
// footIndicesBlock follow this order. ContactTime's scale 1000 with 0 decimals prints 0.652 s as
// 652.
constexpr Index kZoneIndices[3] = {
    {"PressureTimeIntegral", 1, 1}, // pressure unit × s
    {"ForceTimeIntegral", 1, 1},    // N·s
    {"ContactTime", 1000, 0},       // s → ms
};
// Zone prefixes in the order of the zone titles. The last one is empty, so its key becomes for
// example "left.ContactTime", the whole-foot value shown under "Pied entier".
constexpr const char* kZoneKeys[5] = {"Rearfoot.", "Midfoot.", "Forefoot.", "Toes.", ""};
// Without timing only ArchIndex (index 1) is printed; footIndicesBlock's loop picks it alone in
// that case.
constexpr Index kFootIndices[3] = {{"LoadingRate", 1, 0}, {"ArchIndex", 1, 3}, {"ExcursionIndex", 1, 1}};
constexpr Index kSwayIndices[3] = {
    {"MeanFrequency", 1, 3}, {"PredictionArea", 1, 1}, {"ConfidenceArea", 1, 1}};

// The geometry of the blocks (mm).
constexpr double kTitleRow = 5, kRow = 3.8, kFootRow = 4.2, kGap = 1;
constexpr double kFootColumn = 22, kCaptionColumn = 46, kValueWidth = 16;
constexpr double kPoints = 8;

// "label : value" pairs side by side in boxes of `widths` (mm): each label right-aligned against its value.
void paintPairs(PageFrame& page, double x, double y, double height, const QList<double>& widths,
                const QList<QPair<QString, QString>>& rows, double points) {
    // Stops at the shorter of rows and widths, so a single width paints only the first pair. The
    // value takes the last 16 mm of its box after a 1 mm gap: a 40 mm box puts the label
    // right-aligned in 24 mm and the value from 25 mm on.
    for (int i = 0; i < rows.size() && i < widths.size(); ++i) {
        const double labelWidth = widths[i] - kValueWidth;
        page.text(QRectF(x, y, labelWidth, height), rows[i].first, points, Qt::AlignRight | Qt::AlignVCenter);
        page.text(QRectF(x + labelWidth + 1, y, kValueWidth - 1, height), rows[i].second, points,
                  Qt::AlignLeft | Qt::AlignVCenter, true);
        x += widths[i];
    }
}

} // namespace

FootIndicesBlock footIndicesBlock(const QHash<QString, double>& left, const QHash<QString, double>& right,
                                  const QString& pressureUnit, bool timed) {
    FootIndicesBlock b;
    b.timed = timed;
    b.title = text(QT_TRANSLATE_NOOP("pelta::documents::IndicesSection", "Indices"));
    b.zones = {text(QT_TRANSLATE_NOOP("pelta::documents::IndicesSection", "Arrière-pied")),
               text(QT_TRANSLATE_NOOP("pelta::documents::IndicesSection", "Médio-pied")),
               text(QT_TRANSLATE_NOOP("pelta::documents::IndicesSection", "Avant-pied")),
               text(QT_TRANSLATE_NOOP("pelta::documents::IndicesSection", "Orteils")),
               text(QT_TRANSLATE_NOOP("pelta::documents::IndicesSection", "Pied entier"))};
    b.feet = {text(QT_TRANSLATE_NOOP("pelta::documents::IndicesSection", "Pied gauche")),
              text(QT_TRANSLATE_NOOP("pelta::documents::IndicesSection", "Pied droit"))};
    b.measures = {
        text(QT_TRANSLATE_NOOP("pelta::documents::IndicesSection", "Intégrale pression–temps (%1·s)"))
            .arg(pressureUnit),
        text(QT_TRANSLATE_NOOP("pelta::documents::IndicesSection", "Intégrale force–temps (N·s)")),
        text(QT_TRANSLATE_NOOP("pelta::documents::IndicesSection", "Temps de contact (ms)"))};
    const QString footCaptions[3] = {
        text(QT_TRANSLATE_NOOP("pelta::documents::IndicesSection", "Taux de charge (N/s) :")),
        text(QT_TRANSLATE_NOOP("pelta::documents::IndicesSection", "Indice d'arche :")),
        text(QT_TRANSLATE_NOOP("pelta::documents::IndicesSection", "Excursion du centre de pression (%) :"))};
    const QHash<QString, double>* sources[2] = {&left, &right};
    for (int f = 0; f < 2; ++f) {
        // Each key is the foot prefix, then the zone prefix, then the index name, for example
        // "right.Forefoot.ForceTimeIntegral".
        const QString foot = f == 0 ? QStringLiteral("left.") : QStringLiteral("right.");
        for (int m = 0; m < 3; ++m)
            for (int z = 0; z < 5; ++z)
                b.values[size_t(f)][size_t(m)][size_t(z)] = indexText(
                    *sources[f], foot + QLatin1String(kZoneKeys[z]) + QLatin1String(kZoneIndices[m].key),
                    kZoneIndices[m].scale, kZoneIndices[m].decimals);
        // Timed data takes indices 0 to 2, untimed data index 1 alone. footRows therefore holds
        // three pairs or one, which matches the single width that the untimed layout passes to
        // paintPairs.
        for (int i = timed ? 0 : 1; i < (timed ? 3 : 2); ++i)
            b.footRows[size_t(f)].append(
                {footCaptions[i], indexText(*sources[f], foot + QLatin1String(kFootIndices[i].key),
                                            kFootIndices[i].scale, kFootIndices[i].decimals)});
    }
    return b;
}

double footIndicesHeight(const FootIndicesBlock& b) {
    // Must match the advances in paintFootIndices: timed 5 + 2 × (3 × 3.8 + 4.2 + 1) = 38.2 mm,
    // untimed 5 + 2 × 4.2 = 13.4 mm.
    return b.timed ? kTitleRow + 2 * (3 * kRow + kFootRow + kGap) : kTitleRow + 2 * kFootRow;
}

void paintFootIndices(PageFrame& page, const QRectF& box, const FootIndicesBlock& b) {
    double y = box.top();
    // Untimed layout: the title, then for each foot its name and its one arch index pair across
    // the remaining width.
    if (!b.timed) {
        page.text(QRectF(box.left(), y, box.width(), kTitleRow), b.title, 10,
                  Qt::AlignLeft | Qt::AlignVCenter, true);
        y += kTitleRow;
        for (int f = 0; f < 2; ++f) {
            page.text(QRectF(box.left(), y, kFootColumn, kFootRow), b.feet[size_t(f)], kPoints,
                      Qt::AlignLeft | Qt::AlignVCenter, true);
            paintPairs(page, box.left() + kFootColumn, y, kFootRow, {box.width() - kFootColumn},
                       b.footRows[size_t(f)], kPoints);
            y += kFootRow;
        }
        return;
    }
    // Five equal zone columns to the right of the foot and caption columns; a 180 mm box gives
    // (180 − 22 − 46) / 5 = 22.4 mm each.
    const double zoneWidth = (box.width() - kFootColumn - kCaptionColumn) / 5;
    const double zonesLeft = box.left() + kFootColumn + kCaptionColumn;
    page.text(QRectF(box.left(), y, kFootColumn + kCaptionColumn, kTitleRow), b.title, 10,
              Qt::AlignLeft | Qt::AlignVCenter, true);
    for (int z = 0; z < 5; ++z)
        page.text(QRectF(zonesLeft + z * zoneWidth, y, zoneWidth, kTitleRow), b.zones[size_t(z)], kPoints,
                  Qt::AlignCenter, true);
    y += kTitleRow;
    // The foot rows' pairs: the loading rate and the arch index at their labels' widths, the excursion
    // index's long label over the rest.
    const double rest = box.width() - kFootColumn;
    // The shares add up to 1, so the three pairs fill the rest exactly.
    const QList<double> widths{0.29 * rest, 0.23 * rest, 0.48 * rest};
    for (int f = 0; f < 2; ++f) {
        // A hairline above each foot separates the two feet's grids.
        page.line(QPointF(box.left(), y), QPointF(box.right(), y), 0.1);
        page.text(QRectF(box.left(), y, kFootColumn, kRow), b.feet[size_t(f)], kPoints,
                  Qt::AlignLeft | Qt::AlignVCenter, true);
        for (int m = 0; m < 3; ++m) {
            const double rowTop = y + m * kRow;
            page.text(QRectF(box.left() + kFootColumn, rowTop, kCaptionColumn, kRow), b.measures[size_t(m)],
                      kPoints - 0.5);
            for (int z = 0; z < 5; ++z)
                page.text(QRectF(zonesLeft + z * zoneWidth, rowTop, zoneWidth, kRow),
                          b.values[size_t(f)][size_t(m)][size_t(z)], kPoints, Qt::AlignCenter);
        }
        // After the three measure rows, the foot's own pairs take one kFootRow line, then kGap
        // before the next foot.
        y += 3 * kRow;
        paintPairs(page, box.left() + kFootColumn, y, kFootRow, widths, b.footRows[size_t(f)], kPoints - 0.5);
        y += kFootRow + kGap;
    }
}

// Builds the three sway pairs from "sway."-prefixed keys in the order of kSwayIndices, which the
// widths in paintSwayIndices follow.
QList<QPair<QString, QString>> swayIndexRows(const QHash<QString, double>& values) {
    const QString captions[3] = {
        text(QT_TRANSLATE_NOOP("pelta::documents::IndicesSection", "Fréquence moyenne (Hz) :")),
        text(QT_TRANSLATE_NOOP("pelta::documents::IndicesSection", "Ellipse de prédiction à 95 % (mm²) :")),
        text(QT_TRANSLATE_NOOP("pelta::documents::IndicesSection", "Ellipse de confiance (mm²) :"))};
    QList<QPair<QString, QString>> rows;
    for (int i = 0; i < 3; ++i)
        rows.append(
            {captions[i], indexText(values, QStringLiteral("sway.") + QLatin1String(kSwayIndices[i].key),
                                    kSwayIndices[i].scale, kSwayIndices[i].decimals)});
    return rows;
}

// The title plus the single 4.6 mm row of pairs that paintSwayIndices draws; both 4.6 values must
// stay equal.
double swayIndicesHeight() {
    return kTitleRow + 4.6;
}

void paintSwayIndices(PageFrame& page, const QRectF& box, const QList<QPair<QString, QString>>& rows) {
    page.text(QRectF(box.left(), box.top(), box.width(), kTitleRow),
              text(QT_TRANSLATE_NOOP("pelta::documents::IndicesSection", "Indices")), 10,
              Qt::AlignLeft | Qt::AlignVCenter, true);
    const double w = box.width();
    // The shares 0.29 + 0.37 + 0.34 add up to the whole width, and each box still keeps its last
    // 16 mm for the value.
    paintPairs(page, box.left(), box.top() + kTitleRow, 4.6, {0.29 * w, 0.37 * w, 0.34 * w}, rows, 8.5);
}

} // namespace pelta::documents
