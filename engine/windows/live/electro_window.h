// The live electro-stabilogram "Electro-Stabilogramme": the antero-posterior and lateral deviations of the
// centre of pressure from a reference point, plotted against time on two charts with alarm limits that the
// user drags.
#pragma once

#include "alarm_sound.h"

#include <QDialog>
#include <QList>
#include <QPointF>
#include <array>

class QChart;
class QChartView;
class QCheckBox;
class QLineSeries;
class QPushButton;
class QSpinBox;
class QValueAxis;

namespace pelta::engine::windows {

class TfmElectro : public QDialog {
    Q_OBJECT
public:
    // Charts: 0 antero-posterior (top), 1 lateral (bottom).
    enum Chart { kAnteroPosterior = 0, kLateral = 1 };

    // `points`: the history length N (at least 1); both series start as N zeros.
    explicit TfmElectro(int points, QWidget* parent = nullptr);

    QChartView* chartView(int chart) const { return views_[size_t(chart)]; }
    QLineSeries* series(int chart) const { return series_[size_t(chart)]; }
    QSpinBox* scaleSpin() const { return scale_; }
    QSpinBox* speedSpin() const { return speed_; }
    QPushButton* colourSwatch() const { return swatch_; }
    QCheckBox* soundBox() const { return sound_; }
    QPushButton* startButton() const { return start_; }
    QPushButton* clearButton() const { return clear_; }
    QPushButton* pauseButton() const { return pause_; }
    QPushButton* closeButton() const { return close_; }
    const AlarmSound& lateralSound() const { return lateral_; }
    const AlarmSound& anteriorSound() const { return anterior_; }

    int points() const { return points_; }
    QPointF reference() const { return reference_; }
    // Limits in sensor units: upper and lower of a chart (the lower one is drawn at minus its value).
    double upperLimit(int chart) const { return upper_[size_t(chart)]; }
    double lowerLimit(int chart) const { return lower_[size_t(chart)]; }
    void setLimits(int chart, double upper, double lower);
    // The chart is in alarm (its background in the alarm colour).
    bool inAlarm(int chart) const { return alarm_[size_t(chart)]; }
    QColor alarmColour() const { return alarmColour_; }
    void setAlarmColour(const QColor& c);
    // The reads averaged per frame at the speed shown; frames read since the start.
    int scans() const;
    int frames() const { return frames_; }
    bool running() const { return running_; }

    // Adds one deviation pair (the newest point of each chart) with the alarms it raises.
    void addDeviation(double anteroPosterior, double lateral);
    // The reference becomes (x, y) and every point 0.
    void resetTo(const QPointF& reference);

    void reject() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void run();
    void applyScale(int value);
    void repaintCharts();
    void updateLimitLines(int chart);
    void stopAndClose(int result);
    double valueAt(int chart, const QPoint& viewPos) const;

    const int points_;
    std::array<QChartView*, 2> views_{};
    std::array<QLineSeries*, 2> series_{};
    std::array<QLineSeries*, 2> upperLine_{}, lowerLine_{}, zeroLine_{};
    std::array<QValueAxis*, 2> yAxis_{}, xAxis_{};
    std::array<QList<QPointF>, 2> values_;
    std::array<double, 2> upper_{1.0, 1.0}, lower_{1.0, 1.0};
    std::array<bool, 2> alarm_{false, false};
    int dragging_ = -1; // the chart whose limit is dragged
    QSpinBox* scale_ = nullptr;
    QSpinBox* speed_ = nullptr;
    QPushButton* swatch_ = nullptr;
    QCheckBox* sound_ = nullptr;
    QPushButton *start_ = nullptr, *clear_ = nullptr, *pause_ = nullptr, *close_ = nullptr;
    QWidget* bottom_ = nullptr;
    QColor alarmColour_ = Qt::red;
    AlarmSound anterior_, lateral_;
    QPointF reference_;
    QPointF lastCG_;
    bool running_ = false;
    int frames_ = 0;
};

} // namespace pelta::engine::windows
