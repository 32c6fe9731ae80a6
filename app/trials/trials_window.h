// The window "Plusieurs essais": the practitioner ticks two to ten walking measurements of one examination;
// the window shows, per foot, the mean curve over the steps with its standard deviation (each step
// normalised to its stance), the mean maximum picture turned onto the foot axis, and the indices of both
// feet with their symmetry index. A choice that cannot be summarised is said in the window, in words.
#pragma once

#include "trials_service.h"

#include <QDialog>

class QChartView;
class QComboBox;
class QLabel;
class QListWidget;
class QPushButton;
class QTableWidget;

namespace pelta {

class EngineApi;
class TrialPicture;

class TrialsWindow : public QDialog {
    Q_OBJECT
public:
    // `engine` outlives the window. `candidates` are offered in their order; the dynamic measurements of
    // `currentExam` (at most ten) start ticked.
    TrialsWindow(EngineApi& engine, QList<TrialCandidate> candidates, int currentExam,
                 QWidget* parent = nullptr);

    // Ticks exactly the candidates of these indices.
    void choose(const QList<int>& indices);
    // Summarises the ticked measurements and shows the result; false (and the message shown) when the
    // choice cannot be summarised.
    bool compute();
    // The message shown under the list (empty after a summary).
    QString message() const;
    const TrialsOutcome& outcome() const { return m_outcome; }

protected:
    void changeEvent(QEvent* e) override;

private:
    void retranslate();
    QString problemText() const;
    void showSummary();
    void showCurve();
    void fillTable();
    // A summary was made and is shown.
    bool shown() const { return m_computed && m_outcome.ok(); }

    EngineApi& m_engine;
    QList<TrialCandidate> m_candidates;
    TrialsOutcome m_outcome;
    bool m_computed = false;
    double m_pressureFactor = 1;
    QString m_pressureUnit;

    QLabel* m_listTitle = nullptr;
    QListWidget* m_list = nullptr;
    QPushButton* m_compute = nullptr;
    QPushButton* m_close = nullptr;
    QLabel* m_message = nullptr;
    QLabel* m_curveTitle = nullptr;
    QComboBox* m_curve = nullptr;
    QChartView* m_chart = nullptr;
    QLabel* m_leftTitle = nullptr;
    QLabel* m_rightTitle = nullptr;
    TrialPicture* m_left = nullptr;
    TrialPicture* m_right = nullptr;
    QTableWidget* m_table = nullptr;
};

} // namespace pelta
