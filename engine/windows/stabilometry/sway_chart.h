// One chart of the posture windows on Qt Charts: value axes, line or filled-area series, the pen width of
// the lines, value marks ("Libellés"), a depth view ("3D"), an optional grey line at value 0, and a signal
// for a click on a point.
#pragma once

#include <graph_series.h>

#include <QChartView>
#include <QColor>
#include <QList>
#include <QPointF>

#include <functional>

class QLineSeries;
class QValueAxis;

namespace pelta::engine::windows {

class SwayChart : public QChartView {
    Q_OBJECT
public:
    explicit SwayChart(QWidget* parent = nullptr);

    // Adds an empty series drawn in `colour`, as a line or as an area filled down to 0; its index.
    int addSeries(const QString& name, const QColor& colour, bool area = false);
    int seriesCount() const { return static_cast<int>(items_.size()); }
    // Replaces the points of series `index` (x the horizontal value, y the vertical one).
    void setPoints(int index, const QList<QPointF>& points);
    QList<QPointF> points(int index) const;
    QString seriesName(int index) const;
    // Series `index` for the graph-data export: its name and its vertical values in point order.
    GraphSeries exportSeries(int index) const;

    void setPenWidth(int width);
    int penWidth() const { return penWidth_; }
    // Value marks over the points of the series whose marks are switched on.
    void setMarksVisible(int index, bool visible);
    bool marksVisible(int index) const;
    void setDepthView(bool depth);
    bool depthView() const { return depth_; }
    void setZeroLine(bool on);
    bool zeroLine() const { return zeroLine_; }

    void setTitle(const QString& title);
    QString title() const;
    void setAxisTitles(const QString& horizontal, const QString& vertical);
    void setBackground(const QColor& colour);
    void setHorizontalRange(double low, double high);
    void setVerticalRange(double low, double high);
    // The horizontal axis' ticks every `interval` values (or a larger multiple of it when more than ten would
    // show), labels in printf `format`.
    void setHorizontalTicks(double interval, const QString& format);
    QValueAxis* horizontalAxis() const { return axisX_; }
    QValueAxis* verticalAxis() const { return axisY_; }

    // Renders the chart at width × height into a BMP (or SVG for `metafile`) file and gives it back its
    // size.  False for an empty size or a file that cannot be written (an old file is kept).
    bool savePicture(const QString& path, int width, int height, bool metafile);

    // The chart's context menu at widget position `at`: copy to the clipboard, save as a bitmap (the file
    // dialog opens in `folder`), and, when `exportCaption` is not empty, an entry of that caption that calls
    // `exportSeries`.
    void showMenu(QPoint at, const QString& folder, const QString& exportCaption,
                  const std::function<void()>& exportSeries);

    // Widget position of a value pair.
    QPointF positionOf(QPointF value) const;
    QRectF plotArea() const;

signals:
    // A click on (or next to) point `point` of series `series`.
    void pointClicked(int series, int point);

protected:
    void drawForeground(QPainter* painter, const QRectF& rect) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    struct Item {
        QLineSeries* line = nullptr;
        QLineSeries* base = nullptr; // the lower edge of an area (value 0)
        QColor colour;
        bool area = false;
        bool marks = false;
    };
    void applyPen(Item& item);
    void drawDepth(QPainter& p);
    void drawMarks(QPainter& p);

    std::vector<Item> items_;
    QValueAxis* axisX_;
    QValueAxis* axisY_;
    int penWidth_ = 1;
    double xIncrement_ = 0; // desired horizontal increment, 0: the axis' own ticks
    bool depth_ = false;
    bool zeroLine_ = false;
};

} // namespace pelta::engine::windows
