// The "Indices" block of the printed measurement reports: per foot the pressure–time and force–time
// integrals and the contact time of each zone (rearfoot, midfoot, forefoot, toes) and of the whole foot,
// the loading rate of the first peak, the arch index and the centre-of-pressure excursion index; for a
// posture measurement the sway's mean frequency and its 95 % prediction and confidence ellipses. The values
// are written as the detail page's indices panel writes them (indexText of open_formats.h): the interface's
// decimals, a dash where an index does not apply (the absent foot of an insole, a plate half's loading
// rate, the sway of a measurement without force samples, a measurement that cannot be read).
#pragma once

#include <QHash>
#include <QList>
#include <QPair>
#include <QRectF>
#include <QString>

#include <array>

namespace pelta::documents {

class PageFrame;

struct FootIndicesBlock {
    QString title; // "Indices"
    // With the indices over time (a walk or a series of pictures); a single standing picture has no time:
    // its block holds the arch index of each foot alone.
    bool timed = true;
    std::array<QString, 5> zones;    // column headings: the four zones, then the whole foot
    std::array<QString, 2> feet;     // "Pied gauche", "Pied droit"
    std::array<QString, 3> measures; // row captions with their units
    // values[foot][measure][zone], zone 4 the whole foot.
    std::array<std::array<std::array<QString, 5>, 3>, 2> values;
    // Per foot: loading rate, arch index, excursion index (the arch index alone when not timed) as
    // "caption", "value" pairs.
    std::array<QList<QPair<QString, QString>>, 2> footRows;
};

// The block of the left foot of `left` and the right foot of `right` (the same indices for one record, the
// two views of a walk otherwise); `pressureUnit` the unit of the pressure–time integral as the engine
// reports pressures ("g/cm²", "KPa", "psi").
FootIndicesBlock footIndicesBlock(const QHash<QString, double>& left, const QHash<QString, double>& right,
                                  const QString& pressureUnit, bool timed = true);
// Its height in mm, and the block painted from the top of `box` (its width used in full; at least 150 mm
// for a timed block, 60 mm otherwise).
double footIndicesHeight(const FootIndicesBlock& block);
void paintFootIndices(PageFrame& page, const QRectF& box, const FootIndicesBlock& block);

// The sway's indices of a posture measurement: "caption", "value" pairs (mean frequency, 95 % prediction
// ellipse, confidence ellipse), dashes without force samples.
QList<QPair<QString, QString>> swayIndexRows(const QHash<QString, double>& values);
// "Indices" over a line of the rows side by side (190 mm wide); its height in mm.
double swayIndicesHeight();
void paintSwayIndices(PageFrame& page, const QRectF& box, const QList<QPair<QString, QString>>& rows);

} // namespace pelta::documents
