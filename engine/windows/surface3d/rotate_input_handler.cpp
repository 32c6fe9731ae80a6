/*
 * Makes every mouse button rotate the 3D graph: presses and releases are rewritten as right-button
 * events before the base handler sees them.
 */
#include "rotate_input_handler.h"

#include <QMouseEvent>

namespace pelta::engine::windows {

RotateInputHandler::RotateInputHandler(QObject* parent)
    : Q3DInputHandler(parent) {
    // Zoom and selection are switched off, leaving rotation as the only mouse action.
    setZoomEnabled(false);
    setSelectionEnabled(false);
    setRotationEnabled(true);
}

namespace {
// The graph rotates with the right button: every button is handed on as the right one.
QMouseEvent asRightButton(const QMouseEvent* e) {
    // The button becomes the right one. The held buttons become the right button when any is held,
    // and none otherwise, as on a release.
    return QMouseEvent(e->type(), e->position(), e->scenePosition(), e->globalPosition(), Qt::RightButton,
                       e->buttons() ? Qt::MouseButtons(Qt::RightButton) : Qt::MouseButtons(Qt::NoButton),
                       e->modifiers(), e->pointingDevice());
}
} // namespace

void RotateInputHandler::mousePressEvent(QMouseEvent* event, const QPoint& mousePos) {
    QMouseEvent right = asRightButton(event);
    Q3DInputHandler::mousePressEvent(&right, mousePos);
}

void RotateInputHandler::mouseReleaseEvent(QMouseEvent* event, const QPoint& mousePos) {
    QMouseEvent right = asRightButton(event);
    Q3DInputHandler::mouseReleaseEvent(&right, mousePos);
}

} // namespace pelta::engine::windows
