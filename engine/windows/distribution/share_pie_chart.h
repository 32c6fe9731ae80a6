// A pie of one foot's four shares, with the quadrant colours in its corners and the front, rear, left and
// right sums written over it.
#pragma once

#include <distribution_shares.h>

#include <QChartView>
#include <QPieSeries>

namespace pelta::engine::windows {

// The quadrant colours of the slices and corner squares.
QColor quadrantTopLeft();     // red
QColor quadrantTopRight();    // green
QColor quadrantBottomLeft();  // yellow
QColor quadrantBottomRight(); // blue

class SharePieChart final : public QChartView {
    Q_OBJECT
public:
    // `tag` 1 the left foot, 2 the right foot.
    explicit SharePieChart(int tag, QWidget* parent = nullptr);

    int tag() const { return tag_; }
    // The slices top-right, top-left, bottom-left, bottom-right (a zero share is an empty slice without
    // label); each slice labelled with its percentage of the slices' sum ("##0 %").
    void setShares(const FootShares& shares);
    // Empties the pie (no cursor yet): the annotations read 0 %.
    void clearShares();
    const FootShares& shares() const { return shares_; }
    QPieSeries* series() const { return series_; }

protected:
    void drawForeground(QPainter* painter, const QRectF& rect) override;

private:
    int tag_;
    QPieSeries* series_;
    FootShares shares_;
};

} // namespace pelta::engine::windows
