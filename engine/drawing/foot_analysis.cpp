// The static foot analysis (borders, axes, half-widths, angle and distances) and the step phases of a
// dynamic step.
#include "drawing_font.h"
#include "mark_icons.h"
#include "overlay_geometry.h"
#include "pictures.h"

#include <results/results.h>

#include <QPainter>
#include <QPolygon>

#include <cmath>
#include <cstdlib>

namespace pelta::engine {

namespace {

// Returns the result fields of image k, or null when k is negative or past the end of Results;
// every caller tests for null before reading.
const ResultFields* resultsAt(const TAcqui& m, int k) {
    if (k < 0 || static_cast<size_t>(k) >= m.Results.size()) return nullptr;
    return &m.Results[static_cast<size_t>(k)];
}

// A line Y = a·X + b drawn between two columns; `shift` moves it one column right, `centred` to the cell
// centres.
void drawFootLine(QPainter& p, const Line& l, int fromX, int toX, const SensorScale& s, bool shift,
                  bool centred) {
    // The row is the line's value at x rounded to the nearest integer and scaled by the cell
    // height. The column is x, plus one when shift is set, scaled by the cell width. Centred adds
    // half a cell to both. Example: slope 0.5, intercept 2 and x = 4 give row 4, so y = 4·ch.
    auto at = [&](int x) {
        const double y = std::nearbyint(l.slope * x + l.intercept) * s.ch;
        const double xx = (x + (shift ? 1 : 0)) * static_cast<double>(s.cw);
        return centred ? QPoint(px(xx + s.cw / 2.0f), px(y + s.ch / 2.0f)) : QPoint(px(xx), px(y));
    };
    p.drawLine(at(fromX), at(toX));
}

// A filled triangle whose tip is on the given point and whose 8-pixel-high base lies 8 pixels to
// its right, so it points left.
void arrowHead(QPainter& p, QPoint tip) {
    const QPolygon head({tip, QPoint(tip.x() + 8, tip.y() - 4), QPoint(tip.x() + 8, tip.y() + 4)});
    p.drawPolygon(head);
}

} // namespace

void drawStaticFootAnalysis(QPainter& p, PictureContext& ctx, const TAcqui& m, int index, QSize size,
                            int lastRowLeft, int lastRowRight) {
    // An index with no results draws nothing.
    const ResultFields* fields = resultsAt(m, index);
    if (!fields) return;
    const DisplayOptions& o = ctx.options;
    const int C = m.Plate.columns, R = m.Plate.rows;
    const SensorScale s{static_cast<float>(size.width()) / static_cast<float>(C),
                        static_cast<float>(size.height()) / static_cast<float>(R)};
    const TResults r(m, *fields);
    const bool print = ctx.printMode;
    auto icon = [&](MarkIcon i, const TResultPoint& pt) {
        // Invalid points are skipped; the icon's top-left corner sits 5 pixels up and left of the
        // cell corner.
        if (pt.Valid) p.drawImage(s.corner(pt.X, pt.Y) - QPoint(5, 5), markIcon(i, print));
    };
    // The distance texts sit in a column 80 pixels from the picture's right edge, o pixels above its bottom.
    auto text = [&](int offset, const QString& t) {
        // The previous pen is restored, so the lines drawn after a text keep the axes pen.
        const QPen pen = p.pen();
        p.setPen(ctx.colour(kSlotText));
        drawTextTopLeft(p, size.width() - 80, size.height() - offset, t);
        p.setPen(pen);
    };
    const double pitchX = m.Plate.pitchX, pitchY = m.Plate.pitchY;

    // The maximum icon is drawn only while neither line view is on, because those views mark their
    // landmarks instead.
    if (fields->MaxPos.Valid && o.showMaxPos && !o.showGaitLine && !o.showMaxLine)
        icon(MarkIcon::Max, fields->MaxPos);
    if (o.showCGLeft) icon(MarkIcon::CG, fields->CGLeft);
    if (o.showCGRight) icon(MarkIcon::CG, fields->CGRight);
    if (o.showCG) icon(MarkIcon::CGC, fields->CG);

    // Everything below needs the gait line or the line of maxima.
    if (!o.showGaitLine && !o.showMaxLine) return;
    p.setPen(QPen(ctx.colour(kSlotAxes), 0));

    // Foot borders; the medial left and lateral right borders lie on the right-hand side of their foot.
    for (int id : {kMedialLeft, kMedialRight, kLateralLeft, kLateralRight}) {
        Line l;
        // A line is drawn only when footLine returns a positive value, over the parameter range 0
        // to R − 3.
        if (r.footLine(id, l) > 0)
            drawFootLine(p, l, 0, R - 3, s, id == kMedialLeft || id == kLateralRight, false);
    }
    // Distance of each half's centre of pressure to its medial border.
    Perpendicular perp;
    if (fields->CGLeft.Valid && r.perpendicularFoot(kMedialLeft, fields->CGLeft, perp) > 0) {
        p.drawLine(s.corner(fields->CGLeft.X, fields->CGLeft.Y), s.corner(perp.foot.X + 1, perp.foot.Y));
        // The distance plus one pitchX, times 0.1, gives the label. Example: distance 45 with
        // pitchX 5 shows 5.0 cm.
        text(180, QStringLiteral("d2G=") + formatNumber("%2.1f", (perp.distance + pitchX) * 0.1) +
                      QStringLiteral(" cm"));
    }
    // Unlike the left half, this distance adds no pitch, and the line ends at the foot's own
    // column.
    if (fields->CGRight.Valid && r.perpendicularFoot(kMedialRight, fields->CGRight, perp) > 0) {
        p.drawLine(s.corner(fields->CGRight.X, fields->CGRight.Y), s.corner(perp.foot.X, perp.foot.Y));
        text(168,
             QStringLiteral("d2D=") + formatNumber("%2.1f", perp.distance * 0.1) + QStringLiteral(" cm"));
    }
    // Heel distance, when the two heels stand on one line.
    if (std::abs(lastRowLeft - lastRowRight) < 2 && fields->CG.Valid) {
        const QPoint cg = s.corner(fields->CG.X, fields->CG.Y);
        p.drawLine(cg, QPoint(cg.x(), px(lastRowLeft * s.ch)));
        text(192, QStringLiteral("d=") + formatNumber("%2.1f", (lastRowLeft - fields->CG.Y) * pitchY * 0.1) +
                      QStringLiteral(" cm"));
    }
    // Reached only with at least one option on, so this returns when both are on; the axes need
    // exactly one.
    if (o.showGaitLine == o.showMaxLine) return;

    // Axes of the centres of pressure (gait line) or of the maxima (line of maxima), their angle and the
    // half-widths of the foot across them.
    const bool cgAxes = o.showGaitLine;
    // Landmarks 0 to 3 belong to the centre-of-pressure axes, and 4 to 7 to the axes of maxima.
    const int firstLandmark = cgAxes ? 0 : 4;
    for (int k = firstLandmark; k < firstLandmark + 4; ++k)
        icon(cgAxes ? MarkIcon::CG : MarkIcon::Max, fields->Landmarks[static_cast<size_t>(k)]);
    const int axisLeft = cgAxes ? kCGAxisLeft : kMaxAxisLeft;
    const int axisRight = cgAxes ? kCGAxisRight : kMaxAxisRight;
    for (int id : {axisLeft, axisRight}) {
        Line l;
        // The centre-of-pressure axes start at 3 and use cell corners; the axes of maxima start at
        // 0 and are centred on cells.
        if (r.footLine(id, l) > 0) drawFootLine(p, l, cgAxes ? 3 : 0, R - 3, s, false, !cgAxes);
    }
    double angle = 0;
    if (r.axesAngle(2, angle) > 0) text(144, formatNumber("Angle=%2.1f", angle) + QStringLiteral(" °"));

    struct Width {
        int axis, landmark;
        const char *medialLabel, *lateralLabel;
        int medialOffset, lateralOffset;
    };
    // Landmarks firstLandmark + 0 and + 2 are measured across the left axis, and + 1 and + 3
    // across the right axis; the offsets place each label in the text column.
    const Width widths[] = {
        {axisLeft, firstLandmark + 0, "d2=", "d1=", 120, 132},
        {axisLeft, firstLandmark + 2, "d4=", "d3=", 96, 108},
        {axisRight, firstLandmark + 1, "d5=", "d6=", 84, 72},
        {axisRight, firstLandmark + 3, "d7=", "d8=", 60, 48},
    };
    for (const Width& w : widths) {
        const TResultPoint& lm = fields->Landmarks[static_cast<size_t>(w.landmark)];
        AxisWidthsResult aw;
        // A zero result from axisWidths is still drawn; only a negative one skips the landmark.
        if (!lm.Valid || r.axisWidths(w.axis, lm, aw) < 0) continue;
        const bool leftAxis = w.axis == axisLeft;
        // On the left axis the medial foot moves one column right, and on the right axis the
        // lateral foot does.
        const QPoint lateral = s.corner(aw.lateralFoot.X + (leftAxis ? 0 : 1), aw.lateralFoot.Y);
        const QPoint medial = s.corner(aw.medialFoot.X + (leftAxis ? 1 : 0), aw.medialFoot.Y);
        p.drawLine(lateral, medial);
        // Each label is the distance plus one pitchX, times 0.1, as for d2G.
        text(w.medialOffset, QString::fromLatin1(w.medialLabel) +
                                 formatNumber("%2.1f", (aw.medialDistance + pitchX) * 0.1) +
                                 QStringLiteral(" cm"));
        text(w.lateralOffset, QString::fromLatin1(w.lateralLabel) +
                                  formatNumber("%2.1f", (aw.lateralDistance + pitchX) * 0.1) +
                                  QStringLiteral(" cm"));
    }
}

// The unnamed fifth parameter is not used.
void drawPhases(QPainter& p, PictureContext& ctx, const TAcqui& m, int first, int, const SensorScale& s) {
    const int n = m.NbImages, half = n / 2;
    // Foot == 1 takes its heel at image first and its toe search from half − 1. Otherwise the heel
    // is image half and the search starts at n − 1.
    const bool left = m.Foot == 1;
    const ResultFields* heel = resultsAt(m, left ? first : half);
    if (!heel || !heel->CG.Valid) return;
    int l = left ? half - 1 : n - 1;
    // Walks back to the last image with a valid centre of pressure, never below index 1.
    while (l >= 1 && !(resultsAt(m, l) && resultsAt(m, l)->CG.Valid))
        --l;
    const ResultFields* toe = resultsAt(m, l);
    if (!toe || !toe->CG.Valid) return;
    const QPoint h = s.centre(heel->CG.X, heel->CG.Y);
    const QPoint t = s.centre(toe->CG.X, toe->CG.Y);
    // Gives up when the heel and toe centres are 250 pixels or more apart horizontally.
    if (std::abs(h.x() - t.x()) >= 250) return;

    const QColor line = ctx.colour(kSlotGaitLine);
    p.setFont(overlayFont());
    p.setBackgroundMode(Qt::TransparentMode);
    p.setPen(QPen(line, 0));
    p.setBrush(line);
    // The bracket stands at column 7, and the phase bars fill columns 5 to 7.
    const int x7 = px(7 * s.cw), x5 = px(5 * s.cw);
    p.drawLine(h, QPoint(x7, h.y()));
    p.drawLine(QPoint(x7, h.y()), QPoint(x7, t.y()));
    p.drawLine(QPoint(x7, t.y()), t);
    arrowHead(p, QPoint(x7, h.y()));
    arrowHead(p, QPoint(x7, t.y()));

    const double interval = m.ImageInterval;
    auto label = [&](int y, double ms) {
        p.setPen(ctx.colour(kSlotText));
        drawTextTopLeft(p, 1, y + 2, formatNumber("%4.0f", ms) + QStringLiteral(" ms"));
        p.setPen(QPen(line, 0));
    };
    // The toe's time counts images from the foot's first image. Example: n = 100 (half 50) and l =
    // 79 for the right foot give 30 × interval.
    label(t.y(), (left ? l + 1 : l - half + 1) * interval);

    // span is positive when the heel lies below the toe on screen.
    const int span = h.y() - t.y();
    const QColor bars[3] = {QColor(0, 0, 255), QColor(255, 0, 0), QColor(0, 128, 0)};
    int before = 0;
    for (int k = 0; k < 3; ++k) {
        const int share = ctx.phaseShares[static_cast<size_t>(k)];
        // Shares are percentages of span, stacked upward from the heel, and the + 1 keeps the bars
        // from overlapping. Example: span 200 with shares 20, 50, 30 gives a first bar from h.y +
        // 1 to h.y − 40 and a second from h.y − 39 to h.y − 140.
        const int y1 = h.y() - px(span * before * 0.01) + 1;
        const int y2 = h.y() - px(span * (before + share) * 0.01);
        // min and max order the corners whatever the sign of span.
        p.fillRect(QRect(QPoint(x5, std::min(y1, y2)), QPoint(x7 - 1, std::max(y1, y2))), bars[k]);
        before += share;
    }

    const int lastOfFoot = left ? l : l - half;
    for (int j : {1, 2}) {
        // Times 1 and 2 serve the left foot and 5 and 6 the right. Each is an image index within
        // the foot, kept only when strictly between 0 and the foot's last image.
        const int mark = m.Times[static_cast<size_t>(left ? j : 4 + j)];
        if (!(mark > 0 && mark < lastOfFoot)) continue;
        // The right foot's marks are moved into the second half by adding half.
        const ResultFields* r = resultsAt(m, mark + (left ? 0 : half));
        if (!r || !r->CG.Valid) continue;
        const QPoint at = s.centre(r->CG.X, r->CG.Y);
        label(at.y(), mark * interval);
        p.drawLine(at, QPoint(x7, at.y()));
        arrowHead(p, QPoint(x7, at.y()));
    }
}

} // namespace pelta::engine
