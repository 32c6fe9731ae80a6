// A load profile beside or below the distribution picture: one line series without axes, legend or
// margins, and the cursor line over it.
#pragma once

#include <QChartView>
#include <QLineSeries>

#include <vector>

namespace pelta::engine::windows {

class ProfileChart final : public QChartView {
    Q_OBJECT
public:
    // A row profile runs down the chart (row i at the height of picture row i); a column profile runs
    // across it.  `mirrored` turns a row profile's values to grow leftwards.
    enum class Orientation { Rows, Columns };
    ProfileChart(Orientation orientation, bool mirrored, QWidget* parent = nullptr);

    // Replaces the curve by the values, in order.
    void setValues(const std::vector<float>& values);
    QLineSeries* series() const { return series_; }
    void setPenWidth(int width);
    void setCurveColour(const QColor& colour);
    // The cursor line at this pixel of the chart (a row profile: horizontal, a column profile: vertical);
    // negative: none.
    void setCursorLine(int pixel, const QColor& colour);
    int cursorLine() const { return cursor_; }

protected:
    void drawForeground(QPainter* painter, const QRectF& rect) override;

private:
    Orientation orientation_;
    QLineSeries* series_;
    int cursor_ = -1;
    QColor cursorColour_;
};

} // namespace pelta::engine::windows
