/*
 * Draws one or more value curves on a Qt Charts view that share one pair of value axes. On top of
 * QChart it adds a drawn depth effect, a grey zero line, value marks and nearest-point clicks.
 * Each added series is an Item holding its line (and, for an area, a base line at zero), its
 * colour and its marks flag; points, names and exports are read back from the line. The overlays
 * are painted in drawForeground in viewport pixels through plotArea() and positionOf(), so they
 * follow the ranges set by setHorizontalRange and setVerticalRange. savePicture renders the widget
 * at a requested size and then restores its own size.
 */
#include "sway_chart.h"

#include <picture_save.h>
#include <translation/number_text.h>

#include <QApplication>
#include <QAreaSeries>
#include <QChart>
#include <QClipboard>
#include <QFileDialog>
#include <QLayout>
#include <QLegend>
#include <QLineSeries>
#include <QLocale>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QValueAxis>

#include <algorithm>
#include <cmath>

namespace pelta::engine::windows {

namespace {
constexpr qreal kDepth = 12;      // pixels of the depth view, towards the top right
constexpr qreal kClickReach = 12; // pixels around a point that a click still reaches
// Smallest horizontal pixel gap between two value marks of one series.
constexpr qreal kMarkSpacing = 36;
// Upper bound on the number of horizontal ticks that setHorizontalRange aims for.
constexpr double kMostTicks = 10;

// 1, 2 or 5 times a power of ten, the smallest not below `raw`.
double niceStep(double raw) {
    // Zero, negative, NaN or infinite input gives 1. Examples: 37 gives p 10 and m 3.7, so 50;
    // 0.013 gives p 0.01 and m 1.3, so 0.02; exactly 20 stays 20.
    if (!(raw > 0) || !std::isfinite(raw)) return 1;
    const double p = std::pow(10.0, std::floor(std::log10(raw)));
    const double m = raw / p;
    return (m <= 1 ? 1 : m <= 2 ? 2 : m <= 5 ? 5 : 10) * p;
}
} // namespace

SwayChart::SwayChart(QWidget* parent)
    : QChartView(new QChart, parent)
    , axisX_(new QValueAxis)
    , axisY_(new QValueAxis) {
    setRenderHint(QPainter::Antialiasing, true);
    chart()->legend()->hide();
    // Axis and value labels in the interface's decimal separator.
    chart()->setLocalizeNumbers(true);
    chart()->setLocale(QLocale());
    chart()->addAxis(axisX_, Qt::AlignBottom);
    chart()->addAxis(axisY_, Qt::AlignLeft);
    axisX_->setLabelFormat(QStringLiteral("%.0f"));
    // Replaced by setVerticalRange, which picks the decimals from the tick step.
    axisY_->setLabelFormat(QStringLiteral("%.2f"));
    // Starting ranges until the owner sets its own; setHorizontalTicks rereads the horizontal one.
    axisX_->setRange(0, 1);
    axisY_->setRange(0, 1);
    QFont f(QStringLiteral("Arial"));
    f.setBold(true);
    f.setPointSize(10);
    chart()->setTitleFont(f);
    chart()->setTitleBrush(QColor(0, 0, 255));
    chart()->setBackgroundBrush(Qt::white);
}

// The line series always carries the points. For an area it is the upper edge of a QAreaSeries
// whose lower edge `base` setPoints keeps at 0, and the area is filled with the colour without an
// outline. The returned index is the one that setPoints, points and the other index-taking methods
// expect.
int SwayChart::addSeries(const QString& name, const QColor& colour, bool area) {
    Item item;
    item.line = new QLineSeries(this);
    item.line->setName(name);
    item.colour = colour;
    item.area = area;
    if (area) {
        item.base = new QLineSeries(this);
        auto* a = new QAreaSeries(item.line, item.base);
        a->setName(name);
        a->setBrush(colour);
        a->setPen(Qt::NoPen);
        chart()->addSeries(a);
        a->attachAxis(axisX_);
        a->attachAxis(axisY_);
    } else {
        chart()->addSeries(item.line);
        item.line->attachAxis(axisX_);
        item.line->attachAxis(axisY_);
    }
    items_.push_back(item);
    // Uses the current width, so a series added after setPenWidth matches the others.
    applyPen(items_.back());
    return seriesCount() - 1;
}

void SwayChart::applyPen(Item& item) {
    QPen pen(item.colour);
    pen.setWidth(penWidth_);
    item.line->setPen(pen);
}

void SwayChart::setPoints(int index, const QList<QPointF>& points) {
    // An index outside the series is ignored here, as in every index-taking method.
    if (index < 0 || index >= seriesCount()) return;
    Item& item = items_[static_cast<size_t>(index)];
    item.line->replace(points);
    if (item.base) {
        // An area is filled down to the value 0.
        QList<QPointF> base;
        base.reserve(points.size());
        for (const QPointF& p : points)
            base << QPointF(p.x(), 0.0);
        item.base->replace(base);
    }
}

QList<QPointF> SwayChart::points(int index) const {
    if (index < 0 || index >= seriesCount()) return {};
    return items_[static_cast<size_t>(index)].line->points();
}

QString SwayChart::seriesName(int index) const {
    if (index < 0 || index >= seriesCount()) return {};
    return items_[static_cast<size_t>(index)].line->name();
}

GraphSeries SwayChart::exportSeries(int index) const {
    GraphSeries g;
    // Only the y values are exported; the x positions (indices) are dropped.
    g.title = seriesName(index);
    for (const QPointF& p : points(index))
        g.values << p.y();
    return g;
}

void SwayChart::setPenWidth(int width) {
    // The width is kept within 1..10: 0 becomes 1 and 15 becomes 10.
    penWidth_ = std::clamp(width, 1, 10);
    for (Item& item : items_)
        applyPen(item);
    // The overlays drawn in drawForeground need this repaint to pick up the change.
    viewport()->update();
}

void SwayChart::setMarksVisible(int index, bool visible) {
    if (index < 0 || index >= seriesCount()) return;
    items_[static_cast<size_t>(index)].marks = visible;
    viewport()->update();
}

bool SwayChart::marksVisible(int index) const {
    return index >= 0 && index < seriesCount() && items_[static_cast<size_t>(index)].marks;
}

void SwayChart::setDepthView(bool depth) {
    depth_ = depth;
    viewport()->update();
}

void SwayChart::setZeroLine(bool on) {
    zeroLine_ = on;
    viewport()->update();
}

void SwayChart::setTitle(const QString& title) {
    chart()->setTitle(title);
}

QString SwayChart::title() const {
    return chart()->title();
}

void SwayChart::setAxisTitles(const QString& horizontal, const QString& vertical) {
    axisX_->setTitleText(horizontal);
    axisY_->setTitleText(vertical);
}

void SwayChart::setBackground(const QColor& colour) {
    chart()->setBackgroundBrush(colour);
}

void SwayChart::setHorizontalRange(double low, double high) {
    // A non-finite bound collapses the range to 0, and an empty or reversed range is widened to
    // low + 1, so 5..5 becomes 5..6.
    if (!std::isfinite(low) || !std::isfinite(high)) low = high = 0;
    if (high <= low) high = low + 1;
    axisX_->setRange(low, high);
    if (xIncrement_ > 0) {
        // The desired increment, or a larger multiple of it when the labels would crowd each other.
        const double factor = std::max(1.0, niceStep((high - low) / (kMostTicks * xIncrement_)));
        // With an increment of 5, 0..499 gives 499 / 50 = 9.98, so a factor of 10 and ticks every
        // 50; 0..1 gives a factor of 1 and ticks every 5.
        axisX_->setTickInterval(xIncrement_ * factor);
    }
}

void SwayChart::setVerticalRange(double low, double high) {
    if (!std::isfinite(low) || !std::isfinite(high)) low = high = 0;
    if (high <= low) high = low + 1;
    axisY_->setRange(low, high);
    // Round values on the vertical axis, about six of them.
    axisY_->setTickType(QValueAxis::TicksDynamic);
    axisY_->setTickAnchor(0);
    // Example: 0..0.3 gives 0.05, so the ticks fall at 0, 0.05, 0.10 and so on, anchored at 0.
    const double step = niceStep((high - low) / 6);
    axisY_->setTickInterval(step);
    // Two decimals, more when the ticks are closer than that (a spectrum's powers are often tiny), so that
    // no two labels read alike.
    const int decimals = step > 0 ? std::clamp(static_cast<int>(std::ceil(-std::log10(step))), 2, 8) : 2;
    // A step of 0.02 gives ceil(1.7) = 2 decimals, 0.0005 gives 4, and 50 gives −1, which is
    // raised to 2.
    axisY_->setLabelFormat(QStringLiteral("%.") + QString::number(decimals) + QLatin1Char('f'));
}

void SwayChart::setHorizontalTicks(double interval, const QString& format) {
    xIncrement_ = interval;
    axisX_->setTickType(QValueAxis::TicksDynamic);
    axisX_->setTickAnchor(0);
    axisX_->setLabelFormat(format);
    // Reapplies the current range so that the new increment takes effect at once; while
    // xIncrement_ is not positive, setHorizontalRange leaves the tick interval alone.
    setHorizontalRange(axisX_->min(), axisX_->max());
}

bool SwayChart::savePicture(const QString& path, int width, int height, bool metafile) {
    // A size outside 1..16384 in either direction is refused before anything is resized.
    if (width <= 0 || height <= 0 || width > 16384 || height > 16384) return false;
    const QSize old = size();
    // The widget is resized for the duration of the save so that the file has the requested size.
    resize(width, height);
    const bool ok = saveWidgetPicture(this, path, metafile ? PictureFormat::Metafile : PictureFormat::Bitmap);
    resize(old);
    // The layout is invalidated so that it places the chart again in its window after the resize
    // back.
    if (parentWidget() && parentWidget()->layout()) parentWidget()->layout()->invalidate();
    return ok;
}

void SwayChart::showMenu(QPoint at, const QString& folder, const QString& exportCaption,
                         const std::function<void()>& exportSeries) {
    QMenu menu(this);
    QAction* copy = menu.addAction(tr("&Copier dans le presse-papier"));
    QAction* save = menu.addAction(tr("&Enregistrer dans un fichier"));
    // No export entry when the caption is empty, so a null action cannot match a chosen one.
    QAction* exportAction = exportCaption.isEmpty() ? nullptr : menu.addAction(exportCaption);
    QAction* chosen = menu.exec(mapToGlobal(at));
    if (!chosen) return;
    if (chosen == copy) {
        QApplication::clipboard()->setPixmap(grab());
    } else if (chosen == save) {
        const QString file =
            QFileDialog::getSaveFileName(this, tr("Enregistrer"), folder, tr("Bitmap (*.bmp)"));
        // Saving from the menu uses the current widget size and always writes a bitmap.
        if (!file.isEmpty()) savePicture(file, width(), height(), false);
    } else if (chosen == exportAction && exportSeries) {
        exportSeries();
    }
}

QRectF SwayChart::plotArea() const {
    // Plot rectangle in viewport pixels, mapped from chart item coordinates through the scene to
    // the view.
    return mapFromScene(chart()->mapToScene(chart()->plotArea())).boundingRect();
}

QPointF SwayChart::positionOf(QPointF value) const {
    const QRectF plot = plotArea();
    const double sx = axisX_->max() - axisX_->min(), sy = axisY_->max() - axisY_->min();
    // Linear map from axis values to pixels, with y growing upwards; an axis of zero span puts
    // every value on the left or bottom edge. Example: x 250 on 0..500 over a 400-pixel plot lies
    // 200 pixels right of plot.left().
    return {plot.left() + (sx > 0 ? (value.x() - axisX_->min()) / sx * plot.width() : 0.0),
            plot.bottom() - (sy > 0 ? (value.y() - axisY_->min()) / sy * plot.height() : 0.0)};
}

void SwayChart::drawForeground(QPainter* painter, const QRectF& rect) {
    QChartView::drawForeground(painter, rect);
    painter->save();
    // The transform is reset so that drawing uses the viewport pixels that plotArea and positionOf
    // return.
    painter->resetTransform();
    const QRectF plot = plotArea();
    if (depth_) drawDepth(*painter);
    // The zero line is drawn only when 0 lies inside the vertical range.
    if (zeroLine_ && axisY_->min() <= 0 && axisY_->max() >= 0) {
        painter->setPen(QPen(QColor(128, 128, 128), 1));
        const qreal y = positionOf(QPointF(axisX_->min(), 0)).y();
        painter->drawLine(QPointF(plot.left(), y), QPointF(plot.right(), y));
    }
    drawMarks(*painter);
    painter->restore();
}

void SwayChart::drawDepth(QPainter& p) {
    // Every series gets a ribbon towards the back; the plot gets a back wall and a floor, as a box seen from
    // the front right.
    const QRectF plot = plotArea();
    const QPointF shift(kDepth, -kDepth);
    p.setPen(QPen(QColor(160, 160, 160), 1));
    p.setBrush(Qt::NoBrush);
    p.drawLine(plot.topLeft(), plot.topLeft() + shift);
    p.drawLine(plot.bottomLeft(), plot.bottomLeft() + shift);
    p.drawLine(plot.bottomRight(), plot.bottomRight() + shift);
    p.drawRect(plot.translated(shift));
    // Clips to the plot grown by kDepth upwards and to the right, the only directions the ribbons
    // go.
    p.setClipRect(plot.adjusted(0, -kDepth, kDepth, 0));
    for (const Item& item : items_) {
        QColor side = item.colour.darker(140);
        // Area series get a more opaque side than plain lines.
        side.setAlpha(item.area ? 150 : 90);
        p.setPen(Qt::NoPen);
        p.setBrush(side);
        const QList<QPointF> pts = item.line->points();
        // One quadrilateral per segment between consecutive points, shifted by (kDepth, −kDepth).
        for (qsizetype i = 1; i < pts.size(); ++i) {
            const QPointF a = positionOf(pts[i - 1]), b = positionOf(pts[i]);
            p.drawPolygon(QPolygonF{a, b, b + shift, a + shift});
        }
    }
    p.setClipping(false);
}

void SwayChart::drawMarks(QPainter& p) {
    QFont f = p.font();
    f.setPointSizeF(7);
    p.setFont(f);
    const QRectF plot = plotArea();
    for (const Item& item : items_) {
        if (!item.marks) continue;
        p.setPen(item.colour.darker(130));
        // Starts far to the left so that the first visible point of each series always gets a
        // mark; points outside the plot (with 2 pixels of slack) neither get a mark nor move
        // lastX.
        qreal lastX = -1e9;
        for (const QPointF& v : item.line->points()) {
            const QPointF at = positionOf(v);
            // Marks closer than their own width would cover each other.
            if (at.x() - lastX < kMarkSpacing || !plot.adjusted(-2, -2, 2, 2).contains(at)) continue;
            lastX = at.x();
            p.drawText(at + QPointF(2, -4), shownDecimals(QString::asprintf("%.2f", v.y())));
        }
    }
}

void SwayChart::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) {
        int bestSeries = -1, bestPoint = -1;
        // Compares squared distances against 12 × 12 = 144 square pixels; the strict comparison
        // keeps the earlier series and point on a tie.
        qreal best = kClickReach * kClickReach;
        for (int s = 0; s < seriesCount(); ++s) {
            const QList<QPointF> pts = items_[static_cast<size_t>(s)].line->points();
            for (qsizetype i = 0; i < pts.size(); ++i) {
                const QPointF d = positionOf(pts[i]) - event->position();
                const qreal dd = d.x() * d.x() + d.y() * d.y();
                if (dd < best) {
                    best = dd;
                    bestSeries = s;
                    bestPoint = static_cast<int>(i);
                }
            }
        }
        if (bestSeries >= 0) {
            emit pointClicked(bestSeries, bestPoint);
            event->accept();
            return;
        }
    }
    // Other buttons, and a left click far from every point, go on to QChartView.
    QChartView::mousePressEvent(event);
}

} // namespace pelta::engine::windows
