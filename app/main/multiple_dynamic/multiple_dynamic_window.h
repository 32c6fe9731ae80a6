// The window "Acquisition dynamique multiple": the walk is read continuously and every foot contact the
// engine records becomes a step, shown in eight panels per foot with its curves on that foot's chart. The
// user moves steps between feet, drops them, picks one reference step per foot and validates: the engine
// combines the two into a dynamic measurement, whose id the window returns.
#pragma once

#include "step_board.h"
#include "step_curves.h"

#include <report.h>

#include <QDialog>
#include <array>
#include <functional>

class QButtonGroup;
class QChart;
class QChartView;
class QLabel;
class QPushButton;
class QValueAxis;

namespace pelta {

class EngineApi;
class StepPanel;

class MultipleDynamicWindow : public QDialog {
    Q_OBJECT
public:
    // `engine` outlives the window; `weight` (kg) goes with every step; `pressureUnit` is the engine's
    // (0 g/cm², 1 kPa, 2 psi). The continuous reading starts half a second after the window is shown and
    // ends before it closes.
    MultipleDynamicWindow(EngineApi& engine, double weight, int pressureUnit, QWidget* parent = nullptr);

    // The stored measurement once "&Valider" succeeded; -1 otherwise.
    int measurementId() const { return m_measurement; }
    // The engine's kept recording the measurement was stored from, when the database refused it first and
    // a retry stored it (to discard once its row is written); empty otherwise.
    const QString& keptRecording() const { return m_kept; }

    const StepBoard& board() const { return m_board; }
    StepPanel* panel(int foot, int position) const { return m_panels[foot == 1 ? 1 : 0][size_t(position)]; }
    // The page "&Imprimer" makes: the steps held for each foot and the charts as shown. It goes to the
    // preview, or to `sink` when one is set (tests).
    documents::Report stepsReport() const;
    void setPrintSink(std::function<void(const documents::Report&)> sink) { m_printSink = std::move(sink); }
    QChartView* chartView(int foot) const { return m_charts[foot == 1 ? 1 : 0]; }
    QPushButton* validateButton() const { return m_validate; }
    QPushButton* printButton() const { return m_print; }
    QPushButton* quitButton() const { return m_quit; }
    QLabel* scanIndicator() const { return m_scanning; }
    // True while the engine is asked for steps.
    bool isScanning() const { return m_inStep; }
    // The session's pauses: from the window shown to the continuous reading (500 ms), and after each step
    // before the next one is asked for, the patient stepping off (700 ms). Set before the window is shown;
    // tests shorten them.
    void setPauses(int beforeScanMs, int afterStepMs) {
        m_beforeScanMs = beforeScanMs;
        m_afterStepMs = afterStepMs;
    }
    StepCurveKind curveKind() const { return m_kind; }
    void setCurveKind(StepCurveKind kind);

    // What the panels' mouse and menu offer, callable directly.
    void selectStep(int foot, int position);
    void moveStep(int foot, int position);
    void deleteStep(int foot, int position);
    void zoomStep(int foot, int position);
    // The buttons.
    void validateSteps();
    void printSteps();
    void quit();

    // Closing the window asks as "&Quitter" does.
    void reject() override;
    // Closes the window with `result` once the scanning has ended (the engine's wait is cancelled).
    void done(int result) override;

protected:
    void showEvent(QShowEvent* e) override;

private:
    void run();
    void finish(int result);
    // Tells the user that the plate gives no steps (no continuous reading, or a plate that records none).
    void noSteps();
    void wait(int ms);
    void addStep(int foot, int id, const QList<ZoneResult>& values);
    void showMenu(int foot, int position, const QPoint& globalPos);
    void rebuildPanels();
    void rebuildCharts();

    EngineApi& m_engine;
    const double m_weight;
    const int m_unit;
    StepBoard m_board;
    std::function<void(const documents::Report&)> m_printSink;
    StepCurveKind m_kind = StepCurveKind::Force;
    std::array<std::array<StepPanel*, StepBoard::kPerFoot>, 2> m_panels{};
    std::array<QChartView*, 2> m_charts{};
    std::array<std::array<QValueAxis*, 2>, 2> m_axes{}; // per foot: x, y
    QButtonGroup* m_curveChoice = nullptr;
    QLabel* m_scanning = nullptr;
    QPushButton* m_validate = nullptr;
    QPushButton* m_print = nullptr;
    QPushButton* m_quit = nullptr;

    int m_measurement = -1;
    QString m_kept;
    int m_result = QDialog::Rejected;
    int m_beforeScanMs = 500; // see setPauses()
    int m_afterStepMs = 700;
    bool m_started = false;     // the loop was started (once)
    bool m_loopRunning = false; // the loop is on the stack
    bool m_closing = false;     // the loop ends at its next turn
    bool m_inStep = false;      // inside the engine's wait for a step
    bool m_printPending = false;
    bool m_interrupted = false; // a print ended the engine's wait: not a failure
    bool m_scanAvailable = true;
};

} // namespace pelta
