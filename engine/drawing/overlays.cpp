// The overlays drawn over every pressure picture: axes, guides, traces, labels, measuring-tool items,
// marks, the static foot analysis and the step phases.
#include "drawing_font.h"
#include "mark_icons.h"
#include "overlay_geometry.h"
#include "pictures.h"

#include <results/results.h>

#include <QPainter>
#include <QStringList>

namespace pelta::engine {

void drawStaticFootAnalysis(QPainter& p, PictureContext& ctx, const TAcqui& m, int index, QSize size,
                            int lastRowLeft, int lastRowRight);
void drawPhases(QPainter& p, PictureContext& ctx, const TAcqui& m, int first, int last, const SensorScale& s);

namespace {

// Null for an index outside the results, so the trace loops can run over a range without checking
// its ends.
const ResultFields* resultsOf(const TAcqui& m, int k) {
    if (k < 0 || static_cast<size_t>(k) >= m.Results.size()) return nullptr;
    return &m.Results[static_cast<size_t>(k)];
}

void drawIcon(QPainter& p, MarkIcon icon, bool print, QPoint at) {
    // The 5-pixel offset puts icon pixel (5, 5), the circle's centre, on the point.
    p.drawImage(at - QPoint(5, 5), markIcon(icon, print));
}

// Returns one past the lowest active row of the half, so the heel line falls on that row's lower
// edge; 0 when no row is active.
int lastRow(const TAcqui& m, int index, int half) {
    for (int r = m.Plate.rows - 1; r >= 0; --r)
        if (m.rowActive(index, half, r)) return r + 1;
    return 0;
}

// The time mark (1 … 4) that falls on the drawn image of a dynamic measurement, 0 when none does.
int timeMarkLabel(const TAcqui& m, int index) {
    if (m.Kind != kDynamic) return 0;
    int k = 0;
    // Times holds four marks of foot 1 at 0 … 3 and four of foot 2 at 4 … 7, each 1-based within
    // its foot; the last matching j wins. E.g. with 20 images and Foot 2, index 12 is image 3 of
    // the foot.
    for (int j = 1; j <= 4; ++j) {
        if (m.Foot == 1 && m.Times[static_cast<size_t>(j - 1)] == index + 1) k = j;
        if (m.Foot == 2 && m.Times[static_cast<size_t>(3 + j)] == index - m.NbImages / 2 + 1) k = j;
    }
    return k;
}

void drawTick(QPainter& p, QPoint at) {
    // A short horizontal mark, from 3 pixels left of the point to 2 right of it.
    p.drawLine(at.x() - 3, at.y(), at.x() + 2, at.y());
}

void drawMeasureItems(QPainter& p, PictureContext& ctx, const SensorScale& s) {
    if (!ctx.items) return;
    auto* items = const_cast<TMesures*>(ctx.items);
    p.setPen(QPen(ctx.colour(kSlotAxes), 0));
    p.setBrush(Qt::NoBrush);
    for (int k = 0; k < items->count(); ++k) {
        const TMesureItem* item = items->at(k);
        if (!item) continue;
        const auto& v = item->values;
        // values hold three x coordinates, then three y coordinates, in sensor units; each point
        // is taken as a cell corner.
        const QPoint p1 = s.corner(v[0], v[3]), p2 = s.corner(v[1], v[4]), p3 = s.corner(v[2], v[5]);
        // With icon 2, texts end at their point instead of starting there.
        const bool alignRight = item->icon == 2;
        auto text = [&](QPoint at, const QString& t) {
            const QPen pen = p.pen();
            p.setPen(ctx.colour(kSlotText));
            const int x = alignRight ? at.x() - p.fontMetrics().horizontalAdvance(t) : at.x();
            drawTextTopLeft(p, x, at.y(), t);
            p.setPen(pen);
        };
        // Kinds 0, 3 and 4 are a segment labelled at its start. Kind 1 is two segments labelled at
        // their joint. Kind 2 is an ellipse in the first two points' rectangle. Kind 5 is the
        // state's marker icon. Kind 6 is a rectangle with text lines below it. Other kinds draw
        // nothing.
        switch (item->kind) {
        case 0:
        case 3:
        case 4:
            p.drawLine(p1, p2);
            text(p1, item->text);
            break;
        case 1:
            p.drawLine(p1, p2);
            p.drawLine(p2, p3);
            text(p2, item->text);
            break;
        case 2:
            p.drawEllipse(QRect(p1, p2).normalized());
            text(p1, item->text);
            break;
        case 5: {
            const QImage icon = ctx.state ? ctx.state->markerIcon(item->icon) : QImage();
            if (!icon.isNull()) p.drawImage(p1, icon);
            break;
        }
        case 6: {
            p.drawRect(QRect(p1, p2).normalized());
            // CRLF is replaced first, so that one line end does not become two.
            const QStringList lines =
                QString(item->text)
                    .replace(QStringLiteral("\r\n"), QStringLiteral("\n"))
                    .replace(QLatin1Char('\r'), QLatin1Char('\n')) // lines end in CR too
                    .split(QLatin1Char('\n'));
            const int x = alignRight ? p2.x() : p1.x();
            // At most four lines, 13 pixels apart, the first at the rectangle's lower edge.
            for (int l = 0; l < 4 && l < lines.size(); ++l)
                text(QPoint(x, p2.y() + 13 * l), lines[l]);
            break;
        }
        default:
            break;
        }
    }
}

} // namespace

QString imageLabelText(const TAcqui& m, int index, const DisplayOptions& o) {
    // Dynamic recordings hold both feet one after the other, so numbers restart in the second
    // half: with n = 20 and the fraction option, index 12 reads "3/10", and indices 20 and 21 read
    // "G/10".
    const int n = m.NbImages, half = n / 2;
    QString label;
    int total = n;
    if (m.Kind == kDynamic) {
        total = half;
        if (index < half)
            label = QString::number(index + 1);
        else if (index < n)
            label = QString::number(index - half + 1);
        else
            label = QStringLiteral("G");
    } else {
        label = index < n ? QString::number(index + 1) : QStringLiteral("G");
    }
    if (o.showFraction) label += QLatin1Char('/') + QString::number(total);
    const int mark = timeMarkLabel(m, index);
    if (mark > 0) label += QStringLiteral(" - T") + QString::number(mark);
    return label;
}

// The images a trace covers for image `index`: a foot's recorded images for its summary image, the images
// of the foot up to the drawn one, or the recording up to the drawn one.
void curveRange(const TAcqui& m, int index, int& first, int& last) {
    // With n = 20 (h = 10): index 20 gives 0 … 9, index 21 gives 10 … 19, index 14 gives 10 … 14,
    // index 4 gives 0 … 4. Other kinds always run from 0 to index.
    const int n = m.NbImages, h = n / 2;
    first = 0;
    last = index;
    if (m.Kind != kDynamic) return;
    if (index == n) {
        last = h - 1;
    } else if (index == n + 1) {
        first = h;
        last = n - 1;
    } else if (index >= h) {
        first = h;
    }
}

void drawOverlays(QPainter& p, PictureContext& ctx, const TAcqui& m, int index, int frameKind, QSize size) {
    const DisplayOptions& o = ctx.options;
    const int W = size.width(), H = size.height();
    const int C = m.Plate.columns, R = m.Plate.rows;
    if (C <= 0 || R <= 0) return;
    // Cell size in pixels; e.g. 400 pixels over 32 columns gives cw = 12.5.
    const SensorScale s{static_cast<float>(W) / static_cast<float>(C),
                        static_cast<float>(H) / static_cast<float>(R)};
    const bool dynamic = m.Kind == kDynamic;

    // Everything up to the matching restore leaves the caller's painter state as it was; the
    // phases get their own save afterwards.
    p.save();
    p.setRenderHint(QPainter::Antialiasing, false);
    p.setFont(overlayFontForLanguage(ctx.language));
    p.setBackground(ctx.colour(kSlotBackground));
    // Transparent mode leaves the gaps of dotted lines and the backgrounds of texts unpainted
    // until the measuring items, which are drawn opaque.
    p.setBackgroundMode(Qt::TransparentMode);
    const QPen axisPen(ctx.colour(kSlotAxes), 0);
    QPen dotted(ctx.colour(kSlotAxes), 0, Qt::DotLine);
    p.setPen(axisPen);

    // Axes.
    if (o.showAxes) {
        switch (frameKind) {
        case kFrameCross:
            p.setPen(dotted);
            p.drawLine(W / 2, 0, W / 2, H - 1);
            p.drawLine(0, H / 2, W - 1, H / 2);
            break;
        case kFrameLeftEdge:
            p.drawLine(0, 0, 0, H - 1);
            break;
        case kFrameBorder:
            p.setPen(QPen(QColor(192, 192, 192), 0));
            p.setBrush(Qt::NoBrush);
            p.drawRect(0, 0, W - 1, H - 1);
            break;
        case kFrameVertical:
            p.setPen(dotted);
            p.drawLine(W / 2, 0, W / 2, H - 1);
            break;
        case kFrameCrossAt: {
            // Without a drawing state, the cross lies on the top and left edges.
            const QPoint c = ctx.state ? ctx.state->crossPosition : QPoint();
            p.drawLine(c.x(), 0, c.x(), H - 1);
            p.drawLine(0, c.y(), W - 1, c.y());
            break;
        }
        default:
            break;
        }
        p.setPen(axisPen);
    }

    // Positioner: seven V shapes opening upwards at 15° on either side of the middle column.
    const QColor guide = ctx.colour(kSlotPositioner);
    if (o.showPositioner && !dynamic) {
        p.setPen(QPen(guide, 0));
        // C / 2 is an integer division, so with an odd column count the apex sits on the left edge
        // of the middle column.
        const int xc = px((C / 2) * s.cw);
        for (int w = 2; w <= 8; ++w) {
            // Apexes 20, 30 … 80 rows down; the factor is tan 15°, so each arm reaches the top
            // edge t pixels to the side, e.g. a = 200 gives t = 54.
            const int a = px(w * 10 * s.ch);
            const int t = px(a * 0.2679492);
            p.drawLine(xc, a, xc + t, 0);
            p.drawLine(xc, a, xc - t, 0);
        }
        p.setPen(axisPen);
    }

    const int lastLeft = lastRow(m, index, 1);
    const int lastRight = lastRow(m, index, 2);

    // Length gauge: the heel lines and a scale of ten text heights.
    if (o.showLengthGauge && !dynamic) {
        p.setPen(QPen(guide, 0));
        p.setBrush(guide);
        // Heel lines across the left half for half 1 and across the right half for half 2.
        if (lastLeft > 0) p.drawLine(0, px(lastLeft * s.ch), W / 2, px(lastLeft * s.ch));
        if (lastRight > 0) p.drawLine(W / 2, px(lastRight * s.ch), W, px(lastRight * s.ch));
        const QFontMetrics fm = p.fontMetrics();
        const int tw = fm.horizontalAdvance(QLatin1Char('9')), th = fm.height();
        // A filled box one digit wide and ten text lines high at the bottom centre; digit 0 is
        // drawn lowest and 9 at the top.
        p.drawRect(QRect(QPoint(W / 2 - tw / 2 - 1, H - 10 * th - 2), QPoint(W / 2 + tw / 2, H - 1)));
        p.setPen(ctx.colour(kSlotText));
        for (int d = 0; d <= 9; ++d)
            drawTextTopLeft(p, W / 2 - tw / 2, H - (d + 1) * th - 1, QString::number(d));
        p.setBrush(Qt::NoBrush);
        p.setPen(axisPen);
    }

    int first = 0, last = 0;
    curveRange(m, index, first, last);
    const QColor startPixel = ctx.colour(kSlotAxes);
    const QPen gaitPen(ctx.colour(kSlotGaitLine), 0);

    // Gait line: the centres of pressure of the range.
    const bool gait = m.Kind == kPosture || ((m.Kind == kDynamic || m.Kind == 3) && o.showGaitLine);
    if (gait) {
        p.setPen(gaitPen);
        // The trace starts with one pixel in the axes colour; results that are missing or invalid
        // are skipped, so the line joins the valid points only.
        TracePen trace(p, startPixel);
        for (int k = first; k <= last; ++k) {
            const ResultFields* r = resultsOf(m, k);
            if (!r || !r->CG.Valid) continue;
            const QPoint at = s.centre(r->CG.X, r->CG.Y);
            // Ticks only on joined points, so the first point of the gait line has none.
            if (trace.add(at) && dynamic && o.showTicks) drawTick(p, at);
        }
    }
    // Posture traces of each half.
    if (m.Kind == kPosture) {
        p.setPen(gaitPen);
        for (int side = 0; side < 2; ++side) {
            if (!(side == 0 ? o.showTraceLeft : o.showTraceRight)) continue;
            TracePen trace(p, startPixel);
            for (int k = first; k <= last; ++k) {
                const ResultFields* r = resultsOf(m, k);
                if (!r) continue;
                // Each half draws its own trace from its own centre of pressure, starting anew
                // with a single pixel.
                const TResultPoint& pt = side == 0 ? r->CGLeft : r->CGRight;
                if (pt.Valid) trace.add(s.centre(pt.X, pt.Y));
            }
        }
    }
    // Line of maxima.
    if (o.showMaxLine && dynamic) {
        p.setPen(QPen(ctx.colour(kSlotMaxLine), 0));
        TracePen trace(p, startPixel);
        for (int k = first; k <= last; ++k) {
            const ResultFields* r = resultsOf(m, k);
            if (!r || !r->MaxPos.Valid) continue;
            const QPoint at = s.centre(r->MaxPos.X, r->MaxPos.Y);
            trace.add(at);
            // Unlike on the gait line, every point gets a tick here, the first included.
            if (o.showTicks) drawTick(p, at);
        }
    }
    p.setPen(axisPen);

    // Image label.
    if (o.showImageLabel && (m.Kind == kDynamic || m.Kind == kPosture || m.Kind == 3)) {
        const QString label = imageLabelText(m, index, o);
        p.setPen(ctx.colour(kSlotText));
        drawTextTopLeft(p, 1, 1, label);
        p.setPen(axisPen);
    }

    // Load percentages of each half: upper part, lower part, whole foot.
    if (o.showPercentages && !dynamic) {
        p.setPen(ctx.colour(kSlotText));
        TResults results(m);
        // Selection 1 is drawn at the left edge, 2 at 30 pixels from the right. The upper and
        // lower parts are split at row R / 2, with their sum at the bottom.
        for (int selection = 1; selection <= 2; ++selection) {
            Distribution upper, lower;
            results.splitDistribution(index, selection, m.Weight, C, R, R / 2, upper, lower);
            const int x = selection == 1 ? 3 : W - 30;
            auto percent = [](double v) { return QString::number(px(v)) + QStringLiteral(" %"); };
            drawTextTopLeft(p, x, 16, percent(upper.loadPercent));
            drawTextTopLeft(p, x, H - 32, percent(lower.loadPercent));
            drawTextTopLeft(p, x, H - 16, percent(double(upper.loadPercent) + double(lower.loadPercent)));
        }
        p.setPen(axisPen);
    }

    // Opaque from here on, so the measuring-item texts and dotted lines get the background colour
    // behind them.
    p.setBackgroundMode(Qt::OpaqueMode);
    if (o.showMeasures && ctx.items && const_cast<TMesures*>(ctx.items)->count() > 0)
        drawMeasureItems(p, ctx, s);
    p.setPen(axisPen);

    // Marks.
    if (m.Kind == kStatic) {
        // Static measurements show the foot analysis in place of the CG and maximum icons.
        drawStaticFootAnalysis(p, ctx, m, index, size, lastLeft, lastRight);
    } else if (const ResultFields* r = resultsOf(m, index)) {
        // Each icon shows only when its line is off, since the gait line or the line of maxima
        // already marks the point.
        if (dynamic && r->CG.Valid && o.showCG && !o.showGaitLine)
            drawIcon(p, MarkIcon::CGC, ctx.printMode, s.centre(r->CG.X, r->CG.Y));
        if ((dynamic || m.Kind == kPosture) && r->MaxPos.Valid && o.showMaxPos && !o.showMaxLine)
            drawIcon(p, MarkIcon::Max, ctx.printMode, s.centre(r->MaxPos.X, r->MaxPos.Y));
    }
    p.restore();

    // The phases are drawn after the restore, with antialiasing off, over the same image range as
    // the traces.
    if (dynamic && o.showPhases && o.showGaitLine) {
        p.save();
        p.setRenderHint(QPainter::Antialiasing, false);
        drawPhases(p, ctx, m, first, last, s);
        p.restore();
    }
}

} // namespace pelta::engine
