// The trace area of the posture window: shows the cached picture of the trace, draws the zoom rectangle
// over it as an overlay (the picture is not redrawn while the rectangle moves) and reports the mouse.
#pragma once

#include <QImage>
#include <QWidget>
#include <functional>

namespace pelta::engine::windows {

class TracePanel final : public QWidget {
    Q_OBJECT
public:
    explicit TracePanel(QWidget* parent = nullptr);

    void setPicture(const QImage& picture);
    const QImage& picture() const { return picture_; }
    // The rubber rectangle drawn over the picture (an empty rectangle: none).
    void setRubberBand(const QRect& band);
    QRect rubberBand() const { return band_; }

    std::function<void(QPoint, Qt::MouseButton)> pressed;
    std::function<void(QPoint)> moved;
    std::function<void(QPoint)> released;
    std::function<void()> resized;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    QImage picture_;
    QRect band_;
};

} // namespace pelta::engine::windows
