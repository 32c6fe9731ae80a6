// The window "Analyse par zones": the footprint of each foot of a walking measurement cut into seven zones
// that the user reshapes with the mouse, and for each foot the force, surface, mean and peak pressure of
// every zone over the images of the step.
#pragma once

#include "zone_curves.h"
#include "zone_layout.h"

#include <report.h>

#include <QDialog>

#include <array>

class QChart;
class QChartView;
class QLineSeries;

namespace pelta {
class EngineApi;
}

namespace pelta::zones {

class FootPanel;

// What the printed page says about the practice and the patient (texts as the user typed them).
struct ZoneReportHeader {
    QString practiceName, practiceAddress, practiceTelephone;
    QString patientName;
    QString weight, height, shoeSize, prescription, pathology, age;
};

class TfrmAnalZone : public QDialog {
    Q_OBJECT
public:
    // `engine` outlives the window.  `id` is a walking measurement (two feet).
    TfrmAnalZone(EngineApi& engine, int id, ZoneReportHeader header, QWidget* parent = nullptr);
    ~TfrmAnalZone() override;

    // The footprint panel of foot 1 (left) or 2 (right), and its layout.
    FootPanel* footPanel(Foot foot) const;
    const ZoneLayout& layout(Foot foot) const;
    // Chart c = 0 force, 1 surface, 2 mean pressure, 3 peak pressure of a foot.
    QChartView* chartView(Foot foot, int c) const;
    const FootCurves& curves(Foot foot) const;
    int currentImage() const { return currentImage_; }
    // Sets the image of both feet (at least 1, at most the foot's images) and redraws.
    void setCurrentImage(int image);
    // Recomputes one foot's curves from its layout (after a drop, or a resize of the panel).
    void recompute(Foot foot);

    // The printed page (the footprints and charts as shown now), and that page as a PDF file (false when it
    // cannot be written).
    documents::Report report();
    bool printToPdf(const QString& path);
    // "Imprimer": the page in the preview window "Aperçu avant impression".
    void preview();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct FootView;
    void buildFoot(FootView& v, Foot foot);
    void fillCharts(FootView& v);
    void drawFootprint(FootView& v);
    void moveCursorLines();
    void chartPressed(QPoint pos);

    EngineApi& engine_;
    int id_;
    ZoneReportHeader header_;
    int unit_ = 0;
    int columns_ = 0, rows_ = 0;
    int currentImage_ = 1;
    std::array<FootView*, 2> feet_{};
};

} // namespace pelta::zones
