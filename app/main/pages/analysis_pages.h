// The analysis pages "Analyse détaillée" and "Comparaison" and what they share: the line switches, the
// display modes and the isopressure window, navigation and animation of the selected slot, the graphs and
// image menus that open the engine's analysis windows, the zone analysis and the mosaic.
#pragma once

#include <QObject>
#include <QPointer>

class QMenu;
class QTimer;
class QWidget;

namespace pelta {

class ComparePage;
class DetailPage;
class EngineApi;
class IsopressureWindow;
class PageHost;
class ViewSlots;

class AnalysisPages : public QObject {
    Q_OBJECT
public:
    // Creates both pages; `parent` (the main window) owns them once they are put in its tabs.
    AnalysisPages(PageHost& host, QWidget* parent);
    ~AnalysisPages() override;

    DetailPage* detailPage() const { return m_detail; }
    ComparePage* comparePage() const { return m_compare; }
    PageHost& host() const { return m_host; }
    ViewSlots& views() const;
    EngineApi& engine() const;
    QWidget* window() const { return m_window; }

    // The caption of the engine's windows: the application title + " - " + the caption of slot n.
    QString windowCaption(int n) const;
    // Repaints the views of the page in force (the four frames on the comparison page).
    void repaint();
    // Repaints all four frames of the comparison page (after a switch changes every picture).
    void repaintAll();

    // Navigation of the selected slot: NavigationBar::Step. First/previous set the direction backwards,
    // next/last forwards; each animation tick steps once in that direction.
    void step(int step);
    void toggleAnimation();
    void stopAnimation();
    bool isAnimating() const;
    QTimer* animationTimer() const { return m_timer; }

    // Display mode of the selected slot (and of its partner in a dynamic pair); mode 2 shows the
    // isopressure window, any other mode hides it.
    void setMode(int mode);
    IsopressureWindow* isoWindow() const { return m_iso; }

    // A line box changed: for a static measurement gait line and max line exclude each other, unchecking the
    // gait line unchecks the walking phases; each change goes to the engine and the views are repainted.
    void setLine(int code, bool on);
    // Sends the three line switches again (after a window changed them).
    void sendLines();

    // The commands, on the view of slot n (for a dynamic pair, the slot of the foot on display).
    void openCurves(int n, bool addToOpen);
    void resetCurves(int n);
    void openSuperposition(int n);
    void openLeftRight(int n);
    void openZones(int n);
    void openDistribution(int n);
    void openMosaic(int n);
    // The engine's posture and 3D windows. The 3D view takes every measurement (its current image is only
    // checked, the view starts on the foot's summary image); the trace, the stabilogram (the curves of a
    // posture measurement), the spectrum and the posture comparison read posture measurements of the
    // pressure plate only. The comparison sets the selected posture measurement against the one of
    // postureComparisonPartner(), the lower slot first (eyes closed), or says how to show a second one.
    void open3D(int n);
    void openTrace(int n);
    void openSpectrum(int n);
    void openPostureComparison();
    // Whether the trace door accepts slot n. postureComparisonPartner(): the frame on display whose posture
    // measurement the selected one is compared with (its neighbour in the pair first), 0 when none.
    bool acceptsTrace(int n) const;
    int postureComparisonPartner() const;
    void copyPicture(int n);
    void savePicture(int n);
    void exportSeries(int n);
    void exportMatrix(int n);
    // The graphs menu ("Graphiques") and a view's image menu, enabled for the measurement of slot n.
    void fillGraphsMenu(QMenu* menu, int n);
    void fillImageMenu(QMenu* menu, int n);

signals:
    // The line switches, a mode, the selection or the slots changed: the pages show the new state.
    void stateChanged();

private:
    void tick();
    // Tells the user why an engine window did not open (its result r < 0), except for the codes whose
    // message the engine gives itself.
    void windowFailed(int r);
    PageHost& m_host;
    QWidget* m_window;
    DetailPage* m_detail = nullptr;
    ComparePage* m_compare = nullptr;
    IsopressureWindow* m_iso = nullptr;
    QTimer* m_timer = nullptr;
    bool m_forward = true;
};

} // namespace pelta
