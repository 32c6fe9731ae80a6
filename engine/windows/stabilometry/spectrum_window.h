// The spectrum window "TfmFFT": the power spectra of the antero-posterior and lateral sway of a posture
// measurement's centre of pressure (1024-point transform), with "Logarithme", "3D", the pen width, the print
// request and, with context menus, copy, save and the export of both series.
#pragma once

#include "sway_chart.h"
#include "sway_series.h"

#include <record/acqui.h>

#include <QDialog>

class QCheckBox;
class QPushButton;

namespace pelta::engine::windows {

class PenWidthBox;

class TfmFFT : public QDialog {
    Q_OBJECT
public:
    explicit TfmFFT(const QString& caption, QWidget* parent = nullptr);

    // Copies `m` and fills the charts.  False (charts empty) when it is not a posture measurement.
    bool setMeasurement(const TAcqui& m);
    // Fills both charts from the measurement ("Logarithme" as checked).
    void fillGraph();

    // Chart 0 (antero-posterior) or 1 (lateral) at width × height into a BMP, or an SVG for `metafile`;
    // the chart keeps its place in the window.  False for another chart or when the file is not written.
    bool saveChart(int chart, const QString& path, int width, int height, bool metafile);
    // The series the "Exporter les &séries" entry hands over: the antero-posterior one, then the lateral one.
    QList<GraphSeries> exportedSeries() const;
    // "&Imprimer": the host prints (kind 7) while this waits.
    void requestPrint();

    SwayChart* anteroPosteriorChart() const { return chAnt_; }
    SwayChart* lateralChart() const { return chLat_; }
    QCheckBox* logarithmBox() const { return cbLog_; }
    QCheckBox* depthBox() const { return cb3D_; }
    PenWidthBox* penWidthBox() const { return sbWidth_; }
    const SpectrumCurves& curves() const { return curves_; }
    const TAcqui& measurement() const { return m_; }

protected:
    void changeEvent(QEvent* event) override;

private:
    void retranslate();
    void chartMenu(SwayChart* chart, QPoint at);

    TAcqui m_;
    SpectrumCurves curves_;
    SwayChart* chAnt_;
    SwayChart* chLat_;
    PenWidthBox* sbWidth_;
    QCheckBox* cb3D_;
    QCheckBox* cbLog_;
    QPushButton* btnPrint_;
    QPushButton* btnClose_;
};

} // namespace pelta::engine::windows
