// The pen-width control of the posture windows: a spin button (1 … 10) beside three sample lines of widths
// 5, 2 and 1.
#pragma once

#include <QWidget>

class QSpinBox;

namespace pelta::engine::windows {

class PenWidthBox : public QWidget {
    Q_OBJECT
public:
    explicit PenWidthBox(QWidget* parent = nullptr);
    QSpinBox* spinBox() const { return spin_; }
    int value() const;

signals:
    void widthChanged(int width);

private:
    QSpinBox* spin_;
};

} // namespace pelta::engine::windows
