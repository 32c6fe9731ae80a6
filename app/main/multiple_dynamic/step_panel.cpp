/*
 * Shows one slot of a foot's step grid. showStep() stores the step and its reference mark,
 * updateLook() restyles the frame, and redraw() asks the engine to paint the step inside the
 * frame. Mouse and menu events are passed on as signals that carry the panel's fixed foot and
 * position.
 */
#include "step_panel.h"

#include "engine_api.h"

#include <QContextMenuEvent>
#include <QMouseEvent>

namespace pelta {

namespace {
// The frame around the engine's picture, where the reference mark shows.
constexpr int kMargin = 4;
} // namespace

StepPanel::StepPanel(EngineApi& engine, int foot, int position, QWidget* parent)
    : DisplayPanel(QString(), parent)
    , m_engine(engine)
    , m_foot(foot)
    , m_position(position) {
    setObjectName(QStringLiteral("stepPanel"));
    setMinimumSize(70, 90);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    // Hands this panel's redraw to the display panel as its repaint callback.
    setRedraw([this] { redraw(); });
    updateLook();
}

void StepPanel::showStep(int step, bool reference) {
    m_step = step;
    // An empty panel never shows the reference frame, even when asked to.
    m_reference = reference && step > 0;
    updateLook();
    redraw();
}

void StepPanel::updateLook() {
    // Light grey when empty, white behind a step; the reference step framed in blue.
    setStyleSheet(QStringLiteral("QLabel#stepPanel { background: %1; border: %2px solid %3; }")
                      .arg(m_step > 0 ? QStringLiteral("white") : QStringLiteral("#d3d3d3"))
                      .arg(kMargin - 1)
                      .arg(m_reference ? QStringLiteral("#0050c8") : QStringLiteral("transparent")));
}

void StepPanel::redraw() {
    if (m_step <= 0) {
        blank();
        return;
    }
    // The engine is not asked to draw when the area inside the 4-pixel frame would be empty, for
    // example in a panel 8 pixels wide.
    if (width() <= 2 * kMargin || height() <= 2 * kMargin) return;
    m_engine.initDraw(this, rect().adjusted(kMargin, kMargin, -kMargin, -kMargin));
    // A result below 1 from the engine leaves the panel cleared.
    if (m_engine.drawStep(PB_STEP_DRAW_PREVIEW, m_step) < 1) blank();
}

void StepPanel::mousePressEvent(QMouseEvent* e) {
    if (e->button() == Qt::LeftButton) emit clicked(m_foot, m_position);
    DisplayPanel::mousePressEvent(e);
}

void StepPanel::mouseDoubleClickEvent(QMouseEvent* e) {
    if (e->button() == Qt::LeftButton) emit doubleClicked(m_foot, m_position);
    DisplayPanel::mouseDoubleClickEvent(e);
}

void StepPanel::contextMenuEvent(QContextMenuEvent* e) {
    emit menuRequested(m_foot, m_position, e->globalPos());
    e->accept();
}

} // namespace pelta
