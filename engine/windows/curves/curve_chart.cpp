/*
 * Draws measurement curves and reference curves in a Qt Charts view, with left and bottom axes and
 * a right axis created only when a curve first asks for it. Each curve is kept as an Item, and
 * buildSegments splits it into one QLineSeries per run of usable points, so gaps show as breaks.
 * Reference curves are rebuilt the same way from their stored raw vectors whenever their values or
 * scale change. Point labels, time labels, depth ribbons and the caller's overlay are painted
 * afterwards in drawForeground, in widget coordinates, using plotArea and xOf to turn axis values
 * into pixels. A left press inside the plot starts tracking, and the press, the moves and the
 * release are turned into position signals.
 */
#include "curve_chart.h"

#include <QChart>
#include <QLegend>
#include <QLineSeries>
#include <QLocale>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QValueAxis>

#include <algorithm>
#include <cmath>

namespace pelta::engine::windows {

namespace {
// Pixel step of the depth offset: curve k is shifted (k+1) steps right and up, and the clip allows
// only four steps, so from the fifth curve on the shifted edge is cut off.
constexpr qreal kDepth = 10; // pixels of the depth view
} // namespace

// The chart takes ownership of both axes through addAxis. Both axes start at 0..1 so they are
// valid before any curve arrives.
CurveChart::CurveChart(QWidget* parent)
    : QChartView(new QChart, parent)
    , axisX_(new QValueAxis)
    , axisY_(new QValueAxis) {
    setRenderHint(QPainter::Antialiasing, false);
    chart()->legend()->hide();
    // Axis and value labels in the interface's decimal separator.
    chart()->setLocalizeNumbers(true);
    chart()->setLocale(QLocale());
    chart()->addAxis(axisX_, Qt::AlignBottom);
    chart()->addAxis(axisY_, Qt::AlignLeft);
    axisX_->setLabelFormat(QStringLiteral("%.0f"));
    axisY_->setLabelFormat(QStringLiteral("%.0f"));
    axisX_->setRange(0, 1);
    axisY_->setRange(0, 1);
    // Must come after the axes are added: this first call records the axis' default label colour
    // in labelColour_ and sets the "Images" title.
    setTimeAxis(false);
    setReferences({}, {});
}

// Returns null for the right axis until a right-axis curve has been added, so callers must check.
QValueAxis* CurveChart::verticalAxis(bool rightAxis) const {
    return rightAxis ? axisRight_ : axisY_;
}

// The x value of each point is its index in the curve. Example: points 0 and 1 valid, 2 empty, 3
// valid gives two series, {(0,v0),(1,v1)} and {(3,v3)}. Each series gets the curve's title, colour
// and current pen width.
void CurveChart::buildSegments(Item& item) {
    QList<QPointF> run;
    auto flush = [&] {
        if (run.isEmpty()) return;
        auto* s = new QLineSeries;
        s->setName(item.title);
        QPen pen(item.colour);
        pen.setWidth(penWidth_);
        s->setPen(pen);
        // A one-point run has no line to draw, so its point marker is shown instead.
        if (run.size() == 1) s->setPointsVisible(true);
        s->replace(run);
        chart()->addSeries(s);
        s->attachAxis(axisX_);
        // Falls back to the left axis when the right one does not exist.
        s->attachAxis(item.right && axisRight_ ? axisRight_ : axisY_);
        item.segments.append(s);
        run.clear();
    };
    const auto& points = item.data.points;
    run.reserve(static_cast<qsizetype>(points.size()));
    for (size_t i = 0; i < points.size(); ++i) {
        // An empty point or a NaN/infinite value ends the current run. Repeated gaps produce no
        // series, because flush ignores an empty run.
        if (points[i].empty || !std::isfinite(points[i].value))
            flush();
        else
            run.append(QPointF(static_cast<qreal>(i), points[i].value));
    }
    flush();
}

// Creates the right axis lazily on the first right-axis curve. The returned index is the curve's
// position in curves_, and it matches the order used by curve(), curveTitle() and exportSeries().
int CurveChart::addCurve(const curves::Curve& curve, const QColor& colour, const QString& title,
                         bool rightAxis) {
    if (rightAxis && !axisRight_) {
        axisRight_ = new QValueAxis;
        axisRight_->setLabelFormat(QStringLiteral("%.0f"));
        chart()->addAxis(axisRight_, Qt::AlignRight);
    }
    curves_.push_back({curve, title, colour, rightAxis, {}});
    buildSegments(curves_.back());
    // Refits the horizontal axis so it spans the longest curve, including the one just added.
    fitHorizontal();
    return curveCount() - 1;
}

// removeSeries hands ownership back, so each segment is deleted here. Reference series are left
// untouched. The horizontal axis falls back to 0..1.
void CurveChart::clearCurves() {
    for (Item& item : curves_)
        for (QLineSeries* s : item.segments) {
            chart()->removeSeries(s);
            delete s;
        }
    curves_.clear();
    fitHorizontal();
}

// Takes the curve's own exportValues rather than the segments, so a curve with gaps still exports
// as one series, in the order the curves were added.
QList<GraphSeries> CurveChart::exportSeries() const {
    QList<GraphSeries> out;
    for (const Item& item : curves_)
        out.append(GraphSeries{item.title, item.data.exportValues()});
    return out;
}

// std::vector::at throws for an index outside the curves.
QList<QLineSeries*> CurveChart::segments(int i) const {
    return curves_.at(static_cast<size_t>(i)).segments;
}

void CurveChart::setReferences(const std::vector<double>& lower, const std::vector<double>& upper) {
    refLower_ = lower;
    refUpper_ = upper;
    // Stores raw values so a later scale change can rebuild from them.
    rebuildReferences();
}

// Deletes all previous reference series and rebuilds both curves, attached to the left axis only.
// A point at index i with value v lands at (i*refScaleX_, v*refScaleY_). Example: index 3, value
// 10, scales 2 and 0.5 gives (6, 5). Non-finite values split a reference curve into several
// series, as in buildSegments.
void CurveChart::rebuildReferences() {
    for (QLineSeries* s : refSeries_) {
        chart()->removeSeries(s);
        delete s;
    }
    refSeries_.clear();
    for (const auto* values : {&refLower_, &refUpper_}) {
        QList<QPointF> run;
        auto flush = [&] {
            if (run.isEmpty()) return;
            auto* s = new QLineSeries;
            s->setName(values == &refLower_ ? tr("Min. Ref.") : tr("Max. Ref."));
            QPen pen(Qt::black);
            pen.setStyle(Qt::DotLine);
            s->setPen(pen);
            s->replace(run);
            chart()->addSeries(s);
            s->attachAxis(axisX_);
            s->attachAxis(axisY_);
            // New series take the current visibility, so a rebuild does not reveal hidden
            // references.
            s->setVisible(referencesVisible_);
            refSeries_.append(s);
            run.clear();
        };
        for (size_t i = 0; i < values->size(); ++i) {
            const double v = (*values)[i];
            if (!std::isfinite(v))
                flush();
            else
                run.append(QPointF(static_cast<double>(i) * refScaleX_, v * refScaleY_));
        }
        flush();
    }
}

void CurveChart::setReferencesVisible(bool visible) {
    referencesVisible_ = visible;
    for (QLineSeries* s : refSeries_)
        s->setVisible(visible);
}

// Scaling always starts from the stored raw values, so scales do not compound. Example: setting 2,
// then 3, gives three times the values, not six.
void CurveChart::setReferenceScale(double horizontal, double vertical) {
    refScaleX_ = horizontal;
    refScaleY_ = vertical;
    rebuildReferences();
}

// Applies to existing segments and is stored for segments built later.
void CurveChart::setPenWidth(int width) {
    penWidth_ = width;
    for (Item& item : curves_)
        for (QLineSeries* s : item.segments) {
            QPen pen = s->pen();
            pen.setWidth(width);
            s->setPen(pen);
        }
}

void CurveChart::setLabelsVisible(bool visible) {
    labelsVisible_ = visible;
    viewport()->update();
}

void CurveChart::setTimeAxis(bool time) {
    timeAxis_ = time;
    axisX_->setTitleText(time ? tr("Temps (ms)") : tr("Images"));
    // The times are drawn by the chart itself over the axis' own (transparent) labels, which keep their room.
    if (!labelColour_.isValid()) labelColour_ = axisX_->labelsColor();
    // Transparent labels keep their space below the axis, and drawTimeAxis writes the times there.
    // The captured colour brings the labels back when switching to image positions.
    axisX_->setLabelsColor(time ? QColor(Qt::transparent) : labelColour_);
    viewport()->update();
}

void CurveChart::setDepthView(bool depth) {
    depth_ = depth;
    viewport()->update();
}

// Non-finite bounds become 0..1, and an empty or inverted range is widened to one unit. Example:
// (5, 5) becomes 5..6. Nothing happens when the right axis is asked for but does not exist.
void CurveChart::setVerticalRange(double low, double high, bool rightAxis) {
    QValueAxis* axis = verticalAxis(rightAxis);
    if (!axis) return;
    if (!std::isfinite(low) || !std::isfinite(high)) low = high = 0;
    if (high <= low) high = low + 1;
    axis->setRange(low, high);
}

void CurveChart::setVerticalTitle(const QString& title, bool rightAxis) {
    if (QValueAxis* axis = verticalAxis(rightAxis)) axis->setTitleText(title);
}

void CurveChart::setTitle(const QString& title) {
    chart()->setTitle(title);
}

void CurveChart::setBackground(const QColor& colour) {
    chart()->setBackgroundBrush(colour);
}

// The last point index sets the maximum. Example: a longest curve of 10 points gives 0..9. No
// curve, or curves of zero or one point, give 0..1.
void CurveChart::fitHorizontal() {
    size_t longest = 1;
    for (const Item& item : curves_)
        longest = std::max(longest, item.data.points.size());
    axisX_->setRange(0, static_cast<qreal>(longest > 1 ? longest - 1 : 1));
}

// Maps the chart's plot rectangle through scene coordinates into viewport coordinates. Positions,
// cursors and the overlays all use this rectangle.
QRectF CurveChart::plotArea() const {
    return mapFromScene(chart()->mapToScene(chart()->plotArea())).boundingRect();
}

// Linear mapping with no clamping, so positions outside the plot give values beyond the axis
// range. Example: plot left 50, width 200, axis 0..9, x 150 gives 4.5. A zero-width plot gives 0.
double CurveChart::positionAt(const QPointF& widgetPos) const {
    const QRectF plot = plotArea();
    if (plot.width() <= 0) return 0;
    return axisX_->min() + (widgetPos.x() - plot.left()) / plot.width() * (axisX_->max() - axisX_->min());
}

// Inverse of positionAt. A zero span puts every value at the plot's left edge.
qreal CurveChart::xOf(double position) const {
    const QRectF plot = plotArea();
    const double span = axisX_->max() - axisX_->min();
    return plot.left() + (span > 0 ? (position - axisX_->min()) / span * plot.width() : 0.0);
}

// Draw order is depth ribbons, point labels, time labels, then the overlay, so later layers cover
// earlier ones. save and restore keep the transform reset and the font and pen changes from
// leaking.
void CurveChart::drawForeground(QPainter* painter, const QRectF& rect) {
    QChartView::drawForeground(painter, rect);
    painter->save();
    // The scene is laid over the viewport one to one: draw in widget coordinates.
    painter->resetTransform();
    if (depth_) drawDepth(*painter);
    if (labelsVisible_) drawPointLabels(*painter);
    if (timeAxis_) drawTimeAxis(*painter);
    if (overlay) overlay(*painter, plotArea());
    painter->restore();
}

// For each pair of neighbouring non-empty points, fills a translucent quadrilateral between the
// segment and its copy shifted by (d, -d). Example: the first curve uses d = 10 and the second d =
// 20. Nothing is drawn for a curve whose axis span is not positive.
void CurveChart::drawDepth(QPainter& p) {
    // Each curve gets a ribbon towards the back, the later curves further back.
    const QRectF plot = plotArea();
    p.setClipRect(plot.adjusted(0, -kDepth * 4, kDepth * 4, 0));
    for (size_t k = 0; k < curves_.size(); ++k) {
        const Item& item = curves_[k];
        const QValueAxis* ay = item.right && axisRight_ ? axisRight_ : axisY_;
        const double spanY = ay->max() - ay->min();
        const qreal d = kDepth * static_cast<qreal>(k + 1);
        QColor fill = item.colour;
        fill.setAlpha(70);
        p.setPen(Qt::NoPen);
        p.setBrush(fill);
        const auto& pts = item.data.points;
        for (size_t i = 1; i < pts.size(); ++i) {
            if (pts[i].empty || pts[i - 1].empty || spanY <= 0) continue;
            auto at = [&](size_t j) {
                return QPointF(xOf(static_cast<double>(j)),
                               plot.bottom() - (pts[j].value - ay->min()) / spanY * plot.height());
            };
            const QPointF a = at(i - 1), b = at(i);
            const QPointF shift(d, -d);
            p.drawPolygon(QPolygonF{a, b, b + shift, a + shift});
        }
    }
    // Turns clipping off so the later foreground layers are not clipped to the ribbon area.
    p.setClipping(false);
}

// Writes each non-empty point's trimmed label at 7 points, 2 pixels right of and 3 pixels above
// the point, in a darker shade of the curve colour. Curves whose axis span is not positive are
// skipped.
void CurveChart::drawPointLabels(QPainter& p) {
    const QRectF plot = plotArea();
    QFont f = p.font();
    f.setPointSizeF(7);
    p.setFont(f);
    for (const Item& item : curves_) {
        const QValueAxis* ay = item.right && axisRight_ ? axisRight_ : axisY_;
        const double spanY = ay->max() - ay->min();
        if (spanY <= 0) continue;
        p.setPen(item.colour.darker(130));
        const auto& pts = item.data.points;
        for (size_t i = 0; i < pts.size(); ++i) {
            if (pts[i].empty || pts[i].label.isEmpty()) continue;
            const QPointF at(xOf(static_cast<double>(i)),
                             plot.bottom() - (pts[i].value - ay->min()) / spanY * plot.height());
            p.drawText(at + QPointF(2, -3), pts[i].label.trimmed());
        }
    }
}

// Uses the labels of the first curve only. Ticks are spread evenly over the axis, and each tick's
// label comes from the point nearest to it. Example: axis 0..9 with 5 ticks gives positions 0,
// 2.25, 4.5, 6.75 and 9, which read points 0, 2, 5, 7 and 9. Each text is centred on the tick
// position itself, one ascent plus 4 pixels below the plot.
void CurveChart::drawTimeAxis(QPainter& p) {
    if (curves_.empty()) return;
    const QRectF plot = plotArea();
    const auto& pts = curves_.front().data.points;
    // At least two ticks, so the ticks-1 divisor is never zero.
    const int ticks = std::max(2, axisX_->tickCount());
    const QFontMetrics fm(axisX_->labelsFont());
    p.setFont(axisX_->labelsFont());
    p.setPen(labelColour_.isValid() ? labelColour_ : QColor(Qt::black));
    for (int t = 0; t < ticks; ++t) {
        const double pos = axisX_->min() + (axisX_->max() - axisX_->min()) * t / (ticks - 1);
        const long idx = std::lround(pos);
        if (idx < 0 || static_cast<size_t>(idx) >= pts.size()) continue;
        const QString text = pts[static_cast<size_t>(idx)].label.trimmed();
        const qreal x = xOf(pos) - fm.horizontalAdvance(text) / 2.0;
        p.drawText(QPointF(x, plot.bottom() + fm.ascent() + 4), text);
    }
}

// Only a left press inside the plot starts tracking and is consumed. Any other press gets the
// default view behaviour.
void CurveChart::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton && plotArea().contains(event->position())) {
        tracking_ = true;
        emit pressed(positionAt(event->position()));
        event->accept();
        return;
    }
    QChartView::mousePressEvent(event);
}

// While tracking, moves outside the plot still emit unclamped positions.
void CurveChart::mouseMoveEvent(QMouseEvent* event) {
    if (tracking_) {
        emit dragged(positionAt(event->position()));
        event->accept();
        return;
    }
    QChartView::mouseMoveEvent(event);
}

// Tracking ends only on a left-button release, so releasing another button keeps the drag going.
void CurveChart::mouseReleaseEvent(QMouseEvent* event) {
    if (tracking_ && event->button() == Qt::LeftButton) {
        tracking_ = false;
        emit released();
        event->accept();
        return;
    }
    QChartView::mouseReleaseEvent(event);
}

} // namespace pelta::engine::windows
