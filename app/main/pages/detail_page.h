// "Analyse détaillée": slot 1 drawn large in a square panel with its colour legend, the results of each
// foot, the reframing buttons, the bottom strip (surface, pressures, pressure under the cursor, time), the
// note and the trace results of a posture measurement; its tool bar opens the engine's windows.
#pragma once

#include "captions.h"
#include "peltabox/peltabox.h"

#include <QWidget>

#include <QGroupBox>
class QLabel;
class QMenu;
class QToolButton;

namespace pelta {

class AnalysisPages;
class DisplayPanel;
class IndicesPanel;
class LineBoxes;
class ModeButtons;
class NavigationBar;

class DetailPage : public QWidget {
    Q_OBJECT
public:
    explicit DetailPage(AnalysisPages& pages, QWidget* parent = nullptr);

    DisplayPanel* panel() const { return m_panel; }
    QWidget* legend() const { return m_legend; }
    NavigationBar* navigation() const { return m_navigation; }
    ModeButtons* modes() const { return m_modes; }
    LineBoxes* lines() const { return m_lines; }
    QMenu* graphsMenu() const { return m_graphs; }
    QMenu* imageMenu() const { return m_imageMenu; }
    // A tool-bar or reframing button by object name ("btnMeasure", "btnUp" ...).
    QToolButton* button(const QString& name) const;
    // The text of a result field by object name ("lbSurface", "lbLeftUpperSurface", "lbLength" ...).
    QString text(const QString& name) const;
    QLabel* label(const QString& name) const;
    QWidget* postureResults() const { return m_posture; }
    IndicesPanel* indices() const { return m_indices; }
    QWidget* footResults(int foot) const { return foot == 1 ? m_leftFoot : m_rightFoot; }
    // The foot of slot 1's pair on display (1 left, 2 right), and the slot drawn (2 for the right foot).
    int foot() const { return m_foot; }
    void setFoot(int foot);
    int shownSlot() const;
    bool measuringToolOn() const { return m_toolOn; }
    void openMeasuringTool();
    // Reframing: a direction of the engine's move (PB_MOVE_LEFT, PB_MOVE_UP, PB_MOVE_RIGHT, PB_MOVE_DOWN) or
    // one of these.
    enum ReframeAction { RotateLeft = PB_MOVE_DOWN + 1, RotateRight, Centre };
    void reframe(int action);

    // Paints the panel and every result around it (the panel's paint handler).
    void paintView();
    // Shows the buttons as the measurement of slot 1 allows.
    void refreshStates();

protected:
    bool eventFilter(QObject* watched, QEvent* e) override;
    void changeEvent(QEvent* e) override;
    void showEvent(QShowEvent* e) override;
    void hideEvent(QHideEvent* e) override;

private:
    QWidget* buildToolBar();
    QGroupBox* buildFoot(int foot);
    QWidget* buildStrip();
    QGroupBox* buildPosture();
    void layoutSquare();
    void clearResults();
    void showResults();
    void showCursor(const QPoint& p);
    // "Enregistre l'image" (the picture) and "Apri DTM 3D" (`pair3D`: with its back picture) for the
    // external link; "Apri DTM Imago" starts the imaging application.
    void savePictures(bool pair3D);
    void startImaging();

    AnalysisPages& m_pages;
    Captions m_captions;
    DisplayPanel* m_panel = nullptr;
    QWidget* m_square = nullptr;
    QWidget* m_legend = nullptr;
    NavigationBar* m_navigation = nullptr;
    ModeButtons* m_modes = nullptr;
    LineBoxes* m_lines = nullptr;
    QMenu* m_graphs = nullptr;
    QMenu* m_imageMenu = nullptr;
    QGroupBox *m_leftFoot = nullptr, *m_rightFoot = nullptr, *m_reframe = nullptr;
    QGroupBox* m_posture = nullptr;
    QWidget* m_strip = nullptr;
    QLabel* m_note = nullptr;
    IndicesPanel* m_indices = nullptr;
    int m_foot = 1;
    bool m_toolOn = false;
    int m_toolId = 0;
};

} // namespace pelta
