// The mouse on the 3D graph: any button held rotates the view; the wheel does not zoom and nothing is
// selected.
#pragma once

#include <QtDataVisualization/Q3DInputHandler>

namespace pelta::engine::windows {

class RotateInputHandler final : public Q3DInputHandler {
    Q_OBJECT
public:
    explicit RotateInputHandler(QObject* parent = nullptr);

    void mousePressEvent(QMouseEvent* event, const QPoint& mousePos) override;
    void mouseReleaseEvent(QMouseEvent* event, const QPoint& mousePos) override;
};

} // namespace pelta::engine::windows
