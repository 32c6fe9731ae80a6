// The stabilogram window "TfmStabilo": the antero-posterior and lateral displacement of a posture
// measurement's centre of pressure against the image number, the instability (step speed) curve with its
// fitted curve, the trace parameters and a small picture of the footprint.
#pragma once

#include "sway_chart.h"
#include "sway_series.h"

#include <record/acqui.h>
#include <stabilometry/result_posturo.h>

#include <QDialog>
#include <memory>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace pelta::engine::windows {

class PenWidthBox;
class PosturePicture;

class TfmStabilo : public QDialog {
    Q_OBJECT
public:
    explicit TfmStabilo(QWidget* parent = nullptr);
    ~TfmStabilo() override;

    // Loads `id` into the window's own measurement (the engine's current measurement is not changed),
    // computes its parameters and fills fields and charts: 1; −1 when it does not load or is not a posture
    // measurement.
    int load(int32_t id);
    // The same on a measurement the caller holds (copied).
    int setMeasurement(const TAcqui& m);

    // Chart 0 GAnt, 1 GLat, 2 GIns at width × height into a BMP, or an SVG for `metafile`.  False for another
    // chart or when the file is not written.
    bool saveChart(int chart, const QString& path, int width, int height, bool metafile);
    // The text of the information box of point `point` of a displacement (0 SAnt, 1 SLat) or speed (2 sIns)
    // curve.
    QString pointInformation(int curve, int point) const;
    // "Exporter la série": the antero-posterior then the lateral displacement.
    QList<GraphSeries> exportedSeries() const;
    // "&Imprimer": the host prints (kind 1, the measurement's identifier) while this waits.
    void requestPrint();
    void setPenWidth(int width);

    SwayChart* anteroPosteriorChart() const { return gAnt_; }
    SwayChart* lateralChart() const { return gLat_; }
    SwayChart* instabilityChart() const { return gIns_; }
    // A field by its name (edLength, edSurface, edLS, edSpeed, edSpeedLat, edEcartLat, edEtdLat, edSpeedAnt,
    // edEcartAnt, edEtdAnt); nullptr for another name.
    QLineEdit* field(const QString& name) const;
    QCheckBox* labelsBox() const { return cbLib_; }
    QCheckBox* depthBox() const { return cb3D_; }
    PosturePicture* picture() const { return panDisplay_; }
    const TResultPosturo& result() const { return *result_; }
    const StabilogramCurves& curves() const { return curves_; }
    const TAcqui& measurement() const { return m_; }

protected:
    void changeEvent(QEvent* event) override;

private:
    void retranslate();
    void fill();
    void chartMenu(SwayChart* chart, QPoint at);
    void showPointInformation(int curve, int point);
    QLineEdit* addField(const QString& name);

    TAcqui m_;
    std::unique_ptr<TResultPosturo> result_;
    StabilogramCurves curves_;
    SwayChart* gAnt_;
    SwayChart* gLat_;
    SwayChart* gIns_;
    PenWidthBox* sbWidth_;
    QCheckBox* cb3D_;
    QCheckBox* cbLib_;
    QPushButton* btnPrint_;
    QPushButton* btnClose_;
    PosturePicture* panDisplay_;
    QList<QLineEdit*> fields_;
    QList<QLabel*> labels_;
};

} // namespace pelta::engine::windows
