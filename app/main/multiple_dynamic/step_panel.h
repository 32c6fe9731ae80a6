// One step thumbnail of the multiple dynamic window: the engine draws the step's summary picture into it; an
// empty panel is light grey; the reference step of a foot carries a frame.
#pragma once

#include "display_panel.h"

namespace pelta {

class EngineApi;

class StepPanel : public DisplayPanel {
    Q_OBJECT
public:
    // `engine` outlives the panel.
    StepPanel(EngineApi& engine, int foot, int position, QWidget* parent = nullptr);

    int foot() const { return m_foot; }
    int position() const { return m_position; }
    // The step shown (0: empty) and whether it is its foot's reference step; redraws.
    void showStep(int step, bool reference);
    int step() const { return m_step; }
    bool isReference() const { return m_reference; }
    // Draws the step again (the engine's picture for the current size).
    void redraw();

signals:
    void clicked(int foot, int position);
    void doubleClicked(int foot, int position);
    void menuRequested(int foot, int position, const QPoint& globalPos);

protected:
    void mousePressEvent(QMouseEvent* e) override;
    void mouseDoubleClickEvent(QMouseEvent* e) override;
    void contextMenuEvent(QContextMenuEvent* e) override;

private:
    void updateLook();
    EngineApi& m_engine;
    int m_foot, m_position;
    int m_step = 0;
    bool m_reference = false;
};

} // namespace pelta
