// The live centre-of-pressure trace "Centres de gravité": the plate is read continuously and each frame's
// centre of pressure is plotted; a target rectangle dragged on the trace raises a warning (and optionally a
// sound) when the point leaves it.
#pragma once

#include "alarm_sound.h"
#include "live_geometry.h"

#include <QDialog>
#include <QImage>
#include <array>

class QCheckBox;
class QLabel;
class QPushButton;

namespace pelta::engine {
struct ResultFields;
}

namespace pelta::engine::windows {

// The drawing surface of the trace: an image the points are painted into, and the rubber band of a target
// rectangle being dragged.
class TraceArea : public QWidget {
    Q_OBJECT
public:
    explicit TraceArea(QWidget* parent = nullptr);
    QImage& image() { return image_; }
    const QImage& image() const { return image_; }
    // Clears the trace to `background`, keeping the widget's size.
    void clear(const QColor& background);
    void setBand(bool on, const QRect& band = {});

signals:
    void pressed(const QPoint& p);
    void moved(const QPoint& p);
    void released(const QPoint& p);

protected:
    void paintEvent(QPaintEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;

private:
    QImage image_;
    QColor background_ = Qt::black;
    bool band_ = false;
    QRect bandRect_;
};

class TfmLive : public QDialog {
    Q_OBJECT
public:
    explicit TfmLive(QWidget* parent = nullptr);

    QPushButton* startButton() const { return start_; }
    QPushButton* pauseButton() const { return pause_; }
    QPushButton* clearButton() const { return clear_; }
    QPushButton* clearLimitsButton() const { return clearLimits_; }
    QPushButton* closeButton() const { return close_; }
    QCheckBox* soundBox() const { return sound_; }
    QCheckBox* feetBox() const { return feet_; }
    QCheckBox* linesBox() const { return lines_; }
    TraceArea* trace() const { return trace_; }
    // The warning images: left, right, up, down.
    QLabel* warning(TraceWarning w) const;
    bool limitsSet() const { return limitsSet_; }
    const TargetRect& limits() const { return limits_; }
    // The last point plotted and its colour; the number of points plotted since the start.
    QPoint lastPoint() const { return last_; }
    QColor lastColour() const { return lastColour_; }
    int pointCount() const { return points_; }
    bool running() const { return running_; }
    const AlarmSound& lateralSound() const { return lateral_; }
    const AlarmSound& anteriorSound() const { return anterior_; }

    // Plots the centre of pressure of one result (nothing when it is not valid), with the warnings.
    void plot(const ResultFields& result);
    // The target rectangle as the mouse would leave it.
    void setLimits(const TargetRect& target);

    void reject() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Places the trace inside its room with the plate's proportions.
    void fitTrace();
    void run();
    void clearTrace();
    void stopAndClose(int result);

    QWidget* traceRoom_ = nullptr; // the space beside the buttons; the trace sits centred in it
    TraceArea* trace_ = nullptr;
    QPushButton *start_ = nullptr, *pause_ = nullptr, *clear_ = nullptr, *clearLimits_ = nullptr,
                *close_ = nullptr;
    QCheckBox *sound_ = nullptr, *feet_ = nullptr, *lines_ = nullptr;
    std::array<QLabel*, 4> warnings_{};
    AlarmSound anterior_, lateral_;
    TargetRect limits_;
    bool limitsSet_ = false;
    bool dragging_ = false;
    QPoint dragStart_;
    bool newLine_ = true;
    bool running_ = false;
    QPoint last_;
    QColor lastColour_;
    int points_ = 0;
};

} // namespace pelta::engine::windows
