// The single-foot curves window: one foot of a dynamic measurement, its surface and both pressures in one
// chart, with the foot's time marks and phase durations.  It works on a private copy of the measurement and
// stores the marks it changes.
#pragma once

#include "curve_chart.h"

#include <curves/dynamic_curves.h>

#include <QDialog>
#include <QStringList>

class QCheckBox;
class QPushButton;

namespace pelta::engine::windows {

class TfmGraphDynSP : public QDialog {
    Q_OBJECT
public:
    TfmGraphDynSP(const QString& title, bool extended, QWidget* parent = nullptr);

    // Loads `id` and builds the curves of `foot` (1 left, else right).  False when the measurement does
    // not load, is not dynamic or carries no load.
    bool initialise(int32_t id, int foot);
    bool saveChart(const QString& path, int width, int height, bool metafile);
    CurveChart* chart() const { return chart_; }
    QCheckBox* percentagesBox() const { return cbPercent_; }
    QPushButton* resetButton() const { return btRaz_; }
    const TAcqui& measurement() const { return m_; }
    QStringList markTextsShown() const { return shown_; }

private:
    void paintMarks(QPainter& p, const QRectF& plot);
    void pressed(double position);
    void dragged(double position);
    void print();

    TAcqui m_;
    int foot_ = 1;
    bool extended_;
    int draggedMark_ = -1;
    QStringList shown_;
    CurveChart* chart_;
    QCheckBox* cbPercent_;
    QPushButton* btRaz_;
    QPushButton* btPrint_;
};

} // namespace pelta::engine::windows
