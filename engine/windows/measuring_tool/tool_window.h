// The measuring-tool window "TfmToolMes" ("Mesures"): the tool buttons, the live result and coordinates,
// the comment and result lists and the marker list.  The host forwards its picture's mouse calls
// (PBMesureSet, PBMesureMove); finished measurements go into the engine's item list, which every later
// picture draws, and the host is told to repaint.
#pragma once

#include "rubber_band_overlay.h"

#include <measure_tool.h>

#include <QImage>
#include <QPointer>
#include <QWidget>

#include <vector>

class QComboBox;
class QLabel;
class QListWidget;
class QListWidgetItem;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;

namespace pelta::engine::windows {

// One marker of the list: its caption (the file name, upper case, without extension) and its icon.
struct Marker {
    QString caption;
    QImage icon;
};

// Reads every "*.ico" file of `dir` (any letter case), in name order, as a marker.  A file that is no
// readable icon is skipped and logged.
std::vector<Marker> loadMarkers(const QString& dir);

class TfmToolMes final : public QWidget {
    Q_OBJECT
public:
    explicit TfmToolMes(QWidget* parent = nullptr);
    ~TfmToolMes() override;

    // PBMesureInit: the window the host shows its picture in (the rubber band is drawn over it).
    void init(QWidget* host);
    bool hasHost() const { return !host_.isNull(); }
    // PBMesureShow / PBMesureHide / PBMesureClear.
    void showTool(bool fresh);
    void hideTool();
    void clearAll(bool notify);
    // PBMesureSet / PBMesureMove, in host-window pixels.
    int setPoint(QPoint p);
    void movePointer(QPoint p);

    // Starts a kind as its button does; a marker of the list by its index.
    void startKind(int kind);
    void startMarker(int index);
    // "Annuler", "&Effacer" (the selected entry), "Effacer &tout".
    void cancelPlacing();
    void clearSelected();

    const std::vector<Marker>& markers() const { return markers_; }
    QImage markerImage(int index) const;
    const MeasureTool& tool() const { return tool_; }
    QPushButton* toolButton(int kind) const;
    QPushButton* cancelButton() const { return btnCancel_; }
    QPushButton* markButton() const { return btnMark_; }
    QComboBox* comments() const { return cbComment_; }
    QComboBox* results() const { return cbResults_; }
    QPlainTextEdit* resultBox() const { return mRes_; }
    QLabel* coordinates() const { return edCoor_; }
    QRadioButton* leftButton() const { return rbLeft_; }
    QRadioButton* rightButton() const { return rbRight_; }
    QListWidget* markerList() const { return lvMark_; }
    RubberBandOverlay* rubberBand() const { return band_; }

    // The controls recoloured by colour slot 35.
    void setControlColour(const QColor& colour);

protected:
    void changeEvent(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void retranslate();
    void setCancel(bool on);
    void toggleMarkers();
    MeasureContext context() const;
    MeasureInputs inputs() const;

    QPointer<QWidget> host_;
    QPointer<RubberBandOverlay> band_;
    MeasureTool tool_;
    std::vector<Marker> markers_;
    bool markersShown_ = false;

    QPushButton *btnLength_, *btnArea_, *btnAngle_, *btnPressure_, *btnComment_, *btnZone_, *btnCancel_,
        *btnMark_;
    QRadioButton *rbLeft_, *rbRight_;
    QLabel *image1_, *image2_;
    QLabel *labCoor_, *labComment_, *labResults_, *labMemory_;
    QLabel* edCoor_;
    QComboBox* cbComment_;
    QPlainTextEdit* mRes_;
    QComboBox* cbResults_;
    QPushButton *btnClearAll_, *btnClear_;
    QListWidget* lvMark_;
};

} // namespace pelta::engine::windows
