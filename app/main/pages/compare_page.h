// "Comparaison": the frames of slots 1-4 in two or four frames, the selection frame around the selected slot,
// dragging a frame onto another to swap them, the results strip of the two-frame layout and the resets of
// frames 3 and 4.
#pragma once

#include "captions.h"
#include "compare_layout.h"

#include <QWidget>

class QFrame;
class QLabel;
class QMenu;
class QPushButton;

namespace pelta {

class AnalysisPages;
class DisplayPanel;
class LineBoxes;
class ModeButtons;
class NavigationBar;

class ComparePage : public QWidget {
    Q_OBJECT
public:
    explicit ComparePage(AnalysisPages& pages, QWidget* parent = nullptr);

    bool fourFrames() const { return m_four; }
    void setFourFrames(bool four);
    DisplayPanel* frame(int n) const { return m_frames[size_t(n - 1)]; }
    QFrame* selection() const { return m_selection; }
    QLabel* results(int side) const { return m_results[size_t(side - 1)]; } // 1 left, 2 right
    QPushButton* button(const QString& name) const;
    NavigationBar* navigation() const { return m_navigation; }
    ModeButtons* modes() const { return m_modes; }
    LineBoxes* lines() const { return m_lines; }
    QMenu* imageMenu() const { return m_imageMenu; }
    const CompareGeometry& geometry() const { return m_geometry; }
    // Selects the frame of slot n (the first slot of a dynamic pair).
    void select(int n);
    // Drops frame `from` onto frame `to` (see dropFrame()); when slot 1 changed, the current rows follow it.
    void drop(int from, int to);
    void paintFrame(int n);
    void refreshStates();

protected:
    bool eventFilter(QObject* watched, QEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    void showEvent(QShowEvent* e) override;
    void hideEvent(QHideEvent* e) override;
    void changeEvent(QEvent* e) override;

private:
    void arrange();
    int frameAt(const QPoint& pagePoint) const;
    AnalysisPages& m_pages;
    Captions m_captions;
    QWidget* m_bar = nullptr;
    NavigationBar* m_navigation = nullptr;
    ModeButtons* m_modes = nullptr;
    LineBoxes* m_lines = nullptr;
    std::array<DisplayPanel*, 4> m_frames{};
    std::array<QLabel*, 2> m_results{};
    QFrame* m_selection = nullptr;
    QPushButton *m_resetLeft = nullptr, *m_resetRight = nullptr;
    QMenu* m_imageMenu = nullptr;
    CompareGeometry m_geometry;
    bool m_four = true;
    int m_dragFrom = 0;
};

} // namespace pelta
