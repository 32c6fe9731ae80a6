// The footprint panel of the distribution window: a cached picture with the cursor cross drawn over it.
#pragma once

#include <QImage>
#include <QWidget>

#include <functional>

namespace pelta::engine::windows {

class FootPanel final : public QWidget {
    Q_OBJECT
public:
    explicit FootPanel(QWidget* parent = nullptr);

    // The picture shown (drawn again only when the window asks); the cross is drawn over it.
    void setPicture(const QImage& picture);
    const QImage& picture() const { return picture_; }
    // The cross at pixel (x, y); a negative x hides it.
    void setCross(int x, int y, const QColor& colour);

    // Mouse presses, moves while a button is held, and releases, in panel pixels.
    std::function<void(QPoint)> pressed, dragged, released;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    QImage picture_;
    QPoint cross_{-1, -1};
    QColor colour_;
};

} // namespace pelta::engine::windows
