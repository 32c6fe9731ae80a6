// One chart of the curve windows on Qt Charts.  A curve of points with gaps (empty points) is drawn as one
// line series per run of non-empty points, but stays one curve for counting and export.  The per-point
// labels, the time axis labels, the depth view ("3D") and the overlays (time marks, cursor) are drawn by the
// chart over the plot.
#pragma once

#include <curves/dynamic_curves.h>
#include <graph_series.h>

#include <QChartView>
#include <QColor>
#include <QList>
#include <functional>
#include <vector>

class QLineSeries;
class QValueAxis;

namespace pelta::engine::windows {

class CurveChart : public QChartView {
    Q_OBJECT
public:
    explicit CurveChart(QWidget* parent = nullptr);

    // Adds a measurement curve (drawn against the left axis, or the right one when `rightAxis`).  Returns its
    // index.
    int addCurve(const curves::Curve& curve, const QColor& colour, const QString& title,
                 bool rightAxis = false);
    // Removes every measurement curve (the reference curves stay).
    void clearCurves();
    int curveCount() const { return static_cast<int>(curves_.size()); }
    const curves::Curve& curve(int i) const { return curves_.at(static_cast<size_t>(i)).data; }
    QString curveTitle(int i) const { return curves_.at(static_cast<size_t>(i)).title; }
    // Measurement curves as exported (empty points 0), reference curves excluded.
    QList<GraphSeries> exportSeries() const;
    // The polyline segments drawn for curve i (tests check the gaps).
    QList<QLineSeries*> segments(int i) const;

    // Lower and upper reference curves (dotted black, hidden until shown); NaN values are gaps.
    void setReferences(const std::vector<double>& lower, const std::vector<double>& upper);
    void setReferencesVisible(bool visible);
    bool referencesVisible() const { return referencesVisible_; }
    // Scale factors of the reference curves (start at 1).
    void setReferenceScale(double horizontal, double vertical);
    double referenceScaleX() const { return refScaleX_; }
    double referenceScaleY() const { return refScaleY_; }
    const std::vector<double>& referenceLower() const { return refLower_; }
    const std::vector<double>& referenceUpper() const { return refUpper_; }

    void setPenWidth(int width);
    void setLabelsVisible(bool visible);
    bool labelsVisible() const { return labelsVisible_; }
    // true: the horizontal axis shows the first curve's point labels (times) and is titled "Temps (ms)";
    // false: point positions, titled "Images".
    void setTimeAxis(bool time);
    bool timeAxis() const { return timeAxis_; }
    void setDepthView(bool depth);
    bool depthView() const { return depth_; }

    void setVerticalRange(double low, double high, bool rightAxis = false);
    void setVerticalTitle(const QString& title, bool rightAxis = false);
    void setTitle(const QString& title);
    void setBackground(const QColor& colour);
    // Fits the horizontal axis to the longest curve.
    void fitHorizontal();
    QValueAxis* horizontalAxis() const { return axisX_; }
    QValueAxis* verticalAxis(bool rightAxis = false) const;

    // The horizontal axis value under a widget position.
    double positionAt(const QPointF& widgetPos) const;
    // Widget x of a horizontal axis value.
    qreal xOf(double position) const;
    QRectF plotArea() const;

    // Drawn after the chart: plot area in widget coordinates.
    std::function<void(QPainter&, const QRectF&)> overlay;

signals:
    void pressed(double position);
    void dragged(double position);
    void released();

protected:
    void drawForeground(QPainter* painter, const QRectF& rect) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    struct Item {
        curves::Curve data;
        QString title;
        QColor colour;
        bool right = false;
        QList<QLineSeries*> segments;
    };
    void buildSegments(Item& item);
    void rebuildReferences();
    void drawPointLabels(QPainter& p);
    void drawTimeAxis(QPainter& p);
    void drawDepth(QPainter& p);

    std::vector<Item> curves_;
    QList<QLineSeries*> refSeries_;
    std::vector<double> refLower_, refUpper_;
    double refScaleX_ = 1, refScaleY_ = 1;
    bool referencesVisible_ = false;
    bool labelsVisible_ = false;
    bool timeAxis_ = false;
    bool depth_ = false;
    bool tracking_ = false;
    int penWidth_ = 1;
    QColor labelColour_;
    QValueAxis* axisX_;
    QValueAxis* axisY_;
    QValueAxis* axisRight_ = nullptr;
};

} // namespace pelta::engine::windows
