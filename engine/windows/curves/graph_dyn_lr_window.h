// The left/right curves window: one dynamic measurement, three charts (surface, mean pressure, peak
// pressure) with the left and the right foot in each, and a cursor that chooses the images shown beside
// the charts and the values in the boxes.  It works on a private copy of the measurement.
#pragma once

#include "curve_chart.h"
#include "image_panel.h"

#include <curves/dynamic_curves.h>

#include <QDialog>
#include <array>

class QLineEdit;
class QSpinBox;
class QCheckBox;
class QRadioButton;
class QPushButton;

namespace pelta::engine::windows {

class TfmGraphDynLR : public QDialog {
    Q_OBJECT
public:
    TfmGraphDynLR(const QString& title, int option, QWidget* parent = nullptr);

    // Loads measurement `id` (it becomes the current one) and builds the curves, the cursor at `image`
    // (1-based within the foot; past the foot: the maximum images).  False when the measurement does not
    // load, is not dynamic or carries no load.
    bool initialise(int32_t id, int image);
    // Cursor from a horizontal axis value, as a drag over a chart sets it.
    void moveCursor(double position);
    int leftCursor() const { return leftCursor_; }
    int rightCursor() const { return rightCursor_; }
    // Chart 1 surface, 2 mean pressure, anything else peak pressure.
    bool saveChart(int chart, const QString& path, int width, int height, bool metafile);

    CurveChart* chart(int i) const { return charts_[static_cast<size_t>(i)]; }
    ImagePanel* imagePanel(int foot) const { return panels_[static_cast<size_t>(foot - 1)]; }
    // Boxes: 0 left surface, 1 left mean, 2 left peak, 3 right surface, 4 right mean, 5 right peak.
    QLineEdit* valueBox(int i) const { return boxes_[static_cast<size_t>(i)]; }
    QSpinBox* widthBox() const { return sbWidth_; }
    const TAcqui& measurement() const { return m_; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void setCursor(int left, int right);
    void updateBoxes();
    void print();

    TAcqui m_;
    int option_;
    int leftCursor_ = 0, rightCursor_ = 0;
    curves::PressureCurves left_, right_;
    std::array<CurveChart*, 3> charts_{};
    std::array<ImagePanel*, 2> panels_{};
    std::array<QLineEdit*, 6> boxes_{};
    QWidget* leftPanel_;
    QSpinBox* sbWidth_;
    QPushButton* btPrint_;
};

} // namespace pelta::engine::windows
