// The comparison window of dynamic curves: one curve kind for up to four measurements, the left foot in one
// chart and the right foot in the other, with reference curves, time marks and phase durations.  It lives
// with the engine session (created hidden by the start), is prepared by init() and filled by add().  The time
// marks are those of the last measurement added, kept by the window: loading another measurement into the
// session meanwhile does not move them.
#pragma once

#include "curve_chart.h"

#include <record/acqui.h>

#include <QDialog>
#include <QStringList>
#include <array>

class QCheckBox;
class QLabel;
class QPushButton;
class QRadioButton;
class QSpinBox;
class QButtonGroup;

namespace pelta::engine::windows {

class TfmGraphDyn : public QDialog {
    Q_OBJECT
public:
    // `flags`: the start flags (PBF_ bits) that choose the visible controls and the extended mode.
    explicit TfmGraphDyn(uint32_t flags, QWidget* parent = nullptr);

    // Prepares the window for a new set of measurements; a kind above 4 does nothing.
    void init(const QString& title, int kind, bool diagonal);
    // Adds measurement `id` under `legend`: 1, or −1 when the window is not initialised, holds four
    // measurements already, or the measurement does not load or is not a dynamic one.
    int add(const QString& legend, int32_t id);
    int count() const { return count_; }
    // Legend of measurement index (1-4), empty when fewer are shown.
    QString legend(int index) const;
    // Renders chart 1 (left) or 2 (right) at width × height into a file; false for another chart or when
    // the file cannot be written.
    bool saveChart(int chart, const QString& path, int width, int height, bool metafile);
    // Switches the curve kind as the radio buttons do.
    void setKind(int kind);
    int kind() const { return kind_; }
    bool initialised() const { return initialised_; }
    void setPenWidth(int width);
    int penWidth() const { return penWidth_; }
    double rangeLow() const { return low_; }
    double rangeHigh() const { return high_; }

    CurveChart* leftChart() const { return charts_[0]; }
    CurveChart* rightChart() const { return charts_[1]; }
    QCheckBox* labelsBox() const { return cbLib_; }
    QCheckBox* diagonalBox() const { return cbDia_; }
    QCheckBox* referencesBox() const { return cbRef_; }
    QCheckBox* depthBox() const { return cb3D_; }
    QCheckBox* percentagesBox() const { return cbPercent_; }
    QWidget* referencePanel() const { return plRef_; }
    QRadioButton* kindButton(int kind) const { return kindButtons_[static_cast<size_t>(kind)]; }
    QRadioButton* timeAxisButton() const { return rbTime_; }
    QLabel* swatch(int index) const { return swatches_[static_cast<size_t>(index)]; }
    QPushButton* moveButton(int chart, int direction) const; // direction 0 left, 1 up, 2 right, 3 down
    QPushButton* resetButton(int foot) const { return foot == 1 ? btG_ : btD_; }
    // The mark and phase texts drawn over chart 1 or 2 at the last paint.
    QStringList markTextsShown(int chart) const { return shownTexts_[static_cast<size_t>(chart - 1)]; }

    // The measurement whose time marks the window shows and sets: its own copy of the last one added, which
    // later loads of the host do not change (not loaded before the first add).
    const TAcqui& markedMeasurement() const { return marked_; }

    // "&Fermer": stores the marks of the window's measurement and ends the window with OK.
    void closeWindow();

private:
    void clearCurves();
    // The window's measurement, with the marks the session holds for the same record (the host may have set
    // them through the exports); nullptr when it cannot take marks (none added, or not a dynamic one).
    TAcqui* marksTarget();
    bool addCurves(int32_t id, const QString& legend);
    void loadReferences();
    void setAxisTitles();
    void rebuild();
    void moveReferences(int chart, double dx, double dy);
    void paintMarks(int chart, QPainter& p, const QRectF& plot);
    void chartPressed(int chart, double position);
    void chartDragged(int chart, double position);
    void print();
    void contextMenu(int chart, const QPoint& pos);

    uint32_t flags_;
    bool extended_;
    bool initialised_ = false;
    int kind_ = 0;
    int count_ = 0;
    int penWidth_ = 1;
    std::array<int32_t, 4> ids_{};
    std::array<QString, 4> legends_;
    TAcqui marked_;
    double low_ = 0, high_ = 0;
    std::array<QStringList, 2> shownTexts_;
    int draggedChart_ = 0;
    int draggedMark_ = -1;

    std::array<CurveChart*, 2> charts_{};
    std::array<QRadioButton*, 5> kindButtons_{};
    QButtonGroup* kindGroup_;
    QCheckBox* cbLib_;
    QCheckBox* cbDia_;
    QCheckBox* cb3D_;
    QCheckBox* cbRef_;
    QCheckBox* cbPercent_;
    QWidget* plRef_;
    std::array<QPushButton*, 8> moveButtons_{};
    QRadioButton* rbImages_;
    QRadioButton* rbTime_;
    QSpinBox* sbWidth_;
    std::array<QLabel*, 4> swatches_{};
    QLabel* lblRaz_;
    QPushButton* btG_;
    QPushButton* btD_;
    QPushButton* btPrint_;
};

} // namespace pelta::engine::windows
