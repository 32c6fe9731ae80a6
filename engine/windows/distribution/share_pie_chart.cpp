/*
 * Shows one foot's four quadrant shares as a pie in fixed colours, then draws corner colour keys
 * and four summed percentages over it. setShares keeps the shares for drawForeground and updates
 * four slices in place. clearShares empties both the stored shares and the series, so the next
 * setShares builds the slices again.
 */
#include "share_pie_chart.h"

#include <QGraphicsLayout>
#include <QPainter>
#include <QPieSlice>

#include <algorithm>
#include <cmath>

namespace pelta::engine::windows {

// The same colour for a quadrant is used for its slice and for its corner key square.
QColor quadrantTopLeft() {
    return QColor(255, 0, 0);
}
QColor quadrantTopRight() {
    return QColor(0, 128, 0);
}
QColor quadrantBottomLeft() {
    return QColor(255, 255, 0);
}
QColor quadrantBottomRight() {
    return QColor(0, 0, 255);
}

SharePieChart::SharePieChart(int tag, QWidget* parent)
    : QChartView(parent)
    , tag_(tag)
    , series_(new QPieSeries) {
    auto* chart = new QChart;
    chart->legend()->hide();
    // The 14-pixel top and bottom margins keep the pie off the rows where drawForeground writes
    // the AV and AR sums.
    chart->setMargins(QMargins(0, 14, 0, 14));
    chart->layout()->setContentsMargins(0, 0, 0, 0);
    chart->setBackgroundRoundness(0);
    chart->addSeries(series_);
    series_->setPieSize(0.8);
    setChart(chart);
    setFrameShape(QFrame::NoFrame);
    setRenderHint(QPainter::Antialiasing, true);
}

void SharePieChart::setShares(const FootShares& shares) {
    shares_ = shares;
    // Four slices kept in the order top-right, top-left, bottom-left, bottom-right; a zero share is an empty
    // slice without label, so that a cursor move only changes values.
    const std::pair<int, QColor> parts[] = {{shares.topRight, quadrantTopRight()},
                                            {shares.topLeft, quadrantTopLeft()},
                                            {shares.bottomLeft, quadrantBottomLeft()},
                                            {shares.bottomRight, quadrantBottomRight()}};
    // The series has no slices at first and after clearShares, so the four slices are made once
    // with colour, border and label position; later calls only change values.
    if (series_->count() != 4) {
        series_->clear();
        for (const auto& part : parts) {
            QPieSlice* slice = series_->append(QString(), 0);
            slice->setColor(part.second);
            slice->setBorderColor(Qt::black);
            slice->setLabelPosition(QPieSlice::LabelInsideHorizontal);
        }
    }
    const QList<QPieSlice*> slices = series_->slices();
    for (int i = 0; i < 4; ++i)
        slices[i]->setValue(parts[i].first);
    for (QPieSlice* slice : slices) {
        const bool shown = slice->value() != 0;
        // Example: shares 30, 20, 0 and 50 give labels "30 %", "20 %" and "50 %"; the zero slice
        // has no label and no border.
        if (shown)
            slice->setLabel(QString::number(std::round(slice->percentage() * 100.0), 'f', 0) +
                            QStringLiteral(" %"));
        slice->setLabelVisible(shown);
        slice->setBorderWidth(shown ? 1 : 0);
    }
    viewport()->update();
}

void SharePieChart::clearShares() {
    shares_ = {};
    series_->clear();
    viewport()->update();
}

// The corners, squares and text positions assume the 195 × 170 area the window gives each pie; the
// bottom squares start at y 154.
void SharePieChart::drawForeground(QPainter* painter, const QRectF& rect) {
    QChartView::drawForeground(painter, rect);
    painter->save();
    painter->fillRect(QRect(0, 0, 15, 15), quadrantTopLeft());
    painter->fillRect(QRect(0, 154, 15, 15), quadrantBottomLeft());
    painter->fillRect(QRect(180, 0, 15, 15), quadrantTopRight());
    painter->fillRect(QRect(180, 154, 15, 15), quadrantBottomRight());
    QFont bold = font();
    bold.setBold(true);
    painter->setFont(bold);
    painter->setPen(Qt::black);
    const QFontMetrics fm(bold);
    // y is the top of the text, so the ascent is added to reach the baseline.
    auto text = [&](int x, int y, const QString& label, int value) {
        const QString t = label + QStringLiteral(" : ") + QString::number(value) + QStringLiteral("%");
        painter->drawText(QPoint(x, y + fm.ascent()), t);
    };
    text(65, 0, tr("AV"), shares_.front());
    text(65, 156, tr("AR"), shares_.rear());
    text(1, 78, tr("G"), shares_.left());
    // The right-hand sum ends inside the chart even when it reads 100%.
    const QString right =
        tr("D") + QStringLiteral(" : ") + QString::number(shares_.right()) + QStringLiteral("%");
    // Example: with a width of 195 and a sum text 60 pixels wide, x is min(150, 134) = 134.
    text(std::min(150, width() - fm.horizontalAdvance(right) - 1), 78, tr("D"), shares_.right());
    painter->restore();
}

} // namespace pelta::engine::windows
