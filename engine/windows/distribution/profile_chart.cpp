/*
 * Sets up a chart view with one line series on hidden axes, fills it from a vector of values, and
 * draws a cursor line over the chart. setValues plots each value against its index, on y for a
 * column profile and on x for a row profile, and sizes both axes. setCursorLine stores a pixel
 * that drawForeground draws after the chart itself.
 */
#include "profile_chart.h"

#include <QGraphicsLayout>
#include <QLocale>
#include <QValueAxis>

#include <algorithm>

namespace pelta::engine::windows {

ProfileChart::ProfileChart(Orientation orientation, bool mirrored, QWidget* parent)
    : QChartView(parent)
    , orientation_(orientation)
    , series_(new QLineSeries) {
    auto* chart = new QChart;
    chart->legend()->hide();
    // Axis and value labels in the interface's decimal separator.
    chart->setLocalizeNumbers(true);
    chart->setLocale(QLocale());
    chart->setMargins(QMargins());
    chart->layout()->setContentsMargins(0, 0, 0, 0);
    chart->setBackgroundRoundness(0);
    chart->addSeries(series_);
    auto* x = new QValueAxis;
    auto* y = new QValueAxis;
    chart->addAxis(x, Qt::AlignBottom);
    chart->addAxis(y, Qt::AlignLeft);
    series_->attachAxis(x);
    series_->attachAxis(y);
    x->setVisible(false);
    y->setVisible(false);
    if (orientation == Orientation::Rows) {
        y->setReverse(true); // row 0 at the top, as in the picture
        // For the mirrored profile the value axis runs right to left.
        x->setReverse(mirrored);
    }
    setChart(chart);
    setFrameShape(QFrame::NoFrame);
    setRenderHint(QPainter::Antialiasing, false);
    setCurveColour(Qt::red);
}

void ProfileChart::setValues(const std::vector<float>& values) {
    QList<QPointF> points;
    points.reserve(static_cast<qsizetype>(values.size()));
    // top starts at 0, so all-negative or empty values leave it at 0.
    float top = 0;
    for (size_t i = 0; i < values.size(); ++i) {
        const double v = values[i];
        top = std::max(top, values[i]);
        points.append(orientation_ == Orientation::Rows ? QPointF(v, static_cast<double>(i))
                                                        : QPointF(static_cast<double>(i), v));
    }
    series_->replace(points);
    // Cells are centred on their position, so that the curve lines up with the picture's rows or columns.
    const double n = static_cast<double>(values.size());
    // Example: 5 values with a largest of 10 give a cell range of −0.5 to 4.5 and a value range of
    // 0 to 10.5. No values give cells −0.5 to 0.5 and values 0 to 1.
    const double cells0 = -0.5, cells1 = std::max(0.5, n - 0.5);
    const double value1 = top > 0 ? top * 1.05 : 1.0;
    // value(0) is the single axis of each direction added in the constructor.
    auto* x = qobject_cast<QValueAxis*>(chart()->axes(Qt::Horizontal).value(0));
    auto* y = qobject_cast<QValueAxis*>(chart()->axes(Qt::Vertical).value(0));
    if (orientation_ == Orientation::Rows) {
        x->setRange(0, value1);
        y->setRange(cells0, cells1);
    } else {
        x->setRange(cells0, cells1);
        y->setRange(0, value1);
    }
}

void ProfileChart::setPenWidth(int width) {
    QPen pen = series_->pen();
    // A width below 1 becomes 1.
    pen.setWidth(std::max(1, width));
    series_->setPen(pen);
}

void ProfileChart::setCurveColour(const QColor& colour) {
    QPen pen = series_->pen();
    pen.setColor(colour);
    series_->setPen(pen);
}

void ProfileChart::setCursorLine(int pixel, const QColor& colour) {
    cursor_ = pixel;
    cursorColour_ = colour;
    viewport()->update();
}

void ProfileChart::drawForeground(QPainter* painter, const QRectF& rect) {
    QChartView::drawForeground(painter, rect);
    // The painter works in scene coordinates, so the pixel is taken from the chart's top-left
    // corner. A pixel of 0 or less draws nothing.
    if (cursor_ <= 0) return;
    painter->save();
    painter->setPen(QPen(cursorColour_, 1));
    const QRectF area = sceneRect();
    if (orientation_ == Orientation::Rows)
        painter->drawLine(QPointF(area.left(), cursor_), QPointF(area.right(), cursor_));
    else
        painter->drawLine(QPointF(cursor_, area.top()), QPointF(cursor_, area.bottom()));
    painter->restore();
}

} // namespace pelta::engine::windows
